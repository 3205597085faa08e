// The Direct3D-8-shaped object, device and resources the system draws through.
//
// STEP BY STEP
//   1. IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);   // null when no backend works
//      (which backend answers is chosen once per process with SelectDirect3DBackend; the
//      default is the OpenGL backend, headless unless CreateDevice gets a window)
//   2. Enumerate: GetAdapterCount, GetAdapterModeCount / EnumAdapterModes, GetDeviceCaps,
//      CheckDeviceType / CheckDeviceFormat / CheckDepthStencilMatch / CheckDeviceMultiSampleType.
//   3. d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, flags, &params, &device).
//      `window` is a window of the window service to present into (an X11 window, or a
//      Wayland window of ours: a surface on each output it covers), or 0 for a headless device whose
//      presented frames are kept for read-back (ReadPresentedFrame in gfx_readback.h).
//   4. Per frame: TestCooperativeLevel; BeginScene; Clear; Set* states; DrawPrimitive /
//      DrawIndexedPrimitive; EndScene; Present.
//   5. Release every resource, then the device, then the object.
//
// WHERE THINGS ARE (platform/gfx)
//   d3d8types.h, d3d8states.h   values and state numbers      gfx_validation.h   the contract
//   device_core.*, gfx_resources.*, direct3d_object.cpp      the shared layer above backends
//   gfx_backend.h               what a backend implements     recording/  gl/    the backends
//   gfx_recording.h             recording control and log     gfx_readback.h     pictures, PNG
//   gfx_device_loss.h           loss test hooks               d3dx/              D3DX helpers
//
// OWNERSHIP
//   Every interface is reference counted: a Create* or Get* that hands out an interface
//   pointer has added a reference the caller must Release. SetTexture / SetStreamSource /
//   SetIndices / SetRenderTarget keep their own references until replaced. A resource knows
//   its device; the device stays alive while resources of it exist.
//
// SEMANTICS
//   States, defaults, formulas and error codes are Direct3D 8's (d3d8states.h lists them).
//   The contract (scene pairing, locks, stage indices, primitive counts) is checked once
//   above the backends (gfx_validation.h): a broken rule answers D3DERR_INVALIDCALL and is
//   reported by its own enumerator.
//   Managed-pool resources keep a system copy and survive Reset. Default-pool resources (the
//   render-target texture, depth-stencil surfaces) also survive Reset here; their contents
//   are undefined afterwards, as on a real device after loss.
#pragma once

#if defined(_WIN32)
#include "platform/win32/gfx/d3d8_system.h"  // Windows' own Direct3D 8
#else

#include "platform/gfx/d3d8states.h"
#include "platform/gfx/d3d8types.h"

constexpr UINT D3D_SDK_VERSION = 220;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// ---------------------------------------------------------------------------------------
// Creation records
// ---------------------------------------------------------------------------------------

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x02;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x04;
constexpr DWORD D3DCREATE_PUREDEVICE = 0x10;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
};

// Presentation intervals. 0 (DEFAULT) waits for the vertical blank like ONE: on a window the
// GL backend presents with a swap interval of 1; headless it never waits.
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;       // pixels; 0 with Windowed = the window's size
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;         // 0: the focus window given to CreateDevice
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;  // Hz, 0 = unknown
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    std::int64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    BYTE DeviceIdentifier[16];
    DWORD WHQLLevel;
};

// Device capabilities: the fields the system reads, with Direct3D 8's meaning.
constexpr DWORD D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040;
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD DevCaps;                 // D3DDEVCAPS_* bits
    DWORD MaxTextureWidth;         // texels
    DWORD MaxTextureHeight;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD MaxActiveLights;
    DWORD MaxStreams;
    DWORD MaxStreamStride;         // bytes
    DWORD VertexShaderVersion;     // D3DVS_VERSION(1, 1) when vertex shaders run
    DWORD MaxVertexShaderConst;    // constant registers
    DWORD PixelShaderVersion;      // 0: no pixel shaders
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
};

// Gamma ramp: 256 16-bit entries per channel; entry i is the output for input level i.
struct D3DGAMMARAMP {
    WORD red[256];
    WORD green[256];
    WORD blue[256];
};
constexpr DWORD D3DSGR_NO_CALIBRATION = 0;
constexpr DWORD D3DSGR_CALIBRATE = 1;

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;  // bytes
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;  // bytes
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;  // bytes
};

// A locked rectangle: rows of Pitch bytes (for DXT formats a row of 4x4 blocks).
struct D3DLOCKED_RECT {
    int Pitch;
    void* pBits;
};

struct D3DRECT {
    LONG x1, y1, x2, y2;
};

// ---------------------------------------------------------------------------------------
// Interfaces
// ---------------------------------------------------------------------------------------

class IDirect3D8;
class IDirect3DDevice8;

class IUnknownLike {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;  // returns the remaining count; 0 = destroyed

protected:
    virtual ~IUnknownLike() = default;
};

class IDirect3DResource8 : public IUnknownLike {
public:
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;  // adds a reference
    virtual D3DRESOURCETYPE GetType() = 0;
};

