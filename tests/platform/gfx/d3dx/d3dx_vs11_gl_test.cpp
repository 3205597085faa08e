// Translated vs.1.1 programs on the OpenGL device: Mesa's ARB parser takes every instruction
// and register form the assembler makes, and the vs.1.1 semantics the translation promises
// (frc, expp, log of |x|, rsq of |x|, a0 rounded to nearest, offsets up to c95, matrix
// macros, def literals, negation and swizzles) come out of the pipeline. Colours are read
// back at 8 bits, so values are kept in 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../gfx_test_util.h"
#include "platform/gfx/d3dx/d3dx_shader.h"
#include "platform/gfx/gfx_readback.h"

namespace {

class Vs11OnGl : public testing::Test {
protected:
    void SetUp() override {
        h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
        if (h.d3d == nullptr) GTEST_SKIP() << "no OpenGL (Mesa EGL) on this machine";
        D3DPRESENT_PARAMETERS p = TestPresentParameters(8, 8);
        ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device), D3D_OK);
        d = h.device;
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // A quad over the whole target: clip-space positions, passed straight to oPos.
        const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
        ASSERT_EQ(d->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0x002, D3DPOOL_MANAGED, &vb), D3D_OK);
        BYTE* bytes = nullptr;
        vb->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, quad, sizeof quad);
        vb->Unlock();
    }
    void TearDown() override {
        if (vb) vb->Release();
    }

    // Creates the program "vs.1.1 / mov oPos, v0 / body"; D3D_OK when the device took it.
    HRESULT Create(const std::string& body, DWORD* shader) {
        const std::string text = "vs.1.1\nmov oPos, v0\n" + body;
        LPD3DXBUFFER code = nullptr, errors = nullptr;
        HRESULT hr = D3DXAssembleShader(text.c_str(), static_cast<UINT>(text.size()), 0, nullptr, &code, &errors);
        EXPECT_EQ(hr, D3D_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors) errors->Release();
        if (FAILED(hr)) return hr;
        const DWORD decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
        hr = d->CreateVertexShader(decl, static_cast<const DWORD*>(code->GetBufferPointer()), shader, 0);
        code->Release();
        return hr;
    }

    // The colour the program writes to oD0, as drawn.
    D3DCOLOR Draw(const std::string& body, const std::vector<std::vector<float>>& constants) {
        DWORD shader = 0;
        if (Create(body, &shader) != D3D_OK) return 0xDEADBEEF;
        for (std::size_t i = 0; i < constants.size(); ++i) d->SetVertexShaderConstant(static_cast<DWORD>(i), constants[i].data(), 1);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        d->SetVertexShader(shader);
        d->SetStreamSource(0, vb, 12);
        EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        d->EndScene();
        GfxImage img;
        EXPECT_EQ(ReadBackBuffer(d, &img), D3D_OK);
        d->DeleteVertexShader(shader);
        return img.pixels.empty() ? 0xDEADBEEF : img.At(4, 4);
    }

    DeviceHolder h;
    IDirect3DDevice8* d = nullptr;
    IDirect3DVertexBuffer8* vb = nullptr;
};

bool Near(D3DCOLOR c, float r, float g, float b) {
    auto ch = [](D3DCOLOR v, int s) { return static_cast<float>((v >> s) & 0xFF); };
    return std::fabs(ch(c, 16) - r * 255) <= 2 && std::fabs(ch(c, 8) - g * 255) <= 2 && std::fabs(ch(c, 0) - b * 255) <= 2;
}

