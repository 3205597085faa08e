// The format writers: small fixtures written and read back by the independent checker, and
// the inputs the writers must refuse rather than emit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "formats/camera_track_writer.h"
#include "formats/emd_writer.h"
#include "formats/esa_writer.h"
#include "formats/grass_map_writer.h"
#include "formats/object_map_writer.h"
#include "formats/terrain_writer.h"
#include "media_file_checker.h"

namespace {

using namespace mediagen::formats;

// A cube of 8 corners with a flat normal per face (three per corner) and one group of 12
// triangles, the shape of the garden's hedge cube.
EmdFile CubeFixture() {
  EmdFile f;
  EmdMaterialRecord m;
  m.textureName = "grass1e_1.jpg";
  f.materials.push_back(m);
  EmdMeshRecord mesh;
  mesh.name = "Box01";
  for (int i = 0; i < 8; ++i) {
    EmdVertexRecord v;
    v.position = {(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
    v.normals = {{{v.position.x, 0, 0}, {}}, {{0, v.position.y, 0}, {}}, {{0, 0, v.position.z}, {}}};
    v.uvSets = {{{0, 0}, {1, 1}}};
    mesh.vertices.push_back(v);
  }
  EmdFaceGroupRecord g;
  g.material = 0;
  const int quads[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (int q = 0; q < 6; ++q) {
    const int axis = q / 2;
    for (auto tri : {EmdTriangle{quads[q][0], quads[q][1], quads[q][2]}, EmdTriangle{quads[q][0], quads[q][2], quads[q][3]}}) {
      g.vertexIndices.push_back(tri);
      g.normalIndices.push_back({axis, axis, axis});
    }
  }
  g.uvIndexSets = {std::vector<EmdTriangle>(12, EmdTriangle{0, 1, 0})};
  mesh.groups.push_back(g);
  f.meshes.push_back(mesh);
  return f;
}

TEST(EmdWriter, cube_reads_back_to_its_end_with_its_counts) {
  const std::vector<std::uint8_t> bytes = WriteEmd(CubeFixture());
  const checker::Emd emd = checker::ReadEmd(bytes);
  ASSERT_EQ(emd.meshes.size(), 1u);
  EXPECT_EQ(emd.textures, std::vector<std::string>{"grass1e_1.jpg"});
  EXPECT_TRUE(emd.bones.empty());
  EXPECT_EQ(emd.meshes[0].name, "Box01");
  EXPECT_EQ(emd.meshes[0].vertices.size(), 8u);
  ASSERT_EQ(emd.meshes[0].groups.size(), 1u);
  EXPECT_EQ(emd.meshes[0].groups[0].vertices.size(), 12u);
  EXPECT_EQ(emd.meshes[0].vertices[5].normals.size(), 3u);
  EXPECT_FLOAT_EQ(emd.min.x, -1);
  EXPECT_FLOAT_EQ(emd.max.z, 1);
  // Header: magic, version 00 03, material count.
  EXPECT_EQ(bytes[0], 'e');
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 0x00);
  EXPECT_EQ(bytes[5], 0x03);
  EXPECT_EQ(bytes[6], 1);
}

TEST(EmdWriter, skin_weights_are_written_after_the_position_and_after_each_normal) {
  EmdFile f;
  f.bones = {{"Bone01", -1}, {"Bone02", 0}};
  EmdMeshRecord mesh;
  mesh.name = "Box01";
  for (int i = 0; i < 3; ++i) {
    EmdVertexRecord v;
    v.position = {static_cast<float>(i), 0, 0};
    v.weights = {{1, 1.0f, {static_cast<float>(i), -2, 0}}};
    v.normals = {{{0, 1, 0}, {{1, 1.0f, {0, 0, 1}}}}};
    mesh.vertices.push_back(v);
  }
  EmdFaceGroupRecord g;
  g.vertexIndices = {{0, 1, 2}};
  g.normalIndices = {{0, 0, 0}};
  mesh.groups.push_back(g);
  f.meshes.push_back(mesh);
  const checker::Emd emd = checker::ReadEmd(WriteEmd(f));
  ASSERT_EQ(emd.bones.size(), 2u);
  EXPECT_EQ(emd.bones[1].first, "Bone02");
  EXPECT_EQ(emd.bones[1].second, 0);
  const checker::Vertex& v = emd.meshes[0].vertices[2];
  ASSERT_EQ(v.weights.size(), 1u);
  EXPECT_EQ(v.weights[0].bone, 1);
  EXPECT_FLOAT_EQ(v.weights[0].vector.x, 2);
  EXPECT_FLOAT_EQ(v.weights[0].vector.y, -2);
  ASSERT_EQ(v.normalWeights.size(), 1u);
  EXPECT_FLOAT_EQ(v.normalWeights[0][0].vector.z, 1);
  EXPECT_EQ(emd.meshes[0].groups[0].material, -1);
}

TEST(EmdWriter, refuses_what_the_loader_would_trust_blindly) {
  struct Case {
    const char* what;
    void (*spoil)(EmdFile&);
  };
  const Case cases[] = {
      {"vertex index", [](EmdFile& f) { f.meshes[0].groups[0].vertexIndices[0][1] = 8; }},
      {"normal index", [](EmdFile& f) { f.meshes[0].groups[0].normalIndices[3][0] = 3; }},
      {"uv index", [](EmdFile& f) { f.meshes[0].groups[0].uvIndexSets[0][2][2] = 2; }},
      {"missing uv block", [](EmdFile& f) { f.meshes[0].groups[0].uvIndexSets.clear(); }},
      {"material", [](EmdFile& f) { f.meshes[0].groups[0].material = 1; }},
      {"weight bone", [](EmdFile& f) { f.meshes[0].vertices[0].weights = {{0, 1, {}}}; }},
      {"normal weights", [](EmdFile& f) {
         f.bones = {{"Bone01", -1}};
         f.meshes[0].vertices[0].weights = {{0, 1, {}}};
       }},
      {"mesh name", [](EmdFile& f) { f.meshes[0].name = std::string(64, 'n'); }},
      {"texture name", [](EmdFile& f) { f.materials[0].textureName = std::string(128, 't'); }},
  };
  for (const Case& c : cases) {
    EmdFile f = CubeFixture();
    c.spoil(f);
    EXPECT_THROW(WriteEmd(f), std::invalid_argument) << c.what;
  }
}

TEST(EsaWriter, keys_read_back_per_bone_and_must_follow_the_key_spacing) {
  EsaFile esa;
  esa.animationLength = 466;
  esa.keyInterval = 100;
  for (int b = 0; b < 2; ++b) {
    EsaBoneTrack t;
    for (int k : {0, 100, 200, 300, 400, 466}) {
      t.positions.push_back({k, {0, static_cast<float>(k) / 100, 0}});
      t.rotations.push_back({k, 0, 0, 0, 1});
    }
    esa.bones.push_back(t);
  }
  const std::vector<std::uint8_t> bytes = WriteEsa(esa);
  EXPECT_EQ(bytes.size(), 14u + 2 * (4 + 6 * 16 + 4 + 6 * 20));
  const checker::Esa back = checker::ReadEsa(bytes, 2);
  EXPECT_EQ(back.length, 466);
  EXPECT_EQ(back.interval, 100);
  EXPECT_EQ(back.bones[1].positions[5].first, 466);
  EXPECT_FLOAT_EQ(back.bones[1].positions[4].second.y, 4);

  EsaFile late = esa;
  late.bones[0].positions[2].time = 250;
  EXPECT_THROW(WriteEsa(late), std::invalid_argument);
  EsaFile uneven = esa;
  uneven.bones[1].rotations.pop_back();
  EXPECT_THROW(WriteEsa(uneven), std::invalid_argument);
  EsaFile shortLast = esa;
  shortLast.animationLength = 600;  // keys would run out before the end
  EXPECT_THROW(WriteEsa(shortLast), std::invalid_argument);
}

TEST(TerrainWriter, grid_reads_back_and_sizes_match_the_layout) {
  EldFile eld;
  eld.layerNames = {"a.jpg", "b.jpg"};
  eld.countX = 3;
  eld.countZ = 2;
  for (int i = 0; i < 6; ++i) eld.points.push_back({1 + i % 2, {static_cast<float>(i), 1, 2}});
  const auto bytes = WriteEld(eld);
  EXPECT_EQ(bytes.size(), 4u + 6 + 6 + 16 + 6 * 16);
  const checker::Eld back = checker::ReadEld(bytes);
  EXPECT_EQ(back.layers, eld.layerNames);
  EXPECT_EQ(back.countX, 3);
  EXPECT_EQ(back.pointLayer[3], 2);
  EXPECT_FLOAT_EQ(back.points[5].x, 5);

  EldFile wrongCount = eld;
  wrongCount.points.pop_back();
  EXPECT_THROW(WriteEld(wrongCount), std::invalid_argument);
  EldFile badLayer = eld;
  badLayer.points[0].layer = 3;
  EXPECT_THROW(WriteEld(badLayer), std::invalid_argument);
}

TEST(ObjectMapWriter, records_are_140_bytes_with_fields_in_place) {
  EmpFile emp;
  emp.models = {{"kub.EMD"}, {"butterfly.EMD", "butterfly.ESA"}};
  EmpObjectRecord o;
  o.model = 1;
  o.routeTrack = 3;
  o.startSegment = 6;
  o.routeOffset = {0, -5, 0};
  o.animationPhase = 133.6f;
  emp.objects = {EmpObjectRecord{}, o};
  const auto bytes = WriteEmp(emp);
  const std::size_t header = 4 + 8 + 5 + 14 + 14 + 4;
  EXPECT_EQ(bytes.size(), header + 2 * kEmpRecordSize);
  const checker::Emp back = checker::ReadEmp(bytes);
  EXPECT_EQ(back.models[0].second, "none");
  EXPECT_EQ(back.models[1].second, "butterfly.ESA");
  EXPECT_EQ(back.objects[1].routeTrack, 3);
  EXPECT_EQ(back.objects[1].startSegment, 6);
  EXPECT_FLOAT_EQ(back.objects[1].routeOffset.y, -5);
  EXPECT_FLOAT_EQ(back.objects[1].phase, 133.6f);
  EXPECT_FLOAT_EQ(back.objects[0].maxDistance, -1);
  EXPECT_FLOAT_EQ(back.objects[0].rotation[15], 1);
  EXPECT_EQ(back.objects[0].routeTrack, -1);

  emp.objects[1].model = 2;
  EXPECT_THROW(WriteEmp(emp), std::invalid_argument);
}

TEST(CameraTrackWriter, targets_are_written_only_where_present) {
  EvdFile evd;
  EvdTrack t;
  for (int i = 0; i < 4; ++i) t.points.push_back({{static_cast<float>(i), 0, 0}, std::nullopt, 0.5f, 0});
  t.points[0].target = mediagen::formats::Vec3f{1, 2, 3};
  evd.tracks.push_back(t);
  const auto bytes = WriteEvd(evd);
  EXPECT_EQ(bytes.size(), 4u + 4 + 3 + 4 * 21 + 12);
  const checker::Evd back = checker::ReadEvd(bytes);
  ASSERT_EQ(back.tracks[0].points.size(), 4u);
  EXPECT_TRUE(back.tracks[0].points[0].hasTarget);
  EXPECT_FLOAT_EQ(back.tracks[0].points[0].target.z, 3);
  EXPECT_FALSE(back.tracks[0].points[1].hasTarget);
  EXPECT_FLOAT_EQ(back.tracks[0].points[1].speed, 0.5f);

  EvdFile partial = evd;
  partial.tracks[0].points.pop_back();  // not 3 x segments + 1
  EXPECT_THROW(WriteEvd(partial), std::invalid_argument);
  EvdFile open = evd;
  open.tracks[0].closed = true;  // a loop must end where it starts
  EXPECT_THROW(WriteEvd(open), std::invalid_argument);
}

TEST(GrassMapWriter, cells_only_and_known_types) {
  std::vector<std::int32_t> cells(16, 9);
  cells[5] = 3;
  const auto bytes = WriteGrassMap(cells, 4);
  EXPECT_EQ(bytes.size(), 64u);
  EXPECT_EQ(checker::ReadEgr(bytes, 4), cells);
  cells[0] = 7;
  EXPECT_THROW(WriteGrassMap(cells, 4), std::invalid_argument);
  EXPECT_THROW(WriteGrassMap(std::vector<std::int32_t>(15, 9), 4), std::invalid_argument);
}

}  // namespace
