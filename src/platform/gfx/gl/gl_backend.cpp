// The OpenGL backend: Direct3D 8 fixed-function semantics on a GL 4.5 compatibility context.
//
// This file: the device's life (Start, Reset); gl_backend.h lists the others.
//
// >> conventions
//   - glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE): Direct3D's [0, 1] clip depth is used as
//     is, and clip-space y = +1 lands on row 0 of every target. All our targets (back buffer,
//     render-target textures, the kept frame) therefore store Direct3D's top row first, the
//     same way uploaded textures store their first row, so a render-target texture samples
//     the right way up and read-back needs no flip. Only the copy into a window flips.
//   - Matrices: a Direct3D row-vector matrix loads unchanged with glLoadMatrixf. The
//     modelview is world * view; lights are placed with the view alone.
//   - XYZRHW vertices go through a small ARB vertex program: (x, y, z, rhw) becomes
//     (x w, y w, z w, w) with w = 1 / rhw (depth = z, perspective-correct texturing) and is
//     mapped from render-target pixels to the viewport with a 63/128-pixel shift, which puts
//     Direct3D's integer pixel centres on GL's half-integer ones without moving the
//     top-left fill rule's edges onto sample points.
//   - With D3DRS_ZENABLE off, GL_DEPTH_CLAMP is on: depth is neither tested nor written, so
//     clamping changes nothing but keeps geometry beyond the far plane (the sky box) drawn.
//   - Texture stages 0 and 1 blend with ARB_texture_env_combine (+ ATI_texture_env_combine3
//     for ADDSMOOTH). A stage without a texture samples an opaque white 1x1 texture, so
//     TEXTURE arguments read (1, 1, 1, 1). Filters and addressing live in sampler objects.
//   - A vertex shader is an ARB vertex program translated from vs.1.1 tokens; its constants
//     are program.env parameters, its inputs generic attributes by register number.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/gl/gl_backend.h"

namespace {

// The XYZRHW program: position from (x, y, z, rhw), mapping in local parameters 0..3, colour,
// two texture coordinates through the texture matrices, fog coordinate = w.
const char* kRhwProgram =
    "!!ARBvp1.0\n"
    "PARAM m0 = program.local[0];\n"
    "PARAM m1 = program.local[1];\n"
    "PARAM m2 = program.local[2];\n"
    "PARAM m3 = program.local[3];\n"
    "PARAM t0[4] = { state.matrix.texture[0] };\n"
    "PARAM t1[4] = { state.matrix.texture[1] };\n"
    "ATTRIB p = vertex.position;\n"
    "TEMP w, q;\n"
    "RCP w.x, p.w;\n"
    "MUL q.xyz, p, w.x;\n"
    "MOV q.w, w.x;\n"
    "DP4 result.position.x, m0, q;\n"
    "DP4 result.position.y, m1, q;\n"
    "DP4 result.position.z, m2, q;\n"
    "DP4 result.position.w, m3, q;\n"
    "MOV result.color, vertex.color;\n"
    "MOV result.color.secondary, vertex.color.secondary;\n"
    "DP4 result.texcoord[0].x, t0[0], vertex.texcoord[0];\n"
    "DP4 result.texcoord[0].y, t0[1], vertex.texcoord[0];\n"
    "DP4 result.texcoord[0].z, t0[2], vertex.texcoord[0];\n"
    "DP4 result.texcoord[0].w, t0[3], vertex.texcoord[0];\n"
    "DP4 result.texcoord[1].x, t1[0], vertex.texcoord[1];\n"
    "DP4 result.texcoord[1].y, t1[1], vertex.texcoord[1];\n"
    "DP4 result.texcoord[1].z, t1[2], vertex.texcoord[1];\n"
    "DP4 result.texcoord[1].w, t1[3], vertex.texcoord[1];\n"
    "MOV result.fogcoord.x, w.x;\n"
    "END\n";

}  // namespace