TEST_F(Vs11OnGl, every_instruction_and_register_form_loads) {
    DWORD shader = 0;
    ASSERT_EQ(Create("def c90, 0.5, 1.5, -2, 4\n"
                     "mov r0, v0\nadd r1, r0, c0\nsub r2, r1, -v0.yzxw\nmul r3, r2, c90\nmad r4, r3, c1.x, r2\n"
                     "dp3 r5.x, r4, c2\ndp4 r5.y, r4, c3\nmin r6, r5, c4\nmax r7, r6, v0\nslt r8, r7, c5\n"
                     "sge r9, r8, v0\nrcp r10.x, r9.w\nrsq r10.y, r9.z\nexp r10.z, r9.x\nexpp r11, r9.y\n"
                     "log r11.x, r9.x\nlogp r11.y, r9.y\nlit r0, r11\ndst r1, r0, r11\nfrc r2.xy, r1\n"
                     "mov a0.x, r2.x\nmov r3, c[a0.x + 95]\nmov r4, c[a0.x]\nm4x3 r5.xyz, r1, c10\n"
                     "m3x4 r6, r1, c20\nm3x3 r7.xyz, r1, r8\nm3x2 oT0.xy, v0, c30\nm4x4 oT1, r0, c40\n"
                     "mov oD0, r5\nmov oD1, r6\nmov oT7, r7\nmov oFog.x, r3.z\nmov oPts.x, r4.w\nnop\n",
                     &shader),
              D3D_OK);
    d->DeleteVertexShader(shader);
}

TEST_F(Vs11OnGl, translated_programs_compute_what_vs11_defines) {
    struct Case {
        const char* what;
        const char* body;
        std::vector<std::vector<float>> c;
        float r, g, b;
    };
    const Case cases[] = {
        {"frc of each component", "frc r0.xy, c0\nfrc r1.xy, c0.zwzw\nmov r0.z, r1.x\nmov oD0, r0\n",
         {{1.25f, -0.25f, 3.75f, 0}}, 0.25f, 0.75f, 0.75f},
        {"expp: 2^floor, fraction, 2^x", "expp r0, c0.w\nmul oD0, r0, c1\n",
         {{0, 0, 0, 2.25f}, {0.125f, 1, 0.1f, 1}}, 0.5f, 0.25f, 0.4757f},
        {"log and logp of |x|", "log r0.x, c0.y\nlogp r1, c0.y\nmov r0.y, r1.x\nmov r0.z, r1.y\nmul oD0, r0, c1\n",
         {{0, -8, 0, 0}, {0.25f, 0.125f, 0.5f, 1}}, 0.75f, 0.375f, 0.5f},
        {"rsq of |x|, rcp", "rsq r0.x, c0.x\nrcp r0.y, c0.y\nmov r0.z, c0.z\nmov oD0, r0\n",
         {{-16, 4, 0.5f, 0}}, 0.25f, 0.25f, 0.5f},
        {"a0.x rounds 1.6 up to 2", "mov a0.x, c1.x\nmov oD0, c[a0.x + 3]\n",
         {{0, 0, 0, 0}, {1.6f, -0.6f, 0, 0}, {0.9f, 0.9f, 0.9f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}},
         0.2f, 0.4f, 0.6f},
        {"a0.x rounds -0.6 down to -1", "mov a0.x, c1.y\nmov oD0, c[a0.x + 3]\n",
         {{0, 0, 0, 0}, {1.6f, -0.6f, 0, 0}, {0.9f, 0.8f, 0.7f, 1}}, 0.9f, 0.8f, 0.7f},
        {"matrix rows from consecutive constants", "mov r0, c0\nm4x4 oD0, r0, c1\n",
         {{1, 0.5f, 0.25f, 1}, {0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}, 0.5f, 0.5f, 0.5f},
        {"negation, swizzle and a def literal", "def c9, 0.1, 0.2, 0.3, 1\nmov r0, -c0.wzyx\nadd oD0, r0, c9\n",
         {{-0.3f, -0.2f, -0.1f, -0.0f}}, 0.1f, 0.3f, 0.5f},
        {"lit", "lit oD0, c0\n", {{0.5f, 0.5f, 0, 2}}, 1, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        D3DCOLOR got = Draw(c.body, c.c);
        EXPECT_TRUE(Near(got, c.r, c.g, c.b)) << c.what << ": got 0x" << std::hex << got;
    }
    // A relative read far up the constant file (c[a0.x + 70] with a0.x = -1 reads c69).
    std::vector<std::vector<float>> many(70, std::vector<float>{0, 0, 0, 0});
    many[1] = {-1, 0, 0, 0};
    many[69] = {0.6f, 0.3f, 0.1f, 1};
    EXPECT_TRUE(Near(Draw("mov a0.x, c1.x\nmov oD0, c[a0.x + 70]\n", many), 0.6f, 0.3f, 0.1f));
}

}  // namespace
