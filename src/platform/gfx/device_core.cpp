#include "platform/gfx/device_core.h"

#include "platform/gfx/gfx_device_loss.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

DWORD Bits(float f) { return FloatBits(f); }

UINT VerticesFor(D3DPRIMITIVETYPE type, UINT primitives) {
    switch (type) {
        case D3DPT_POINTLIST: return primitives;
        case D3DPT_LINELIST: return primitives * 2;
        case D3DPT_LINESTRIP: return primitives + 1;
        case D3DPT_TRIANGLELIST: return primitives * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return primitives + 2;
    }
    return 0;
}

bool KnownPrimitive(DWORD type) { return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN; }

UINT FullMipCount(UINT w, UINT h) {
    UINT n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

// Bytes of a declared vertex-shader input.
UINT DeclTypeSize(DWORD type) {
    switch (type) {
        case D3DVSDT_FLOAT1: return 4;
        case D3DVSDT_FLOAT2: return 8;
        case D3DVSDT_FLOAT3: return 12;
        case D3DVSDT_FLOAT4: return 16;
        case D3DVSDT_D3DCOLOR: return 4;
        case D3DVSDT_UBYTE4: return 4;
        case D3DVSDT_SHORT2: return 4;
        case D3DVSDT_SHORT4: return 8;
        default: return 0;
    }
}

bool ParseDeclaration(const DWORD* decl, GfxShader& shader) {
    UINT offset = 0;
    bool haveStream = false;
    for (int i = 0; i < 64; ++i) {
        DWORD t = decl[i];
        if (t == D3DVSD_END()) {
            shader.declaredStride = offset;
            return haveStream && !shader.inputs.empty();
        }
        DWORD kind = t >> D3DVSD_TOKENTYPESHIFT;
        if (kind == D3DVSD_TOKEN_STREAM) {
            if ((t & 0xF) != 0 || haveStream) return false;  // stream 0 only
            haveStream = true;
        } else if (kind == D3DVSD_TOKEN_STREAMDATA) {
            if (!haveStream) return false;
            if (t & 0x10000000u) {  // skip
                offset += 4 * ((t >> 16) & 0xF);
                continue;
            }
            DWORD type = (t >> 16) & 0xF;
            DWORD reg = t & 0x1F;
            UINT size = DeclTypeSize(type);
            if (size == 0 || reg >= 16) return false;
            shader.inputs.push_back({reg, type, offset});
            offset += size;
        } else if (kind == D3DVSD_TOKEN_CONSTMEM) {
            // Constants loaded into c[reg..] whenever the shader is set.
            const DWORD count = (t >> 25) & 0xF;
            const DWORD reg = t & 0x7F;
            if (count == 0 || reg + count > kVertexShaderConstants || i + 4 * static_cast<int>(count) >= 63)
                return false;
            for (DWORD c = 0; c < count; ++c) {
                GfxShader::Defined d{reg + c, {}};
                for (int k = 0; k < 4; ++k) d.value[k] = BitsFloat(decl[i + 1 + static_cast<int>(4 * c) + k]);
                shader.declared.push_back(d);
            }
            i += static_cast<int>(4 * count);
        } else if (kind == 0 && t == 0) {
            continue;  // NOP
        } else {
            return false;
        }
    }
    return false;  // no end token within reason
}

}  // namespace

DeviceCore* AsDeviceCore(IDirect3DDevice8* device) { return dynamic_cast<DeviceCore*>(device); }

const GfxValidationReport* GetValidationReport(IDirect3DDevice8* device) {
    DeviceCore* core = AsDeviceCore(device);
    return core ? &core->report() : nullptr;
}

void MarkRecording(IDirect3DDevice8* device, const char* label) {
    if (DeviceCore* core = AsDeviceCore(device)) core->Marker(label ? label : "");
}

// >> recording -----------------------------------------------------------------------------

HRESULT DeviceCore::Rec(const char* call, HRESULT result, std::initializer_list<DWORD> args) {
    if (recording_) {
        RecordedCall c;
        c.name = call;
        c.args.assign(args.begin(), args.end());
        c.result = result;
        recording_->calls.push_back(std::move(c));
    }
    return result;
}

HRESULT DeviceCore::Refuse(const char* call, GfxRule rule, std::initializer_list<DWORD> args) {
    report_.last = rule;
    report_.counts[static_cast<std::size_t>(rule)]++;
    report_.total++;
    if (debugPrint_) {
        std::fprintf(stderr, "gfx: %s refused: %s. %s\n", call, GfxRuleName(rule),
                     GfxRuleHint(rule));
    }
    if (recording_) {
        RecordedCall c;
        c.name = call;
        c.args.assign(args.begin(), args.end());
        c.result = D3DERR_INVALIDCALL;
        c.rule = rule;
        recording_->calls.push_back(std::move(c));
    }
    return D3DERR_INVALIDCALL;
}

void DeviceCore::Marker(const char* label) {
    if (!recording_) return;
    RecordedCall c;
    c.name = "Marker";
    c.label = label;
    recording_->calls.push_back(std::move(c));
}

// >> life ----------------------------------------------------------------------------------

DeviceCore::DeviceCore(IDirect3D8* parent, const AdapterProfile& profile,
                       std::unique_ptr<GfxBackendImpl> backend, RecordingControl* recording)
    : parent_(parent), profile_(profile), backend_(std::move(backend)), recording_(recording) {
    parent_->AddRef();
    const char* dbg = std::getenv("MARWICK_GFX_DEBUG");
    debugPrint_ = dbg && *dbg && *dbg != '0';
    for (int i = 0; i < 256; ++i) {
        auto v = static_cast<WORD>(i * 257);
        gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = v;
    }
}

DeviceCore::~DeviceCore() {
    for (auto& [handle, shader] : shaders_) backend_->DestroyShader(*shader);
    shaders_.clear();
    if (autoDepth_) {
        backend_->DestroyDepthSurface(*autoDepth_);
        delete autoDepth_;
    }
    delete backBuffer_;  // the backend frees the back buffer's storage itself
    backend_.reset();
    parent_->Release();
}

