// The OpenGL backend: Direct3D 8 fixed-function semantics on a GL 4.5 compatibility context.
//
// [SECTION] index
//   >> conventions   how Direct3D's frame maps onto GL (read this first)
//   >> probe         what the adapter offers (ProbeGlAdapter)
//   >> life          Start / Reset / targets / FBOs
//   >> resources     textures, buffers, depth surfaces, vertex programs
//   >> states        render states, transforms, lighting, fog, texture stages
//   >> draw          vertex arrays and draw calls
//   >> present       gamma copy, swap, read-back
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
#include <EGL/egl.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/adapter_profile.h"
#include "platform/gfx/d3dx/vs11_translate.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/gfx_backend.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gl/gl_api.h"
#include "platform/gfx/gl/gl_context.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_presenter.h"
#include "platform/gfx/gl/gl_state_cache.h"
#include "platform/gfx/gl/gl_texture_upload.h"
#include "platform/window/display_devices.h"
#include "platform/window/native_windows.h"

namespace {

// >> probe ----------------------------------------------------------------------------------

struct GlFacts {
    bool ok = false;
    GLint maxTexture = 0;
    bool s3tc = false;
    bool vertexProgram = false;
    std::string renderer;
};

const GlFacts& ProbeOnce() {
    static GlFacts facts = [] {
        GlFacts f;
        GlContext c;
        std::string error;
        if (!c.CreateHeadless(&error)) return f;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &f.maxTexture);
        f.s3tc = GlHasExtension("GL_EXT_texture_compression_s3tc");
        f.vertexProgram = GlHasExtension("GL_ARB_vertex_program") && GlExt().loaded;
        const bool clip = GlHasExtension("GL_ARB_clip_control");
        const bool combine3 = GlHasExtension("GL_ATI_texture_env_combine3");
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        f.renderer = r ? r : "OpenGL";
        f.ok = clip && combine3 && f.vertexProgram;
        return f;
    }();
    return facts;
}

void DisplaySize(const Direct3DDesc& desc, UINT* w, UINT* h) {
    *w = desc.displayWidth;
    *h = desc.displayHeight;
    if (*w && *h) return;
    *w = 1920;
    *h = 1080;
    // On Wayland the first output is the desktop (it stands at (0, 0) among the devices).
    if (platform::window::ActiveNativeWindows() == platform::window::NativeWindows::Wayland) {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
            *w = mode.dmPelsWidth;
            *h = mode.dmPelsHeight;
        }
        return;
    }
    const char* env = std::getenv("DISPLAY");
    if (!env || !*env) return;
    if (Display* x = XOpenDisplay(nullptr)) {
        int screen = DefaultScreen(x);
        *w = static_cast<UINT>(DisplayWidth(x, screen));
        *h = static_cast<UINT>(DisplayHeight(x, screen));
        XCloseDisplay(x);
    }
}

}  // namespace

