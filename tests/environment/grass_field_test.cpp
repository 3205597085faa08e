#include "support/flat_land.h"
#include "environment/grass_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "environment/date_glyphs.h"
#include "environment/grass_wave.h"
#include "media/media_file.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "scene/view_matrix.h"
#include "support/recording_device.h"
#include "world/terrain_map.h"

namespace {


std::vector<std::uint8_t> CellBytes(const std::vector<std::int32_t>& cells) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t c : cells) {
    const auto u = static_cast<std::uint32_t>(c);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  return bytes;
}

// A field over a flat n x n land on the recording device.
class Grass : public ::testing::Test {
 protected:
  void Use(int n, const std::vector<std::int32_t>& cells) {
    MakeFlatLand(land, n, 5.0f);
    const std::vector<std::uint8_t> bytes = CellBytes(cells);
    ASSERT_EQ(grass.LoadCells(bytes.data(), bytes.size()), S_OK);
  }
  std::int32_t& Cell(int col, int row) { return grass.cells[static_cast<std::size_t>(col + row * grass.columns)]; }

  RecordingDevice dev;
  TerrainMap land;
  SceneRandom random;
  GrassField grass{land, random};
};

std::vector<DWORD> Bits4(const float (&v)[4]) {
  return {FloatBits(v[0]), FloatBits(v[1]), FloatBits(v[2]), FloatBits(v[3])};
}
}  // namespace

TEST_F(Grass, cells_load_only_from_a_map_of_exactly_n_by_n_integers) {
  // No terrain yet: the map is 60 x 60.
  std::vector<std::int32_t> cells(3600, 4);
  cells[0] = -1, cells[1] = 9, cells[3599] = 0x04030201;
  std::vector<std::uint8_t> bytes = CellBytes(cells);
  ASSERT_EQ(grass.LoadCells(bytes.data(), bytes.size()), S_OK);
  EXPECT_EQ(grass.columns, 60);
  EXPECT_EQ(grass.cells, cells);

  const std::size_t refused[] = {0, 14396, 14399, 14401, 14404, 28800};
  for (std::size_t size : refused) {
    std::vector<std::uint8_t> other(size == 0 ? 1 : size, 0x05);
    EXPECT_EQ(grass.LoadCells(other.data(), size), E_FAIL) << size;
    EXPECT_EQ(grass.cells, std::vector<std::int32_t>(3600, 0)) << size;
  }
  EXPECT_EQ(grass.LoadCells(nullptr, 0, "/nonexistent/Data/grass.egr"), E_FAIL);
  EXPECT_EQ(grass.cells, std::vector<std::int32_t>(3600, 0));

  // From disk, sized by the terrain: 12 points along x make a 12 x 12 map.
  MakeFlatLand(land, 12, 0);
  std::vector<std::int32_t> small(144, 2);
  bytes = CellBytes(small);
  const std::string path = ::testing::TempDir() + "grass_map_test.egr";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  EXPECT_EQ(grass.LoadCells(nullptr, 0, path.c_str()), S_OK);
  EXPECT_EQ(grass.columns, 12);
  EXPECT_EQ(grass.cells, small);
  std::remove(path.c_str());
  std::vector<std::uint8_t> shipped(14400, 0);
  EXPECT_EQ(grass.LoadCells(shipped.data(), shipped.size()), E_FAIL);  // not this terrain's size
}