GfxSurface* DeviceCore::MakeInternalSurface(SurfaceKind kind, UINT width, UINT height,
                                            D3DFORMAT format) {
    D3DSURFACE_DESC d{};
    d.Format = format;
    d.Type = D3DRTYPE_SURFACE;
    d.Usage = kind == SurfaceKind::BackBuffer ? D3DUSAGE_RENDERTARGET : D3DUSAGE_DEPTHSTENCIL;
    d.Pool = D3DPOOL_DEFAULT;
    d.Width = width;
    d.Height = height;
    d.Size = width * height * std::max(1u, D3dFormatBytesPerPixel(format));
    return new GfxSurface(this, kind, d, NextId(), nullptr, 0);
}

HRESULT DeviceCore::ApplyParameters(const D3DPRESENT_PARAMETERS& p) {
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > 16384 || p.BackBufferHeight > 16384 ||
        !IsRenderTargetFormat(p.BackBufferFormat) ||
        (p.EnableAutoDepthStencil && !profile_.HasDepthFormat(p.AutoDepthStencilFormat)) ||
        !profile_.HasMultiSample(p.MultiSampleType)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT DeviceCore::Start(HWND window, const D3DPRESENT_PARAMETERS& params) {
    params_ = params;
    if (params_.BackBufferCount == 0) params_.BackBufferCount = 1;
    if (ApplyParameters(params_) != D3D_OK) return D3DERR_INVALIDCALL;
    backBuffer_ = MakeInternalSurface(SurfaceKind::BackBuffer, params_.BackBufferWidth,
                                      params_.BackBufferHeight, params_.BackBufferFormat);
    HRESULT hr = backend_->Start(window, params_);
    if (FAILED(hr)) return hr;
    if (params_.EnableAutoDepthStencil) {
        autoDepth_ = MakeInternalSurface(SurfaceKind::DepthStencil, params_.BackBufferWidth,
                                         params_.BackBufferHeight, params_.AutoDepthStencilFormat);
        hr = backend_->CreateDepthSurface(*autoDepth_);
        if (FAILED(hr)) return hr;
    }
    ResetDeviceState(state_, params_.EnableAutoDepthStencil != 0, params_.BackBufferWidth,
                     params_.BackBufferHeight);
    target_ = backBuffer_;
    target_->refs_++;
    depth_ = autoDepth_;
    if (depth_) depth_->refs_++;
    return D3D_OK;
}

ULONG DeviceCore::AddRef() { return ++refs_; }

ULONG DeviceCore::Release() {
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    Rec("Release", D3D_OK, {left});
    if (left == 0) {
        // Releasing bindings may free the last resources; destroy only once, afterwards.
        releasingBindings_ = true;
        ReleaseBindings();
        releasingBindings_ = false;
        MaybeDestroy();
    }
    return left;
}

void DeviceCore::ReleaseBindings() {
    for (auto& t : state_.textures) {
        if (t) { GfxTexture* p = t; t = nullptr; p->Release(); }
    }
    if (state_.stream0) { auto* p = state_.stream0; state_.stream0 = nullptr; p->Release(); }
    if (state_.indices) { auto* p = state_.indices; state_.indices = nullptr; p->Release(); }
    if (target_) { auto* p = target_; target_ = nullptr; p->Release(); }
    if (depth_) { auto* p = depth_; depth_ = nullptr; p->Release(); }
}

void DeviceCore::MaybeDestroy() {
    if (refs_ == 0 && liveResources_ == 0 && !releasingBindings_) delete this;
}

HRESULT DeviceCore::Level() {
    return simulatedLevel_ != D3D_OK ? simulatedLevel_ : backend_->CooperativeLevel();
}

void SimulateDeviceLost(IDirect3DDevice8* device) {
    if (DeviceCore* core = AsDeviceCore(device)) core->SetSimulatedLevel(D3DERR_DEVICELOST);
}

void SimulateDeviceRegained(IDirect3DDevice8* device) {
    if (DeviceCore* core = AsDeviceCore(device)) core->SetSimulatedLevel(D3DERR_DEVICENOTRESET);
}

HRESULT DeviceCore::TestCooperativeLevel() {
    return Rec("TestCooperativeLevel", Level());
}

HRESULT DeviceCore::GetDirect3D(IDirect3D8** d3d) {
    if (!d3d) return Refuse("GetDirect3D", GfxRule::NullArgument);
    parent_->AddRef();
    *d3d = parent_;
    return D3D_OK;
}

HRESULT DeviceCore::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return Refuse("GetDeviceCaps", GfxRule::NullArgument);
    *caps = profile_.caps;
    return Rec("GetDeviceCaps", D3D_OK);
}

HRESULT DeviceCore::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode) return Refuse("GetDisplayMode", GfxRule::NullArgument);
    if (params_.Windowed) {
        *mode = profile_.desktop;
    } else {
        *mode = {params_.BackBufferWidth, params_.BackBufferHeight, 60, params_.BackBufferFormat};
    }
    return Rec("GetDisplayMode", D3D_OK);
}

