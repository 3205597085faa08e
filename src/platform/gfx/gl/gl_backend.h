// The OpenGL backend's class, shared by its files (internal to platform/gfx/gl).
//
// One class, one file per responsibility:
//   gl_backend.cpp     life (Start, Reset) and the conventions every file relies on: read first
//   gl_probe.cpp       what the adapter offers (ProbeGlAdapter)
//   gl_targets.cpp     the back buffer, framebuffer objects, binding a target
//   gl_resources.cpp   textures, buffers, depth surfaces, vertex programs
//   gl_states.cpp      render states, transforms, lighting, fog, texture stages
//   gl_draw.cpp        vertex arrays, draw calls, clears
//   gl_present.cpp     gamma copy, swap, read-back
//   gl_scene_target.cpp  the scene's picture: render scale, scale-up, the cut's copy
//   gl_scene_compose.cpp the scaled-up scene put into the frame once, at present
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/device_state.h"
#include "platform/gfx/gfx_backend.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gl/gl_api.h"
#include "platform/gfx/gl/gl_context.h"
#include "platform/gfx/gl/gl_presenter.h"
#include "platform/gfx/gl/gl_state_cache.h"
#include "platform/gfx/gl/gl_texture_upload.h"
#include "platform/gfx/pixel_rects.h"
#include "platform/gfx/render_scale_controller.h"

// A Direct3D colour as GL's (r, g, b, a) in 0..1 (gl_states.cpp).
void ColorValue(D3DCOLOR c, float out[4]);
// Compiles an ARB vertex program; 0 with *error set when GL refuses it (gl_resources.cpp).
GLuint LoadArbProgram(const std::string& text, std::string* error);