TEST_F(Grass, every_cell_grows_7_tufts_inside_it_and_dense_beds_10) {
  Use(12, std::vector<std::int32_t>(144, 0));
  Cell(3, 9) = 3;   // lettering in the banner rows: 10
  Cell(4, 10) = 3;  // lettering below them: 7
  Cell(5, 11) = 2;  // a dense bed anywhere: 10
  Cell(7, 2) = 2;
  Cell(6, 0) = 9;   // no grass, but still in the list
  Cell(8, 8) = 7;   // an unknown type: listed, never drawn
  grass.Build(dev.device);
  EXPECT_EQ(grass.buildCount, 1);
  ASSERT_EQ(grass.tufts.size(), 144u * 7 + 3 * 3);

  // The list runs column by column, each column row by row.
  std::size_t t = 0;
  for (int col = 0; col < 12; ++col) {
    for (int row = 0; row < 12; ++row) {
      const std::int32_t type = Cell(col, row);
      const int expected = (type == 2 || (type == 3 && row < 10)) ? 10 : 7;
      const Vec3 p = land.Point(col, row).position;
      for (int k = 0; k < expected; ++k, ++t) {
        const GrassTuft& tuft = grass.tufts[t];
        ASSERT_EQ(tuft.type, type) << col << "," << row;
        const float ox = tuft.x - p.x, oz = tuft.z - p.z;
        EXPECT_NEAR(ox, std::round(ox), 1e-3f);  // whole-unit offsets 0..6 inside the cell
        EXPECT_NEAR(oz, std::round(oz), 1e-3f);
        EXPECT_GE(std::round(ox), 0.0f);
        EXPECT_LE(std::round(ox), 6.0f);
        EXPECT_GE(std::round(oz), 0.0f);
        EXPECT_LE(std::round(oz), 6.0f);
        // Drawn tufts stand on the ground (flat at 5, lifted by 0.075); others keep the point's.
        EXPECT_FLOAT_EQ(tuft.y, type >= 0 && type <= 5 ? 5.075f : 5.0f);
      }
    }
  }
  const int counts[6] = {(144 - 6) * 7, 0, 20, 17, 0, 0};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(grass.grassTextures[g].count, counts[g]) << g;
}

TEST_F(Grass, the_scene_generator_is_drawn_4_times_a_tuft_and_once_more_for_each_drawn_one) {
  Use(12, std::vector<std::int32_t>(144, 9));
  Cell(2, 3) = 1;
  Cell(9, 11) = 5;
  random.Seed(1234);
  SceneRandom reference;
  reference.Seed(1234);
  grass.Build(dev.device);
  ASSERT_EQ(grass.tufts.size(), 144u * 7);

  // The first tuft: draws 3 and 4 give its offsets.
  reference.Next();
  reference.Next();
  const float ox = std::trunc(static_cast<float>(reference.Next()) / 32767.0f * kShippedCell);
  const float oz = std::trunc(static_cast<float>(reference.Next()) / 32767.0f * kShippedCell);
  EXPECT_NEAR(grass.tufts[0].x, land.Point(0, 0).position.x + ox, 1e-4f);
  EXPECT_NEAR(grass.tufts[0].z, land.Point(0, 0).position.z + oz, 1e-4f);
  for (std::size_t k = 4; k < grass.tufts.size() * 4 + 14; ++k) reference.Next();
  EXPECT_EQ(random.Next(), reference.Next());
  EXPECT_EQ(random.Next(), reference.Next());
}