HRESULT DeviceCore::Reset(D3DPRESENT_PARAMETERS* params) {
    if (!params) return Refuse("Reset", GfxRule::NullArgument);
    std::initializer_list<DWORD> args = {params->BackBufferWidth, params->BackBufferHeight,
                                         params->BackBufferFormat, params->AutoDepthStencilFormat};
    if (inScene_) return Refuse("Reset", GfxRule::ResetInsideScene, args);
    D3DPRESENT_PARAMETERS p = *params;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (ApplyParameters(p) != D3D_OK) return Refuse("Reset", GfxRule::BadPresentParameters, args);
    if (simulatedLevel_ == D3DERR_DEVICELOST) return Rec("Reset", D3DERR_DEVICELOST, args);
    HRESULT hr = backend_->Reset(p);
    if (FAILED(hr)) return Rec("Reset", hr, args);
    simulatedLevel_ = D3D_OK;
    params_ = p;
    *params = p;
    backBuffer_->SetSize(p.BackBufferWidth, p.BackBufferHeight);
    backBuffer_->desc_.Format = p.BackBufferFormat;
    ReleaseBindings();
    // The automatic depth buffer keeps its object (callers may hold it) and gets new storage.
    if (autoDepth_) backend_->DestroyDepthSurface(*autoDepth_);
    if (p.EnableAutoDepthStencil) {
        if (!autoDepth_) {
            autoDepth_ = MakeInternalSurface(SurfaceKind::DepthStencil, p.BackBufferWidth,
                                             p.BackBufferHeight, p.AutoDepthStencilFormat);
        }
        autoDepth_->SetSize(p.BackBufferWidth, p.BackBufferHeight);
        autoDepth_->desc_.Format = p.AutoDepthStencilFormat;
        hr = backend_->CreateDepthSurface(*autoDepth_);
        if (FAILED(hr)) return Rec("Reset", hr, args);
    }
    // Reset returns every state to its default, as Direct3D does.
    ResetDeviceState(state_, p.EnableAutoDepthStencil != 0, p.BackBufferWidth, p.BackBufferHeight);
    target_ = backBuffer_;
    target_->refs_++;
    depth_ = p.EnableAutoDepthStencil ? autoDepth_ : nullptr;
    if (depth_) depth_->refs_++;
    return Rec("Reset", D3D_OK, args);
}

HRESULT DeviceCore::Present(const RECT* source, const RECT* dest, HWND destWindow,
                            const void* dirtyRegion) {
    if (inScene_) return Refuse("Present", GfxRule::PresentInsideScene);
    if (source || dest || destWindow || dirtyRegion)
        return Refuse("Present", GfxRule::PresentRectangles);
    HRESULT level = Level();
    if (level != D3D_OK) return Rec("Present", level == D3DERR_DEVICENOTRESET ? D3DERR_DEVICELOST : level);
    return Rec("Present", backend_->Present(gamma_));
}

void DeviceCore::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
    if (!ramp) {
        Refuse("SetGammaRamp", GfxRule::NullArgument, {flags});
        return;
    }
    // There is no calibrator: D3DSGR_CALIBRATE applies the ramp unchanged.
    gamma_ = *ramp;
    Rec("SetGammaRamp", D3D_OK, {flags, ramp->red[0], ramp->red[128], ramp->red[255]});
}

void DeviceCore::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (ramp) *ramp = gamma_;
}

UINT DeviceCore::GetAvailableTextureMem() {
    std::size_t budget = profile_.textureMemoryBytes ? profile_.textureMemoryBytes
                                                     : std::size_t{512} << 20;
    std::size_t used = std::min(textureBytes_, budget);
    return static_cast<UINT>(std::min<std::size_t>(budget - used, 0xFFFFFFFFu));
}

// >> resources -----------------------------------------------------------------------------

HRESULT DeviceCore::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
    std::initializer_list<DWORD> args = {width, height, levels, usage, format, pool};
    if (!texture) return Refuse("CreateTexture", GfxRule::NullArgument, args);
    *texture = nullptr;
    if (width == 0 || height == 0 || width > profile_.caps.MaxTextureWidth ||
        height > profile_.caps.MaxTextureHeight)
        return Refuse("CreateTexture", GfxRule::BadResourceSize, args);
    const bool rt = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (rt && pool != D3DPOOL_DEFAULT) return Refuse("CreateTexture", GfxRule::BadUsageOrPool, args);
    if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0)
        return Refuse("CreateTexture", GfxRule::BadUsageOrPool, args);
    if (rt ? !IsRenderTargetFormat(format) : !profile_.HasTextureFormat(format))
        return Refuse("CreateTexture", GfxRule::UnsupportedFormat, args);
    const UINT full = FullMipCount(width, height);
    if (levels == 0 || levels > full) levels = full;

    auto* t = new GfxTexture(this, width, height, levels, usage, format, pool, NextId());
    std::size_t bytes = 0;
    for (UINT l = 0; l < levels; ++l) bytes += std::size_t{t->LevelPitch(l)} * t->LevelRows(l);
    if (profile_.textureMemoryBytes && textureBytes_ + bytes > profile_.textureMemoryBytes) {
        delete t;
        return Rec("CreateTexture", D3DERR_OUTOFVIDEOMEMORY, args);
    }
    if (recording_ && recording_->resourceResult != D3D_OK) {
        delete t;
        return Rec("CreateTexture", recording_->resourceResult, args);
    }
    HRESULT hr = backend_->CreateTexture(*t);
    if (FAILED(hr)) {
        delete t;
        return Rec("CreateTexture", hr, args);
    }
    t->backendExtra = bytes;  // overwritten by backends that need the slot; see ResourceDestroyed
    textureBytes_ += bytes;
    if (recording_) recording_->textureBytesInUse = textureBytes_;
    liveResources_++;
    *texture = t;
    return Rec("CreateTexture", D3D_OK, {width, height, levels, usage, format, pool, t->id()});
}

HRESULT DeviceCore::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) {
    std::initializer_list<DWORD> args = {length, usage, fvf, pool};
    if (!buffer) return Refuse("CreateVertexBuffer", GfxRule::NullArgument, args);
    *buffer = nullptr;
    if (length == 0 || length > (1u << 28)) return Refuse("CreateVertexBuffer", GfxRule::BadResourceSize, args);
    if (recording_ && recording_->resourceResult != D3D_OK)
        return Rec("CreateVertexBuffer", recording_->resourceResult, args);
    auto* b = new GfxVertexBuffer(this, length, usage, fvf, pool, NextId());
    HRESULT hr = backend_->CreateBuffer(*b);
    if (FAILED(hr)) {
        delete b;
        return Rec("CreateVertexBuffer", hr, args);
    }
    liveResources_++;
    *buffer = b;
    return Rec("CreateVertexBuffer", D3D_OK, {length, usage, fvf, pool, b->id()});
}