// A 2D image: one level of a texture, a depth-stencil surface, or the back buffer.
class IDirect3DSurface8 : public IUnknownLike {
public:
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Only surfaces with system memory (managed-pool texture levels) can be locked.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8 {
public:
    virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
public:
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;  // adds a ref
    // Locks one mip level (rect null = the whole level). The texels reach the GPU at UnlockRect.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
public:
    // offset and size in bytes; size 0 locks from offset to the end.
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer8 : public IDirect3DResource8 {
public:
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DDevice8 : public IUnknownLike {
public:
    // -- device ----------------------------------------------------------------------------
    // D3D_OK, D3DERR_DEVICELOST (cannot draw yet) or D3DERR_DEVICENOTRESET (call Reset).
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDirect3D(IDirect3D8** d3d) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
    // New back-buffer parameters; resources stay valid.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    // Shows the back buffer (rectangles and override window must be null / 0).
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow,
                            const void* dirtyRegion) = 0;
    // Gamma is applied when presenting; the display's own ramp is never changed.
    virtual void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) = 0;
    virtual void GetGammaRamp(D3DGAMMARAMP* ramp) = 0;
    virtual UINT GetAvailableTextureMem() = 0;  // bytes

    // -- resources -------------------------------------------------------------------------
    // levels 0 = the full mip chain down to 1x1. D3DUSAGE_RENDERTARGET needs D3DPOOL_DEFAULT.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) = 0;
    // format D3DFMT_INDEX16 (D3DFMT_INDEX32 is refused).
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** buffer) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample,
                                              IDirect3DSurface8** surface) = 0;
    // type must be D3DBACKBUFFER_TYPE_MONO (0); index 0.
    virtual HRESULT GetBackBuffer(UINT index, DWORD type, IDirect3DSurface8** surface) = 0;

    // -- render target ---------------------------------------------------------------------
    // target null keeps the current colour target; depth may be null (no depth buffer).
    virtual HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) = 0;
    virtual HRESULT GetRenderTarget(IDirect3DSurface8** target) = 0;          // adds a ref
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) = 0;    // adds a ref

    // -- scene -----------------------------------------------------------------------------
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // rects null with count 0 = the whole viewport. z in 0..1.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;

    // -- fixed-function state --------------------------------------------------------------
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
    // Lights 0..7.
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT8* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    // Stages 0..7; null texture = the stage samples opaque white.
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;  // adds a ref
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;

    // -- geometry --------------------------------------------------------------------------
    // stride in bytes (may exceed the FVF's declared size, e.g. 56 for 594).
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
    virtual HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) = 0;
    // baseVertex is added to every index read.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                         UINT startIndex, UINT primitiveCount) = 0;
    // Vertices from caller memory (not kept); resets stream 0 to nothing afterwards.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                                    UINT stride) = 0;

    // -- vertex shaders --------------------------------------------------------------------
    // declaration: D3DVSD_* tokens ending with D3DVSD_END(); function: vs.1.1 tokens (null =
    // fixed-function transform of the declared stream). The handle is odd, so it never
    // equals an FVF code (FVF codes are even).
    virtual HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                       DWORD* handle, DWORD usage) = 0;
    // An FVF code (fixed function) or a handle from CreateVertexShader.
    virtual HRESULT SetVertexShader(DWORD handle) = 0;
    virtual HRESULT GetVertexShader(DWORD* handle) = 0;
    virtual HRESULT DeleteVertexShader(DWORD handle) = 0;
    // Registers c0..c95, four floats each.
    virtual HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) = 0;
    virtual HRESULT GetVertexShaderConstant(DWORD reg, void* data, DWORD count) = 0;
};

constexpr DWORD D3DBACKBUFFER_TYPE_MONO = 0;
constexpr DWORD D3DENUM_NO_WHQL_LEVEL = 0x2;

class IDirect3D8 : public IUnknownLike {
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                         D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                      DWORD usage, D3DRESOURCETYPE resourceType,
                                      D3DFORMAT checkFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type,
                                               D3DFORMAT surfaceFormat, BOOL windowed,
                                               D3DMULTISAMPLE_TYPE multiSample) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
    // focusWindow: a window of the window service (X11 or Wayland) to present into, or 0 for
    // headless.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice8** device) = 0;
};

// ---------------------------------------------------------------------------------------
// Entry point and backend choice
// ---------------------------------------------------------------------------------------

enum class GfxBackend {
    OpenGl,     // Mesa OpenGL: headless (EGL surfaceless), into an X11 or a Wayland window
    Recording,  // no drawing: keeps state and records every call (gfx_recording.h)
};

struct RecordingControl;  // gfx_recording.h

// How Direct3DCreate8 builds the object. Zero means default.
struct Direct3DDesc {
    GfxBackend backend = GfxBackend::OpenGl;
    // The single adapter's current display mode; 0 = the first Wayland output's size in a
    // Wayland session, the X screen's size when a display is reachable, else 1920 x 1080.
    UINT displayWidth = 0;
    UINT displayHeight = 0;
    // Recording only: failure answers and the call log (may be null: a private one).
    RecordingControl* recording = nullptr;
};

// Chooses the backend for later Direct3DCreate8 calls in this process (not thread-safe;
// call before creating objects). Without a choice, Direct3DCreate8 takes the OpenGL backend,
// or the recording one when the environment has MARWICK_GFX_BACKEND=recording (a whole-saver
// run without pictures, as the CI smoke test does).
void SelectDirect3DBackend(const Direct3DDesc& desc);

// The object of the selected backend, or null when sdkVersion is not 220 or the backend
// cannot start (no GL on this machine). The caller owns one reference.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
// The same with an explicit description (tests).
IDirect3D8* CreateDirect3D(const Direct3DDesc& desc);

#endif  // !_WIN32
