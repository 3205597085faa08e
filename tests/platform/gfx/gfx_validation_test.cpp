// The device contract: each broken rule is refused with D3DERR_INVALIDCALL and named.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "platform/gfx/gfx_validation.h"

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// A recording device with a 4-vertex 324 buffer on stream 0 and a 6-index buffer (0..3).
class ValidationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MakeRecordingDevice(rec, dev), D3D_OK);
        d = dev.device;
        ASSERT_EQ(d->CreateVertexBuffer(4 * 28, 0, 324, D3DPOOL_MANAGED, &vb), D3D_OK);
        ASSERT_EQ(d->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
        BYTE* p = nullptr;
        ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
        const WORD idx[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(p, idx, sizeof idx);
        ASSERT_EQ(ib->Unlock(), D3D_OK);
        ASSERT_EQ(d->SetStreamSource(0, vb, 28), D3D_OK);
        ASSERT_EQ(d->SetIndices(ib, 0), D3D_OK);
        ASSERT_EQ(d->SetVertexShader(324), D3D_OK);
    }
    void TearDown() override {
        if (vb) vb->Release();
        if (ib) ib->Release();
    }

    RecordingControl rec;
    DeviceHolder dev;
    IDirect3DDevice8* d = nullptr;
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
};

struct Ctx {
    IDirect3DDevice8* d;
    IDirect3DVertexBuffer8* vb;
    IDirect3DIndexBuffer8* ib;
};

struct RuleCase {
    const char* what;
    GfxRule rule;
    std::function<HRESULT(const Ctx&)> call;
};

// Runs g inside BeginScene / EndScene.
HRESULT InScene(const Ctx& c, const std::function<HRESULT(IDirect3DDevice8*)>& g) {
    c.d->BeginScene();
    HRESULT hr = g(c.d);
    c.d->EndScene();
    return hr;
}

const RuleCase kRuleCases[] = {
    {"draw before BeginScene", GfxRule::DrawOutsideScene,
     [](const Ctx& c) {
         return c.d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
     }},
    {"BeginScene twice", GfxRule::BeginSceneInsideScene,
     [](const Ctx& c) { return InScene(c, [](IDirect3DDevice8* d) { return d->BeginScene(); }); }},
    {"EndScene without BeginScene", GfxRule::EndSceneOutsideScene,
     [](const Ctx& c) { return c.d->EndScene(); }},
    {"Present inside a scene", GfxRule::PresentInsideScene,
     [](const Ctx& c) {
         return InScene(c, [](IDirect3DDevice8* d) { return d->Present(nullptr, nullptr, 0, nullptr); });
     }},
    {"texture stage 8", GfxRule::StageOutOfRange,
     [](const Ctx& c) {
         return c.d->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE);
     }},
    {"SetTexture on stage 9", GfxRule::StageOutOfRange,
     [](const Ctx& c) { return c.d->SetTexture(9, nullptr); }},
    {"unknown render state", GfxRule::UnknownRenderState,
     [](const Ctx& c) {
         return c.d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(1), 0);
     }},
    {"zero primitives", GfxRule::PrimitiveCountZero,
     [](const Ctx& c) {
         return InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0); });
     }},
    {"strip reads vertex 5 of 4", GfxRule::DrawBeyondVertexBuffer,
     [](const Ctx& c) {
         return InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 3); });
     }},
    {"list of 2 triangles needs 6 vertices", GfxRule::DrawBeyondVertexBuffer,
     [](const Ctx& c) {
         return InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
     }},
    {"indices past the index buffer", GfxRule::DrawBeyondIndexBuffer,
     [](const Ctx& c) {
         return InScene(c, [](IDirect3DDevice8* d) {
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2);
         });
     }},
    {"base vertex pushes an index past the vertices", GfxRule::IndexBeyondVertexBuffer,
     [](const Ctx& c) {
         c.d->SetIndices(c.ib, 1);
         return InScene(c, [](IDirect3DDevice8* d) {
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
         });
     }},
    {"no stream source", GfxRule::NoVertexSource,
     [](const Ctx& c) {
         c.d->SetStreamSource(0, nullptr, 0);
         return InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
     }},
    {"stride below the format's size", GfxRule::StrideTooSmall,
     [](const Ctx& c) {
         c.d->SetStreamSource(0, c.vb, 20);
         return InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 1); });
     }},
    {"draw from a locked buffer", GfxRule::DrawWhileLocked,
     [](const Ctx& c) {
         BYTE* p = nullptr;
         c.vb->Lock(0, 0, &p, 0);
         HRESULT hr = InScene(c, [](IDirect3DDevice8* d) { return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
         c.vb->Unlock();
         return hr;
     }},
    {"lock twice", GfxRule::LockWhileLocked,
     [](const Ctx& c) {
         BYTE* p = nullptr;
         c.vb->Lock(0, 0, &p, 0);
         HRESULT hr = c.vb->Lock(0, 0, &p, 0);
         c.vb->Unlock();
         return hr;
     }},
    {"unlock without lock", GfxRule::UnlockWithoutLock,
     [](const Ctx& c) { return c.ib->Unlock(); }},
    {"lock past the end", GfxRule::LockOutOfRange,
     [](const Ctx& c) {
         BYTE* p = nullptr;
         return c.vb->Lock(100, 20, &p, 0);
     }},
    {"constant c96", GfxRule::ShaderConstantOutOfRange,
     [](const Ctx& c) {
         const float k[8] = {};
         return c.d->SetVertexShaderConstant(95, k, 2);
     }},
    {"unknown shader handle", GfxRule::UnknownShaderHandle,
     [](const Ctx& c) { return c.d->SetVertexShader(77); }},
    {"render target in the managed pool", GfxRule::BadUsageOrPool,
     [](const Ctx& c) {
         IDirect3DTexture8* t = nullptr;
         return c.d->CreateTexture(
             64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t);
     }},
    {"lock a render target", GfxRule::NotLockable,
     [](const Ctx& c) {
         IDirect3DTexture8* t = nullptr;
         c.d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET,
                                                           D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &t);
         D3DLOCKED_RECT r{};
         HRESULT hr = t->LockRect(0, &r, nullptr, 0);
         t->Release();
         return hr;
     }},
    {"lock level 7 of a 7-level texture", GfxRule::LevelOutOfRange,
     [](const Ctx& c) {
         IDirect3DTexture8* t = nullptr;
         c.d->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8,
                                                           D3DPOOL_MANAGED, &t);
         D3DLOCKED_RECT r{};
         HRESULT hr = t->LockRect(7, &r, nullptr, 0);
         t->Release();
         return hr;
     }},
    {"clear depth above 1", GfxRule::ClearDepthOutOfRange,
     [](const Ctx& c) {
         return c.d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0);
     }},
    {"clear with no flags", GfxRule::ClearBadFlags,
     [](const Ctx& c) { return c.d->Clear(0, nullptr, 0, 0, 1.0f, 0); }},
    {"viewport wider than the target", GfxRule::ViewportOutsideTarget,
     [](const Ctx& c) {
         D3DVIEWPORT8 v{0, 0, 65, 48, 0.0f, 1.0f};
         return c.d->SetViewport(&v);
     }},
    {"light 8", GfxRule::LightIndexOutOfRange,
     [](const Ctx& c) { return c.d->LightEnable(8, TRUE); }},
    {"directional light without direction", GfxRule::BadLight,
     [](const Ctx& c) {
         D3DLIGHT8 l{};
         l.Type = D3DLIGHT_DIRECTIONAL;
         return c.d->SetLight(0, &l);
     }},
};