HRESULT DeviceCore::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** buffer) {
    std::initializer_list<DWORD> args = {length, usage, format, pool};
    if (!buffer) return Refuse("CreateIndexBuffer", GfxRule::NullArgument, args);
    *buffer = nullptr;
    if (format != D3DFMT_INDEX16) return Refuse("CreateIndexBuffer", GfxRule::UnsupportedFormat, args);
    if (length < 2 || length > (1u << 28)) return Refuse("CreateIndexBuffer", GfxRule::BadResourceSize, args);
    if (recording_ && recording_->resourceResult != D3D_OK)
        return Rec("CreateIndexBuffer", recording_->resourceResult, args);
    auto* b = new GfxIndexBuffer(this, length, usage, pool, NextId());
    HRESULT hr = backend_->CreateBuffer(*b);
    if (FAILED(hr)) {
        delete b;
        return Rec("CreateIndexBuffer", hr, args);
    }
    liveResources_++;
    *buffer = b;
    return Rec("CreateIndexBuffer", D3D_OK, {length, usage, format, pool, b->id()});
}

HRESULT DeviceCore::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample,
                                              IDirect3DSurface8** surface) {
    std::initializer_list<DWORD> args = {width, height, format, multiSample};
    if (!surface) return Refuse("CreateDepthStencilSurface", GfxRule::NullArgument, args);
    *surface = nullptr;
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return Refuse("CreateDepthStencilSurface", GfxRule::BadResourceSize, args);
    if (!profile_.HasDepthFormat(format) || !profile_.HasMultiSample(multiSample))
        return Refuse("CreateDepthStencilSurface", GfxRule::UnsupportedFormat, args);
    if (recording_ && recording_->resourceResult != D3D_OK)
        return Rec("CreateDepthStencilSurface", recording_->resourceResult, args);
    GfxSurface* s = MakeInternalSurface(SurfaceKind::DepthStencil, width, height, format);
    HRESULT hr = backend_->CreateDepthSurface(*s);
    if (FAILED(hr)) {
        delete s;
        return Rec("CreateDepthStencilSurface", hr, args);
    }
    liveResources_++;
    *surface = s;
    return Rec("CreateDepthStencilSurface", D3D_OK, {width, height, format, multiSample, s->id()});
}

HRESULT DeviceCore::GetBackBuffer(UINT index, DWORD type, IDirect3DSurface8** surface) {
    if (!surface) return Refuse("GetBackBuffer", GfxRule::NullArgument);
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) {
        *surface = nullptr;
        return Rec("GetBackBuffer", D3DERR_INVALIDCALL, {index, type});
    }
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return Rec("GetBackBuffer", D3D_OK, {index, type, backBuffer_->id()});
}

void DeviceCore::ResourceDestroyed(GfxTexture* texture) {
    std::size_t bytes = 0;
    for (UINT l = 0; l < texture->levels(); ++l)
        bytes += std::size_t{texture->LevelPitch(l)} * texture->LevelRows(l);
    textureBytes_ -= std::min(bytes, textureBytes_);
    if (recording_) recording_->textureBytesInUse = textureBytes_;
    backend_->DestroyTexture(*texture);
    delete texture;
    liveResources_--;
    MaybeDestroy();
}

void DeviceCore::ResourceDestroyed(GfxBuffer* buffer) {
    backend_->DestroyBuffer(*buffer);
    if (buffer->isIndex()) {
        delete static_cast<GfxIndexBuffer*>(buffer);
    } else {
        delete static_cast<GfxVertexBuffer*>(buffer);
    }
    liveResources_--;
    MaybeDestroy();
}

void DeviceCore::ResourceDestroyed(GfxSurface* surface) {
    if (surface == backBuffer_ || surface == autoDepth_) return;  // the device's own
    if (surface->kind() == SurfaceKind::DepthStencil) backend_->DestroyDepthSurface(*surface);
    delete surface;
    liveResources_--;
    MaybeDestroy();
}

void DeviceCore::TextureLevelUnlocked(GfxTexture& texture, UINT level, bool written) {
    if (written) backend_->UploadTextureLevel(texture, level);
    // A managed level the backend holds and reads back needs no second copy here.
    if (texture.pool() == D3DPOOL_MANAGED && backend_->ReadsBackTexture(texture)) texture.DropSystemLevel(level);
}

void DeviceCore::BufferUnlocked(GfxBuffer& buffer, UINT begin, UINT end) {
    backend_->UploadBuffer(buffer, begin, end);
}

// >> targets -------------------------------------------------------------------------------

HRESULT DeviceCore::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
    auto* t = static_cast<GfxSurface*>(target);
    auto* d = static_cast<GfxSurface*>(depth);
    std::initializer_list<DWORD> args = {t ? t->id() : 0u, d ? d->id() : 0u};
    if ((t && t->device() != this) || (d && d->device() != this))
        return Refuse("SetRenderTarget", GfxRule::ForeignResource, args);
    if (t && !(t->kind() == SurfaceKind::BackBuffer ||
               (t->kind() == SurfaceKind::TextureLevel && t->owner()->isRenderTarget())))
        return Refuse("SetRenderTarget", GfxRule::NotARenderTarget, args);
    if (d && d->kind() != SurfaceKind::DepthStencil)
        return Refuse("SetRenderTarget", GfxRule::NotARenderTarget, args);
    GfxSurface* newTarget = t ? t : target_;
    if (d && (d->desc().Width < newTarget->desc().Width || d->desc().Height < newTarget->desc().Height))
        return Refuse("SetRenderTarget", GfxRule::DepthSmallerThanTarget, args);
    newTarget->AddRef();
    if (d) d->AddRef();
    if (target_) target_->Release();
    if (depth_) depth_->Release();
    target_ = newTarget;
    depth_ = d;
    state_.viewport = {0, 0, target_->desc().Width, target_->desc().Height, 0.0f, 1.0f};
    state_.dirty |= kDirtyViewport | kDirtyRenderTarget;
    return Rec("SetRenderTarget", D3D_OK, args);
}

HRESULT DeviceCore::GetRenderTarget(IDirect3DSurface8** target) {
    if (!target) return Refuse("GetRenderTarget", GfxRule::NullArgument);
    target_->AddRef();
    *target = target_;
    return Rec("GetRenderTarget", D3D_OK, {target_->id()});
}