GlBackend::~GlBackend() {
    if (!Current()) return;
    DestroySceneTarget();
    for (const auto& e : fbos_) glDeleteFramebuffers(1, &e.fbo);
    if (frontFbo_) glDeleteFramebuffers(1, &frontFbo_);
    GLuint textures[] = {backTexture_, frontTexture_, white_};
    for (GLuint t : textures) {
        if (t) glDeleteTextures(1, &t);
    }
    glDeleteSamplers(2, samplers_);
    if (rhwProgram_) GlExt().DeleteProgramsARB(1, &rhwProgram_);
    if (upBuffer_) glDeleteBuffers(1, &upBuffer_);
    presenter_.Destroy();
    glFinish();
}

HRESULT GlBackend::Start(HWND window, const D3DPRESENT_PARAMETERS& params) {
    std::string error;
    // A window that is not an X window (the headless window service's, or no display at all)
    // gets a headless device: frames are kept for read-back instead of shown.
    windowed_ = window != 0 && ctx_.CreateForWindow(window, &error);
    if (!windowed_ && !ctx_.CreateHeadless(&error)) {
        std::fprintf(stderr, "gfx: no OpenGL context: %s\n", error.c_str());
        return D3DERR_NOTAVAILABLE;
    }
    if (!GlExt().loaded) return D3DERR_NOTAVAILABLE;
    cache_.Invalidate();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    dxtUpload_ = ChooseDxtUpload(renderer ? renderer : "");
    ChooseRenderScale(renderer ? renderer : "");
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Direct3D's flat shading takes the first vertex's colour.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    // Culling: a triangle clockwise on the Direct3D screen faces the viewer (with the
    // upper-left clip origin, GL counts that winding as CW).
    cache_.FrontFace(GL_CW);
    // Texture generation planes for camera-space positions, set with an identity modelview.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int unit = 0; unit < 2; ++unit) {
        cache_.ActiveTexture(unit);
        const GLfloat sPlane[] = {1, 0, 0, 0}, tPlane[] = {0, 1, 0, 0}, rPlane[] = {0, 0, 1, 0};
        glTexGenfv(GL_S, GL_EYE_PLANE, sPlane);
        glTexGenfv(GL_T, GL_EYE_PLANE, tPlane);
        glTexGenfv(GL_R, GL_EYE_PLANE, rPlane);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    }
    glGenTextures(1, &white_);
    cache_.BindTexture(0, white_);
    const std::uint32_t whitePixel = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenSamplers(2, samplers_);
    cache_.BindSampler(0, samplers_[0]);
    cache_.BindSampler(1, samplers_[1]);
    rhwProgram_ = LoadArbProgram(kRhwProgram, &error);
    if (!rhwProgram_) {
        std::fprintf(stderr, "gfx: %s\n", error.c_str());
        return D3DERR_NOTAVAILABLE;
    }
    if (!presenter_.Init()) return D3DERR_NOTAVAILABLE;
    glGenBuffers(1, &upBuffer_);
    swapInterval_ = params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    discardSwap_ = params.SwapEffect == D3DSWAPEFFECT_DISCARD;
    if (!CreateBackBuffer(params.BackBufferWidth, params.BackBufferHeight, params.BackBufferFormat))
        return D3DERR_OUTOFVIDEOMEMORY;
    return D3D_OK;
}

HRESULT GlBackend::Reset(const D3DPRESENT_PARAMETERS& params) {
    if (!Current()) return D3DERR_DEVICELOST;
    swapInterval_ = params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    discardSwap_ = params.SwapEffect == D3DSWAPEFFECT_DISCARD;
    if (!CreateBackBuffer(params.BackBufferWidth, params.BackBufferHeight, params.BackBufferFormat))
        return D3DERR_OUTOFVIDEOMEMORY;
    // The state returns to its defaults above us: forget everything we shadowed.
    cache_.Invalidate();
    stageKeysValid_[0] = stageKeysValid_[1] = false;
    samplerKeysValid_[0] = samplerKeysValid_[1] = false;
    arraysValid_ = false;
    colorMaterialValid_ = false;
    fogValid_ = factorValid_ = rhwValid_ = false;
    lastMode_ = 0xFFFFFFFFu;
    return D3D_OK;
}

std::unique_ptr<GfxBackendImpl> MakeGlBackend() { return std::make_unique<GlBackend>(); }