// The combiner set-up of one stage, as the D3D states give it.
struct StageKey {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    bool operator==(const StageKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

struct FboEntry {
    GLuint color;
    GLuint depth;
    GLuint fbo;
};

class GlBackend final : public GfxBackendImpl {
public:
    GlBackend() {
        const char* dbg = std::getenv("MARWICK_GFX_DEBUG");
        debug_ = dbg && *dbg && *dbg != '0';
    }
    ~GlBackend() override;

    HRESULT Start(HWND window, const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT CooperativeLevel() override { return D3D_OK; }

    HRESULT CreateTexture(GfxTexture& texture) override;
    void UploadTextureLevel(GfxTexture& texture, UINT level) override;
    bool ReadsBackTexture(const GfxTexture& texture) const override;
    bool ReadTextureLevel(const GfxTexture& texture, UINT level, std::uint8_t* out) override;
    void DestroyTexture(GfxTexture& texture) override;
    HRESULT CreateBuffer(GfxBuffer& buffer) override;
    void UploadBuffer(GfxBuffer& buffer, UINT begin, UINT end) override;
    void DestroyBuffer(GfxBuffer& buffer) override;
    HRESULT CreateDepthSurface(GfxSurface& surface) override;
    void DestroyDepthSurface(GfxSurface& surface) override;
    HRESULT CreateShader(GfxShader& shader, std::string* error) override;
    void DestroyShader(GfxShader& shader) override;

    void Clear(DeviceState& state, GfxSurface* colorTarget, GfxSurface* depth, DWORD count,
               const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) override;
    void Draw(DeviceState& state, GfxSurface* colorTarget, GfxSurface* depth,
              const GfxDrawCall& call) override;
    HRESULT Present(const D3DGAMMARAMP& ramp) override;
    HRESULT ReadPixels(GfxSurface* surface, bool presented, const D3DGAMMARAMP& ramp,
                       GfxImage* out) override;
    void BeginScenePicture() override;
    void EndScenePicture() override;
    HRESULT CopyScenePicture(GfxTexture& texture) override;
    float RenderScale() const override { return static_cast<float>(scaleController_.scale()); }
    GfxStats Stats() const override {
        GfxStats s = stats_;
        s.glStateCalls = cache_.calls;
        return s;
    }

private:
    bool Current() { return ctx_.MakeCurrent(); }
    bool CreateBackBuffer(UINT w, UINT h, D3DFORMAT format);
    // A texture to draw into, of the back buffer's kind (GL errors before it are cleared).
    GLuint MakeColourTarget(UINT w, UINT h, D3DFORMAT format);
    GLuint FramebufferFor(GLuint color, GLuint depth);
    void ForgetFramebuffers(GLuint color, GLuint depth);
    // Binds the target and returns its size.
    void BindTarget(GfxSurface* colorTarget, GfxSurface* depth, UINT* w, UINT* h);
    // The scene target instead of the back buffer while a scene picture is drawn: its names,
    // with targetScaleX_/Y_ set. False when no scene picture is being drawn.
    bool BindSceneTarget(GfxSurface* depth, GLuint* color, GLuint* depthName);
    void DestroySceneTarget();
    void ChooseRenderScale(const std::string& renderer);
    // Copies a framebuffer's picture into another, scaled (bilinear) when the sizes differ.
    void Blit(GLuint from, UINT fromW, UINT fromH, GLuint to, UINT toW, UINT toH);
    void TimePresentedFrame();
    void FrameStarting() override;
    // The scene picture not yet scaled up into the back buffer (gl_scene_compose.cpp).
    void ScaleSceneInto(const PixelRect& r);
    void MaterializeScene();                  // all of it, but where drawn over since
    void MaterializeSceneUnder(PixelRect r);  // the part under a draw about to be made
    void BeforeBackBufferDraw(const DeviceState& s, const GfxDrawCall& call);
    void BeforeBackBufferClear(const DeviceState& s, DWORD count, DWORD flags);
    // The frame into `destination` (bound here) through the ramp: the scene and what was drawn
    // over it, or the back buffer.
    void ComposeFrame(GLuint destination, int width, int height, bool flipRows, const D3DGAMMARAMP& ramp);
    void ApplyViewport(const DeviceState& s, UINT targetW, UINT targetH);
    void ApplyRenderStates(const DeviceState& s);
    void ApplyFixedFunction(DeviceState& s, DWORD fvf);
    void ApplyLighting(DeviceState& s, DWORD fvf);
    void ApplyStages(DeviceState& s, bool fixedFunction, DWORD fvf);
    void ApplyTextureTransforms(const DeviceState& s, DWORD fvf);
    void SetRhwMapping(const DeviceState& s, UINT targetW, UINT targetH);
    // declared: a program-less declaration whose inputs give the offsets (else the FVF order).
    void SetupFvfArrays(const DeviceState& s, DWORD fvf, GLuint vbo, UINT stride, std::uintptr_t base,
                        const GfxShader* declared);
    void SetupShaderArrays(const GfxShader& shader, GLuint vbo, UINT stride, std::uintptr_t base);
    void DisableAttribArrays();
    void UploadConstants(DeviceState& s);

    GlContext ctx_;
    bool windowed_ = false;
    int swapInterval_ = 0;
    GlStateCache cache_;
    GlPresenter presenter_;
    GLuint backTexture_ = 0;
    UINT backW_ = 0, backH_ = 0;
    D3DFORMAT backFormat_ = D3DFMT_X8R8G8B8;
    GLuint frontTexture_ = 0, frontFbo_ = 0;
    UINT frontW_ = 0, frontH_ = 0;
    bool presentedOnce_ = false;
    GLuint white_ = 0;
    GLuint samplers_[2] = {};
    DWORD samplerKeys_[2][6] = {};
    bool samplerKeysValid_[2] = {};
    GLuint rhwProgram_ = 0;
    GLuint upBuffer_ = 0;
    GLsizeiptr upBufferSize_ = 0;
    std::vector<FboEntry> fbos_;
    StageKey stageKeys_[2] = {};
    bool stageKeysValid_[2] = {};
    // What the vertex arrays point at now; re-pointed only when this changes.
    struct ArrayKey {
        GLuint vbo;
        UINT stride;
        DWORD format;  // FVF or shader handle
        DWORD texIndex[2];
        std::uintptr_t base;
        bool operator==(const ArrayKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    } arrays_{};
    bool arraysValid_ = false;
    unsigned enabledAttribs_ = 0;   // generic attributes enabled (bit per index)
    unsigned enabledClient_ = 0;    // fixed arrays enabled (bit per kind)
    DWORD lastMode_ = 0xFFFFFFFFu;  // FVF or shader handle of the last draw
    GLuint targetFbo_ = 0;
    UINT targetW_ = 0, targetH_ = 0;
    bool colorMaterialValid_ = false;
    GLenum colorMaterialMode_ = 0;
    DWORD fogKey_[5] = {};
    bool fogValid_ = false;
    DWORD factor_ = 0;
    bool factorValid_ = false;
    DWORD rhwKey_[4] = {};
    bool rhwValid_ = false;
    bool renderStatesStale_ = false;
    bool debug_ = false;  // MARWICK_GFX_DEBUG: report GL errors after each draw
    GlDxtUpload dxtUpload_ = GlDxtUpload::Compressed;
    // The scene picture (gl_scene_target.cpp).
    RenderScaleController scaleController_;
    GLuint sceneTexture_ = 0, sceneDepth_ = 0;
    D3DFORMAT sceneDepthFormat_ = D3DFMT_UNKNOWN;
    UINT sceneW_ = 0, sceneH_ = 0;
    bool sceneActive_ = false;  // between Begin and End: back-buffer draws go to the scene target
    bool sceneKept_ = false;    // the target holds the last frame's finished picture
    // The back buffer's picture is the scene picture scaled up, except in drawnRects_ (in
    // back-buffer pixels), where the back buffer holds it with what was drawn over it.
    bool scenePending_ = false;
    bool scenePresented_ = false;  // and that picture has been presented
    std::vector<PixelRect> drawnRects_;
    bool discardSwap_ = true;   // D3DSWAPEFFECT_DISCARD: the back buffer is undefined after Present
    float targetScaleX_ = 1.0f, targetScaleY_ = 1.0f;  // bound target's pixels per back-buffer pixel
    double lastPresent_ = -1;   // seconds, steady clock
    double frameStart_ = -1;    // seconds, steady clock: MarkFrameStart of this frame, or -1
    GfxStats stats_;
};
