// What a drawing backend implements under the shared device layer.
//
// The shared layer (DeviceCore) validates every call, keeps the state, holds the system copies
// of managed resources and records calls; a backend only turns that into pictures. A port
// implements, verb for verb:
//   Start / Reset / CooperativeLevel         device life
//   CreateTexture / UploadTextureLevel / DestroyTexture
//   CreateBuffer / UploadBuffer / DestroyBuffer
//   CreateDepthSurface / DestroyDepthSurface
//   CreateShader / DestroyShader
//   Clear / Draw / Present                    frame work
// Resources carry a `backendHandle` slot the backend fills at creation and frees at destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/device_state.h"

class GfxTexture;
class GfxSurface;
class GfxBuffer;
struct GfxShader;

// One draw after validation: what the backend needs beyond DeviceState.
struct GfxDrawCall {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    UINT vertexCount;     // vertices the primitives use (indices for an indexed draw)
    bool indexed;
    UINT startVertex;     // non-indexed: first vertex
    UINT startIndex;      // indexed: first index
    UINT minIndex;        // indexed: smallest index used (relative to baseVertex)
    UINT indexedVertexCount;  // indexed: vertices spanned from minIndex
    const void* userData;     // DrawPrimitiveUP: the caller's vertices (else null)
    UINT userStride;
    const struct GfxShader* shader;  // the vertex shader when one is set (odd handle)
};

// A vertex shader: declaration (stream 0 registers) and the vs.1.1 tokens.
struct GfxShaderInput {
    DWORD reg;        // v0..v15
    DWORD type;       // D3DVSDT_*
    UINT offset;      // bytes into the vertex
};
struct GfxShader {
    DWORD handle = 0;
    std::vector<GfxShaderInput> inputs;
    UINT declaredStride = 0;
    std::vector<DWORD> function;  // empty: fixed-function transform
    struct Defined {
        DWORD reg;
        float value[4];
    };
    std::vector<Defined> defined;   // constants the program sets with def
    std::vector<Defined> declared;  // constants the declaration loads (D3DVSD_CONST)
    std::uintptr_t backendHandle = 0;
};

class GfxBackendImpl {
public:
    virtual ~GfxBackendImpl() = default;

    // Builds the context for this device: window 0 = headless.
    virtual HRESULT Start(HWND window, const D3DPRESENT_PARAMETERS& params) = 0;
    virtual HRESULT Reset(const D3DPRESENT_PARAMETERS& params) = 0;
    // D3D_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET.
    virtual HRESULT CooperativeLevel() = 0;

    virtual HRESULT CreateTexture(GfxTexture& texture) = 0;
    // The system copy of one level changed (after UnlockRect).
    virtual void UploadTextureLevel(GfxTexture& texture, UINT level) = 0;
    // Whether the backend gives every level of this texture back byte for byte
    // (ReadTextureLevel): then the shared layer keeps no system copy of a managed texture's
    // levels between locks.
    virtual bool ReadsBackTexture(const GfxTexture&) const { return false; }
    // The level's bytes as the system copy held them (LevelPitch x LevelRows).
    virtual bool ReadTextureLevel(const GfxTexture&, UINT /*level*/, std::uint8_t* /*out*/) { return false; }
    virtual void DestroyTexture(GfxTexture& texture) = 0;
    virtual HRESULT CreateBuffer(GfxBuffer& buffer) = 0;
    // Bytes [begin, end) of the system copy changed (after Unlock).
    virtual void UploadBuffer(GfxBuffer& buffer, UINT begin, UINT end) = 0;
    virtual void DestroyBuffer(GfxBuffer& buffer) = 0;
    virtual HRESULT CreateDepthSurface(GfxSurface& surface) = 0;
    virtual void DestroyDepthSurface(GfxSurface& surface) = 0;
    // May fail with D3DERR_INVALIDCALL and a message in *error.
    virtual HRESULT CreateShader(GfxShader& shader, std::string* error) = 0;
    virtual void DestroyShader(GfxShader& shader) = 0;

    // colorTarget: a texture level or the back buffer (null); depth may be null.
    virtual void Clear(DeviceState& state, GfxSurface* colorTarget, GfxSurface* depth,
                       DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) = 0;
    virtual void Draw(DeviceState& state, GfxSurface* colorTarget, GfxSurface* depth,
                      const GfxDrawCall& call) = 0;
    virtual HRESULT Present(const D3DGAMMARAMP& ramp) = 0;

    // Pictures for tests and snapshots: surface null = the back buffer; presented = the last
    // presented frame with gamma. Rows top first, 0xAARRGGBB.
    virtual HRESULT ReadPixels(GfxSurface* surface, bool presented, const D3DGAMMARAMP& ramp,
                               struct GfxImage* out) = 0;
    virtual struct GfxStats Stats() const = 0;

    // The scene's picture (gfx_scene_picture.h). A backend that keeps none draws everything
    // at full size and cannot copy it.
    virtual void BeginScenePicture() {}
    virtual void EndScenePicture() {}
    virtual HRESULT CopyScenePicture(GfxTexture&) { return D3DERR_NOTAVAILABLE; }
    virtual float RenderScale() const { return 1.0f; }
    // The frame's work starts now (gfx_scene_picture.h: MarkFrameStart).
    virtual void FrameStarting() {}
};

// Backends the object can make (each lives in its own folder).
std::unique_ptr<GfxBackendImpl> MakeRecordingBackend(struct RecordingControl* control);
std::unique_ptr<GfxBackendImpl> MakeGlBackend();
