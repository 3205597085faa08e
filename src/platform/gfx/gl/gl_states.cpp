// The OpenGL backend's states: render states, transforms, lighting, fog, texture stages.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl/gl_backend.h"

namespace {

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

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

constexpr float kRhwPixelShift = 63.0f / 128.0f;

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

}  // namespace

void ColorValue(D3DCOLOR c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
}

void GlBackend::ApplyViewport(const DeviceState& s, UINT targetW, UINT targetH) {
    const D3DVIEWPORT8& v = s.viewport;
    const UINT w = std::min(v.Width, targetW > v.X ? targetW - v.X : 0);
    const UINT h = std::min(v.Height, targetH > v.Y ? targetH - v.Y : 0);
    if (targetScaleX_ != 1.0f || targetScaleY_ != 1.0f) {
        // The scene target at the render scale: the same rectangle in its pixels.
        const GLint x0 = static_cast<GLint>(std::lround(static_cast<float>(v.X) * targetScaleX_));
        const GLint y0 = static_cast<GLint>(std::lround(static_cast<float>(v.Y) * targetScaleY_));
        const GLint x1 = static_cast<GLint>(std::lround(static_cast<float>(v.X + w) * targetScaleX_));
        const GLint y1 = static_cast<GLint>(std::lround(static_cast<float>(v.Y + h) * targetScaleY_));
        cache_.Viewport(x0, y0, x1 - x0, y1 - y0);
    } else {
        cache_.Viewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h));
    }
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
