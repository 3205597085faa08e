// The recording backend: the same object, device and resources, no pictures. It keeps all
// state (Get* answers what Set* stored), checks the same contract, and appends every call
// with its arguments to RecordingControl::calls, so tests compare what the code under test
// asked of the device. It can also be told to fail, so failure paths run:
//
//   RecordingControl rec;
//   rec.cooperativeLevel = D3DERR_DEVICELOST;          // TestCooperativeLevel answers "lost"
//   rec.failCreateDevice = 1;                          // the next CreateDevice fails
//   rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;      // every Create* of a resource fails
//   IDirect3D8* d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
//   ... run the code ...
//   EXPECT_EQ(rec.Count("DrawPrimitive"), 3);
//
// Arguments are recorded as DWORDs: integers as they are, floats as their bits, matrices as
// 16 float bit patterns, resources as their id (numbered per device from 1 in creation
// order; 0 = null), structures field by field. `MarkRecording` adds a labelled marker (the
// scene writes its pass names this way).
#pragma once

#if defined(_WIN32)
#include "platform/win32/gfx/recording_marks_win32.h"  // no recording device on Windows
#else
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_validation.h"

struct RecordedCall {
    std::string name;           // the method's name, e.g. "SetRenderState", or "Marker"
    std::vector<DWORD> args;
    HRESULT result = D3D_OK;
    GfxRule rule = GfxRule::None;  // the broken rule when the call was refused
    std::string label;          // Marker text
};

struct RecordingControl {
    // -- answers -------------------------------------------------------------------------
    HRESULT cooperativeLevel = D3D_OK;  // what TestCooperativeLevel and Present answer
    HRESULT resetResult = D3D_OK;       // what Reset answers (on success the level becomes OK)
    int failCreateDevice = 0;           // this many next CreateDevice calls fail...
    HRESULT createDeviceResult = D3DERR_NOTAVAILABLE;  // ...with this code
    HRESULT resourceResult = D3D_OK;    // every texture / buffer / surface creation answers this
    // Texture memory budget in bytes (0 = unlimited): a texture that does not fit fails with
    // D3DERR_OUTOFVIDEOMEMORY; released textures give their bytes back.
    std::size_t textureMemoryBytes = 0;

    // -- what the object reports ---------------------------------------------------------
    std::vector<D3DDISPLAYMODE> modes = {
        {640, 480, 60, D3DFMT_R5G6B5},   {640, 480, 60, D3DFMT_X8R8G8B8},
        {800, 600, 60, D3DFMT_R5G6B5},   {800, 600, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_R5G6B5},  {1024, 768, 60, D3DFMT_X8R8G8B8},
        {1920, 1080, 60, D3DFMT_X8R8G8B8},
    };
    D3DDISPLAYMODE desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32};
    std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes = {D3DMULTISAMPLE_NONE};
    std::vector<D3DFORMAT> textureFormats = {
        D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
        D3DFMT_A4R4G4B4, D3DFMT_R8G8B8, D3DFMT_L8,       D3DFMT_A8,       D3DFMT_DXT1,
        D3DFMT_DXT3,     D3DFMT_DXT5};
    DWORD maxTextureWidth = 2048;
    DWORD vertexShaderVersion = D3DVS_VERSION(1, 1);
    DWORD devCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    UINT adapterCount = 1;

    // -- the log -------------------------------------------------------------------------
    std::vector<RecordedCall> calls;
    std::size_t textureBytesInUse = 0;

    // Calls named `name` so far.
    std::size_t Count(const std::string& name) const;
    // The last call named `name`, or null.
    const RecordedCall* Last(const std::string& name) const;
    // Names of all calls in order, optionally only those in `filter`.
    std::vector<std::string> Names(const std::vector<std::string>& filter = {}) const;
    void Clear() { calls.clear(); }
};

// Appends a marker to the device's recording (nothing on a device that does not record).
void MarkRecording(IDirect3DDevice8* device, const char* label);

#endif  // !_WIN32
