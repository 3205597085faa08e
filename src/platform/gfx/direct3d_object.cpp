// The IDirect3D8 object shared by both backends: adapter queries answered from an
// AdapterProfile, devices made with the backend chosen at creation.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gfx/adapter_profile.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/device_core.h"
#include "platform/gfx/gfx_backend.h"
#include "platform/gfx/gfx_recording.h"

// Implemented by the GL backend: fills the profile from the GL of this machine.
bool ProbeGlAdapter(const Direct3DDesc& desc, AdapterProfile* profile);

namespace {

Direct3DDesc g_selected{};
bool g_explicitlySelected = false;

AdapterProfile RecordingProfile(const RecordingControl& c) {
    AdapterProfile p;
    p.driver = "recording";
    p.description = "Recording device";
    p.adapterCount = c.adapterCount;
    p.modes = c.modes;
    p.desktop = c.desktop;
    for (const auto& m : c.modes) {
        if (!p.HasDisplayFormat(m.Format)) p.displayFormats.push_back(m.Format);
    }
    if (!p.HasDisplayFormat(c.desktop.Format)) p.displayFormats.push_back(c.desktop.Format);
    p.depthFormats = c.depthFormats;
    p.textureFormats = c.textureFormats;
    p.multiSampleTypes = c.multiSampleTypes;
    p.textureMemoryBytes = c.textureMemoryBytes;
    D3DCAPS8& caps = p.caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.DevCaps = c.devCaps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = c.maxTextureWidth;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
    caps.VertexShaderVersion = c.vertexShaderVersion;
    caps.MaxVertexShaderConst = 96;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x0000FFFF;
    return p;
}

class Direct3DObject final : public IDirect3D8 {
public:
    Direct3DObject(const Direct3DDesc& desc, const AdapterProfile& profile, RecordingControl* rec,
                   std::unique_ptr<RecordingControl> ownRec)
        : desc_(desc), profile_(profile), rec_(rec), ownRec_(std::move(ownRec)) {}

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        if (refs_ == 0) return 0;
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    UINT GetAdapterCount() override { return profile_.adapterCount; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
        if (!id || adapter >= profile_.adapterCount) return D3DERR_INVALIDCALL;
        std::memset(id, 0, sizeof *id);
        std::strncpy(id->Driver, profile_.driver.c_str(), sizeof id->Driver - 1);
        std::strncpy(id->Description, profile_.description.c_str(), sizeof id->Description - 1);
        id->VendorId = 0;
        id->DeviceId = adapter;
        id->DeviceIdentifier[0] = static_cast<BYTE>(adapter + 1);
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT adapter) override {
        return adapter < profile_.adapterCount ? static_cast<UINT>(profile_.modes.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override {
        if (!out || adapter >= profile_.adapterCount || mode >= profile_.modes.size())
            return D3DERR_INVALIDCALL;
        *out = profile_.modes[mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (!mode || adapter >= profile_.adapterCount) return D3DERR_INVALIDCALL;
        *mode = profile_.desktop;
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override {
        if (adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!profile_.HasDisplayFormat(displayFormat)) return D3DERR_NOTAVAILABLE;
        if (!IsRenderTargetFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
        // Full-screen: the back buffer has the display's format (or its alpha variant).
        if (!windowed && backBufferFormat != displayFormat &&
            !(displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8))
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!profile_.HasDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return profile_.HasDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
            return IsRenderTargetFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE)
            return profile_.HasTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                       BOOL, D3DMULTISAMPLE_TYPE multiSample) override {
        if (adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!IsRenderTargetFormat(surfaceFormat) && !profile_.HasDepthFormat(surfaceFormat))
            return D3DERR_NOTAVAILABLE;
        return profile_.HasMultiSample(multiSample) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override {
        if (adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!profile_.HasDisplayFormat(adapterFormat) || !IsRenderTargetFormat(renderTargetFormat))
            return D3DERR_NOTAVAILABLE;
        return profile_.HasDepthFormat(depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (!caps || adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        *caps = profile_.caps;
        caps->AdapterOrdinal = adapter;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override {
        if (!device || !params) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter >= profile_.adapterCount || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (rec_ && rec_->failCreateDevice > 0) {
            rec_->failCreateDevice--;
            RecordedCall c;
            c.name = "CreateDevice";
            c.args = {adapter, type, static_cast<DWORD>(focusWindow), flags,
                      params->BackBufferWidth, params->BackBufferHeight, params->BackBufferFormat};
            c.result = rec_->createDeviceResult;
            rec_->calls.push_back(c);
            return rec_->createDeviceResult;
        }
        std::unique_ptr<GfxBackendImpl> backend =
            desc_.backend == GfxBackend::Recording ? MakeRecordingBackend(rec_) : MakeGlBackend();
        auto* core = new DeviceCore(this, profile_, std::move(backend), rec_);
        HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
        HRESULT hr = core->Start(window, *params);
        core->Rec("CreateDevice", hr,
                  {adapter, type, static_cast<DWORD>(focusWindow), flags, params->BackBufferWidth,
                   params->BackBufferHeight, params->BackBufferFormat});
        if (FAILED(hr)) {
            core->Release();
            return hr == D3DERR_INVALIDCALL ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
        }
        *device = core;
        return D3D_OK;
    }

private:
    ~Direct3DObject() override = default;
    Direct3DDesc desc_;
    AdapterProfile profile_;
    RecordingControl* rec_;
    std::unique_ptr<RecordingControl> ownRec_;
    ULONG refs_ = 1;
};

}  // namespace

void SelectDirect3DBackend(const Direct3DDesc& desc) {
    g_selected = desc;
    g_explicitlySelected = true;
}

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    Direct3DDesc desc = g_selected;
    if (!g_explicitlySelected) {
        const char* env = std::getenv("MARWICK_GFX_BACKEND");
        if (env && std::strcmp(env, "recording") == 0) desc.backend = GfxBackend::Recording;
    }
    return CreateDirect3D(desc);
}

IDirect3D8* CreateDirect3D(const Direct3DDesc& desc) {
    if (desc.backend == GfxBackend::Recording) {
        std::unique_ptr<RecordingControl> own;
        RecordingControl* rec = desc.recording;
        if (!rec) {
            own = std::make_unique<RecordingControl>();
            rec = own.get();
        }
        AdapterProfile profile = RecordingProfile(*rec);
        if (desc.displayWidth && desc.displayHeight) {
            profile.desktop.Width = desc.displayWidth;
            profile.desktop.Height = desc.displayHeight;
        }
        return new Direct3DObject(desc, profile, rec, std::move(own));
    }
    AdapterProfile profile;
    if (!ProbeGlAdapter(desc, &profile)) return nullptr;
    return new Direct3DObject(desc, profile, nullptr, nullptr);
}

// -- RecordingControl helpers ----------------------------------------------------------------

std::size_t RecordingControl::Count(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
}

const RecordedCall* RecordingControl::Last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

std::vector<std::string> RecordingControl::Names(const std::vector<std::string>& filter) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        if (filter.empty()) {
            out.push_back(c.name);
            continue;
        }
        for (const auto& f : filter) {
            if (c.name == f) {
                out.push_back(c.name);
                break;
            }
        }
    }
    return out;
}
