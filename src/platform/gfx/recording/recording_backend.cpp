// The recording backend: draws nothing. The shared layer above keeps the state and writes the
// calls into the RecordingControl; this backend only answers as it is told to.
#include "platform/gfx/d3dx/vs11_translate.h"
#include "platform/gfx/gfx_backend.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/gfx/gfx_resources.h"

namespace {

class RecordingBackend final : public GfxBackendImpl {
public:
    explicit RecordingBackend(RecordingControl* control) : control_(control) {}

    HRESULT Start(HWND, const D3DPRESENT_PARAMETERS&) override { return D3D_OK; }

    HRESULT Reset(const D3DPRESENT_PARAMETERS&) override {
        if (control_->cooperativeLevel == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
        if (FAILED(control_->resetResult)) return control_->resetResult;
        control_->cooperativeLevel = D3D_OK;
        return D3D_OK;
    }

    HRESULT CooperativeLevel() override { return control_->cooperativeLevel; }

    HRESULT CreateTexture(GfxTexture&) override { return D3D_OK; }
    void UploadTextureLevel(GfxTexture&, UINT) override {}
    void DestroyTexture(GfxTexture&) override {}
    HRESULT CreateBuffer(GfxBuffer&) override { return D3D_OK; }
    void UploadBuffer(GfxBuffer&, UINT, UINT) override {}
    void DestroyBuffer(GfxBuffer&) override {}
    HRESULT CreateDepthSurface(GfxSurface&) override { return D3D_OK; }
    void DestroyDepthSurface(GfxSurface&) override {}
    // The tokens must translate, as on the GL device, so bad programs fail the same way here.
    HRESULT CreateShader(GfxShader& shader, std::string* error) override {
        if (shader.function.empty()) return D3D_OK;
        return TranslateVs11ToArbVp(shader.function.data(), shader.function.size(), error).empty()
                   ? D3DERR_INVALIDCALL
                   : D3D_OK;
    }
    void DestroyShader(GfxShader&) override {}

    void Clear(DeviceState&, GfxSurface*, GfxSurface*, DWORD, const D3DRECT*, DWORD, D3DCOLOR,
               float) override {}
    void Draw(DeviceState& state, GfxSurface*, GfxSurface*, const GfxDrawCall&) override {
        state.dirty = 0;  // everything is "applied"
        stats_.draws++;
    }
    HRESULT Present(const D3DGAMMARAMP&) override {
        stats_.presents++;
        return D3D_OK;
    }
    HRESULT ReadPixels(GfxSurface*, bool, const D3DGAMMARAMP&, GfxImage*) override {
        return D3DERR_NOTAVAILABLE;
    }
    GfxStats Stats() const override { return stats_; }

private:
    RecordingControl* control_;
    GfxStats stats_;
};

}  // namespace

std::unique_ptr<GfxBackendImpl> MakeRecordingBackend(RecordingControl* control) {
    return std::make_unique<RecordingBackend>(control);
}
