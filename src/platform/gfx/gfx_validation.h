// The device contract, checked once above every backend.
//
// Each broken rule has its own enumerator so a test can assert exactly which rule a call broke
// ("this draw produced DrawOutsideScene"). A broken rule makes the call answer
// D3DERR_INVALIDCALL and do nothing; the device counts it and remembers the last one.
// Set MARWICK_GFX_DEBUG=1 in the environment to have each one printed with its hint.
#pragma once

#include <cstddef>

#include "platform/gfx/d3d8.h"

enum class GfxRule : int {
    None = 0,
    NullArgument,               // a required pointer was null
    BeginSceneInsideScene,      // BeginScene twice without EndScene
    EndSceneOutsideScene,       // EndScene without BeginScene
    DrawOutsideScene,           // a draw between EndScene and BeginScene
    ClearBadFlags,              // no or unknown D3DCLEAR_* flags, or ZBUFFER without a depth buffer
    ClearDepthOutOfRange,       // z outside 0..1
    StageOutOfRange,            // texture stage 8 or higher
    UnknownStageState,          // not a D3DTSS_* number
    UnknownRenderState,         // not a D3DRS_* number
    UnknownTransform,           // not a D3DTS_* number
    LightIndexOutOfRange,       // light 8 or higher
    LightNeverSet,              // GetLight of a light that was never set
    BadLight,                   // unknown light type, or a directional light without direction
    ViewportOutsideTarget,      // viewport larger than the render target
    StreamOutOfRange,           // stream other than 0
    StrideTooSmall,             // stride smaller than the vertex layout, or 0
    LockWhileLocked,            // Lock on a buffer or level that is locked
    UnlockWithoutLock,          // Unlock of something not locked
    LockOutOfRange,             // offset + size beyond the buffer, rect beyond the level
    LevelOutOfRange,            // mip level beyond the texture's count
    NotLockable,                // render targets and depth buffers cannot be locked
    DrawWhileLocked,            // a draw reads a buffer or texture that is locked
    UnknownPrimitiveType,       // not a D3DPT_* value
    PrimitiveCountZero,         // a draw of 0 primitives
    NoVertexSource,             // no vertex buffer on stream 0
    NoVertexShader,             // no FVF or shader set
    DrawBeyondVertexBuffer,     // the vertices named run past the end of the buffer
    NoIndexBuffer,              // indexed draw without SetIndices
    DrawBeyondIndexBuffer,      // the indices named run past the end of the index buffer
    IndexBeyondVertexBuffer,    // an index (+ base vertex) names a vertex past the buffer
    BadResourceSize,            // zero width, height or length, or above the device limit
    UnsupportedFormat,          // a format the backend cannot create
    BadUsageOrPool,             // e.g. a render target outside D3DPOOL_DEFAULT
    ForeignResource,            // a resource of another device
    NotARenderTarget,           // SetRenderTarget with a surface that cannot be drawn into
    DepthSmallerThanTarget,     // depth buffer smaller than the colour target
    UnknownShaderHandle,        // SetVertexShader / DeleteVertexShader with no such shader
    BadShaderDeclaration,       // declaration tokens not understood
    BadShaderFunction,          // vs.1.1 tokens that do not translate
    ShaderConstantOutOfRange,   // constant registers beyond c95
    PresentInsideScene,         // Present between BeginScene and EndScene
    PresentRectangles,          // Present with rectangles or another window (not supported)
    ResetInsideScene,           // Reset between BeginScene and EndScene
    BadPresentParameters,       // zero back-buffer size, unknown format, ...
    kCount
};

constexpr std::size_t kGfxRuleCount = static_cast<std::size_t>(GfxRule::kCount);

// "DrawOutsideScene"
const char* GfxRuleName(GfxRule rule);
// What to do about it: "Did you call BeginScene()?"
const char* GfxRuleHint(GfxRule rule);

// What a device has seen broken since it was created.
struct GfxValidationReport {
    GfxRule last = GfxRule::None;
    unsigned counts[kGfxRuleCount] = {};
    unsigned total = 0;
};

// The report of a device of this layer (null for a device of another implementation).
const GfxValidationReport* GetValidationReport(IDirect3DDevice8* device);