TEST_F(Grass, the_shipped_map_builds_crossed_quads_of_every_type_on_the_real_terrain) {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  MediaFile landFile(archive, "Data/Land.eld"), mapFile(archive, "Data/grass.egr");
  ASSERT_TRUE(landFile && mapFile) << "the scene archive is not in this build";
  ASSERT_EQ(land.Load(dev.device, "Data/Land.eld", landFile.data(), landFile.size()), S_OK);
  ASSERT_EQ(grass.LoadCells(mapFile.data(), mapFile.size()), S_OK);
  ASSERT_EQ(grass.columns, 60);
  grass.Build(dev.device);

  std::size_t dense = 0, drawn[6] = {};
  for (int k = 0; k < 3600; ++k) {
    const std::int32_t t = grass.cells[static_cast<std::size_t>(k)];
    const bool isDense = t == 2 || (t == 3 && k < 600);
    dense += isDense;
    if (t >= 0 && t < 6) drawn[t] += isDense ? 10 : 7;
  }
  EXPECT_GT(dense, 0u);
  EXPECT_EQ(grass.tufts.size(), 3600 * 7 + 3 * dense);
  for (int g = 0; g < 6; ++g) {
    EXPECT_GT(drawn[g], 0u) << g;
    EXPECT_EQ(static_cast<std::size_t>(grass.grassTextures[g].count), drawn[g]) << g;
  }

  ASSERT_NE(grass.vertexBuffer, nullptr);
  EXPECT_NE(grass.shader, 0u);
  D3DVERTEXBUFFER_DESC desc{};
  grass.vertexBuffer->GetDesc(&desc);
  std::size_t farVertices = 0;
  for (const auto& typeChunks : grass.chunks) {
    for (const GrassChunk& chunk : typeChunks) farVertices += chunk.farVertexCount;
  }
  EXPECT_EQ(desc.Size, (grass.tufts.size() * 12 + farVertices) * 20);  // every listed tuft, and the far copies
  EXPECT_EQ(desc.FVF, 0x102u);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  BYTE* bytes = nullptr;
  ASSERT_EQ(grass.vertexBuffer->Lock(0, 0, &bytes, 0), D3D_OK);
  const auto* v = reinterpret_cast<const GrassVertex*>(bytes);
  // Grouped by type, list order inside a type; stored at four times world scale.
  std::size_t n = 0;
  float smallest = 10, largest = 0;
  for (int g = 0; g < 6; ++g) {
    for (const GrassTuft& tuft : grass.tufts) {
      if (tuft.type != g) continue;
      const GrassVertex* q = v + n;
      n += 12;
      const float s = (q[1].x - q[0].x) / 16;
      smallest = std::fmin(smallest, s), largest = std::fmax(largest, s);
      EXPECT_NEAR(q[0].x, 4 * tuft.x - 8 * s, 1e-2f);
      EXPECT_NEAR(q[0].y, 4 * tuft.y, 1e-2f);
      EXPECT_NEAR(q[0].z, 4 * tuft.z, 1e-2f);
      EXPECT_EQ(q[0].v, 1.0f);
      EXPECT_NEAR(q[2].y - q[0].y, 18 * s, 1e-2f);  // 2.25 times taller than wide per unit
      EXPECT_EQ(q[2].v, 0.01f);
      EXPECT_EQ(q[5].u, 1.0f);
      // The second quad is the first turned by 90 degrees about the vertical.
      EXPECT_NEAR(q[6].x, 4 * tuft.x, 1e-2f);
      EXPECT_NEAR(q[6].z - 4 * tuft.z, 8 * s, 1e-2f);
      EXPECT_NEAR(q[7].z - 4 * tuft.z, -8 * s, 1e-2f);
      EXPECT_NEAR(q[8].y, q[2].y, 1e-3f);
      if (HasFailure()) break;
    }
  }
  grass.vertexBuffer->Unlock();
  EXPECT_GE(smallest, 1.75f - 1e-4f);
  EXPECT_LE(largest, 2.25f + 1e-4f);
  EXPECT_GT(largest - smallest, 0.4f);  // sizes really vary
}

