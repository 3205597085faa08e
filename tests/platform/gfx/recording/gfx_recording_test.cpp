// The recording device: Direct3D 8 defaults, state kept and read back, calls recorded with
// their arguments, and the failure answers it can be told to give.
#include <cstring>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/gfx_device_loss.h"

namespace {

TEST(GfxRecording, starts_with_direct3d8_defaults) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    struct { D3DRENDERSTATETYPE state; DWORD value; } rs[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},  // auto depth buffer present
        {D3DRS_ZWRITEENABLE, TRUE},   {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_LIGHTING, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_FOGEND, FloatBits(1.0f)},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1}, {D3DRS_AMBIENT, 0},
    };
    for (const auto& c : rs) {
        DWORD v = 0xDEAD;
        ASSERT_EQ(h.device->GetRenderState(c.state, &v), D3D_OK);
        EXPECT_EQ(v, c.value) << "render state " << c.state;
    }
    struct { DWORD stage; D3DTEXTURESTAGESTATETYPE type; DWORD value; } ts[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {1, D3DTSS_TEXCOORDINDEX, 1}, {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
        {0, D3DTSS_MINFILTER, D3DTEXF_POINT}, {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},
    };
    for (const auto& c : ts) {
        DWORD v = 0xDEAD;
        ASSERT_EQ(h.device->GetTextureStageState(c.stage, c.type, &v), D3D_OK);
        EXPECT_EQ(v, c.value) << "stage " << c.stage << " state " << c.type;
    }
    D3DVIEWPORT8 vp{};
    ASSERT_EQ(h.device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width, 64u);
    EXPECT_EQ(vp.Height, 48u);
}

TEST(GfxRecording, keeps_state_and_records_arguments_in_order) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DDevice8* d = h.device;
    rec.Clear();
    MarkRecording(d, "sky");
    ASSERT_EQ(d->SetRenderState(D3DRS_FOGSTART, FloatBits(2200.0f)), D3D_OK);
    ASSERT_EQ(d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL), D3D_OK);
    D3DMATRIX m{};
    m._11 = 2.0f;
    m._43 = -1.5f;
    ASSERT_EQ(d->SetTransform(D3DTS_TEXTURE1, &m), D3D_OK);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {-0.5f, -0.05f, -0.5f};
    ASSERT_EQ(d->SetLight(0, &light), D3D_OK);

    DWORD v = 0;
    d->GetRenderState(D3DRS_FOGSTART, &v);
    EXPECT_EQ(BitsFloat(v), 2200.0f);
    d->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, D3DTSS_TCI_CAMERASPACENORMAL);
    D3DMATRIX back{};
    d->GetTransform(D3DTS_TEXTURE1, &back);
    EXPECT_EQ(0, std::memcmp(&back, &m, sizeof m));
    D3DLIGHT8 lightBack{};
    ASSERT_EQ(d->GetLight(0, &lightBack), D3D_OK);
    EXPECT_EQ(lightBack.Direction.y, -0.05f);

    const std::vector<std::string> expected = {"Marker", "SetRenderState", "SetTextureStageState",
                                               "SetTransform", "SetLight"};
    ASSERT_GE(rec.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rec.calls[i].name, expected[i]);
    EXPECT_EQ(rec.calls[0].label, "sky");
    EXPECT_EQ(rec.calls[1].args, (std::vector<DWORD>{D3DRS_FOGSTART, FloatBits(2200.0f)}));
    EXPECT_EQ(rec.calls[2].args, (std::vector<DWORD>{1, D3DTSS_TEXCOORDINDEX, 0x10000}));
    ASSERT_EQ(rec.calls[3].args.size(), 17u);
    EXPECT_EQ(rec.calls[3].args[0], static_cast<DWORD>(D3DTS_TEXTURE1));
    EXPECT_EQ(rec.calls[3].args[1 + 14], FloatBits(-1.5f));  // _43
}

TEST(GfxRecording, resource_ids_follow_creation_order_run_to_run) {
    auto run = [] {
        RecordingControl rec;
        DeviceHolder h;
        EXPECT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
        IDirect3DTexture8* t = nullptr;
        IDirect3DVertexBuffer8* vb = nullptr;
        h.device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t);
        h.device->CreateVertexBuffer(112, D3DUSAGE_WRITEONLY, 324, D3DPOOL_MANAGED, &vb);
        h.device->SetTexture(0, t);
        t->Release();
        vb->Release();
        return rec.Last("SetTexture")->args;
    };
    auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(first[1], 0u);
}

