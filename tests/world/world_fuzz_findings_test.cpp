// Inputs the fuzz campaign (scripts/fuzz.sh) found to break a world reader, kept so that the
// fault stays fixed. The sanitizer build is the one that sees them; the inputs themselves are
// also seeds in fuzz/corpus/.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "emd_bytes.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "support/recording_device.h"
#include "world/emd_model.h"

namespace {
std::vector<std::uint8_t> Finding(const std::string& name) {
  std::ifstream in(std::string(MARWICK_SOURCE_DIR) + "/fuzz/corpus/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

// A face group of no faces announced two billion uv index blocks: they take no bytes, so the
// file's size did not bound them, and the reader asked for 25 GB of empty lists.
TEST(WorldFuzzFindings, a_group_without_faces_keeps_at_most_two_empty_uv_blocks) {
  const std::vector<std::uint8_t> bytes = Finding("emd_model/finding-empty-group-uv-blocks.emd");
  ASSERT_FALSE(bytes.empty());
  RecordingDevice dev;
  auto model = std::make_unique<EmdModel>();
  model->Load("finding.emd", bytes.data(), bytes.size());  // refused or read, either is fine
  for (const EmdMesh& mesh : model->meshes) {
    for (const EmdFaceGroup& group : mesh.groups) {
      if (group.faceCount == 0) {
        EXPECT_LE(group.uvIndexSets.size(), 2u);
      }
    }
  }
  g_vertexBuffers.Reset();
}

// Key times at the ends of the 32-bit range: the span between two keys overflowed.
TEST(WorldFuzzFindings, key_times_at_the_ends_of_their_range_pose_without_overflow) {
  EmdBytes m;
  m.Header("emd", 0x0300, 0).I32(1).Str("Bone01").I32(-1);
  m.I32(1).Str("Box01").I32(1);
  m.V({0, 0, 0}).I32(1).I32(0).F(1).V({0, 0, 0});
  m.I32(1).V({0, 0, 1}).I32(0).F(1).V({0, 0, 1});
  m.I32(0);
  m.I32(1).I32(-1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  EmdBytes a;
  a.Append("esa", 4);
  a.Put<std::uint16_t>(0x0300).I32(466).I32(100);
  a.I32(2).I32(INT_MIN).V({0, 0, 0}).I32(INT_MAX).V({0, 1, 0});
  a.I32(2).I32(INT_MIN).F(0).F(0).F(0).F(1).I32(INT_MAX).F(0).F(0).F(0).F(1);

  RecordingDevice dev;
  auto model = std::make_unique<EmdModel>();
  ASSERT_EQ(model->Load("b.emd", m.b.data(), m.b.size()), S_OK);
  ASSERT_EQ(model->LoadAnimation("b.esa", a.b.data(), a.b.size()), S_OK);
  for (float t : {0.0f, 50.0f, 466.0f}) {
    model->animationTime = t;
    model->Animate(0.5f);
  }
  const auto* v = static_cast<const ModelVertex*>(
      g_vertexBuffers.LockVertices(model->meshes[0].vertexBuffer));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(std::isfinite(v[0].x) && std::isfinite(v[0].y) && std::isfinite(v[0].z));
  g_vertexBuffers.UnlockVertices(model->meshes[0].vertexBuffer);
  g_vertexBuffers.Reset();
}
