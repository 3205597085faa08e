// Small helpers shared by the gfx tests: a device on a chosen backend, released in order.
#pragma once

#include <gtest/gtest.h>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_recording.h"

struct DeviceHolder {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;

    DeviceHolder() = default;
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;
    ~DeviceHolder() { Reset(); }

    void Reset() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        device = nullptr;
        d3d = nullptr;
    }
};

inline D3DPRESENT_PARAMETERS TestPresentParameters(UINT w, UINT h, bool depth = true) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = depth ? TRUE : FALSE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    return p;
}

// A device on the recording backend; `rec` receives the calls.
inline HRESULT MakeRecordingDevice(RecordingControl& rec, DeviceHolder& out, UINT w = 64, UINT h = 48) {
    out.d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
    if (!out.d3d) return E_FAIL;
    D3DPRESENT_PARAMETERS p = TestPresentParameters(w, h);
    return out.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                 &out.device);
}