TEST_F(Grass, the_pass_sets_the_wave_constants_and_states_and_draws_once_per_type) {
  Use(12, std::vector<std::int32_t>(144, 9));
  Cell(0, 0) = 0, Cell(1, 0) = 0, Cell(2, 2) = 2, Cell(5, 6) = 5;  // none of types 1, 3, 4
  grass.Build(dev.device);
  ASSERT_NE(grass.shader, 0u);
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye{10, 40, 80}, at{0, 0, 0}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
  FrameView frame;  // all-zero planes: nothing culled
  frame.view = view;
  frame.projection = projection;
  frame.sceneTime = 12.5f;
  dev.device->BeginScene();
  dev.rec.Clear();
  grass.Draw(dev.device, frame);
  dev.device->EndScene();

  std::vector<const RecordedCall*> constants, draws;
  for (const RecordedCall& c : dev.rec.calls) {
    if (c.name == "SetVertexShaderConstant") constants.push_back(&c);
    if (c.name == "DrawPrimitive") {
      EXPECT_EQ(c.result, D3D_OK);
      draws.push_back(&c);
    }
  }
  auto constant = [&](DWORD reg) -> std::vector<DWORD> {
    for (const RecordedCall* c : constants) {
      if (reg >= c->args[0] && reg < c->args[0] + c->args[1]) {
        const auto first = static_cast<long>(2 + 4 * (reg - c->args[0]));
        return {c->args.begin() + first, c->args.begin() + first + 4};
      }
    }
    return {};
  };
  EXPECT_EQ(constant(8), (std::vector<DWORD>{0xBE257EB5u, 0x3C088865u, 0xB9500C47u, 0x3638EF19u}));
  EXPECT_EQ(constant(0), Bits4({0, 0.5f, 1, 2}));
  EXPECT_EQ(constant(1), Bits4({12.5f, 0, 0, 0}));
  EXPECT_EQ(constant(19), Bits4({0.6f, 0.7f, 0.2f, 0}));
  EXPECT_EQ(constant(18), Bits4({0, 0, 0, 0}));
  EXPECT_EQ(constant(10), Bits4({1.07f, 0, 0, 0}));
  // c4..c7: the transposed product of the 0.25 scaling, the view and the projection.
  D3DXMATRIX world, wv, all;
  D3DXMatrixScaling(&world, 0.25f, 0.25f, 0.25f);
  D3DXMatrixMultiply(&wv, &world, &view);
  D3DXMatrixMultiply(&all, &wv, &projection);
  for (int r = 0; r < 4; ++r) {
    const std::vector<DWORD> row = constant(static_cast<DWORD>(4 + r));
    ASSERT_EQ(row.size(), 4u);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(BitsFloat(row[static_cast<std::size_t>(c)]), all.m[c][r]);
  }

  // One triangle list per type with tufts, count x 4 triangles, consecutive in the buffer.
  ASSERT_EQ(draws.size(), 3u);
  const DWORD expected[3][3] = {{D3DPT_TRIANGLELIST, 0, 14 * 4},
                                {D3DPT_TRIANGLELIST, 14 * 12, 10 * 4},
                                {D3DPT_TRIANGLELIST, 24 * 12, 7 * 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[static_cast<std::size_t>(i)]->args,
              std::vector<DWORD>(expected[i], expected[i] + 3)) << i;
  }

  // States in force at the draws, and what the pass leaves behind.
  auto stateBefore = [&](const RecordedCall* until, DWORD state) {
    DWORD value = 0xDEADBEEF;
    for (const RecordedCall& c : dev.rec.calls) {
      if (&c == until) break;
      if (c.name == "SetRenderState" && c.args[0] == state) value = c.args[1];
    }
    return value;
  };
  EXPECT_EQ(stateBefore(draws[0], D3DRS_CULLMODE), DWORD{D3DCULL_NONE});
  EXPECT_EQ(stateBefore(draws[0], D3DRS_ALPHAREF), 100u);
  EXPECT_EQ(stateBefore(draws[0], D3DRS_ALPHATESTENABLE), DWORD{TRUE});
  EXPECT_EQ(stateBefore(draws[0], D3DRS_ALPHABLENDENABLE), DWORD{FALSE});
  EXPECT_EQ(stateBefore(draws[0], D3DRS_LIGHTING), DWORD{FALSE});
  const RecordedCall* stream = dev.rec.Last("SetStreamSource");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->args[2], 20u);
  DWORD value = 0;
  for (auto [stage, want] : {std::pair{D3DTSS_COLOROP, DWORD{D3DTOP_MODULATE}},
                             {D3DTSS_COLORARG1, DWORD{D3DTA_TEXTURE}}, {D3DTSS_COLORARG2, DWORD{D3DTA_DIFFUSE}},
                             {D3DTSS_ALPHAOP, DWORD{D3DTOP_MODULATE}}, {D3DTSS_ALPHAARG1, DWORD{D3DTA_TEXTURE}},
                             {D3DTSS_ALPHAARG2, DWORD{D3DTA_DIFFUSE}}}) {
    dev.device->GetTextureStageState(0, stage, &value);
    EXPECT_EQ(value, want) << stage;
  }
  dev.device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, DWORD{D3DCULL_CCW});
  dev.device->GetRenderState(D3DRS_ALPHATESTENABLE, &value);
  EXPECT_EQ(value, DWORD{FALSE});
  dev.device->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, DWORD{D3DBLEND_ONE});
  dev.device->GetVertexShader(&value);
  EXPECT_EQ(value, 0x102u);  // later passes are not drawn through the wave program
}