class RuleTest : public ValidationFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, broken_rule_is_refused_and_named) {
    const RuleCase& c = GetParam();
    const GfxValidationReport* report = GetValidationReport(d);
    ASSERT_NE(report, nullptr);
    const unsigned before = report->counts[static_cast<int>(c.rule)];
    EXPECT_EQ(c.call(Ctx{d, vb, ib}), D3DERR_INVALIDCALL) << c.what;
    EXPECT_EQ(report->counts[static_cast<int>(c.rule)], before + 1) << c.what;
    // The refused call is in the recording with its rule.
    bool found = false;
    for (const auto& call : rec.calls) found |= call.rule == c.rule;
    EXPECT_TRUE(found) << c.what << ": " << GfxRuleName(c.rule);
}

INSTANTIATE_TEST_SUITE_P(EachRule, RuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& p) {
                             return std::string(GfxRuleName(p.param.rule)) + "_" +
                                    std::to_string(p.index);
                         });

TEST_F(ValidationFixture, valid_frame_breaks_no_rule) {
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    ScreenVertex up[3] = {};
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, up, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(d->EndScene(), D3D_OK);
    EXPECT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    EXPECT_EQ(GetValidationReport(d)->total, 0u) << GfxRuleName(GetValidationReport(d)->last);
}

TEST(GfxRuleNames, every_rule_has_a_distinct_name_and_hint) {
    for (std::size_t i = 1; i < kGfxRuleCount; ++i) {
        auto r = static_cast<GfxRule>(i);
        EXPECT_STRNE(GfxRuleHint(r), "");
        for (std::size_t j = 1; j < i; ++j) EXPECT_STRNE(GfxRuleName(r), GfxRuleName(static_cast<GfxRule>(j)));
    }
    EXPECT_STREQ(GfxRuleName(GfxRule::DrawOutsideScene), "DrawOutsideScene");
}

}  // namespace
