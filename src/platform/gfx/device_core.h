// The shared device: one implementation of IDirect3DDevice8 above every backend.
//
// [SECTION] index of device_core.cpp
//   >> life          refcounts, Start, Reset, TestCooperativeLevel, Present, gamma
//   >> resources     CreateTexture / buffers / depth, destruction
//   >> targets       SetRenderTarget, back buffer
//   >> scene         BeginScene, EndScene, Clear
//   >> state         transforms, viewport, material, lights, render and stage states
//   >> geometry      streams, indices, draws (the primitive-count and range rules)
//   >> shaders       declarations, create / set / delete, constants
//   >> recording     how calls are written to a RecordingControl
//
// Every public method validates (gfx_validation.h), updates DeviceState, records the call
// when a RecordingControl is attached, and hands drawing work to the backend.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/adapter_profile.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/gfx_backend.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gfx_validation.h"

class DeviceCore final : public IDirect3DDevice8 {
public:
    DeviceCore(IDirect3D8* parent, const AdapterProfile& profile,
               std::unique_ptr<GfxBackendImpl> backend, RecordingControl* recording);

    HRESULT Start(HWND window, const D3DPRESENT_PARAMETERS& params);

    // IUnknownLike
    ULONG AddRef() override;
    ULONG Release() override;

    // device
    HRESULT TestCooperativeLevel() override;
    HRESULT GetDirect3D(IDirect3D8** d3d) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow,
                    const void* dirtyRegion) override;
    void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(D3DGAMMARAMP* ramp) override;
    UINT GetAvailableTextureMem() override;

    // resources
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample,
                                      IDirect3DSurface8** surface) override;
    HRESULT GetBackBuffer(UINT index, DWORD type, IDirect3DSurface8** surface) override;

    // targets
    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** target) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override;

    // scene
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;

    // state
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;

    // geometry
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) override;
    HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                            UINT stride) override;

    // shaders
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                               DWORD usage) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT GetVertexShader(DWORD* handle) override;
    HRESULT DeleteVertexShader(DWORD handle) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT GetVertexShaderConstant(DWORD reg, void* data, DWORD count) override;

    // -- for resources, backends, tests --------------------------------------------------
    GfxBackendImpl& backend() { return *backend_; }
    const DeviceState& state() const { return state_; }
    const GfxValidationReport& report() const { return report_; }
    const GfxShader* FindShader(DWORD handle) const;
    GfxSurface* backBuffer() { return backBuffer_; }
    const D3DGAMMARAMP& gamma() const { return gamma_; }
    const D3DPRESENT_PARAMETERS& presentParameters() const { return params_; }
    RecordingControl* recording() { return recording_; }
    void SetSimulatedLevel(HRESULT level) { simulatedLevel_ = level; }

    // Used by resources.
    HRESULT Refuse(const char* call, GfxRule rule, std::initializer_list<DWORD> args = {});
    HRESULT Rec(const char* call, HRESULT result, std::initializer_list<DWORD> args = {});
    void Marker(const char* label);
    void ResourceDestroyed(GfxTexture* texture);
    void ResourceDestroyed(GfxBuffer* buffer);
    void ResourceDestroyed(GfxSurface* surface);
    // written: the level changed and goes to the backend; either way a managed level the
    // backend can read back is dropped from system memory.
    void TextureLevelUnlocked(GfxTexture& texture, UINT level, bool written);
    void BufferUnlocked(GfxBuffer& buffer, UINT begin, UINT end);

private:
    ~DeviceCore() override;
    void ReleaseBindings();
    void MaybeDestroy();
    DWORD NextId() { return nextId_++; }
    HRESULT Level();  // simulated loss first, then the backend's answer
    HRESULT ValidateAndDraw(const char* name, GfxDrawCall call,
                            std::initializer_list<DWORD> args);
    GfxSurface* MakeInternalSurface(SurfaceKind kind, UINT width, UINT height, D3DFORMAT format);
    HRESULT ApplyParameters(const D3DPRESENT_PARAMETERS& params);

    IDirect3D8* parent_;
    AdapterProfile profile_;
    std::unique_ptr<GfxBackendImpl> backend_;
    RecordingControl* recording_;
    D3DPRESENT_PARAMETERS params_{};
    DeviceState state_{};
    GfxValidationReport report_{};
    D3DGAMMARAMP gamma_{};
    ULONG refs_ = 1;
    unsigned liveResources_ = 0;
    DWORD nextId_ = 1;
    bool inScene_ = false;
    HRESULT simulatedLevel_ = D3D_OK;
    bool releasingBindings_ = false;
    bool debugPrint_ = false;
    GfxSurface* backBuffer_ = nullptr;   // owned by the device
    GfxSurface* autoDepth_ = nullptr;    // owned by the device (null without auto depth)
    GfxSurface* target_ = nullptr;       // referenced
    GfxSurface* depth_ = nullptr;        // referenced
    std::map<DWORD, std::unique_ptr<GfxShader>> shaders_;
    DWORD nextShader_ = 1;
    std::size_t textureBytes_ = 0;
};

// The DeviceCore behind an interface pointer of this layer, or null.
DeviceCore* AsDeviceCore(IDirect3DDevice8* device);
