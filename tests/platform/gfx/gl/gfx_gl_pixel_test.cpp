// The OpenGL device draws what Direct3D 8 draws: each test renders a few primitives headless
// and compares pixels with Direct3D 8's documented formulas. Pictures go to
// MARWICK_TEST_OUTPUT_DIR as gfx_*.png for a look.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/d3dx/d3dx_shader.h"
#include "platform/gfx/gfx_device_loss.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_validation.h"

namespace {

struct ScreenVertex {  // 324
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

struct LitVertex {  // 338
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(LitVertex) == 36);

int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

::testing::AssertionResult Near(D3DCOLOR actual, int r, int g, int b, int tolerance = 1) {
    const int ar = Channel(actual, 16), ag = Channel(actual, 8), ab = Channel(actual, 0);
    if (std::abs(ar - r) <= tolerance && std::abs(ag - g) <= tolerance && std::abs(ab - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << ar << ", " << ag << ", " << ab << ") want (" << r
                                         << ", " << g << ", " << b << ") +-" << tolerance;
}

int To8(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

D3DMATRIX Perspective(float fovY, float aspect, float zn, float zf) {
    D3DMATRIX m{};
    const float yScale = 1.0f / std::tan(fovY / 2);
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

class GlPixelTest : public ::testing::Test {
protected:
    static constexpr UINT kW = 64, kH = 64;

    void SetUp() override {
        h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
        ASSERT_NE(h.d3d, nullptr) << "no OpenGL (Mesa EGL) on this machine";
        D3DPRESENT_PARAMETERS p = TestPresentParameters(kW, kH);
        ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device),
                  D3D_OK);
        d = h.device;
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // Solid-colour texture (A8R8G8B8), w x h texels given row by row.
    IDirect3DTexture8* Texture(UINT w, UINT hgt, const std::vector<D3DCOLOR>& texels, UINT levels = 1) {
        IDirect3DTexture8* t = nullptr;
        EXPECT_EQ(d->CreateTexture(w, hgt, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
        if (!t) return nullptr;
        D3DLOCKED_RECT r{};
        EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < hgt; ++y)
            std::memcpy(static_cast<BYTE*>(r.pBits) + y * static_cast<UINT>(r.Pitch), &texels[y * w], w * 4);
        t->UnlockRect(0);
        return t;
    }

    // A pre-transformed quad from (x0, y0) to (x1, y1) in pixels, one colour, uv over [0,u1]x[0,v1].
    void Quad(float x0, float y0, float x1, float y1, D3DCOLOR c, float z = 0.5f, float u1 = 1.0f,
              float v1 = 1.0f) {
        const ScreenVertex v[4] = {{x0, y0, z, 1.0f, c, 0, 0}, {x1, y0, z, 1.0f, c, u1, 0},
                                   {x0, y1, z, 1.0f, c, 0, v1}, {x1, y1, z, 1.0f, c, u1, v1}};
        d->SetVertexShader(324);
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
    }

    GfxImage Frame(const char* name) {
        EXPECT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        GfxImage img;
        EXPECT_EQ(ReadPresentedFrame(d, &img), D3D_OK);
        std::filesystem::create_directories(MARWICK_TEST_OUTPUT_DIR);
        std::string error;
        EXPECT_TRUE(WritePng(img, std::string(MARWICK_TEST_OUTPUT_DIR) + "/gfx_" + name + ".png", &error))
            << error;
        return img;
    }

    void Begin(D3DCOLOR clear = 0xFF000000) {
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0), D3D_OK);
        ASSERT_EQ(d->BeginScene(), D3D_OK);
    }
    void End() { ASSERT_EQ(d->EndScene(), D3D_OK); }

    DeviceHolder h;
    IDirect3DDevice8* d = nullptr;
};

TEST_F(GlPixelTest, rhw_quad_covers_exactly_the_pixels_it_names) {
    Begin();
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Quad(2, 2, 6, 6, 0xFFFFFFFF);
    End();
    GfxImage img = Frame("coverage");
    for (UINT y = 0; y < 9; ++y) {
        for (UINT x = 0; x < 9; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            EXPECT_EQ(img.At(x, y) & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(GlPixelTest, texture_stage_operations_follow_direct3d_formulas) {
    const D3DCOLOR tex = 0xFF4080C0, dif = 0xFF8040FF;
    const float t[3] = {0x40 / 255.f, 0x80 / 255.f, 0xC0 / 255.f};
    const float f[3] = {0x80 / 255.f, 0x40 / 255.f, 0xFF / 255.f};
    struct Case {
        const char* name;
        DWORD op;
        DWORD arg1, arg2;
        float (*formula)(float tx, float df);
    } cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, [](float a, float b) { return a * b; }},
        {"selectarg1", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, [](float a, float) { return a; }},
        {"selectarg2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, [](float, float b) { return b; }},
        {"addsmooth", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         [](float a, float b) { return a + b - a * b; }},
    };
    IDirect3DTexture8* texture = Texture(1, 1, {tex});
    for (const auto& c : cases) {
        Begin();
        d->SetTexture(0, texture);
        d->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        Quad(0, 0, 16, 16, dif);
        End();
        GfxImage img = Frame(c.name);
        EXPECT_TRUE(Near(img.At(8, 8), To8(c.formula(t[0], f[0])), To8(c.formula(t[1], f[1])),
                         To8(c.formula(t[2], f[2])))) << c.name;
    }
    texture->Release();
}

TEST_F(GlPixelTest, stage_without_texture_passes_current_through) {
    // Stage 1 modulates TEXTURE by CURRENT with no texture set: the texture reads as white.
    Begin();
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    Quad(0, 0, 16, 16, 0xFF336699);
    End();
    EXPECT_TRUE(Near(Frame("stage1_empty").At(8, 8), 0x33, 0x66, 0x99));
}

TEST_F(GlPixelTest, alpha_test_keeps_alpha_at_the_reference_and_drops_below) {
    Begin();
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHAREF, 48);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    Quad(0, 0, 8, 8, D3DCOLOR_ARGB(48, 255, 255, 255));
    Quad(8, 0, 16, 8, D3DCOLOR_ARGB(47, 255, 255, 255));
    Quad(16, 0, 24, 8, D3DCOLOR_ARGB(49, 255, 255, 255));
    End();
    GfxImage img = Frame("alpha_test");
    EXPECT_EQ(img.At(4, 4) & 0xFFFFFF, 0xFFFFFFu) << "alpha == reference passes GREATEREQUAL";
    EXPECT_EQ(img.At(12, 4) & 0xFFFFFF, 0u) << "alpha below the reference is dropped";
    EXPECT_EQ(img.At(20, 4) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GlPixelTest, blend_pairs_the_scene_uses) {
    const D3DCOLOR background = 0xFF406080;
    const float bg[3] = {0x40 / 255.f, 0x60 / 255.f, 0x80 / 255.f};
    const D3DCOLOR src = D3DCOLOR_ARGB(0x80, 0xFF, 0x80, 0x20);
    const float s[3] = {1.0f, 0x80 / 255.f, 0x20 / 255.f};
    const float a = 0x80 / 255.f;
    struct Case {
        const char* name;
        DWORD srcBlend, destBlend;
        float (*formula)(float s, float a, float d);
    } cases[] = {
        {"srcalpha_invsrcalpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
         [](float sc, float al, float dc) { return sc * al + dc * (1 - al); }},
        {"srcalpha_one", D3DBLEND_SRCALPHA, D3DBLEND_ONE, [](float sc, float al, float dc) { return sc * al + dc; }},
        {"zero_invsrccolor", D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR,
         [](float sc, float, float dc) { return dc * (1 - sc); }},
        {"one_zero", D3DBLEND_ONE, D3DBLEND_ZERO, [](float sc, float, float) { return sc; }},
    };
    for (const auto& c : cases) {
        Begin(background);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, c.srcBlend);
        d->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Quad(0, 0, 16, 16, src);
        End();
        GfxImage img = Frame(c.name);
        EXPECT_TRUE(Near(img.At(8, 8), To8(c.formula(s[0], a, bg[0])), To8(c.formula(s[1], a, bg[1])),
                         To8(c.formula(s[2], a, bg[2]))))
            << c.name;
    }
}

TEST_F(GlPixelTest, wrap_repeats_and_mirror_reflects) {
    // Two texels, red then green, point sampled; u runs 0..2 over 8 pixels.
    IDirect3DTexture8* t = Texture(2, 1, {0xFFFF0000, 0xFF00FF00});
    for (DWORD mode : {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR}) {
        Begin();
        d->SetTexture(0, t);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ADDRESSU, mode);
        Quad(0, 0, 8, 2, 0xFFFFFFFF, 0.5f, 2.0f);
        End();
        GfxImage img = Frame(mode == D3DTADDRESS_WRAP ? "wrap" : "mirror");
        const D3DCOLOR red = 0xFF0000, green = 0x00FF00;
        const D3DCOLOR expectWrap[4] = {red, green, red, green};
        const D3DCOLOR expectMirror[4] = {red, green, green, red};
        for (UINT i = 0; i < 4; ++i) {
            EXPECT_EQ(img.At(2 * i, 0) & 0xFFFFFF, mode == D3DTADDRESS_WRAP ? expectWrap[i] : expectMirror[i])
                << (mode == D3DTADDRESS_WRAP ? "wrap" : "mirror") << " texel " << i;
        }
    }
    t->Release();
}

TEST_F(GlPixelTest, depth_orders_zero_near_one_far_whatever_the_draw_order) {
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame follows a Present
        Begin();
        Quad(0, 0, 16, 16, 0xFFFF0000, 0.2f);  // near first
        Quad(0, 0, 16, 16, 0xFF0000FF, 0.8f);
        Quad(16, 0, 32, 16, 0xFF0000FF, 0.8f);  // far first
        Quad(16, 0, 32, 16, 0xFFFF0000, 0.2f);
        Quad(32, 0, 48, 16, 0xFF00FF00, 1.0f);  // depth 1.0 passes LESSEQUAL on a cleared buffer
        End();
        GfxImage img = Frame("depth");
        EXPECT_EQ(img.At(8, 8) & 0xFFFFFF, 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(img.At(24, 8) & 0xFFFFFF, 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(img.At(40, 8) & 0xFFFFFF, 0x00FF00u) << "frame " << frame;
    }
}

TEST_F(GlPixelTest, ccw_culling_drops_counter_clockwise_triangles_on_screen) {
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetVertexShader(324);
    const D3DCOLOR c = 0xFFFFFFFF;
    // Clockwise on screen (y down): top-left, top-right, bottom-left.
    const ScreenVertex cw[3] = {{0, 0, 0.5f, 1, c, 0, 0}, {20, 0, 0.5f, 1, c, 0, 0}, {0, 20, 0.5f, 1, c, 0, 0}};
    const ScreenVertex ccw[3] = {{30, 0, 0.5f, 1, c, 0, 0}, {30, 20, 0.5f, 1, c, 0, 0}, {50, 0, 0.5f, 1, c, 0, 0}};
    Begin();
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    End();
    GfxImage img = Frame("cull_ccw");
    EXPECT_EQ(img.At(4, 4) & 0xFFFFFF, 0xFFFFFFu) << "clockwise is drawn";
    EXPECT_EQ(img.At(34, 4) & 0xFFFFFF, 0u) << "counter-clockwise is culled";
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    Begin();
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    End();
    img = Frame("cull_cw");
    EXPECT_EQ(img.At(4, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.At(34, 4) & 0xFFFFFF, 0xFFFFFFu);
}

// A 2 x 2 quad facing the camera at eye depth z (identity world and view).
void FacingQuad(IDirect3DDevice8* d, float z, D3DCOLOR c, float half = 1.0f) {
    const LitVertex v[4] = {{-half, half, z, 0, 0, -1, c, 0, 0}, {half, half, z, 0, 0, -1, c, 1, 0},
                            {-half, -half, z, 0, 0, -1, c, 0, 1}, {half, -half, z, 0, 0, -1, c, 1, 1}};
    d->SetVertexShader(338);
    ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
}

TEST_F(GlPixelTest, directional_light_with_ambient_matches_the_lighting_formula) {
    D3DMATRIX proj = Perspective(1.0f, 1.0f, 0.5f, 100.0f);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
    D3DMATERIAL8 m{};
    m.Diffuse = {1, 1, 1, 1};
    m.Ambient = {0.5f, 0.5f, 0.5f, 1};
    d->SetMaterial(&m);
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {0.9f, 0.8f, 0.7f, 0};
    l.Ambient = {0.2f, 0.2f, 0.2f, 0};
    // Travelling away from the viewer and sideways at 60 degrees off the normal: N.L = 0.5.
    l.Direction = {std::sin(1.0471976f), 0.0f, std::cos(1.0471976f)};
    d->SetLight(0, &l);
    d->LightEnable(0, TRUE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Begin();
    FacingQuad(d, 5.0f, 0xFF80C0FF);  // vertex colour is the diffuse source (COLOR1 default)
    End();
    GfxImage img = Frame("lighting");
    // colour = Vd * Ld * (N.L) + Ma * (Ga + La)
    const float vd[3] = {0x80 / 255.f, 0xC0 / 255.f, 1.0f};
    const float ld[3] = {0.9f, 0.8f, 0.7f};
    const float ga = 0x20 / 255.f;
    int want[3];
    for (int i = 0; i < 3; ++i) want[i] = To8(vd[i] * ld[i] * 0.5f + 0.5f * (ga + 0.2f));
    EXPECT_TRUE(Near(img.At(32, 32), want[0], want[1], want[2], 2));
}

TEST_F(GlPixelTest, specular_adds_after_texturing_and_normalize_undoes_a_scaled_world) {
    D3DMATRIX proj = Perspective(1.0f, 1.0f, 0.5f, 100.0f);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    D3DMATERIAL8 m{};
    m.Diffuse = {1, 1, 1, 1};
    m.Specular = {0.5f, 0.25f, 0.0f, 1};
    m.Power = 10.0f;
    d->SetMaterial(&m);
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {0.5f, 0.5f, 0.5f, 0};
    l.Specular = {1, 1, 1, 0};
    l.Direction = {0, 0, 1};  // head-on: N.L = 1 and N.H = 1
    d->SetLight(0, &l);
    d->LightEnable(0, TRUE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // A world scaled by 3 (the quad drawn at a third of the size): normals are renormalised.
    D3DMATRIX world{};
    world._11 = world._22 = world._33 = 3.0f;
    world._44 = 1.0f;
    d->SetTransform(D3DTS_WORLD, &world);
    Begin();
    FacingQuad(d, 5.0f / 3.0f, 0xFF404040, 1.0f / 3.0f);
    End();
    GfxImage img = Frame("specular");
    // Per vertex, with the local viewer: at a corner (1, 1, 5) the halfway vector between the
    // eye direction and the light's is 8 degrees off the normal; the centre interpolates corners.
    const float px = 1, py = 1, pz = 5, len = std::sqrt(px * px + py * py + pz * pz);
    const float hx = -px / len, hy = -py / len, hz = -pz / len - 1.0f;
    const float nDotH = -hz / std::sqrt(hx * hx + hy * hy + hz * hz);
    const float spec = std::pow(nDotH, 10.0f);
    const float diffuse = 0x40 / 255.f * 0.5f;
    EXPECT_TRUE(Near(img.At(32, 32), To8(diffuse + 0.5f * spec), To8(diffuse + 0.25f * spec), To8(diffuse), 2));
}

TEST_F(GlPixelTest, linear_table_fog_at_start_middle_and_end) {
    D3DMATRIX proj = Perspective(1.2f, 1.0f, 1.0f, 100.0f);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    d->SetRenderState(D3DRS_FOGSTART, FloatBits(10.0f));
    d->SetRenderState(D3DRS_FOGEND, FloatBits(20.0f));
    d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    const float depths[3] = {10.0f, 15.0f, 20.0f};
    for (float z : depths) {
        Begin();
        FacingQuad(d, z, 0xFFFF0000, z);  // covers the same screen area at every depth
        End();
        GfxImage img = Frame(("fog_" + std::to_string(static_cast<int>(z))).c_str());
        const float f = (20.0f - z) / 10.0f;  // fog factor: 1 = no fog
        EXPECT_TRUE(Near(img.At(32, 32), To8(f), 0, To8(1 - f), 2)) << "depth " << z;
    }
}

TEST_F(GlPixelTest, camera_space_normal_with_count2_transform_is_a_sphere_map) {
    // u = 0.5 + 0.5 nx, v = 0.5 - 0.5 ny through the stage's texture transform.
    D3DMATRIX proj = Perspective(1.0f, 1.0f, 0.5f, 100.0f);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    D3DMATRIX t{};
    t._11 = 0.5f;
    t._22 = -0.5f;
    t._41 = 0.5f;
    t._42 = 0.5f;
    t._44 = 1.0f;
    d->SetTransform(D3DTS_TEXTURE0, &t);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // 4 x 4 texels, each a distinct colour: (column * 60, row * 60, 200).
    std::vector<D3DCOLOR> texels;
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x) texels.push_back(D3DCOLOR_ARGB(255, x * 60, y * 60, 200));
    IDirect3DTexture8* tex = Texture(4, 4, texels);
    d->SetTexture(0, tex);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Normal (0.6, -0.3, -0.742): u = 0.8 -> column 3, v = 0.65 -> row 2.
    const float nx = 0.6f, ny = -0.3f, nz = -std::sqrt(1 - nx * nx - ny * ny);
    const LitVertex v[4] = {{-1, 1, 5, nx, ny, nz, 0xFFFFFFFF, 0, 0}, {1, 1, 5, nx, ny, nz, 0xFFFFFFFF, 0, 0},
                            {-1, -1, 5, nx, ny, nz, 0xFFFFFFFF, 0, 0}, {1, -1, 5, nx, ny, nz, 0xFFFFFFFF, 0, 0}};
    Begin();
    d->SetVertexShader(338);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
    End();
    GfxImage img = Frame("spheremap");
    EXPECT_TRUE(Near(img.At(32, 32), 180, 120, 200, 0));
    tex->Release();
}

TEST_F(GlPixelTest, render_to_texture_and_draw_it_back) {
    IDirect3DTexture8* rt = nullptr;
    ASSERT_EQ(d->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt), D3D_OK);
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(d->CreateDepthStencilSurface(32, 32, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    IDirect3DSurface8* level0 = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &level0), D3D_OK);
    IDirect3DSurface8* oldTarget = nullptr;
    IDirect3DSurface8* oldDepth = nullptr;
    d->GetRenderTarget(&oldTarget);
    d->GetDepthStencilSurface(&oldDepth);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    ASSERT_EQ(d->BeginScene(), D3D_OK);
    ASSERT_EQ(d->SetRenderTarget(level0, depth), D3D_OK);
    D3DVIEWPORT8 vp{};
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u) << "the viewport follows the new target";
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
    Quad(0, 0, 16, 16, 0xFFFF0000);  // top-left quarter red
    ASSERT_EQ(d->SetRenderTarget(oldTarget, oldDepth), D3D_OK);
    d->EndScene();

    GfxImage rtImage;
    ASSERT_EQ(ReadRenderTarget(d, level0, &rtImage), D3D_OK);
    EXPECT_EQ(rtImage.At(4, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(rtImage.At(20, 20) & 0xFFFFFF, 0x00FF00u);

    Begin();
    d->SetTexture(0, rt);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Quad(0, 0, 64, 64, 0xFFFFFFFF);  // the whole texture over the screen, right way up
    End();
    GfxImage img = Frame("render_to_texture");
    EXPECT_EQ(img.At(10, 10) & 0xFFFFFF, 0xFF0000u) << "the texture's top-left stays top-left";
    EXPECT_EQ(img.At(50, 50) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(img.At(50, 10) & 0xFFFFFF, 0x00FF00u);
    d->SetTexture(0, nullptr);
    level0->Release();
    oldTarget->Release();
    oldDepth->Release();
    depth->Release();
    rt->Release();
}

TEST_F(GlPixelTest, gamma_ramp_applies_at_present_only) {
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = static_cast<WORD>(std::min(65535, i * 2 * 256 + 255));  // doubled
        ramp.green[i] = static_cast<WORD>((255 - i) * 256);                  // inverted
        ramp.blue[i] = static_cast<WORD>(i * 257);                           // identity
    }
    d->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
    Begin(0xFF40C080);
    End();
    GfxImage shown = Frame("gamma");
    EXPECT_TRUE(Near(shown.At(5, 5), ramp.red[0x40] >> 8, ramp.green[0xC0] >> 8, ramp.blue[0x80] >> 8, 0));
    GfxImage drawn;
    ASSERT_EQ(ReadBackBuffer(d, &drawn), D3D_OK);
    EXPECT_TRUE(Near(drawn.At(5, 5), 0x40, 0xC0, 0x80, 0)) << "the back buffer is untouched";
    D3DGAMMARAMP back{};
    d->GetGammaRamp(&back);
    EXPECT_EQ(std::memcmp(&back, &ramp, sizeof ramp), 0);
}

TEST_F(GlPixelTest, gamma_lookup_is_exact_for_every_level) {
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        const double g = std::pow(i / 255.0, 0.6) * 65535.0;
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(g);
    }
    d->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    // A 256-level ramp of grey quads, one pixel column per level.
    IDirect3DDevice8* dev = d;
    for (UINT row = 0; row < 4; ++row) {
        Begin();
        for (UINT i = 0; i < 64; ++i) {
            const unsigned level = row * 64 + i;
            dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            Quad(static_cast<float>(i), 0, static_cast<float>(i + 1), 4, D3DCOLOR_XRGB(level, level, level));
        }
        End();
        GfxImage img = Frame("gamma_levels");
        for (UINT i = 0; i < 64; ++i) {
            const unsigned level = row * 64 + i;
            ASSERT_EQ(Channel(img.At(i, 1), 0), ramp.blue[level] >> 8) << "level " << level;
        }
    }
}

TEST_F(GlPixelTest, vs11_program_transforms_and_colours_a_quad) {
    const char* text =
        "vs.1.1\n"
        "dp4 oPos.x, v0, c0\n"
        "dp4 oPos.y, v0, c1\n"
        "dp4 oPos.z, v0, c2\n"
        "dp4 oPos.w, v0, c3\n"
        "mov r0, c4\n"
        "add r0, r0, c5\n"          // (0.25, 0.5, 0.75, 1) + (0.5, 0.25, -0.5, 0)
        "mul r1, r0, c6\n"          // * (1, 0.5, 2, 1)
        "mad r1, v7.xyxy, c7, r1\n" // + uv * 0 (uv plays no part in colour)
        "frc r2.xy, c8\n"           // frc(1.25, 2.75) = (0.25, 0.75)
        "add r1.x, r1.x, r2.x\n"
        "mov oD0, r1\n"
        "mov oT0, v7\n";
    LPD3DXBUFFER code = nullptr;
    LPD3DXBUFFER errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), 0, nullptr, &code, &errors), D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    const DWORD decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(7, D3DVSDT_FLOAT2),
                          D3DVSD_END()};
    DWORD shader = 0;
    ASSERT_EQ(d->CreateVertexShader(decl, static_cast<const DWORD*>(code->GetBufferPointer()), &shader, 0), D3D_OK);
    code->Release();
    if (errors) errors->Release();

    // c0..c3: the transpose of a matrix that maps the quad's (x, y) in [-1, 1] to the left half.
    const float c[9][4] = {{0.5f, 0, 0, -0.5f}, {0, 1, 0, 0}, {0, 0, 0, 0.5f}, {0, 0, 0, 1},
                           {0.25f, 0.5f, 0.75f, 1}, {0.5f, 0.25f, -0.5f, 0}, {1, 0.5f, 2, 1},
                           {0, 0, 0, 0}, {1.25f, 2.75f, 0, 0}};
    d->SetVertexShaderConstant(0, c, 9);
    struct V {
        float x, y, z, u, v;
    } quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Begin();
    d->SetVertexShader(shader);
    d->SetStreamSource(0, vb, 20);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    End();
    GfxImage img = Frame("vs11");
    // r1 = ((0.75 * 1) + 0.25, 0.75 * 0.5, 0.25 * 2) = (1.0, 0.375, 0.5)
    EXPECT_TRUE(Near(img.At(16, 32), 255, To8(0.375f), To8(0.5f), 1)) << "left half drawn";
    EXPECT_EQ(img.At(48, 32) & 0xFFFFFF, 0u) << "right half untouched";

    // Table fog applies to shaded vertices too, from the depth (clip w = 1 here): with fog
    // from 0 to 4 the colour is 3/4 its own and 1/4 the fog colour.
    d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    d->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
    d->SetRenderState(D3DRS_FOGEND, FloatBits(4.0f));
    d->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000);
    Begin();
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    End();
    img = Frame("vs11_fog");
    EXPECT_TRUE(Near(img.At(16, 32), To8(0.75f), To8(0.375f * 0.75f), To8(0.5f * 0.75f), 2));
    vb->Release();
    d->DeleteVertexShader(shader);
}

TEST_F(GlPixelTest, declaration_without_program_feeds_the_fixed_function_pipeline) {
    // Registers 0 (position) and 5 (diffuse), colour first in memory: offsets come from the
    // declaration, not from FVF order.
    const DWORD decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(5, D3DVSDT_D3DCOLOR), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                          D3DVSD_END()};
    DWORD shader = 0;
    ASSERT_EQ(d->CreateVertexShader(decl, nullptr, &shader, 0), D3D_OK);
    struct V {
        D3DCOLOR c;
        float x, y, z;
    } quad[4] = {{0xFF20A040, -1, 1, 0.5f}, {0xFF20A040, 0, 1, 0.5f}, {0xFF20A040, -1, -1, 0.5f},
                 {0xFF20A040, 0, -1, 0.5f}};
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Begin();
    d->SetVertexShader(shader);
    ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    End();
    GfxImage img = Frame("declaration_fixed");
    EXPECT_EQ(img.At(16, 32) & 0xFFFFFF, 0x20A040u);
    EXPECT_EQ(img.At(48, 32) & 0xFFFFFF, 0u);
    d->DeleteVertexShader(shader);
}

TEST_F(GlPixelTest, linear_mip_filter_uses_the_smaller_levels) {
    // 8 x 8 red level 0, 4 x 4 green level 1: drawn at 4 x 4 pixels, level 1 shows.
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(d->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    ASSERT_EQ(t->GetLevelCount(), 4u);
    const D3DCOLOR colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (UINT level = 0; level < 4; ++level) {
        D3DLOCKED_RECT r{};
        ASSERT_EQ(t->LockRect(level, &r, nullptr, 0), D3D_OK);
        const UINT side = 8u >> level;
        for (UINT y = 0; y < side; ++y)
            for (UINT x = 0; x < side; ++x)
                std::memcpy(static_cast<BYTE*>(r.pBits) + y * static_cast<UINT>(r.Pitch) + 4 * x, &colours[level], 4);
        t->UnlockRect(level);
    }
    Begin();
    d->SetTexture(0, t);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    Quad(8, 0, 16, 8, 0xFFFFFFFF);
    End();
    GfxImage img = Frame("mipmaps");
    EXPECT_EQ(img.At(2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(img.At(12, 4) & 0xFFFFFF, 0xFF0000u);
    d->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GlPixelTest, dxt1_texture_decodes_when_the_gl_offers_s3tc) {
    IDirect3DTexture8* t = nullptr;
    const HRESULT hr = d->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t);
    D3DFORMAT probe = D3DFMT_DXT1;
    const bool offered = h.d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, probe) == D3D_OK;
    ASSERT_EQ(SUCCEEDED(hr), offered) << "creation follows CheckDeviceFormat";
    if (!offered) GTEST_SKIP() << "this GL offers no S3TC: a DXT1 texture cannot be made (creation refused it, as CheckDeviceFormat said)";
    D3DLOCKED_RECT r{};
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    const BYTE block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};  // both end colours pure red 565
    std::memcpy(r.pBits, block, 8);
    t->UnlockRect(0);
    Begin();
    d->SetTexture(0, t);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    End();
    EXPECT_EQ(Frame("dxt1").At(4, 4) & 0xFFFFFF, 0xFF0000u);
    d->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GlPixelTest, simulated_loss_then_reset_keeps_managed_textures) {
    IDirect3DTexture8* t = Texture(1, 1, {0xFF123456});
    SimulateDeviceLost(d);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    SimulateDeviceRegained(d);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(kW, kH);
    ASSERT_EQ(d->Reset(&p), D3D_OK);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    Begin();
    d->SetTexture(0, t);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    End();
    EXPECT_EQ(Frame("after_reset").At(4, 4) & 0xFFFFFF, 0x123456u);
    d->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GlPixelTest, geometry_past_the_far_plane_stays_when_depth_is_off) {
    // A quad at eye depth 500 with the far plane at 300 (the sky box's situation).
    D3DMATRIX proj = Perspective(1.0f, 1.0f, 0.05f, 300.0f);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Begin();
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    FacingQuad(d, 500.0f, 0xFF00FF00, 500.0f);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    End();
    EXPECT_EQ(Frame("beyond_far").At(32, 32) & 0xFFFFFF, 0x00FF00u);
}

TEST(GlDevice, a_window_that_is_not_an_x_window_gets_a_headless_device) {
    // The headless window service hands out numbers that name no X window.
    DeviceHolder h;
    h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
    ASSERT_NE(h.d3d, nullptr);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(16, 16);
    ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0x7FFFFF01u, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                  &h.device),
              D3D_OK);
    h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    ASSERT_EQ(h.device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    GfxImage img;
    ASSERT_EQ(ReadPresentedFrame(h.device, &img), D3D_OK);
    EXPECT_EQ(img.At(3, 3) & 0xFFFFFF, 0x102030u);
}

TEST_F(GlPixelTest, state_cache_calls_gl_only_on_change) {
    IDirect3DTexture8* t = Texture(1, 1, {0xFFFFFFFF});
    const ScreenVertex v[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {8, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {0, 8, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {8, 8, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof v, 0, 324, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v, sizeof v);
    vb->Unlock();
    auto Quad = [&](float, float, float, float, D3DCOLOR) {
        ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    };
    Begin();
    d->SetTexture(0, t);
    d->SetVertexShader(324);
    d->SetStreamSource(0, vb, sizeof(ScreenVertex));
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    const GfxStats first = GetGfxStats(d);
    Quad(0, 0, 8, 8, 0xFFFFFFFF);  // same states again
    const GfxStats second = GetGfxStats(d);
    EXPECT_EQ(second.draws, first.draws + 1);
    EXPECT_EQ(second.glStateCalls, first.glStateCalls) << "an unchanged draw re-sets no GL state";
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);  // changed and changed back
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(GetGfxStats(d).glStateCalls, second.glStateCalls) << "values equal to GL's are not re-sent";
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_GT(GetGfxStats(d).glStateCalls, second.glStateCalls);
    End();
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0);
    vb->Release();
    t->Release();
}

}  // namespace