TEST_F(Grass, planting_rebuilds_unless_deferred_and_bad_values_write_nothing) {
  Use(60, std::vector<std::int32_t>(3600, 0));
  const std::vector<std::int32_t> empty = grass.cells;
  const struct { bool month; int value; } bad[] = {{false, -1}, {false, 10}, {true, 0}, {true, 13}};
  int builds = 0;
  for (const auto& b : bad) {
    if (b.month) grass.PlantMonth(dev.device, b.value, false);
    else grass.PlantDigit(dev.device, b.value, kYearColumns[0], kBannerRow, false);
    EXPECT_EQ(grass.cells, empty) << b.value;
    EXPECT_EQ(grass.buildCount, ++builds) << b.value;  // the rebuild still happens
  }
  grass.PlantDigit(dev.device, 10, kYearColumns[0], kBannerRow, true);
  EXPECT_EQ(grass.buildCount, builds);

  grass.PlantMonth(dev.device, 12, true);
  EXPECT_EQ(grass.buildCount, builds);
  EXPECT_NE(grass.cells, empty);
  grass.PlantDigit(dev.device, 8, kDayTensColumn, kBannerRow, false);
  const std::vector<std::int32_t> once = grass.cells;
  const std::vector<GrassTuft> first = grass.tufts;
  EXPECT_EQ(Cell(kDayTensColumn, kBannerRow), kLetteringCell);
  grass.PlantDigit(dev.device, 8, kDayTensColumn, kBannerRow, false);
  EXPECT_EQ(grass.cells, once);  // the same digit twice: the same cells
  EXPECT_EQ(grass.buildCount, builds + 2);
  // ...but the whole field grows anew, with new offsets.
  ASSERT_EQ(grass.tufts.size(), first.size());
  std::size_t moved = 0;
  for (std::size_t i = 0; i < first.size(); ++i) moved += first[i].x != grass.tufts[i].x;
  EXPECT_GT(moved, first.size() / 2);
}

TEST_F(Grass, failures_leave_nothing_to_draw_and_an_empty_build_keeps_the_last_buffer) {
  Use(12, std::vector<std::int32_t>(144, 1));
  grass.Draw(dev.device, FrameView{});  // before the first build
  EXPECT_TRUE(dev.rec.calls.empty());

  grass.Build(dev.device);
  IDirect3DVertexBuffer8* const built = grass.vertexBuffer;
  const DWORD shader = grass.shader;
  ASSERT_NE(built, nullptr);
  ASSERT_NE(shader, 0u);

  // No ground under the cells: the list empties, buffer and program stay, nothing is drawn.
  land.points.clear();
  grass.Build(dev.device);
  EXPECT_EQ(grass.buildCount, 2);
  EXPECT_TRUE(grass.tufts.empty());
  EXPECT_EQ(grass.vertexBuffer, built);
  EXPECT_EQ(grass.shader, shader);
  dev.device->BeginScene();
  dev.rec.Clear();
  grass.Draw(dev.device, FrameView{});
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 0u);
  dev.device->EndScene();

  // A rebuild replaces the program: the old one is deleted first.
  MakeFlatLand(land, 12, 0);
  dev.rec.Clear();
  grass.Build(dev.device);
  const std::vector<std::string> order = dev.rec.Names({"DeleteVertexShader", "CreateVertexShader"});
  EXPECT_EQ(order, (std::vector<std::string>{"DeleteVertexShader", "CreateVertexShader"}));
  EXPECT_NE(grass.shader, 0u);

  // The buffer cannot be made: no buffer, no draws, and the counts are still right.
  dev.rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;
  grass.Build(dev.device);
  EXPECT_EQ(grass.vertexBuffer, nullptr);
  EXPECT_EQ(grass.grassTextures[1].count, 144 * 7);
  dev.device->BeginScene();
  dev.rec.Clear();
  grass.Draw(dev.device, FrameView{});
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 0u);
  dev.device->EndScene();

  dev.rec.Clear();
  grass.Release();
  EXPECT_EQ(dev.rec.Count("DeleteVertexShader"), 1u);
  EXPECT_EQ(grass.shader, 0u);
  grass.Release();
  EXPECT_EQ(dev.rec.Count("DeleteVertexShader"), 1u);
}