TEST(GfxRecording, create_texture_full_chain_and_lock_each_level) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(h.device->CreateTexture(256, 64, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &t), D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 9u);  // 256x64 .. 1x1
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(t->GetLevelDesc(8, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    D3DLOCKED_RECT r{};
    ASSERT_EQ(t->LockRect(2, &r, nullptr, 0), D3D_OK);
    EXPECT_EQ(r.Pitch, 64 * 2);
    ASSERT_EQ(t->UnlockRect(2), D3D_OK);
    IDirect3DTexture8* dxt = nullptr;
    ASSERT_EQ(h.device->CreateTexture(8, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt), D3D_OK);
    ASSERT_EQ(dxt->LockRect(0, &r, nullptr, 0), D3D_OK);
    EXPECT_EQ(r.Pitch, 16);  // two 8-byte blocks per block row
    dxt->UnlockRect(0);
    dxt->Release();
    t->Release();
}

TEST(GfxRecording, answers_lost_then_not_reset_then_recovers_keeping_managed_data) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DDevice8* d = h.device;
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(16, 0, 0x102, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    p[5] = 42;
    vb->Unlock();
    d->SetRenderState(D3DRS_LIGHTING, FALSE);

    rec.cooperativeLevel = D3DERR_DEVICELOST;
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(64, 48);
    EXPECT_EQ(d->Reset(&params), D3DERR_DEVICELOST);

    rec.cooperativeLevel = D3DERR_DEVICENOTRESET;
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(d->Reset(&params), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    DWORD lighting = 0;
    d->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, TRUE) << "Reset returns states to their defaults";
    vb->Lock(0, 0, &p, D3DLOCK_READONLY);
    EXPECT_EQ(p[5], 42) << "managed buffers keep their contents";
    vb->Unlock();
    vb->Release();
}

TEST(GfxRecording, failed_reset_stays_not_reset) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    rec.cooperativeLevel = D3DERR_DEVICENOTRESET;
    rec.resetResult = E_FAIL;
    D3DPRESENT_PARAMETERS params = TestPresentParameters(64, 48);
    EXPECT_EQ(h.device->Reset(&params), E_FAIL);
    EXPECT_EQ(h.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    rec.resetResult = D3D_OK;
    EXPECT_EQ(h.device->Reset(&params), D3D_OK);
    EXPECT_EQ(h.device->TestCooperativeLevel(), D3D_OK);
}

TEST(GfxRecording, failed_creation_and_out_of_video_memory) {
    RecordingControl rec;
    rec.failCreateDevice = 1;
    DeviceHolder h;
    EXPECT_EQ(MakeRecordingDevice(rec, h), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(h.device, nullptr);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(640, 480);
    ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &h.device),
              D3D_OK) << "only the first creation fails";

    rec.textureMemoryBytes = 0;
    rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(h.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(t, nullptr);
    IDirect3DVertexBuffer8* vb = nullptr;
    EXPECT_EQ(h.device->CreateVertexBuffer(64, 0, 338, D3DPOOL_MANAGED, &vb), D3DERR_OUTOFVIDEOMEMORY);
}

TEST(GfxRecording, texture_memory_budget_refuses_what_does_not_fit) {
    RecordingControl rec;
    rec.textureMemoryBytes = 64 * 64 * 4 + 100;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DTexture8* a = nullptr;
    IDirect3DTexture8* b = nullptr;
    ASSERT_EQ(h.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a), D3D_OK);
    EXPECT_EQ(h.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b),
              D3DERR_OUTOFVIDEOMEMORY);
    a->Release();
    EXPECT_EQ(h.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b), D3D_OK);
    b->Release();
}

TEST(GfxRecording, simulated_loss_hook_walks_the_reset_path) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    SimulateDeviceLost(h.device);
    EXPECT_EQ(h.device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 48);
    EXPECT_EQ(h.device->Reset(&p), D3DERR_DEVICELOST);
    SimulateDeviceRegained(h.device);
    EXPECT_EQ(h.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(h.device->Reset(&p), D3D_OK);
    EXPECT_EQ(h.device->TestCooperativeLevel(), D3D_OK);
}

TEST(GfxRecording, reset_succeeds_with_the_render_target_texture_alive) {
    // The scene keeps its default-pool render target and depth surface across a loss; the
    // reset must not fail because of them (the caller does not check Reset's result).
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DTexture8* rt = nullptr;
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(h.device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt),
              D3D_OK);
    ASSERT_EQ(h.device->CreateDepthStencilSurface(32, 32, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    rec.cooperativeLevel = D3DERR_DEVICENOTRESET;
    D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 48);
    ASSERT_EQ(h.device->Reset(&p), D3D_OK);
    IDirect3DSurface8* level0 = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &level0), D3D_OK);
    EXPECT_EQ(h.device->SetRenderTarget(level0, depth), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    h.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DSurface8* autoDepth = nullptr;
    h.device->CreateDepthStencilSurface(64, 48, D3DFMT_D16, D3DMULTISAMPLE_NONE, &autoDepth);
    EXPECT_EQ(h.device->SetRenderTarget(back, autoDepth), D3D_OK);
    autoDepth->Release();
    back->Release();
    level0->Release();
    depth->Release();
    rt->Release();
}

TEST(GfxRecording, device_outlives_its_release_while_resources_live) {
    RecordingControl rec;
    DeviceHolder h;
    ASSERT_EQ(MakeRecordingDevice(rec, h), D3D_OK);
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(h.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    h.device->SetTexture(0, t);
    EXPECT_EQ(h.device->Release(), 0u);
    h.device = nullptr;
    // The texture still works and names its device; its release frees everything (ASan checks).
    IDirect3DDevice8* owner = nullptr;
    ASSERT_EQ(t->GetDevice(&owner), D3D_OK);
    EXPECT_NE(owner, nullptr);
    owner->Release();
    D3DLOCKED_RECT r{};
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    t->UnlockRect(0);
    EXPECT_EQ(t->Release(), 0u);
}

TEST(GfxRecording, object_answers_adapter_queries_from_its_profile) {
    RecordingControl rec;
    rec.depthFormats = {D3DFMT_D16};
    IDirect3D8* d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0), rec.modes.size());
    D3DDISPLAYMODE m{};
    ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &m), D3D_OK);
    EXPECT_EQ(m.Width, 640u);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R8G8B8, D3DFMT_R8G8B8, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16), D3D_OK);
    EXPECT_NE(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D32), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE), D3D_OK);
    EXPECT_NE(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_4_SAMPLES), D3D_OK);
    D3DCAPS8 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_TLVERTEXSYSTEMMEMORY);
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    EXPECT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(Direct3DCreate8(219), nullptr) << "only SDK version 220 is accepted";
    d3d->Release();
}

}  // namespace