HRESULT DeviceCore::GetDepthStencilSurface(IDirect3DSurface8** depth) {
    if (!depth) return Refuse("GetDepthStencilSurface", GfxRule::NullArgument);
    *depth = depth_;
    if (!depth_) return Rec("GetDepthStencilSurface", D3DERR_NOTFOUND);
    depth_->AddRef();
    return Rec("GetDepthStencilSurface", D3D_OK, {depth_->id()});
}

// >> scene ---------------------------------------------------------------------------------

HRESULT DeviceCore::BeginScene() {
    if (inScene_) return Refuse("BeginScene", GfxRule::BeginSceneInsideScene);
    inScene_ = true;
    return Rec("BeginScene", D3D_OK);
}

HRESULT DeviceCore::EndScene() {
    if (!inScene_) return Refuse("EndScene", GfxRule::EndSceneOutsideScene);
    inScene_ = false;
    return Rec("EndScene", D3D_OK);
}

HRESULT DeviceCore::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    std::initializer_list<DWORD> args = {count, flags, color, Bits(z), stencil};
    constexpr DWORD known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (flags == 0 || (flags & ~known) != 0) return Refuse("Clear", GfxRule::ClearBadFlags, args);
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_)
        return Refuse("Clear", GfxRule::ClearBadFlags, args);
    if (count > 0 && !rects) return Refuse("Clear", GfxRule::NullArgument, args);
    if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f))
        return Refuse("Clear", GfxRule::ClearDepthOutOfRange, args);
    if (Level() == D3D_OK)
        backend_->Clear(state_, target_ == backBuffer_ ? nullptr : target_, depth_, count, rects,
                        flags, color, z);
    return Rec("Clear", D3D_OK, args);
}

// >> state ---------------------------------------------------------------------------------

HRESULT DeviceCore::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* m) {
    if (!m) return Refuse("SetTransform", GfxRule::NullArgument, {which});
    if (!IsKnownTransform(which)) return Refuse("SetTransform", GfxRule::UnknownTransform, {which});
    switch (which) {
        case D3DTS_WORLD: state_.world = *m; state_.dirty |= kDirtyWorldView; break;
        case D3DTS_VIEW: state_.view = *m; state_.dirty |= kDirtyWorldView | kDirtyLights; break;
        case D3DTS_PROJECTION: state_.projection = *m; state_.dirty |= kDirtyProjection; break;
        default:
            state_.textureTransforms[which - D3DTS_TEXTURE0] = *m;
            state_.dirty |= kDirtyTextureTransform;
            break;
    }
    if (recording_) {
        const float* f = &m->_11;
        return Rec("SetTransform", D3D_OK,
                   {which, Bits(f[0]), Bits(f[1]), Bits(f[2]), Bits(f[3]), Bits(f[4]), Bits(f[5]),
                    Bits(f[6]), Bits(f[7]), Bits(f[8]), Bits(f[9]), Bits(f[10]), Bits(f[11]),
                    Bits(f[12]), Bits(f[13]), Bits(f[14]), Bits(f[15])});
    }
    return D3D_OK;
}

HRESULT DeviceCore::GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* m) {
    if (!m) return Refuse("GetTransform", GfxRule::NullArgument, {which});
    if (!IsKnownTransform(which)) return Refuse("GetTransform", GfxRule::UnknownTransform, {which});
    switch (which) {
        case D3DTS_WORLD: *m = state_.world; break;
        case D3DTS_VIEW: *m = state_.view; break;
        case D3DTS_PROJECTION: *m = state_.projection; break;
        default: *m = state_.textureTransforms[which - D3DTS_TEXTURE0]; break;
    }
    return Rec("GetTransform", D3D_OK, {which});
}

HRESULT DeviceCore::SetViewport(const D3DVIEWPORT8* v) {
    if (!v) return Refuse("SetViewport", GfxRule::NullArgument);
    std::initializer_list<DWORD> args = {v->X, v->Y, v->Width, v->Height, Bits(v->MinZ), Bits(v->MaxZ)};
    const auto& d = target_->desc();
    if (v->Width == 0 || v->Height == 0 || std::uint64_t{v->X} + v->Width > d.Width ||
        std::uint64_t{v->Y} + v->Height > d.Height || !(v->MinZ >= 0.0f && v->MinZ <= 1.0f) ||
        !(v->MaxZ >= 0.0f && v->MaxZ <= 1.0f))
        return Refuse("SetViewport", GfxRule::ViewportOutsideTarget, args);
    state_.viewport = *v;
    state_.dirty |= kDirtyViewport;
    return Rec("SetViewport", D3D_OK, args);
}

HRESULT DeviceCore::GetViewport(D3DVIEWPORT8* v) {
    if (!v) return Refuse("GetViewport", GfxRule::NullArgument);
    *v = state_.viewport;
    return Rec("GetViewport", D3D_OK);
}

HRESULT DeviceCore::SetMaterial(const D3DMATERIAL8* m) {
    if (!m) return Refuse("SetMaterial", GfxRule::NullArgument);
    state_.material = *m;
    state_.dirty |= kDirtyMaterial;
    return Rec("SetMaterial", D3D_OK,
               {Bits(m->Diffuse.r), Bits(m->Diffuse.g), Bits(m->Diffuse.b), Bits(m->Diffuse.a),
                Bits(m->Ambient.r), Bits(m->Specular.r), Bits(m->Emissive.r), Bits(m->Power)});
}

HRESULT DeviceCore::GetMaterial(D3DMATERIAL8* m) {
    if (!m) return Refuse("GetMaterial", GfxRule::NullArgument);
    *m = state_.material;
    return Rec("GetMaterial", D3D_OK);
}

