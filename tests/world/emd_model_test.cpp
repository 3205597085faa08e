#include "world/emd_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "emd_bytes.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "support/recording_device.h"

namespace {
std::unique_ptr<EmdModel> Loaded(const EmdBytes& e, HRESULT* result = nullptr) {
  auto model = std::make_unique<EmdModel>();
  const HRESULT hr = model->Load("test.emd", e.b.data(), e.b.size());
  if (result) *result = hr;
  return model;
}

const float kAllInside[6][4] = {{1, 0, 0, 1000}, {-1, 0, 0, 1000}, {0, 1, 0, 1000},
                                {0, -1, 0, 1000}, {0, 0, 1, 1000}, {0, 0, -1, 1000}};
}  // namespace

TEST(EmdModel, a_cube_with_three_normals_per_corner_gives_24_buffer_entries) {
  RecordingDevice dev;
  HRESULT hr = E_FAIL;
  auto model = Loaded(CubeModel(), &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(model->meshCount, 1);
  const EmdMesh& mesh = model->meshes[0];
  EXPECT_STREQ(mesh.name, "Box01");
  EXPECT_EQ(mesh.cornerTotal, 24);
  EXPECT_EQ(mesh.vertexBase[1], 3);
  EXPECT_STREQ(model->materials[0].texture.first, "grass1e_1.jpg");
  EXPECT_STREQ(model->materials[0].texture.second, "Texture\\");
  EXPECT_EQ(model->materials[0].texture.index, -1);
  EXPECT_FLOAT_EQ(model->materials[0].material.Power, 50.0f);
  EXPECT_FALSE(mesh.groups[0].transparent);

  // Every corner of every triangle reaches an entry whose normal is its face's normal.
  auto* v = static_cast<ModelVertex*>(g_vertexBuffers.LockVertices(mesh.vertexBuffer));
  auto* idx = static_cast<std::uint16_t*>(g_vertexBuffers.LockIndices(mesh.groups[0].indexBuffer));
  ASSERT_NE(v, nullptr);
  ASSERT_NE(idx, nullptr);
  for (int corner = 0; corner < 36; ++corner) {
    const ModelVertex& entry = v[idx[corner]];
    const int axis = corner / 12;  // faces were written axis by axis
    const float n[3] = {entry.nx, entry.ny, entry.nz};
    EXPECT_FLOAT_EQ(std::fabs(n[axis]), 1.0f) << corner;
    EXPECT_EQ(entry.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(entry.v0, 0.5f);
    EXPECT_FLOAT_EQ(entry.u1, 0.0f);  // no second uv set
    // The side vector is (0, 1, 1) x normal.
    const Vec3 side = Cross({0, 1, 1}, {entry.nx, entry.ny, entry.nz});
    EXPECT_FLOAT_EQ(entry.sx, side.x);
    EXPECT_FLOAT_EQ(entry.sz, side.z);
  }
  g_vertexBuffers.UnlockVertices(mesh.vertexBuffer);
  g_vertexBuffers.UnlockIndices(mesh.groups[0].indexBuffer);
}

TEST(EmdModel, fit_to_height_scales_and_centres_the_box_on_the_origin) {
  RecordingDevice dev;
  auto model = Loaded(CubeModel("", {10, 20, 30}, 6));
  EXPECT_FLOAT_EQ(model->FitToHeight(3.0f), 0.5f);
  EXPECT_FLOAT_EQ(model->scale.y, 0.5f);
  D3DXVECTOR3 centre{10, 20, 30}, out;
  D3DXVec3TransformCoord(&out, &centre, &model->world);
  EXPECT_NEAR(out.x, 0, 1e-5f);
  EXPECT_NEAR(out.y, 0, 1e-5f);
  EXPECT_NEAR(out.z, 0, 1e-5f);
  model->SetPosition(1, 2, 3);
  D3DXVec3TransformCoord(&out, &centre, &model->world);
  EXPECT_NEAR(out.y, 2, 1e-5f);
}

TEST(EmdModel, rotations_follow_the_row_vector_convention) {
  RecordingDevice dev;
  auto model = Loaded(CubeModel());
  model->RotateX(90);  // y turns into z
  D3DXVECTOR3 up{0, 1, 0}, out;
  D3DXVec3TransformNormal(&out, &up, &model->rotation);
  EXPECT_NEAR(out.z, 1, 1e-5f);
  // SetAngles uses the transposed matrices: 90 degrees about x turns y into -z.
  model->rotationOrder = XYZ;
  model->SetAngles(90, 0, 0);
  D3DXVec3TransformNormal(&out, &up, &model->rotation);
  EXPECT_NEAR(out.z, -1, 1e-5f);
  const D3DXMATRIX before = model->rotation;
  model->rotationOrder = 9;  // unknown: unchanged
  model->SetAngles(0, 45, 0);
  EXPECT_TRUE(model->rotation == before);
}

TEST(EmdModel, files_outside_the_format_are_refused_and_leave_the_model_empty) {
  RecordingDevice dev;
  HRESULT hr = S_OK;
  EmdBytes wrongVersion;
  wrongVersion.Header("emd", 0x0200, 0);
  EXPECT_EQ(Loaded(wrongVersion, &hr)->meshCount, 0);
  EXPECT_EQ(hr, E_FAIL);
  EmdBytes wrongMagic;
  wrongMagic.Header("emx", 0x0300, 0);
  EXPECT_EQ(Loaded(wrongMagic, &hr)->meshCount, 0);
  EXPECT_EQ(hr, E_FAIL);

  // Every truncation of a good file is refused, never read past.
  const EmdBytes cube = CubeModel();
  for (std::size_t cut = 0; cut < cube.b.size(); cut += 7) {
    EmdBytes part;
    part.b.assign(cube.b.begin(), cube.b.begin() + static_cast<long>(cut));
    EXPECT_EQ(Loaded(part, &hr)->meshCount, 0) << cut;
    EXPECT_EQ(hr, E_FAIL) << cut;
  }

  // A triangle naming a ninth vertex of an eight-vertex mesh.
  EmdBytes badIndex = CubeModel();
  const std::size_t firstTriangle = badIndex.b.size() - 36 * 4 - 4 - 36 * 4 - 36 * 4;
  const std::int32_t nine = 8;
  std::memcpy(&badIndex.b[firstTriangle], &nine, 4);
  EXPECT_EQ(Loaded(badIndex, &hr)->meshCount, 0);
  EXPECT_EQ(hr, E_FAIL);

  EmdModel missing;
  EXPECT_EQ(missing.Load("/nonexistent/model.emd", nullptr, 0), E_FAIL);
}

TEST(EmdModel, a_mesh_count_above_9950_reads_9950_meshes) {
  EmdBytes e;
  e.Header("emd", 0x0300, 0).I32(0).I32(10000);
  for (int i = 0; i < 10000; ++i) e.Str("m").I32(0).I32(0);
  auto model = Loaded(e);
  EXPECT_EQ(model->meshCount, EmdModel::kMaxMeshes);
}

TEST(EmdModel, render_draws_opaque_then_transparent_and_restores_state) {
  RecordingDevice dev;
  auto opaque = Loaded(CubeModel("stone.jpg"));
  auto wing = Loaded(CubeModel("wing.TGA"));
  EXPECT_TRUE(wing->meshes[0].groups[0].transparent);
  wing->alphaRef = 50;

  D3DXMATRIX before;
  D3DXMatrixTranslation(&before, 7, 8, 9);
  dev.device->SetTransform(D3DTS_WORLD, &before);
  dev.rec.Clear();
  opaque->Render(dev.device, kAllInside);
  EXPECT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 1u);
  dev.rec.Clear();
  wing->Render(dev.device, kAllInside);
  ASSERT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 1u);
  // The draw comes after the alpha test was switched on with the model's reference.
  std::size_t alphaTestOn = 0, draw = 0;
  for (std::size_t i = 0; i < dev.rec.calls.size(); ++i) {
    const RecordedCall& c = dev.rec.calls[i];
    if (c.name == "SetRenderState" && c.args[0] == D3DRS_ALPHATESTENABLE && c.args[1] == TRUE) {
      alphaTestOn = i + 1;
    }
    if (c.name == "DrawIndexedPrimitive") draw = i + 1;
  }
  EXPECT_GT(alphaTestOn, 0u);
  EXPECT_GT(draw, alphaTestOn);

  DWORD value = 0;
  dev.device->GetRenderState(D3DRS_ALPHATESTENABLE, &value);
  EXPECT_EQ(value, 0u);
  dev.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  dev.device->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ONE));
  dev.device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 50u);
  dev.device->GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
  D3DMATRIX after{};
  dev.device->GetTransform(D3DTS_WORLD, &after);
  EXPECT_FLOAT_EQ(after._41, 7);
  EXPECT_FLOAT_EQ(after._43, 9);
}

