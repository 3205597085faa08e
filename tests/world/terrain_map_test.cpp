#include "world/terrain_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "emd_bytes.h"
#include "support/recording_device.h"

namespace {
// A grid laid like the landscape: x grows with the column, z falls with the row, the nominal
// size spread exactly over the points. layer(col, row) and height(col, row) shape it.
template <typename Layer, typename Height>
EmdBytes LandFile(int countX, int countZ, float size, int textures, Layer layer, Height height) {
  EmdBytes e;
  e.I32(textures);
  for (int t = 1; t <= textures; ++t) e.Str("ground" + std::to_string(t) + ".jpg");
  e.F(size).F(size).I32(countX).I32(countZ);
  for (int row = 0; row < countZ; ++row) {
    for (int col = 0; col < countX; ++col) {
      const float x = -size / 2 + size * static_cast<float>(col) / static_cast<float>(countX - 1);
      const float z = size / 2 - size * static_cast<float>(row) / static_cast<float>(countZ - 1);
      e.I32(layer(col, row)).V({x, height(col, row), z});
    }
  }
  return e;
}

std::unique_ptr<TerrainMap> Loaded(IDirect3DDevice8* device, const EmdBytes& e,
                                   HRESULT* result = nullptr) {
  auto map = std::make_unique<TerrainMap>();
  const HRESULT hr = map->Load(device, "Land.eld", e.b.data(), e.b.size());
  if (result) *result = hr;
  return map;
}

// The triangles of one layer buffer as (alpha of corner 0, 1, 2).
std::vector<std::array<int, 3>> Alphas(IDirect3DVertexBuffer8* buffer, int count) {
  std::vector<std::array<int, 3>> out;
  BYTE* bytes = nullptr;
  if (buffer == nullptr || buffer->Lock(0, 0, &bytes, 0) != D3D_OK) return out;
  const auto* v = reinterpret_cast<const LitVertex*>(bytes);
  for (int t = 0; t < count; ++t) {
    out.push_back({int(v[3 * t].color >> 24), int(v[3 * t + 1].color >> 24), int(v[3 * t + 2].color >> 24)});
  }
  buffer->Unlock();
  return out;
}
}  // namespace