HRESULT DeviceCore::SetLight(DWORD index, const D3DLIGHT8* l) {
    if (!l) return Refuse("SetLight", GfxRule::NullArgument, {index});
    if (index >= kMaxLights) return Refuse("SetLight", GfxRule::LightIndexOutOfRange, {index});
    std::initializer_list<DWORD> args = {index, l->Type, Bits(l->Direction.x), Bits(l->Direction.y),
                                         Bits(l->Direction.z), Bits(l->Diffuse.r)};
    if (l->Type < D3DLIGHT_POINT || l->Type > D3DLIGHT_DIRECTIONAL)
        return Refuse("SetLight", GfxRule::BadLight, args);
    if (l->Type != D3DLIGHT_POINT && l->Direction.x == 0.0f && l->Direction.y == 0.0f &&
        l->Direction.z == 0.0f)
        return Refuse("SetLight", GfxRule::BadLight, args);
    state_.lights[index] = *l;
    state_.lightSet[index] = true;
    state_.dirty |= kDirtyLights;
    return Rec("SetLight", D3D_OK, args);
}

HRESULT DeviceCore::GetLight(DWORD index, D3DLIGHT8* l) {
    if (!l) return Refuse("GetLight", GfxRule::NullArgument, {index});
    if (index >= kMaxLights) return Refuse("GetLight", GfxRule::LightIndexOutOfRange, {index});
    if (!state_.lightSet[index]) return Refuse("GetLight", GfxRule::LightNeverSet, {index});
    *l = state_.lights[index];
    return Rec("GetLight", D3D_OK, {index});
}

HRESULT DeviceCore::LightEnable(DWORD index, BOOL enable) {
    if (index >= kMaxLights) return Refuse("LightEnable", GfxRule::LightIndexOutOfRange, {index});
    if (!state_.lightSet[index]) {
        // Direct3D enables a never-set light as its default: white, directional, down +z.
        D3DLIGHT8 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        l.Direction = {0.0f, 0.0f, 1.0f};
        state_.lights[index] = l;
        state_.lightSet[index] = true;
    }
    state_.lightEnabled[index] = enable != 0;
    state_.dirty |= kDirtyLights;
    return Rec("LightEnable", D3D_OK, {index, static_cast<DWORD>(enable)});
}

HRESULT DeviceCore::GetLightEnable(DWORD index, BOOL* enable) {
    if (!enable) return Refuse("GetLightEnable", GfxRule::NullArgument, {index});
    if (index >= kMaxLights) return Refuse("GetLightEnable", GfxRule::LightIndexOutOfRange, {index});
    *enable = state_.lightEnabled[index] ? TRUE : FALSE;
    return Rec("GetLightEnable", D3D_OK, {index});
}

HRESULT DeviceCore::SetRenderState(D3DRENDERSTATETYPE which, DWORD value) {
    if (!IsKnownRenderState(which))
        return Refuse("SetRenderState", GfxRule::UnknownRenderState, {which, value});
    if (state_.renderStates[which] != value) {
        state_.renderStates[which] = value;
        state_.dirty |= kDirtyRenderStates;
        if (which == D3DRS_AMBIENT || which == D3DRS_SPECULARENABLE || which == D3DRS_LIGHTING ||
            which == D3DRS_COLORVERTEX || which == D3DRS_DIFFUSEMATERIALSOURCE ||
            which == D3DRS_AMBIENTMATERIALSOURCE || which == D3DRS_SPECULARMATERIALSOURCE ||
            which == D3DRS_EMISSIVEMATERIALSOURCE)
            state_.dirty |= kDirtyMaterial;
    }
    return Rec("SetRenderState", D3D_OK, {which, value});
}

HRESULT DeviceCore::GetRenderState(D3DRENDERSTATETYPE which, DWORD* value) {
    if (!value) return Refuse("GetRenderState", GfxRule::NullArgument, {which});
    if (!IsKnownRenderState(which))
        return Refuse("GetRenderState", GfxRule::UnknownRenderState, {which});
    *value = state_.renderStates[which];
    return Rec("GetRenderState", D3D_OK, {which});
}

HRESULT DeviceCore::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    auto* t = dynamic_cast<GfxTexture*>(texture);
    std::initializer_list<DWORD> args = {stage, t ? t->id() : 0u};
    if (stage >= kMaxTextureStages) return Refuse("SetTexture", GfxRule::StageOutOfRange, args);
    if (texture && (!t || t->device() != this))
        return Refuse("SetTexture", GfxRule::ForeignResource, args);
    if (state_.textures[stage] != t) {
        if (t) t->AddRef();
        GfxTexture* old = state_.textures[stage];
        state_.textures[stage] = t;
        if (old) old->Release();
        state_.dirty |= kDirtyTextures;
    }
    return Rec("SetTexture", D3D_OK, args);
}

HRESULT DeviceCore::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (!texture) return Refuse("GetTexture", GfxRule::NullArgument, {stage});
    if (stage >= kMaxTextureStages) return Refuse("GetTexture", GfxRule::StageOutOfRange, {stage});
    *texture = state_.textures[stage];
    if (*texture) (*texture)->AddRef();
    return Rec("GetTexture", D3D_OK, {stage});
}

HRESULT DeviceCore::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    std::initializer_list<DWORD> args = {stage, type, value};
    if (stage >= kMaxTextureStages)
        return Refuse("SetTextureStageState", GfxRule::StageOutOfRange, args);
    if (!IsKnownStageState(type))
        return Refuse("SetTextureStageState", GfxRule::UnknownStageState, args);
    if (state_.stageStates[stage][type] != value) {
        state_.stageStates[stage][type] = value;
        state_.dirty |= kDirtyStageStates;
        if (type == D3DTSS_TEXTURETRANSFORMFLAGS || type == D3DTSS_TEXCOORDINDEX)
            state_.dirty |= kDirtyTextureTransform;
    }
    return Rec("SetTextureStageState", D3D_OK, args);
}

HRESULT DeviceCore::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value) return Refuse("GetTextureStageState", GfxRule::NullArgument, {stage, type});
    if (stage >= kMaxTextureStages)
        return Refuse("GetTextureStageState", GfxRule::StageOutOfRange, {stage, type});
    if (!IsKnownStageState(type))
        return Refuse("GetTextureStageState", GfxRule::UnknownStageState, {stage, type});
    *value = state_.stageStates[stage][type];
    return Rec("GetTextureStageState", D3D_OK, {stage, type});
}