namespace {
// The DrawPrimitive calls of one grass pass: (first vertex, vertex count) each.
std::vector<std::pair<UINT, UINT>> DrawnRanges(RecordingDevice& dev, GrassField& grass,
                                               const float (*planes)[4]) {
  FrameView frame;
  frame.sceneTime = 3.0f;
  if (planes != nullptr) std::memcpy(frame.frustumPlanes, planes, sizeof frame.frustumPlanes);
  dev.device->BeginScene();
  dev.rec.Clear();
  grass.Draw(dev.device, frame);
  dev.device->EndScene();
  std::vector<std::pair<UINT, UINT>> ranges;
  for (const RecordedCall& c : dev.rec.calls) {
    if (c.name == "DrawPrimitive") ranges.push_back({c.args[1], c.args[2] * 3});
  }
  return ranges;
}
}  // namespace

TEST_F(Grass, chunked_drawing_keeps_every_tuft_the_view_can_reach_in_the_single_buffers_order) {
  std::vector<std::int32_t> cells(30 * 30);
  for (int k = 0; k < 900; ++k) cells[static_cast<std::size_t>(k)] = ((k % 30) / 4 + (k / 30) / 6) % 7;  // 6 = none
  for (std::int32_t& c : cells) c = c == 6 ? 9 : c;
  Use(30, cells);
  grass.Build(dev.device);

  // Each type's chunks tile its part of the buffer, in order.
  UINT start = 0;
  std::pair<UINT, UINT> typeRange[6];
  for (int g = 0; g < 6; ++g) {
    const UINT count = static_cast<UINT>(grass.grassTextures[g].count) * 12;
    typeRange[g] = {start, start + count};
    UINT next = start;
    for (const GrassChunk& chunk : grass.chunks[g]) {
      EXPECT_EQ(chunk.firstVertex, next) << g;
      EXPECT_EQ(chunk.vertexCount % 12, 0u) << g;
      next += chunk.vertexCount;
    }
    EXPECT_EQ(next, start + count) << g;
    start += count;
  }

  grass.farDistance = INFINITY;  // the culling alone here; the far copies have their own test
  // Planes that hold everything: the draws of the single buffer, one per type.
  const float everywhere[6][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                  {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  const auto single = DrawnRanges(dev, grass, nullptr);
  ASSERT_EQ(single.size(), 6u);
  EXPECT_EQ(DrawnRanges(dev, grass, everywhere), single);

  // A camera inside the field looking along +x: what is drawn is a part of each type's run,
  // in buffer order, and whatever is left out lies wholly behind one plane, by more than the
  // wind can move it.
  D3DXMATRIX view, projection, both;
  const D3DXVECTOR3 eye{-20, 12, 5}, at{40, 0, 10}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
  D3DXMatrixMultiply(&both, &view, &projection);
  float planes[6][4];
  ExtractFrustumPlanes(both, planes);
  const auto culled = DrawnRanges(dev, grass, planes);
  ASSERT_FALSE(culled.empty());

  std::vector<bool> drawn(static_cast<std::size_t>(start / 12), false);
  UINT previousEnd = 0, total = 0;
  for (const auto& [first, count] : culled) {
    EXPECT_GE(first, previousEnd) << "draws go forward through the buffer";
    EXPECT_EQ(first % 12, 0u);
    EXPECT_EQ(count % 12, 0u);
    int type = -1;
    for (int g = 0; g < 6; ++g) type = first >= typeRange[g].first && first < typeRange[g].second ? g : type;
    ASSERT_GE(type, 0);
    EXPECT_LE(first + count, typeRange[type].second) << "a draw stays inside its type";
    for (UINT v = first; v < first + count; v += 12) drawn[v / 12] = true;
    previousEnd = first + count;
    total += count;
  }
  EXPECT_LT(total, start * 3 / 4) << "a view of part of the field leaves tufts out";

  const grass_wave::Reach reach = grass_wave::MaxReach();
  BYTE* bytes = nullptr;
  ASSERT_EQ(grass.vertexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  const auto* vertices = reinterpret_cast<const GrassVertex*>(bytes);
  std::size_t left = 0;
  for (std::size_t t = 0; t < drawn.size(); ++t) {
    if (drawn[t]) continue;
    ++left;
    bool behindOne = false;
    for (const auto& pl : planes) {
      const float slack = std::fabs(pl[0]) * reach.x + std::fabs(pl[1]) * reach.y + std::fabs(pl[2]) * reach.z;
      bool allBehind = true;
      for (std::size_t v = t * 12; v < t * 12 + 12 && allBehind; ++v) {
        const GrassVertex& g = vertices[v];
        allBehind = pl[0] * g.x / 4 + pl[1] * g.y / 4 + pl[2] * g.z / 4 + pl[3] < -slack;
      }
      behindOne = behindOne || allBehind;
    }
    EXPECT_TRUE(behindOne) << "tuft " << t << " was left out but the view may reach it";
    if (HasFailure()) break;
  }
  grass.vertexBuffer->Unlock();
  EXPECT_GT(left, 0u);
}

TEST_F(Grass, chunks_far_from_the_eye_draw_every_other_tuft_wider_and_near_ones_every_tuft) {
  std::vector<std::int32_t> cells(30 * 30, 0);
  for (int k = 0; k < 900; k += 7) cells[static_cast<std::size_t>(k)] = 2;  // dense cells among them
  Use(30, cells);
  grass.Build(dev.device);
  ASSERT_NE(grass.vertexBuffer, nullptr);
  BYTE* bytes = nullptr;
  ASSERT_EQ(grass.vertexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  const auto* v = reinterpret_cast<const GrassVertex*>(bytes);
  // Each far copy: the chunk's 1st, 3rd, ... tuft on the same root, as tall, wider by the
  // square root of the share left out.
  for (int g : {0, 2}) {
    for (const GrassChunk& chunk : grass.chunks[g]) {
      const UINT count = chunk.vertexCount / 12, kept = (count + 1) / 2;
      ASSERT_EQ(chunk.farVertexCount, kept * 12);
      for (UINT t = 0; t < kept; ++t) {
        const GrassVertex* nearTuft = v + chunk.firstVertex + 2 * t * 12;
        const GrassVertex* farTuft = v + chunk.farFirstVertex + t * 12;
        const float rootX = (nearTuft[0].x + nearTuft[1].x) / 2;
        EXPECT_NEAR((farTuft[0].x + farTuft[1].x) / 2, rootX, 1e-3f);
        EXPECT_NEAR(farTuft[0].z, nearTuft[0].z, 1e-3f);
        EXPECT_NEAR(farTuft[2].y, nearTuft[2].y, 1e-3f);
        EXPECT_NEAR((farTuft[1].x - farTuft[0].x) / (nearTuft[1].x - nearTuft[0].x), std::sqrt(float(count) / float(kept)), 1e-3f);
        EXPECT_NEAR((farTuft[6].z - farTuft[7].z) / (nearTuft[6].z - nearTuft[7].z), std::sqrt(float(count) / float(kept)), 1e-3f);
      }
    }
  }
  grass.vertexBuffer->Unlock();

  // Eyes from inside the field to far beyond it: every chunk within farDistance of the eye is
  // drawn whole, from the same vertices as always; every one beyond, its far copy alone.
  const float everywhere[6][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                  {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int g : {0, 2}) {
    for (const GrassChunk& chunk : grass.chunks[g]) {
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], chunk.lo[a]), hi[a] = std::max(hi[a], chunk.hi[a]);
    }
  }
  grass.farDistance = 60;  // a field a few times as wide, so that some chunks are near and some far
  const float midX = (lo[0] + hi[0]) / 2, midZ = (lo[2] + hi[2]) / 2, far = grass.farDistance;
  ASSERT_GT(hi[0] - lo[0], 2 * far) << "a field wider than the near circle";
  struct Eye {
    float x, y, z;
    bool anyNear, anyFar;
  } eyes[] = {
      {midX, hi[1], midZ, true, true},              // in the middle of the field
      {lo[0] - far + 5, hi[1], midZ, true, true},   // just outside, looking in
      {lo[0] - far - 5, hi[1], midZ, false, true},  // every chunk beyond the distance
      {midX, hi[1], hi[2] + 4 * far, false, true},  // far away
  };
  for (const Eye& e : eyes) {
    SCOPED_TRACE(testing::Message() << "eye " << e.x << ", " << e.y << ", " << e.z);
    FrameView frame;
    std::memcpy(frame.frustumPlanes, everywhere, sizeof everywhere);
    frame.eye = {e.x, e.y, e.z};
    dev.device->BeginScene();
    dev.rec.Clear();
    grass.Draw(dev.device, frame);
    dev.device->EndScene();
    std::vector<std::pair<UINT, UINT>> drawn;
    for (const RecordedCall& c : dev.rec.calls) {
      if (c.name == "DrawPrimitive") drawn.push_back({c.args[1], c.args[1] + c.args[2] * 3});
    }
    auto covered = [&drawn](UINT first, UINT count) {
      UINT inside = 0;
      for (const auto& [a, b] : drawn) inside += std::max(0, int(std::min(b, first + count)) - int(std::max(a, first)));
      return inside;
    };
    bool sawNear = false, sawFar = false;
    UINT drawnTufts = 0, allTufts = 0;
    for (int g : {0, 2}) {
      for (const GrassChunk& chunk : grass.chunks[g]) {
        float sum = 0;
        const float eye[3] = {e.x, e.y, e.z};
        for (int a = 0; a < 3; ++a) {
          const float d = std::max({chunk.lo[a] - eye[a], 0.0f, eye[a] - chunk.hi[a]});
          sum += d * d;
        }
        const bool isNear = std::sqrt(sum) <= far;
        sawNear |= isNear;
        sawFar |= !isNear;
        EXPECT_EQ(covered(chunk.firstVertex, chunk.vertexCount), isNear ? chunk.vertexCount : 0u);
        EXPECT_EQ(covered(chunk.farFirstVertex, chunk.farVertexCount), isNear ? 0u : chunk.farVertexCount);
        drawnTufts += (isNear ? chunk.vertexCount : chunk.farVertexCount) / 12;
        allTufts += chunk.vertexCount / 12;
      }
    }
    EXPECT_EQ(sawNear, e.anyNear);
    EXPECT_EQ(sawFar, e.anyFar);
    if (!e.anyNear) {
      EXPECT_LE(drawnTufts, allTufts * 6 / 10) << "far away, about half the tufts";
    }
  }
}