TEST(TerrainMap, a_one_layer_grid_is_all_opaque_and_its_normals_point_up) {
  RecordingDevice dev;
  HRESULT hr = E_FAIL;
  auto land = Loaded(dev.device, LandFile(4, 3, 30, 1, [](int, int) { return 1; },
                                          [](int, int) { return 5.0f; }), &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(land->layerCount, 2);
  EXPECT_STREQ(land->layers[0].name, "Black.bmp");
  EXPECT_STREQ(land->layers[1].name, "ground1.jpg");
  EXPECT_EQ(land->layers[1].opaqueCount, 3 * 2 * 2);
  EXPECT_EQ(land->layers[1].blendCount, 0);
  EXPECT_EQ(land->layers[0].opaqueCount, 0);
  const Vec3 n = land->PointNormal(1, 1);
  EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  EXPECT_NEAR(land->PointNormal(0, 0).y, 1.0f, 1e-6f);
}

TEST(TerrainMap, cells_split_like_a_checkerboard) {
  RecordingDevice dev;
  auto land = Loaded(dev.device, LandFile(3, 2, 20, 1, [](int, int) { return 1; },
                                          [](int, int) { return 1.0f; }));
  BYTE* bytes = nullptr;
  ASSERT_EQ(land->layers[1].opaqueBuffer->Lock(0, 0, &bytes, 0), D3D_OK);
  const auto* v = reinterpret_cast<const LitVertex*>(bytes);
  // Cell (0, 0) along (0, 0)-(1, 1): its first triangle is (0,0), (1,0), (1,1).
  EXPECT_FLOAT_EQ(v[0].x, -10);
  EXPECT_FLOAT_EQ(v[0].z, 10);
  EXPECT_FLOAT_EQ(v[2].x, 0);
  EXPECT_FLOAT_EQ(v[2].z, -10);
  // Cell (1, 0) along (1, 1)-(2, 0): its first triangle is (1,1), (1,0), (2,0).
  EXPECT_FLOAT_EQ(v[6].x, 0);
  EXPECT_FLOAT_EQ(v[6].z, -10);
  EXPECT_FLOAT_EQ(v[8].x, 10);
  EXPECT_FLOAT_EQ(v[8].z, 10);
  // A repetition of the texture ends at 1.0 on the cell's far edge.
  EXPECT_FLOAT_EQ(v[0].u, 1.0f);
  EXPECT_FLOAT_EQ(v[2].u, 0.9f);
  EXPECT_FLOAT_EQ(v[1].v, 0.1f);
  land->layers[1].opaqueBuffer->Unlock();
}

TEST(TerrainMap, mixed_corners_blend_their_layers) {
  RecordingDevice dev;
  // One cell: (0,0), (1,0), (0,1) in layer 2 and (1,1) in layer 4. Its two triangles,
  // (0,0)(1,0)(1,1) and (0,1)(0,0)(1,1), both key on (0,0): layers (2, 2, 4).
  auto land = Loaded(dev.device, LandFile(2, 2, 10, 4, [](int c, int r) { return c == 1 && r == 1 ? 4 : 2; },
                                          [](int, int) { return 0.0f; }));
  EXPECT_EQ(land->layers[2].blendCount, 2);
  EXPECT_EQ(land->layers[0].opaqueCount, 2);
  EXPECT_EQ(land->layers[4].blendCount, 2);
  EXPECT_EQ(land->layers[2].opaqueCount, 0);
  const auto key = Alphas(land->layers[2].blendBuffer, 2);
  EXPECT_EQ(key[0], (std::array<int, 3>{255, 255, 0}));
  EXPECT_EQ(Alphas(land->layers[0].opaqueBuffer, 2)[0], (std::array<int, 3>{255, 255, 0}));
  EXPECT_EQ(Alphas(land->layers[4].blendBuffer, 2)[0], (std::array<int, 3>{0, 0, 255}));
}

TEST(TerrainMap, two_other_corners_of_one_layer_add_the_triangle_to_it_twice) {
  RecordingDevice dev;
  // Key corner (0,0) in layer 3, the others in layer 5.
  auto land = Loaded(dev.device, LandFile(2, 2, 10, 5, [](int c, int r) { return c == 0 && r == 0 ? 3 : 5; },
                                          [](int, int) { return 0.0f; }));
  EXPECT_EQ(land->layers[5].blendCount, 4);  // two triangles, twice each
  const auto lit = Alphas(land->layers[5].blendBuffer, 2);
  EXPECT_EQ(lit[0], (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(lit[1], (std::array<int, 3>{0, 0, 255}));
}

TEST(TerrainMap, height_on_a_flat_region_and_beyond_the_edges) {
  RecordingDevice dev;
  auto land = Loaded(dev.device, LandFile(5, 5, 40, 1, [](int, int) { return 1; },
                                          [](int c, int) { return c < 2 ? 10.0f : 10.0f + 5 * float(c - 2); }));
  float y = -1;
  land->HeightAt(-15, y, 3, 0);
  EXPECT_NEAR(y, 10.075f, 1e-4f);
  land->HeightAt(-500, y, 500, 0);  // beyond the edges: the nearest cell's plane
  EXPECT_NEAR(y, 10.075f, 1e-4f);
  land->HeightAt(15, y, 0, 0);      // on the slope, halfway between 15 and 20
  EXPECT_NEAR(y, 17.575f, 1e-3f);
  land->HeightAt(-15, y, 3, 2);
  EXPECT_NEAR(y, 10.225f, 1e-4f);
}

TEST(TerrainMap, files_outside_the_format_are_refused) {
  RecordingDevice dev;
  HRESULT hr = S_OK;
  auto flat = [](int, int) { return 0.0f; };
  EXPECT_EQ(Loaded(dev.device, LandFile(2, 2, 10, 1, [](int, int) { return 2; }, flat), &hr)->layerCount, 0);
  EXPECT_EQ(hr, E_FAIL);  // a point in a layer the file does not name
  EXPECT_EQ(Loaded(dev.device, LandFile(1, 2, 10, 1, [](int, int) { return 1; }, flat), &hr)->layerCount, 0);
  EXPECT_EQ(hr, E_FAIL);  // no cell
  const EmdBytes good = LandFile(3, 3, 10, 2, [](int c, int) { return 1 + c % 2; }, flat);
  for (std::size_t cut = 0; cut < good.b.size(); cut += 11) {
    EmdBytes part;
    part.Append(good.b.data(), cut);
    EXPECT_EQ(Loaded(dev.device, part, &hr)->layerCount, 0) << cut;
    EXPECT_EQ(hr, E_FAIL) << cut;
  }
}

TEST(TerrainMap, render_draws_each_non_empty_buffer_once_and_leaves_additive_blending) {
  RecordingDevice dev;
  auto land = Loaded(dev.device, LandFile(2, 2, 10, 4, [](int c, int r) { return c == 1 && r == 1 ? 4 : 2; },
                                          [](int, int) { return 0.0f; }));
  dev.rec.Clear();
  land->Render(dev.device);
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 3u);  // layer 0 opaque, layer 2 and 4 blend
  DWORD value = 0;
  dev.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  dev.device->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ONE));
}