// >> geometry ------------------------------------------------------------------------------

HRESULT DeviceCore::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    auto* b = static_cast<GfxVertexBuffer*>(buffer);
    std::initializer_list<DWORD> args = {stream, b ? b->id() : 0u, stride};
    if (stream != 0) return Refuse("SetStreamSource", GfxRule::StreamOutOfRange, args);
    if (b && b->device() != this) return Refuse("SetStreamSource", GfxRule::ForeignResource, args);
    if (b && stride == 0) return Refuse("SetStreamSource", GfxRule::StrideTooSmall, args);
    if (state_.stream0 != b) {
        if (b) b->AddRef();
        auto* old = state_.stream0;
        state_.stream0 = b;
        if (old) old->Release();
    }
    state_.stream0Stride = stride;
    state_.dirty |= kDirtyStreams;
    return Rec("SetStreamSource", D3D_OK, args);
}

HRESULT DeviceCore::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) {
    if (!buffer || !stride) return Refuse("GetStreamSource", GfxRule::NullArgument, {stream});
    if (stream != 0) return Refuse("GetStreamSource", GfxRule::StreamOutOfRange, {stream});
    *buffer = state_.stream0;
    if (*buffer) (*buffer)->AddRef();
    *stride = state_.stream0Stride;
    return Rec("GetStreamSource", D3D_OK, {stream});
}

HRESULT DeviceCore::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) {
    auto* b = static_cast<GfxIndexBuffer*>(buffer);
    std::initializer_list<DWORD> args = {b ? b->id() : 0u, baseVertex};
    if (b && b->device() != this) return Refuse("SetIndices", GfxRule::ForeignResource, args);
    if (state_.indices != b) {
        if (b) b->AddRef();
        auto* old = state_.indices;
        state_.indices = b;
        if (old) old->Release();
    }
    state_.baseVertex = baseVertex;
    state_.dirty |= kDirtyStreams;
    return Rec("SetIndices", D3D_OK, args);
}

HRESULT DeviceCore::GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) {
    if (!buffer || !baseVertex) return Refuse("GetIndices", GfxRule::NullArgument);
    *buffer = state_.indices;
    if (*buffer) (*buffer)->AddRef();
    *baseVertex = state_.baseVertex;
    return Rec("GetIndices", D3D_OK);
}

HRESULT DeviceCore::ValidateAndDraw(const char* name, GfxDrawCall call,
                                    std::initializer_list<DWORD> args) {
    if (!inScene_) return Refuse(name, GfxRule::DrawOutsideScene, args);
    if (!KnownPrimitive(call.type)) return Refuse(name, GfxRule::UnknownPrimitiveType, args);
    if (call.primitiveCount == 0) return Refuse(name, GfxRule::PrimitiveCountZero, args);
    if (call.primitiveCount > 0x00FFFFFFu) return Refuse(name, GfxRule::DrawBeyondVertexBuffer, args);
    const DWORD vs = state_.vertexShader;
    if (vs == 0) return Refuse(name, GfxRule::NoVertexShader, args);
    UINT vertexSize = 0;
    if (vs & 1u) {
        const GfxShader* s = FindShader(vs);
        if (!s) return Refuse(name, GfxRule::UnknownShaderHandle, args);
        vertexSize = s->declaredStride;
        call.shader = s;
    } else {
        vertexSize = FvfVertexSize(vs);
    }
    for (DWORD stage = 0; stage < kMaxTextureStages; ++stage) {
        if (state_.textures[stage] && state_.textures[stage]->anyLevelLocked())
            return Refuse(name, GfxRule::DrawWhileLocked, args);
    }
    if (call.userData) {
        if (call.userStride < vertexSize || call.userStride == 0)
            return Refuse(name, GfxRule::StrideTooSmall, args);
    } else {
        GfxVertexBuffer* vb = state_.stream0;
        if (!vb) return Refuse(name, GfxRule::NoVertexSource, args);
        const UINT stride = state_.stream0Stride;
        if (stride < vertexSize) return Refuse(name, GfxRule::StrideTooSmall, args);
        if (vb->locked()) return Refuse(name, GfxRule::DrawWhileLocked, args);
        // How many whole vertices the buffer holds at this stride.
        const std::uint64_t capacity =
            vb->length() < vertexSize ? 0 : (std::uint64_t{vb->length()} - vertexSize) / stride + 1;
        if (!call.indexed) {
            if (std::uint64_t{call.startVertex} + call.vertexCount > capacity)
                return Refuse(name, GfxRule::DrawBeyondVertexBuffer, args);
        } else {
            GfxIndexBuffer* ib = state_.indices;
            if (!ib) return Refuse(name, GfxRule::NoIndexBuffer, args);
            if (ib->locked()) return Refuse(name, GfxRule::DrawWhileLocked, args);
            if ((std::uint64_t{call.startIndex} + call.vertexCount) * 2 > ib->length())
                return Refuse(name, GfxRule::DrawBeyondIndexBuffer, args);
            // Cheap when every index of the buffer fits; otherwise look at the ones drawn.
            if (std::uint64_t{state_.baseVertex} + ib->maxIndex() >= capacity) {
                UINT m = MaxIndex16(ib->data(), call.startIndex, call.vertexCount);
                if (std::uint64_t{state_.baseVertex} + m >= capacity)
                    return Refuse(name, GfxRule::IndexBeyondVertexBuffer, args);
            }
        }
    }
    if (Level() == D3D_OK)
        backend_->Draw(state_, target_ == backBuffer_ ? nullptr : target_, depth_, call);
    return Rec(name, D3D_OK, args);
}

HRESULT DeviceCore::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    GfxDrawCall c{};
    c.type = type;
    c.primitiveCount = primitiveCount;
    c.vertexCount = VerticesFor(type, primitiveCount);
    c.startVertex = startVertex;
    return ValidateAndDraw("DrawPrimitive", c, {type, startVertex, primitiveCount});
}