bool ProbeGlAdapter(const Direct3DDesc& desc, AdapterProfile* p) {
    const GlFacts& f = ProbeOnce();
    if (!f.ok) return false;
    UINT dw = 0, dh = 0;
    DisplaySize(desc, &dw, &dh);
    p->driver = "mesa-gl";
    p->description = f.renderer;
    p->adapterCount = 1;
    // A "mode" is a back-buffer size: the display itself is never switched.
    const UINT sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                             {1280, 1024}, {1366, 768},  {1600, 900},  {1920, 1080},
                             {2560, 1440}, {3840, 2160}};
    std::vector<std::pair<UINT, UINT>> list;
    for (const auto& s : sizes) {
        if (s[0] <= dw && s[1] <= dh) list.push_back({s[0], s[1]});
    }
    if (std::find(list.begin(), list.end(), std::make_pair(dw, dh)) == list.end())
        list.push_back({dw, dh});
    std::sort(list.begin(), list.end(), [](auto a, auto b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    p->modes.clear();
    for (const auto& s : list) {
        p->modes.push_back({s.first, s.second, 60, D3DFMT_R5G6B5});
        p->modes.push_back({s.first, s.second, 60, D3DFMT_X8R8G8B8});
    }
    p->desktop = {dw, dh, 60, D3DFMT_X8R8G8B8};
    p->displayFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    p->depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    p->textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5,
                         D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4,
                         D3DFMT_L8,       D3DFMT_A8,       D3DFMT_A8L8};
    if (f.s3tc) {
        for (D3DFORMAT d : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
            p->textureFormats.push_back(d);
    }
    p->multiSampleTypes = {D3DMULTISAMPLE_NONE};
    D3DCAPS8& caps = p->caps;
    caps = D3DCAPS8{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.DevCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<DWORD>(std::min(f.maxTexture, 8192));
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
    caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps.MaxVertexShaderConst = 96;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    return true;
}

namespace {

// >> states helpers ---------------------------------------------------------------------------

GLenum CompareFunc(DWORD f) {
    switch (f) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLenum BlendFactor(DWORD b) {
    switch (b) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum BlendEquation(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum Primitive(D3DPRIMITIVETYPE t) {
    switch (t) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

GLint AddressMode(DWORD a) {
    switch (a) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

GLint MinFilter(DWORD min, DWORD mip) {
    const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    switch (mip) {
        case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTEXF_LINEAR:
        case D3DTEXF_ANISOTROPIC: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

void ColorValue(D3DCOLOR c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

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

constexpr float kRhwPixelShift = 63.0f / 128.0f;

GLuint LoadArbProgram(const std::string& text, std::string* error) {
    const GlExtensionFunctions& ext = GlExt();
    GLuint p = 0;
    ext.GenProgramsARB(1, &p);
    ext.BindProgramARB(GL_VERTEX_PROGRAM_ARB, p);
    while (glGetError() != GL_NO_ERROR) {
    }
    ext.ProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                         static_cast<GLsizei>(text.size()), text.data());
    if (glGetError() != GL_NO_ERROR) {
        GLint pos = -1;
        glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &pos);
        const char* msg = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        if (error) *error = "ARB program rejected at " + std::to_string(pos) + ": " + (msg ? msg : "");
        ext.BindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
        ext.DeleteProgramsARB(1, &p);
        return 0;
    }
    return p;
}

// The combiner set-up of one stage, as the D3D states give it.
struct StageKey {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    bool operator==(const StageKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

GLenum Source(DWORD arg) {
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
        case D3DTA_TEXTURE: return GL_TEXTURE;
        case D3DTA_TFACTOR: return GL_CONSTANT;
        case D3DTA_SPECULAR: return GL_PRIMARY_COLOR;  // no specular input to the combiner
        default: return GL_PREVIOUS;
    }
}

GLenum ColorOperand(DWORD arg, bool invert) {
    bool complement = ((arg & D3DTA_COMPLEMENT) != 0) != invert;
    if (arg & D3DTA_ALPHAREPLICATE) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLenum AlphaOperand(DWORD arg, bool invert) {
    bool complement = ((arg & D3DTA_COMPLEMENT) != 0) != invert;
    return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

// Programs one combiner half (colour or alpha) of the active unit.
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src[3] = {static_cast<GLenum>(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB),
                           static_cast<GLenum>(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                           static_cast<GLenum>(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum opnd[3] = {static_cast<GLenum>(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                            static_cast<GLenum>(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                            static_cast<GLenum>(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    auto operand = [alpha](DWORD arg, bool invert) {
        return alpha ? AlphaOperand(arg, invert) : ColorOperand(arg, invert);
    };
    auto set = [&](int i, DWORD arg, bool invert) {
        glTexEnvi(GL_TEXTURE_ENV, src[i], static_cast<GLint>(Source(arg)));
        glTexEnvi(GL_TEXTURE_ENV, opnd[i], static_cast<GLint>(operand(arg, invert)));
    };
    auto setRaw = [&](int i, GLenum source, GLenum operandValue) {
        glTexEnvi(GL_TEXTURE_ENV, src[i], static_cast<GLint>(source));
        glTexEnvi(GL_TEXTURE_ENV, opnd[i], static_cast<GLint>(operandValue));
    };
    GLint scale = 1;
    GLenum mode = GL_REPLACE;
    switch (op) {
        case D3DTOP_SELECTARG1: mode = GL_REPLACE; set(0, arg1, false); break;
        case D3DTOP_SELECTARG2: mode = GL_REPLACE; set(0, arg2, false); break;
        case D3DTOP_MODULATE4X: scale = 4; [[fallthrough]];
        case D3DTOP_MODULATE2X: if (scale == 1) scale = 2; [[fallthrough]];
        case D3DTOP_MODULATE: mode = GL_MODULATE; set(0, arg1, false); set(1, arg2, false); break;
        case D3DTOP_ADD: mode = GL_ADD; set(0, arg1, false); set(1, arg2, false); break;
        case D3DTOP_ADDSIGNED2X: scale = 2; [[fallthrough]];
        case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; set(0, arg1, false); set(1, arg2, false); break;
        case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; set(0, arg1, false); set(1, arg2, false); break;
        case D3DTOP_ADDSMOOTH:
            // arg1 + arg2 - arg1 * arg2 = arg2 * (1 - arg1) + arg1
            mode = GL_MODULATE_ADD_ATI;
            set(0, arg2, false);
            set(1, arg1, false);
            set(2, arg1, true);
            break;
        case D3DTOP_BLENDDIFFUSEALPHA:
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDFACTORALPHA:
        case D3DTOP_BLENDCURRENTALPHA: {
            mode = GL_INTERPOLATE;
            set(0, arg1, false);
            set(1, arg2, false);
            GLenum s = op == D3DTOP_BLENDDIFFUSEALPHA   ? GL_PRIMARY_COLOR
                       : op == D3DTOP_BLENDTEXTUREALPHA ? GL_TEXTURE
                       : op == D3DTOP_BLENDFACTORALPHA  ? GL_CONSTANT
                                                        : GL_PREVIOUS;
            setRaw(2, s, GL_SRC_ALPHA);
            break;
        }
        default:  // DISABLE of alpha while colour runs, or an op we do not blend: pass through
            mode = GL_REPLACE;
            setRaw(0, GL_PREVIOUS, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
            break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Whether a stage sampling the opaque white stand-in (no texture bound) hands on its input
// unchanged in colour and alpha: it selects that input, or modulates it by the texture. The
// input is CURRENT (on stage 0 that is the diffuse colour, as DIFFUSE is).
bool PassesThroughOnWhite(const DWORD* ts, int unit) {
    auto input = [unit](DWORD arg) { return arg == D3DTA_CURRENT || (unit == 0 && arg == D3DTA_DIFFUSE); };
    auto white = [](DWORD arg) {
        return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE && (arg & D3DTA_COMPLEMENT) == 0;
    };
    auto passes = [&](DWORD op, DWORD arg1, DWORD arg2) {
        switch (op) {
            case D3DTOP_SELECTARG1: return input(arg1);
            case D3DTOP_SELECTARG2: return input(arg2);
            case D3DTOP_MODULATE: return (input(arg1) && white(arg2)) || (white(arg1) && input(arg2));
            default: return false;
        }
    };
    const DWORD alphaOp = ts[D3DTSS_ALPHAOP];
    return passes(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]) &&
           (alphaOp == D3DTOP_DISABLE || passes(alphaOp, ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]));
}

// Direct3D's fixed-function input registers for a declaration without a program.
constexpr DWORD kRegPosition = 0, kRegNormal = 3, kRegDiffuse = 5, kRegSpecular = 6, kRegTexCoord0 = 7;

const GfxShaderInput* FindInput(const GfxShader& shader, DWORD reg) {
    for (const auto& in : shader.inputs) {
        if (in.reg == reg) return &in;
    }
    return nullptr;
}

// The FVF that describes what such a declaration feeds (positions, normals, colours, sets).
DWORD DeclaredFvf(const GfxShader& shader) {
    DWORD fvf = D3DFVF_XYZ;
    if (FindInput(shader, kRegNormal)) fvf |= D3DFVF_NORMAL;
    if (FindInput(shader, kRegDiffuse)) fvf |= D3DFVF_DIFFUSE;
    if (FindInput(shader, kRegSpecular)) fvf |= D3DFVF_SPECULAR;
    DWORD sets = 0;
    while (sets < 8 && FindInput(shader, kRegTexCoord0 + sets)) ++sets;
    return fvf | (sets << D3DFVF_TEXCOUNT_SHIFT);
}

struct FboEntry {
    GLuint color;
    GLuint depth;
    GLuint fbo;
};

// >> life ------------------------------------------------------------------------------------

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
    GfxStats Stats() const override {
        GfxStats s = stats_;
        s.glStateCalls = cache_.calls;
        return s;
    }

private:
    bool Current() { return ctx_.MakeCurrent(); }
    bool CreateBackBuffer(UINT w, UINT h, D3DFORMAT format);
    GLuint FramebufferFor(GLuint color, GLuint depth);
    void ForgetFramebuffers(GLuint color, GLuint depth);
    // Binds the target and returns its size.
    void BindTarget(GfxSurface* colorTarget, GfxSurface* depth, UINT* w, UINT* h);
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
    GfxStats stats_;
};

GlBackend::~GlBackend() {
    if (!Current()) return;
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
    if (!CreateBackBuffer(params.BackBufferWidth, params.BackBufferHeight, params.BackBufferFormat))
        return D3DERR_OUTOFVIDEOMEMORY;
    return D3D_OK;
}

bool GlBackend::CreateBackBuffer(UINT w, UINT h, D3DFORMAT format) {
    if (backTexture_) {
        ForgetFramebuffers(backTexture_, 0);
        cache_.ForgetTexture(backTexture_);
        glDeleteTextures(1, &backTexture_);
        backTexture_ = 0;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &backTexture_);
    cache_.BindTexture(0, backTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GlRenderTargetFormat(format)),
                 static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    backW_ = w;
    backH_ = h;
    // A freshly created back buffer is black, as a cleared Direct3D one would be.
    GLuint fbo = FramebufferFor(backTexture_, 0);
    cache_.BindFramebuffer(fbo);
    cache_.ColorMask(0xF);
    cache_.Enable(GlStateCache::kScissor, false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return glGetError() == GL_NO_ERROR;
}

HRESULT GlBackend::Reset(const D3DPRESENT_PARAMETERS& params) {
    if (!Current()) return D3DERR_DEVICELOST;
    swapInterval_ = params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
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

GLuint GlBackend::FramebufferFor(GLuint color, GLuint depth) {
    for (const auto& e : fbos_) {
        if (e.color == color && e.depth == depth) return e.fbo;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    cache_.BindFramebuffer(fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    fbos_.push_back({color, depth, fbo});
    return fbo;
}

void GlBackend::ForgetFramebuffers(GLuint color, GLuint depth) {
    for (auto it = fbos_.begin(); it != fbos_.end();) {
        if ((color && it->color == color) || (depth && it->depth == depth)) {
            cache_.ForgetFramebuffer(it->fbo);
            glDeleteFramebuffers(1, &it->fbo);
            it = fbos_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::BindTarget(GfxSurface* colorTarget, GfxSurface* depth, UINT* w, UINT* h) {
    GLuint color = backTexture_;
    *w = backW_;
    *h = backH_;
    if (colorTarget) {
        color = static_cast<GLuint>(colorTarget->owner()->backendHandle);
        *w = colorTarget->desc().Width;
        *h = colorTarget->desc().Height;
    }
    const GLuint d = depth ? static_cast<GLuint>(depth->backendHandle) : 0;
    const GLuint fbo = FramebufferFor(color, d);
    cache_.BindFramebuffer(fbo);
    targetFbo_ = fbo;
    targetW_ = *w;
    targetH_ = *h;
}

// >> resources -------------------------------------------------------------------------------

HRESULT GlBackend::CreateTexture(GfxTexture& t) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    cache_.BindTexture(0, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t.levels() - 1));
    if (t.isRenderTarget()) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GlRenderTargetFormat(t.format())),
                     static_cast<GLsizei>(t.width()), static_cast<GLsizei>(t.height()), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    } else {
        for (UINT l = 0; l < t.levels(); ++l) {
            if (!UploadGlTextureLevel(t, l, true, dxtUpload_)) {
                glDeleteTextures(1, &name);
                cache_.ForgetTexture(name);
                return D3DERR_INVALIDCALL;
            }
        }
    }
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        cache_.ForgetTexture(name);
        return err == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_INVALIDCALL;
    }
    t.backendHandle = name;
    return D3D_OK;
}

void GlBackend::UploadTextureLevel(GfxTexture& t, UINT level) {
    if (!Current() || !t.backendHandle) return;
    cache_.BindTexture(0, static_cast<GLuint>(t.backendHandle));
    UploadGlTextureLevel(t, level, false, dxtUpload_);
}

void GlBackend::DestroyTexture(GfxTexture& t) {
    if (!t.backendHandle || !Current()) return;
    auto name = static_cast<GLuint>(t.backendHandle);
    ForgetFramebuffers(name, 0);
    cache_.ForgetTexture(name);
    glDeleteTextures(1, &name);
    t.backendHandle = 0;
}

HRESULT GlBackend::CreateBuffer(GfxBuffer& b) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    cache_.BindArrayBuffer(name);
    glBufferData(GL_ARRAY_BUFFER, b.length(), b.data(), GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        cache_.ForgetBuffer(name);
        glDeleteBuffers(1, &name);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    b.backendHandle = name;
    return D3D_OK;
}

void GlBackend::UploadBuffer(GfxBuffer& b, UINT begin, UINT end) {
    if (!Current() || !b.backendHandle || end <= begin) return;
    cache_.BindArrayBuffer(static_cast<GLuint>(b.backendHandle));
    glBufferSubData(GL_ARRAY_BUFFER, begin, end - begin, b.data() + begin);
}

void GlBackend::DestroyBuffer(GfxBuffer& b) {
    if (!b.backendHandle || !Current()) return;
    auto name = static_cast<GLuint>(b.backendHandle);
    cache_.ForgetBuffer(name);
    if (arrays_.vbo == name) arraysValid_ = false;
    glDeleteBuffers(1, &name);
    b.backendHandle = 0;
}

HRESULT GlBackend::CreateDepthSurface(GfxSurface& s) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GlDepthFormat(s.desc().Format),
                          static_cast<GLsizei>(s.desc().Width), static_cast<GLsizei>(s.desc().Height));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &rb);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    s.backendHandle = rb;
    return D3D_OK;
}

void GlBackend::DestroyDepthSurface(GfxSurface& s) {
    if (!s.backendHandle || !Current()) return;
    auto rb = static_cast<GLuint>(s.backendHandle);
    ForgetFramebuffers(0, rb);
    glDeleteRenderbuffers(1, &rb);
    s.backendHandle = 0;
}

// Direct3D's table fog is computed from each pixel's depth whatever the shader writes to oFog;
// with a W-friendly projection that depth is the clip w. The program's position goes through a
// temporary so its w can also become the fog coordinate.
std::string WithTableFogFromW(std::string text) {
    const std::string header = "!!ARBvp1.0\n";
    const std::size_t end = text.rfind("END");
    if (text.compare(0, header.size(), header) != 0 || end == std::string::npos) return text;
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("result.position", "marwickPos");
    replaceAll("result.fogcoord", "marwickFog");
    const std::size_t tail = text.rfind("END");
    text.insert(tail, "MOV result.position, marwickPos;\nMOV result.fogcoord.x, marwickPos.w;\n");
    text.insert(header.size(), "TEMP marwickPos, marwickFog;\n");
    return text;
}

HRESULT GlBackend::CreateShader(GfxShader& shader, std::string* error) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    if (shader.function.empty()) return D3D_OK;  // fixed-function transform of the declaration
    std::string text = TranslateVs11ToArbVp(shader.function.data(), shader.function.size(), error);
    if (text.empty()) return D3DERR_INVALIDCALL;
    text = WithTableFogFromW(std::move(text));
    GLuint p = LoadArbProgram(text, error);
    cache_.BindProgramArb(0xFFFFFFFFu);  // LoadArbProgram bound something else
    if (!p) return D3DERR_INVALIDCALL;
    shader.backendHandle = p;
    // Values the program defines are also written where relative reads look for them.
    for (const auto& d : Vs11DefinedConstants(shader.function.data(), shader.function.size()))
        shader.defined.push_back(GfxShader::Defined{d.reg, {d.value[0], d.value[1], d.value[2], d.value[3]}});
    return D3D_OK;
}

void GlBackend::DestroyShader(GfxShader& shader) {
    if (!shader.backendHandle || !Current()) return;
    auto p = static_cast<GLuint>(shader.backendHandle);
    GlExt().DeleteProgramsARB(1, &p);
    cache_.BindProgramArb(0xFFFFFFFFu);
    shader.backendHandle = 0;
}

// >> states ----------------------------------------------------------------------------------

void GlBackend::ApplyViewport(const DeviceState& s, UINT targetW, UINT targetH) {
    const D3DVIEWPORT8& v = s.viewport;
    const UINT w = std::min(v.Width, targetW > v.X ? targetW - v.X : 0);
    const UINT h = std::min(v.Height, targetH > v.Y ? targetH - v.Y : 0);
    cache_.Viewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h));
    cache_.DepthRange(v.MinZ, v.MaxZ);
}

void GlBackend::ApplyRenderStates(const DeviceState& s) {
    const DWORD* rs = s.renderStates;
    const bool z = rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    cache_.Enable(GlStateCache::kDepthTest, z);
    cache_.Enable(GlStateCache::kDepthClamp, !z);
    cache_.DepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    cache_.DepthMask(rs[D3DRS_ZWRITEENABLE] != 0);
    const DWORD cull = rs[D3DRS_CULLMODE];
    cache_.Enable(GlStateCache::kCullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    // Front faces are Direct3D's clockwise ones; CCW culling removes the back faces.
    cache_.CullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    cache_.Enable(GlStateCache::kBlend, rs[D3DRS_ALPHABLENDENABLE] != 0);
    cache_.BlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    cache_.BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    cache_.Enable(GlStateCache::kAlphaTest, rs[D3DRS_ALPHATESTENABLE] != 0);
    // Direct3D compares 8-bit alpha with the 0-255 reference.
    cache_.AlphaFunc(CompareFunc(rs[D3DRS_ALPHAFUNC]),
                     static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    cache_.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    cache_.Enable(GlStateCache::kDither, rs[D3DRS_DITHERENABLE] != 0);
    cache_.ColorMask(rs[D3DRS_COLORWRITEENABLE] & 0xF);

    const DWORD fogMode = rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE]
                                                                 : rs[D3DRS_FOGVERTEXMODE];
    const bool fog = rs[D3DRS_FOGENABLE] != 0 && fogMode != D3DFOG_NONE;
    cache_.Enable(GlStateCache::kFog, fog);
    const DWORD fogKey[5] = {fogMode, rs[D3DRS_FOGSTART], rs[D3DRS_FOGEND], rs[D3DRS_FOGDENSITY],
                             rs[D3DRS_FOGCOLOR]};
    if (fog && (!fogValid_ || std::memcmp(fogKey, fogKey_, sizeof fogKey) != 0)) {
        glFogi(GL_FOG_MODE, fogMode == D3DFOG_EXP ? GL_EXP : fogMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
        glFogf(GL_FOG_START, BitsFloat(rs[D3DRS_FOGSTART]));
        glFogf(GL_FOG_END, BitsFloat(rs[D3DRS_FOGEND]));
        glFogf(GL_FOG_DENSITY, BitsFloat(rs[D3DRS_FOGDENSITY]));
        float c[4];
        ColorValue(rs[D3DRS_FOGCOLOR], c);
        glFogfv(GL_FOG_COLOR, c);
        std::memcpy(fogKey_, fogKey, sizeof fogKey);
        fogValid_ = true;
        cache_.calls += 5;
    }
    if (!factorValid_ || rs[D3DRS_TEXTUREFACTOR] != factor_) {
        float factor[4];
        ColorValue(rs[D3DRS_TEXTUREFACTOR], factor);
        for (int unit = 0; unit < 2; ++unit) {
            cache_.ActiveTexture(unit);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        }
        factor_ = rs[D3DRS_TEXTUREFACTOR];
        factorValid_ = true;
        cache_.calls += 2;
    }
    cache_.Enable(GlStateCache::kNormalize, rs[D3DRS_NORMALIZENORMALS] != 0);
}

void GlBackend::ApplyLighting(DeviceState& s, DWORD fvf) {
    const DWORD* rs = s.renderStates;
    const bool lighting = rs[D3DRS_LIGHTING] != 0 && (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ;
    cache_.Enable(GlStateCache::kLighting, lighting);
    if (!lighting) return;
    // Material sources: a vertex colour replaces the material where the states say so.
    const bool vertexColor = rs[D3DRS_COLORVERTEX] != 0 && (fvf & D3DFVF_DIFFUSE) != 0;
    const bool diffuseFromVertex = vertexColor && rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool ambientFromVertex = vertexColor && rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    GLenum mode = diffuseFromVertex && ambientFromVertex ? GL_AMBIENT_AND_DIFFUSE
                  : diffuseFromVertex                    ? GL_DIFFUSE
                  : ambientFromVertex                    ? GL_AMBIENT
                                                         : 0;
    if (!colorMaterialValid_ || mode != colorMaterialMode_) {
        if (mode) glColorMaterial(GL_FRONT_AND_BACK, mode);
        cache_.Enable(GlStateCache::kColorMaterial, mode != 0);
        colorMaterialMode_ = mode;
        colorMaterialValid_ = true;
        s.dirty |= kDirtyMaterial;  // colour material overwrote the material's colours
    }
    if (s.dirty & kDirtyMaterial) {
        const D3DMATERIAL8& m = s.material;
        const bool specular = rs[D3DRS_SPECULARENABLE] != 0;
        const float zero[4] = {0, 0, 0, 0};
        if (mode != GL_DIFFUSE && mode != GL_AMBIENT_AND_DIFFUSE)
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
        if (mode != GL_AMBIENT && mode != GL_AMBIENT_AND_DIFFUSE)
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? &m.Specular.r : zero);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
        // GL's exponent stops at 128.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
        float ambient[4];
        ColorValue(rs[D3DRS_AMBIENT], ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                      specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        cache_.calls += 8;
    }
    if (s.dirty & kDirtyLights) {
        // Lights live in world space: place them with the view alone.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&s.view._11);
        for (DWORD i = 0; i < kMaxLights; ++i) {
            const auto cap = static_cast<GlStateCache::Cap>(GlStateCache::kLight0 + static_cast<int>(i));
            cache_.Enable(cap, s.lightEnabled[i]);
            if (!s.lightEnabled[i]) continue;
            const D3DLIGHT8& l = s.lights[i];
            const auto light = static_cast<GLenum>(GL_LIGHT0 + i);
            glLightfv(light, GL_DIFFUSE, &l.Diffuse.r);
            glLightfv(light, GL_SPECULAR, &l.Specular.r);
            glLightfv(light, GL_AMBIENT, &l.Ambient.r);
            if (l.Type == D3DLIGHT_DIRECTIONAL) {
                const float dir[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
                glLightfv(light, GL_POSITION, dir);
                glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            } else {
                const float pos[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
                glLightfv(light, GL_POSITION, pos);
                glLightf(light, GL_CONSTANT_ATTENUATION, l.Attenuation0);
                glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
                glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
            }
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            cache_.calls += 8;
        }
        s.dirty |= kDirtyWorldView;  // the modelview holds the view alone now
    }
}

void GlBackend::ApplyFixedFunction(DeviceState& s, DWORD fvf) {
    cache_.Enable(GlStateCache::kVertexProgram, false);
    if (lastMode_ != fvf) s.dirty |= kDirtyWorldView | kDirtyProjection | kDirtyLights | kDirtyMaterial;
    ApplyLighting(s, fvf);
    if (s.dirty & kDirtyWorldView) {
        const D3DMATRIX wv = Multiply(s.world, s.view);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&wv._11);
        ++cache_.calls;
    }
    if (s.dirty & kDirtyProjection) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&s.projection._11);
        glMatrixMode(GL_MODELVIEW);
        ++cache_.calls;
    }
}

void GlBackend::SetRhwMapping(const DeviceState& s, UINT, UINT) {
    // Render-target pixels (x, y) -> clip space of the viewport; input is (x w, y w, z w, w).
    const D3DVIEWPORT8& v = s.viewport;
    const DWORD key[4] = {v.X, v.Y, v.Width, v.Height};
    if (rhwValid_ && std::memcmp(key, rhwKey_, sizeof key) == 0) return;
    std::memcpy(rhwKey_, key, sizeof key);
    rhwValid_ = true;
    const float vw = static_cast<float>(std::max(1u, v.Width));
    const float vh = static_cast<float>(std::max(1u, v.Height));
    const float d = kRhwPixelShift;
    const float m0[4] = {2.0f / vw, 0, 0, 2.0f * (d - static_cast<float>(v.X)) / vw - 1.0f};
    const float m1[4] = {0, -2.0f / vh, 0, 1.0f - 2.0f * (d - static_cast<float>(v.Y)) / vh};
    const float m2[4] = {0, 0, 1, 0};
    const float m3[4] = {0, 0, 0, 1};
    const GlExtensionFunctions& ext = GlExt();
    ext.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 0, m0);
    ext.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 1, m1);
    ext.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 2, m2);
    ext.ProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 3, m3);
    cache_.calls += 4;
}

void GlBackend::ApplyTextureTransforms(const DeviceState& s, DWORD fvf) {
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (int unit = 0; unit < 2; ++unit) {
        const DWORD* ts = s.stageStates[unit];
        const DWORD tci = ts[D3DTSS_TEXCOORDINDEX];
        const DWORD gen = tci & 0xFFFF0000u;
        const bool haveSet = (tci & 0xFFFF) < texCount;
        cache_.ActiveTexture(unit);
        const GlStateCache::Cap capS = unit == 0 ? GlStateCache::kTexGenS0 : GlStateCache::kTexGenS1;
        const GlStateCache::Cap capT = unit == 0 ? GlStateCache::kTexGenT0 : GlStateCache::kTexGenT1;
        const GlStateCache::Cap capR = unit == 0 ? GlStateCache::kTexGenR0 : GlStateCache::kTexGenR1;
        GLint mode = 0;
        if (gen == D3DTSS_TCI_CAMERASPACENORMAL) mode = GL_NORMAL_MAP;
        else if (gen == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) mode = GL_REFLECTION_MAP;
        else if (gen == D3DTSS_TCI_CAMERASPACEPOSITION) mode = GL_EYE_LINEAR;
        if (mode) {
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
            glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, mode);
            cache_.calls += 3;
        }
        cache_.Enable(capS, mode != 0);
        cache_.Enable(capT, mode != 0);
        cache_.Enable(capR, mode != 0);
        if (!mode && !haveSet) glMultiTexCoord4f(static_cast<GLenum>(GL_TEXTURE0 + unit), 0, 0, 0, 1);

        glMatrixMode(GL_TEXTURE);
        const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF;
        if (flags == D3DTTFF_DISABLE) {
            glLoadIdentity();
        } else {
            D3DMATRIX m = s.textureTransforms[unit];
            if (!mode) {
                // A 2D coordinate is (u, v, 1) to Direct3D but (s, t, 0, 1) to GL: the third
                // row (Direct3D's translation for 2D) moves to the fourth.
                for (int c = 0; c < 4; ++c) {
                    m.m[3][c] = m.m[2][c];
                    m.m[2][c] = 0.0f;
                }
            }
            if (!(ts[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED)) {
                // No projective divide: q stays 1.
                m._14 = m._24 = m._34 = 0.0f;
                m._44 = 1.0f;
            }
            glLoadMatrixf(&m._11);
        }
        glMatrixMode(GL_MODELVIEW);
        cache_.calls += 2;
    }
}

void GlBackend::ApplyStages(DeviceState& s, bool fixedFunction, DWORD fvf) {
    const bool stageOn[2] = {
        s.stageStates[0][D3DTSS_COLOROP] != D3DTOP_DISABLE,
        s.stageStates[0][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
            s.stageStates[1][D3DTSS_COLOROP] != D3DTOP_DISABLE};
    for (int unit = 0; unit < 2; ++unit) {
        const GlStateCache::Cap tex = unit == 0 ? GlStateCache::kTexture2D0 : GlStateCache::kTexture2D1;
        // A stage that would only multiply by its white stand-in passes its input on unchanged,
        // as a unit that is off does, without a texture fetch for every fragment.
        const bool unitOn =
            stageOn[unit] && !(s.textures[unit] == nullptr && PassesThroughOnWhite(s.stageStates[unit], unit));
        cache_.Enable(tex, unitOn);
        if (!unitOn) continue;
        const DWORD* ts = s.stageStates[unit];
        GfxTexture* t = s.textures[unit];
        cache_.BindTexture(unit, t ? static_cast<GLuint>(t->backendHandle) : white_);
        // Sampler: filters and addressing, only when they change.
        const DWORD key[6] = {ts[D3DTSS_MINFILTER], ts[D3DTSS_MIPFILTER], ts[D3DTSS_MAGFILTER],
                              ts[D3DTSS_ADDRESSU], ts[D3DTSS_ADDRESSV], ts[D3DTSS_BORDERCOLOR]};
        if (!samplerKeysValid_[unit] || std::memcmp(key, samplerKeys_[unit], sizeof key) != 0) {
            const GLuint smp = samplers_[unit];
            glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, MinFilter(key[0], key[1]));
            glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER,
                                key[2] == D3DTEXF_POINT || key[2] == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
            glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, AddressMode(key[3]));
            glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, AddressMode(key[4]));
            float border[4];
            ColorValue(key[5], border);
            glSamplerParameterfv(smp, GL_TEXTURE_BORDER_COLOR, border);
            std::memcpy(samplerKeys_[unit], key, sizeof key);
            samplerKeysValid_[unit] = true;
            cache_.calls += 5;
        }
        cache_.BindSampler(unit, samplers_[unit]);
        const StageKey k{ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2],
                         ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]};
        if (!stageKeysValid_[unit] || !(k == stageKeys_[unit])) {
            cache_.ActiveTexture(unit);
            SetCombiner(false, k.colorOp, k.colorArg1, k.colorArg2);
            SetCombiner(true, k.alphaOp, k.alphaArg1, k.alphaArg2);
            stageKeys_[unit] = k;
            stageKeysValid_[unit] = true;
            cache_.calls += 10;
        }
    }
    if (fixedFunction && (s.dirty & (kDirtyTextureTransform | kDirtyStageStates | kDirtyShader)))
        ApplyTextureTransforms(s, fvf);
}

// >> draw ------------------------------------------------------------------------------------

enum ClientArray : unsigned {
    kArrayVertex = 1, kArrayNormal = 2, kArrayColor = 4, kArraySecondary = 8,
    kArrayTex0 = 16, kArrayTex1 = 32,
};

void GlBackend::DisableAttribArrays() {
    for (GLuint i = 0; enabledAttribs_; ++i) {
        if (enabledAttribs_ & (1u << i)) {
            glDisableVertexAttribArray(i);
            enabledAttribs_ &= ~(1u << i);
        }
    }
}

void GlBackend::SetupFvfArrays(const DeviceState& s, DWORD fvf, GLuint vbo, UINT stride,
                               std::uintptr_t base, const GfxShader* declared) {
    DisableAttribArrays();
    cache_.BindArrayBuffer(vbo);
    // Where an element lies: its FVF offset, or the declaration's register offset.
    auto at = [base, declared](UINT offset, DWORD reg) {
        if (declared) {
            const GfxShaderInput* in = FindInput(*declared, reg);
            offset = in ? in->offset : 0;
        }
        return reinterpret_cast<const void*>(base + offset);
    };
    auto client = [this](unsigned bit, GLenum array, bool on) {
        if (((enabledClient_ & bit) != 0) == on) return;
        if (on) glEnableClientState(array); else glDisableClientState(array);
        enabledClient_ = on ? (enabledClient_ | bit) : (enabledClient_ & ~bit);
        ++cache_.calls;
    };
    const auto st = static_cast<GLsizei>(stride);
    UINT offset = 0;
    client(kArrayVertex, GL_VERTEX_ARRAY, true);
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        glVertexPointer(4, GL_FLOAT, st, at(0, kRegPosition));
        offset = 16;
    } else {
        glVertexPointer(3, GL_FLOAT, st, at(0, kRegPosition));
        offset = 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        client(kArrayNormal, GL_NORMAL_ARRAY, true);
        glNormalPointer(GL_FLOAT, st, at(offset, kRegNormal));
        offset += 12;
    } else {
        client(kArrayNormal, GL_NORMAL_ARRAY, false);
        glNormal3f(0.0f, 0.0f, 0.0f);  // no normal: lighting gives ambient and emission only
    }
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        client(kArrayColor, GL_COLOR_ARRAY, true);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, st, at(offset, kRegDiffuse));
        offset += 4;
    } else {
        client(kArrayColor, GL_COLOR_ARRAY, false);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // Direct3D's default diffuse is opaque white
    }
    if (fvf & D3DFVF_SPECULAR) {
        client(kArraySecondary, GL_SECONDARY_COLOR_ARRAY, true);
        glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, st, at(offset, kRegSpecular));
        offset += 4;
    } else {
        client(kArraySecondary, GL_SECONDARY_COLOR_ARRAY, false);
    }
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (int unit = 0; unit < 2; ++unit) {
        const DWORD tci = s.stageStates[unit][D3DTSS_TEXCOORDINDEX];
        const DWORD set = tci & 0xFFFF;
        const bool on = (tci & 0xFFFF0000u) == 0 && set < texCount;
        cache_.ClientActiveTexture(unit);
        client(unit == 0 ? kArrayTex0 : kArrayTex1, GL_TEXTURE_COORD_ARRAY, on);
        if (on) glTexCoordPointer(2, GL_FLOAT, st, at(offset + 8 * set, kRegTexCoord0 + set));
    }
    cache_.calls += 4;
}

void GlBackend::SetupShaderArrays(const GfxShader& shader, GLuint vbo, UINT stride,
                                  std::uintptr_t base) {
    for (unsigned bit : {kArrayVertex, kArrayNormal, kArrayColor, kArraySecondary}) {
        if (enabledClient_ & bit) {
            glDisableClientState(bit == kArrayVertex ? GL_VERTEX_ARRAY
                                 : bit == kArrayNormal ? GL_NORMAL_ARRAY
                                 : bit == kArrayColor  ? GL_COLOR_ARRAY
                                                       : GL_SECONDARY_COLOR_ARRAY);
            enabledClient_ &= ~bit;
        }
    }
    for (int unit = 0; unit < 2; ++unit) {
        const unsigned bit = unit == 0 ? kArrayTex0 : kArrayTex1;
        if (enabledClient_ & bit) {
            cache_.ClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            enabledClient_ &= ~bit;
        }
    }
    DisableAttribArrays();
    cache_.BindArrayBuffer(vbo);
    for (const auto& in : shader.inputs) {
        const void* p = reinterpret_cast<const void*>(base + in.offset);
        const auto st = static_cast<GLsizei>(stride);
        switch (in.type) {
            case D3DVSDT_FLOAT1: glVertexAttribPointer(in.reg, 1, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT2: glVertexAttribPointer(in.reg, 2, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT3: glVertexAttribPointer(in.reg, 3, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT4: glVertexAttribPointer(in.reg, 4, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_D3DCOLOR: glVertexAttribPointer(in.reg, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, st, p); break;
            case D3DVSDT_UBYTE4: glVertexAttribPointer(in.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, st, p); break;
            case D3DVSDT_SHORT2: glVertexAttribPointer(in.reg, 2, GL_SHORT, GL_FALSE, st, p); break;
            case D3DVSDT_SHORT4: glVertexAttribPointer(in.reg, 4, GL_SHORT, GL_FALSE, st, p); break;
            default: continue;
        }
        glEnableVertexAttribArray(in.reg);
        enabledAttribs_ |= 1u << in.reg;
        cache_.calls += 2;
    }
    // Direct3D's unset inputs read (0, 0, 0, 1).
}

void GlBackend::UploadConstants(DeviceState& s) {
    const GlExtensionFunctions& ext = GlExt();
    for (GLuint i = 0; i < kVertexShaderConstants; ++i)
        ext.ProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, i, s.constants[i]);
    cache_.calls += kVertexShaderConstants;
}

void GlBackend::Draw(DeviceState& s, GfxSurface* colorTarget, GfxSurface* depth,
                     const GfxDrawCall& call) {
    if (!Current()) return;
    UINT tw = 0, th = 0;
    BindTarget(colorTarget, depth, &tw, &th);
    ApplyViewport(s, tw, th);
    if ((s.dirty & kDirtyRenderStates) || renderStatesStale_) ApplyRenderStates(s);
    renderStatesStale_ = false;

    const DWORD mode = s.vertexShader;
    const GfxShader* shader = nullptr;
    DWORD fvf = 0;
    if (mode & 1u) {
        shader = call.shader;
        if (!shader) return;
    } else {
        fvf = mode;
    }
    if (mode != lastMode_) s.dirty |= kDirtyShader;
    if (shader && shader->backendHandle) {
        cache_.Enable(GlStateCache::kVertexProgram, true);
        cache_.BindProgramArb(static_cast<GLuint>(shader->backendHandle));
        cache_.Enable(GlStateCache::kLighting, false);
        if (s.dirty & (kDirtyConstants | kDirtyShader)) {
            UploadConstants(s);
            for (const auto& d : shader->defined) {
                if (d.reg < kVertexShaderConstants)
                    GlExt().ProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, d.reg, d.value);
            }
        }
    } else if (shader) {
        fvf = DeclaredFvf(*shader);  // a declaration without a program: fixed function
        ApplyFixedFunction(s, fvf);
    } else if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        cache_.Enable(GlStateCache::kVertexProgram, true);
        cache_.BindProgramArb(rhwProgram_);
        cache_.Enable(GlStateCache::kLighting, false);
        SetRhwMapping(s, tw, th);
        if (s.dirty & (kDirtyTextureTransform | kDirtyStageStates | kDirtyShader))
            ApplyTextureTransforms(s, fvf);
    } else {
        ApplyFixedFunction(s, fvf);
    }
    const bool programmed = shader && shader->backendHandle;
    ApplyStages(s, !programmed, fvf);

    // Vertex source.
    GLuint vbo = 0;
    UINT stride = 0;
    std::uintptr_t base = 0;
    if (call.userData) {
        stride = call.userStride;
        const auto bytes = static_cast<GLsizeiptr>(std::size_t{call.vertexCount} * stride);
        cache_.BindArrayBuffer(upBuffer_);
        if (bytes > upBufferSize_) {
            glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
            upBufferSize_ = bytes;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, call.userData);
        vbo = upBuffer_;
        arraysValid_ = false;  // the contents changed under the same name
    } else {
        vbo = static_cast<GLuint>(s.stream0->backendHandle);
        stride = s.stream0Stride;
    }
    const ArrayKey key{vbo, stride, mode,
                       {s.stageStates[0][D3DTSS_TEXCOORDINDEX], s.stageStates[1][D3DTSS_TEXCOORDINDEX]},
                       base};
    if (!arraysValid_ || !(key == arrays_)) {
        if (programmed) SetupShaderArrays(*shader, vbo, stride, base);
        else SetupFvfArrays(s, fvf, vbo, stride, base, shader);
        arrays_ = key;
        arraysValid_ = !call.userData;
    }

    const GLenum prim = Primitive(call.type);
    const auto count = static_cast<GLsizei>(call.vertexCount);
    if (call.indexed) {
        cache_.BindElementBuffer(static_cast<GLuint>(s.indices->backendHandle));
        glDrawElementsBaseVertex(prim, count, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(std::uintptr_t{call.startIndex} * 2),
                                 static_cast<GLint>(s.baseVertex));
    } else {
        glDrawArrays(prim, static_cast<GLint>(call.startVertex), count);
    }
    lastMode_ = mode;
    s.dirty = 0;
    stats_.draws++;
    if (debug_) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            std::fprintf(stderr, "gfx: GL error 0x%04x after draw %llu\n", e,
                         static_cast<unsigned long long>(stats_.draws));
    }
}

void GlBackend::Clear(DeviceState& s, GfxSurface* colorTarget, GfxSurface* depth, DWORD count,
                      const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
    if (!Current()) return;
    UINT tw = 0, th = 0;
    BindTarget(colorTarget, depth, &tw, &th);
    ApplyViewport(s, tw, th);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorValue(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        cache_.ColorMask(0xF);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depth) {
        glClearDepth(z);
        cache_.DepthMask(true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(0);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Direct3D clears the viewport (and within it the rectangles given).
    const D3DVIEWPORT8& v = s.viewport;
    cache_.Enable(GlStateCache::kScissor, true);
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max<LONG>(x1, static_cast<LONG>(v.X));
        y1 = std::max<LONG>(y1, static_cast<LONG>(v.Y));
        x2 = std::min<LONG>(x2, static_cast<LONG>(v.X + v.Width));
        y2 = std::min<LONG>(y2, static_cast<LONG>(v.Y + v.Height));
        if (x2 <= x1 || y2 <= y1) return;
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0) {
        clearRect(0, 0, static_cast<LONG>(tw), static_cast<LONG>(th));
    } else {
        for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    cache_.Enable(GlStateCache::kScissor, false);
    // Masks forced open for the clear go back to the state's values on the next draw.
    s.dirty |= kDirtyRenderStates;
}

// >> present ---------------------------------------------------------------------------------

HRESULT GlBackend::Present(const D3DGAMMARAMP& ramp) {
    if (!Current()) return D3DERR_DEVICELOST;
    if (windowed_) {
        const bool shown = ctx_.PresentToWindow(swapInterval_, [&](int w, int h) {
            cache_.BindFramebuffer(0);
            presenter_.Draw(cache_, backTexture_, w, h, false, ramp);
        });
        if (!shown) return D3DERR_DEVICELOST;
    } else {
        if (!frontTexture_ || frontW_ != backW_ || frontH_ != backH_) {
            if (frontFbo_) {
                cache_.ForgetFramebuffer(frontFbo_);
                glDeleteFramebuffers(1, &frontFbo_);
            }
            if (frontTexture_) {
                cache_.ForgetTexture(frontTexture_);
                glDeleteTextures(1, &frontTexture_);
            }
            glGenTextures(1, &frontTexture_);
            cache_.BindTexture(0, frontTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(backW_),
                         static_cast<GLsizei>(backH_), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glGenFramebuffers(1, &frontFbo_);
            cache_.BindFramebuffer(frontFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0);
            frontW_ = backW_;
            frontH_ = backH_;
        }
        cache_.BindFramebuffer(frontFbo_);
        presenter_.Draw(cache_, backTexture_, static_cast<int>(backW_), static_cast<int>(backH_),
                        true, ramp);
        glFlush();
    }
    presentedOnce_ = true;
    stats_.presents++;
    // The copy switched depth, blending and culling off: the next draw sets them again.
    renderStatesStale_ = true;
    return D3D_OK;
}

HRESULT GlBackend::ReadPixels(GfxSurface* surface, bool presented, const D3DGAMMARAMP& ramp,
                              GfxImage* out) {
    if (!Current()) return D3DERR_DEVICELOST;
    GLuint fbo = 0;
    UINT w = backW_, h = backH_;
    if (presented) {
        if (windowed_) {
            // Make the shown picture on demand from the last back buffer.
            windowed_ = false;
            Present(ramp);
            windowed_ = true;
        } else if (!presentedOnce_) {
            return D3DERR_INVALIDCALL;
        }
        fbo = frontFbo_;
        w = frontW_;
        h = frontH_;
    } else if (surface) {
        fbo = FramebufferFor(static_cast<GLuint>(surface->owner()->backendHandle), 0);
        w = surface->desc().Width;
        h = surface->desc().Height;
    } else {
        fbo = FramebufferFor(backTexture_, 0);
    }
    cache_.BindFramebuffer(fbo);
    glFinish();
    out->width = w;
    out->height = h;
    out->pixels.assign(std::size_t{w} * h, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, out->pixels.data());
    return D3D_OK;
}

}  // namespace

std::unique_ptr<GfxBackendImpl> MakeGlBackend() { return std::make_unique<GlBackend>(); }
