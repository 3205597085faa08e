#include "platform/gfx/gfx_validation.h"

namespace {

struct RuleText {
    const char* name;
    const char* hint;
};

constexpr RuleText kRuleTexts[] = {
    {"None", ""},
    {"NullArgument", "A required pointer argument was null."},
    {"BeginSceneInsideScene", "BeginScene() called twice: did you forget EndScene()?"},
    {"EndSceneOutsideScene", "EndScene() without BeginScene()."},
    {"DrawOutsideScene", "Draw outside a scene: did you call BeginScene()?"},
    {"ClearBadFlags", "Clear() needs D3DCLEAR_TARGET/ZBUFFER, and ZBUFFER needs a depth buffer."},
    {"ClearDepthOutOfRange", "Clear() depth must lie in 0..1."},
    {"StageOutOfRange", "Texture stages are 0..7."},
    {"UnknownStageState", "Not a D3DTSS_* number."},
    {"UnknownRenderState", "Not a D3DRS_* number."},
    {"UnknownTransform", "Not a D3DTS_* number."},
    {"LightIndexOutOfRange", "Lights are 0..7."},
    {"LightNeverSet", "GetLight() of a light that SetLight() never set."},
    {"BadLight", "Unknown light type, or a directional light with a zero direction."},
    {"ViewportOutsideTarget", "The viewport must lie inside the render target."},
    {"StreamOutOfRange", "Only stream 0 is available."},
    {"StrideTooSmall", "The stream stride is smaller than the vertex layout."},
    {"LockWhileLocked", "Already locked: call Unlock() first."},
    {"UnlockWithoutLock", "Unlock() of something that is not locked."},
    {"LockOutOfRange", "The locked range lies outside the resource."},
    {"LevelOutOfRange", "No such mip level."},
    {"NotLockable", "Render targets and depth buffers cannot be locked."},
    {"DrawWhileLocked", "A draw reads a locked buffer or texture: Unlock() it first."},
    {"UnknownPrimitiveType", "Not a D3DPT_* value."},
    {"PrimitiveCountZero", "A draw of zero primitives."},
    {"NoVertexSource", "No vertex buffer on stream 0: did you call SetStreamSource()?"},
    {"NoVertexShader", "No vertex format: did you call SetVertexShader(fvf)?"},
    {"DrawBeyondVertexBuffer", "The draw reads vertices past the end of the buffer."},
    {"NoIndexBuffer", "Indexed draw without an index buffer: did you call SetIndices()?"},
    {"DrawBeyondIndexBuffer", "The draw reads indices past the end of the index buffer."},
    {"IndexBeyondVertexBuffer", "An index names a vertex past the end of the vertex buffer."},
    {"BadResourceSize", "Zero or too large a size."},
    {"UnsupportedFormat", "This format cannot be created here."},
    {"BadUsageOrPool", "Render targets and depth buffers live in D3DPOOL_DEFAULT only."},
    {"ForeignResource", "The resource belongs to another device."},
    {"NotARenderTarget", "Only a render-target texture level or the back buffer can be drawn into."},
    {"DepthSmallerThanTarget", "The depth buffer must be at least as large as the colour target."},
    {"UnknownShaderHandle", "No vertex shader with this handle."},
    {"BadShaderDeclaration", "Vertex declaration not understood."},
    {"BadShaderFunction", "The vs.1.1 tokens could not be translated."},
    {"ShaderConstantOutOfRange", "Vertex shader constants are c0..c95."},
    {"PresentInsideScene", "Present() inside a scene: call EndScene() first."},
    {"PresentRectangles", "Present() takes no rectangles or override window here."},
    {"ResetInsideScene", "Reset() inside a scene: call EndScene() first."},
    {"BadPresentParameters", "The presentation parameters are not usable."},
};
static_assert(sizeof kRuleTexts / sizeof kRuleTexts[0] == kGfxRuleCount,
              "every GfxRule needs a name and a hint");

}  // namespace

const char* GfxRuleName(GfxRule rule) {
    auto i = static_cast<std::size_t>(rule);
    return i < kGfxRuleCount ? kRuleTexts[i].name : "Unknown";
}

const char* GfxRuleHint(GfxRule rule) {
    auto i = static_cast<std::size_t>(rule);
    return i < kGfxRuleCount ? kRuleTexts[i].hint : "";
}