HRESULT DeviceCore::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                         UINT startIndex, UINT primitiveCount) {
    GfxDrawCall c{};
    c.type = type;
    c.primitiveCount = primitiveCount;
    c.vertexCount = VerticesFor(type, primitiveCount);
    c.indexed = true;
    c.startIndex = startIndex;
    c.minIndex = minIndex;
    c.indexedVertexCount = vertexCount;
    return ValidateAndDraw("DrawIndexedPrimitive", c,
                           {type, minIndex, vertexCount, startIndex, primitiveCount});
}

HRESULT DeviceCore::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                                    UINT stride) {
    if (!data) return Refuse("DrawPrimitiveUP", GfxRule::NullArgument, {type, primitiveCount, stride});
    GfxDrawCall c{};
    c.type = type;
    c.primitiveCount = primitiveCount;
    c.vertexCount = VerticesFor(type, primitiveCount);
    c.userData = data;
    c.userStride = stride;
    HRESULT hr = ValidateAndDraw("DrawPrimitiveUP", c, {type, primitiveCount, stride});
    if (SUCCEEDED(hr)) {
        // Direct3D leaves stream 0 empty after a user-pointer draw.
        if (state_.stream0) { auto* p = state_.stream0; state_.stream0 = nullptr; p->Release(); }
        state_.stream0Stride = 0;
        state_.dirty |= kDirtyStreams;
    }
    return hr;
}

// >> shaders -------------------------------------------------------------------------------

const GfxShader* DeviceCore::FindShader(DWORD handle) const {
    auto it = shaders_.find(handle);
    return it == shaders_.end() ? nullptr : it->second.get();
}

HRESULT DeviceCore::CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                       DWORD* handle, DWORD usage) {
    if (!declaration || !handle) return Refuse("CreateVertexShader", GfxRule::NullArgument, {usage});
    auto shader = std::make_unique<GfxShader>();
    if (!ParseDeclaration(declaration, *shader))
        return Refuse("CreateVertexShader", GfxRule::BadShaderDeclaration, {usage});
    if (function) {
        // Copy up to and including the end token; a stream without one is refused.
        constexpr std::size_t kLimit = 1u << 16;
        std::size_t n = 0;
        while (n < kLimit && function[n] != 0x0000FFFFu) ++n;
        if (n == kLimit) return Refuse("CreateVertexShader", GfxRule::BadShaderFunction, {usage});
        shader->function.assign(function, function + n + 1);
    }
    std::string error;
    HRESULT hr = backend_->CreateShader(*shader, &error);
    if (FAILED(hr)) {
        if (debugPrint_) std::fprintf(stderr, "gfx: vertex shader: %s\n", error.c_str());
        return Refuse("CreateVertexShader", GfxRule::BadShaderFunction,
                      {usage, static_cast<DWORD>(shader->function.size())});
    }
    DWORD h = nextShader_ * 2 + 1;
    nextShader_++;
    shader->handle = h;
    *handle = h;
    shaders_[h] = std::move(shader);
    return Rec("CreateVertexShader", D3D_OK,
               {usage, static_cast<DWORD>(shaders_[h]->function.size()), h});
}

HRESULT DeviceCore::SetVertexShader(DWORD handle) {
    if (handle & 1u) {
        if (!FindShader(handle)) return Refuse("SetVertexShader", GfxRule::UnknownShaderHandle, {handle});
    } else if (handle != 0 && FvfVertexSize(handle) == 0) {
        return Refuse("SetVertexShader", GfxRule::UnknownShaderHandle, {handle});
    }
    if (state_.vertexShader != handle) {
        state_.vertexShader = handle;
        state_.dirty |= kDirtyShader;
    }
    if (const GfxShader* s = (handle & 1u) ? FindShader(handle) : nullptr) {
        for (const auto& d : s->declared) std::memcpy(state_.constants[d.reg], d.value, sizeof d.value);
        if (!s->declared.empty()) state_.dirty |= kDirtyConstants;
    }
    return Rec("SetVertexShader", D3D_OK, {handle});
}

HRESULT DeviceCore::GetVertexShader(DWORD* handle) {
    if (!handle) return Refuse("GetVertexShader", GfxRule::NullArgument);
    *handle = state_.vertexShader;
    return Rec("GetVertexShader", D3D_OK);
}

HRESULT DeviceCore::DeleteVertexShader(DWORD handle) {
    auto it = shaders_.find(handle);
    if (it == shaders_.end()) return Refuse("DeleteVertexShader", GfxRule::UnknownShaderHandle, {handle});
    backend_->DestroyShader(*it->second);
    shaders_.erase(it);
    if (state_.vertexShader == handle) {
        state_.vertexShader = 0;
        state_.dirty |= kDirtyShader;
    }
    return Rec("DeleteVertexShader", D3D_OK, {handle});
}

HRESULT DeviceCore::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    if (!data) return Refuse("SetVertexShaderConstant", GfxRule::NullArgument, {reg, count});
    if (std::uint64_t{reg} + count > kVertexShaderConstants)
        return Refuse("SetVertexShaderConstant", GfxRule::ShaderConstantOutOfRange, {reg, count});
    std::memcpy(state_.constants[reg], data, std::size_t{count} * 16);
    state_.dirty |= kDirtyConstants;
    if (recording_) {
        RecordedCall c;
        c.name = "SetVertexShaderConstant";
        c.args = {reg, count};
        for (DWORD i = 0; i < count * 4; ++i) c.args.push_back(Bits(state_.constants[reg + i / 4][i % 4]));
        recording_->calls.push_back(std::move(c));
    }
    return D3D_OK;
}

HRESULT DeviceCore::GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
    if (!data) return Refuse("GetVertexShaderConstant", GfxRule::NullArgument, {reg, count});
    if (std::uint64_t{reg} + count > kVertexShaderConstants)
        return Refuse("GetVertexShaderConstant", GfxRule::ShaderConstantOutOfRange, {reg, count});
    std::memcpy(data, state_.constants[reg], std::size_t{count} * 16);
    return Rec("GetVertexShaderConstant", D3D_OK, {reg, count});
}