TEST(EmdModel, a_mesh_behind_a_frustum_plane_is_culled_and_a_straddling_one_drawn) {
  RecordingDevice dev;
  auto model = Loaded(CubeModel("", {0, 0, 0}, 2));
  float planes[6][4];
  std::memcpy(planes, kAllInside, sizeof planes);
  planes[4][0] = 0, planes[4][1] = 0, planes[4][2] = 1, planes[4][3] = -5;  // keeps z >= 5
  dev.rec.Clear();
  model->Render(dev.device, planes);
  EXPECT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 0u);
  planes[4][3] = -0.5f;  // keeps z >= 0.5: the cube reaches z = 1
  model->Render(dev.device, planes);
  EXPECT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 1u);
}

TEST(EmdModel, two_groups_sharing_a_material_bind_once_and_mirror_follows_the_wrap_flags) {
  RecordingDevice dev;
  EmdBytes e;
  e.Header("emd", 0x0300, 1).Material("a.jpg", 0, 1).I32(0).I32(1).Str("m").I32(3);
  for (int i = 0; i < 3; ++i) e.V({float(i), float(i == 1), 0}).I32(0).I32(1).V({0, 0, 1}).I32(0);
  e.I32(3);
  for (std::int32_t material : {0, 0, -1}) {
    e.I32(material).I32(1).I32(0).I32(1).I32(2).I32(0).I32(0).I32(0).I32(0);
  }
  auto model = Loaded(e);
  ASSERT_EQ(model->meshCount, 1);
  dev.rec.Clear();
  model->Render(dev.device, kAllInside);
  EXPECT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 3u);
  EXPECT_EQ(dev.rec.Count("SetTexture"), 2u);  // material 0 once, then the empty stage
  bool mirrored = false;
  for (const RecordedCall& c : dev.rec.calls) {
    if (c.name == "SetTextureStageState" && c.args[1] == D3DTSS_ADDRESSU &&
        c.args[2] == D3DTADDRESS_MIRROR) {
      mirrored = true;
    }
  }
  EXPECT_TRUE(mirrored);
}
