#include "platform/gfx/gfx_scene_picture.h"

#include "platform/gfx/device_core.h"

void BeginScenePicture(IDirect3DDevice8* device) {
    if (DeviceCore* core = AsDeviceCore(device)) core->backend().BeginScenePicture();
}

void EndScenePicture(IDirect3DDevice8* device) {
    if (DeviceCore* core = AsDeviceCore(device)) core->backend().EndScenePicture();
}

HRESULT CopyScenePicture(IDirect3DDevice8* device, IDirect3DTexture8* texture) {
    DeviceCore* core = AsDeviceCore(device);
    auto* t = static_cast<GfxTexture*>(texture);
    if (!core || !t) return D3DERR_INVALIDCALL;
    return core->backend().CopyScenePicture(*t);
}

void MarkFrameStart(IDirect3DDevice8* device) {
    if (DeviceCore* core = AsDeviceCore(device)) core->backend().FrameStarting();
}

float CurrentRenderScale(IDirect3DDevice8* device) {
    DeviceCore* core = AsDeviceCore(device);
    return core ? core->backend().RenderScale() : 1.0f;
}
