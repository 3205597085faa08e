// The sky box's faces must meet without a visible seam: along every edge two faces share,
// the colours a filtered texture read gives on either side agree. Where each face's edge
// lies in its picture comes from the box's own vertex table (positions and texture
// coordinates), so a picture painted for the wrong side or turned the wrong way fails.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_pictures.h"

namespace {

using media_pictures::Colour;

constexpr float S = 1000, H = 750, lo = 0.0025f, hi = 0.9975f;

struct Corner {
  float x, y, z, u, v;
};

// Four corners of each drawn face (the vertices of its two triangles, duplicates dropped),
// from the box table; index = face slot 1..5 (slot 0, the bottom, has no picture).
const std::array<std::array<Corner, 4>, 6> kFaces = {{
    {},
    {{{-S, H, -S, lo, lo}, {S, H, -S, lo, hi}, {S, H, S, hi, hi}, {-S, H, S, hi, lo}}},      // top
    {{{-S, -H, S, hi, hi}, {-S, H, S, hi, lo}, {S, H, S, lo, lo}, {S, -H, S, lo, hi}}},      // z = +S
    {{{-S, -H, -S, hi, hi}, {-S, H, -S, hi, lo}, {-S, H, S, lo, lo}, {-S, -H, S, lo, hi}}},  // x = -S
    {{{S, H, -S, lo, lo}, {S, -H, -S, lo, hi}, {S, H, S, hi, lo}, {S, -H, S, hi, hi}}},      // x = +S
    {{{-S, H, -S, lo, lo}, {-S, -H, -S, lo, hi}, {S, H, -S, hi, lo}, {S, -H, -S, hi, hi}}},  // z = -S
}};

const char* const kSets[4][6] = {
    {nullptr, "box_5_TRAIN.jpg", "box_12_TRAIN2.jpg", "box_34_TRAIN1.jpg", "box_12_TRAIN1.jpg", "box_34_TRAIN2.jpg"},
    {nullptr, "day_5.jpg", "day34_2.jpg", "day12_1.jpg", "day34_1.jpg", "day12_2.jpg"},
    {nullptr, "box_5_up.jpg", "box_12_2.jpg", "box_34_1.jpg", "box_12_1.jpg", "box_34_2.jpg"},
    {nullptr, "box_5_REG.jpg", "box_12_REG2.jpg", "box_34_REG1.jpg", "box_12_REG1.jpg", "box_34_REG2.jpg"},
};

bool Same(const Corner& a, const Corner& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct SeamError {
  float mean = 0;   // mean absolute channel difference along the edge, 0..1
  float worst = 0;  // largest one
  int edges = 0;
};

// Walks every edge shared by two of the faces and compares the two pictures along it.
SeamError MeasureSeams(const std::array<Image, 6>& faces) {
  SeamError e;
  double sum = 0;
  int samples = 0;
  for (int a = 1; a < 6; ++a) {
    for (int b = a + 1; b < 6; ++b) {
      std::vector<std::pair<const Corner*, const Corner*>> shared;
      for (const Corner& ca : kFaces[a])
        for (const Corner& cb : kFaces[b])
          if (Same(ca, cb)) shared.emplace_back(&ca, &cb);
      if (shared.size() != 2) continue;
      ++e.edges;
      for (int i = 1; i < 64; ++i) {
        const float t = static_cast<float>(i) / 64.0f;
        const auto& [a0, b0] = shared[0];
        const auto& [a1, b1] = shared[1];
        const Colour pa = media_pictures::Sample(faces[a], a0->u + (a1->u - a0->u) * t, a0->v + (a1->v - a0->v) * t);
        const Colour pb = media_pictures::Sample(faces[b], b0->u + (b1->u - b0->u) * t, b0->v + (b1->v - b0->v) * t);
        for (float d : {pa.r - pb.r, pa.g - pb.g, pa.b - pb.b}) {
          sum += std::fabs(d);
          e.worst = std::max(e.worst, std::fabs(d));
          ++samples;
        }
      }
    }
  }
  e.mean = samples ? static_cast<float>(sum / samples) : 1.0f;
  return e;
}

std::array<Image, 6> LoadSet(int set) {
  std::array<Image, 6> faces;
  for (int slot = 1; slot < 6; ++slot) faces[slot] = media_pictures::Decode(std::string("453/texture/SkyBox/") + kSets[set][slot]);
  return faces;
}

TEST(SkySeams, AdjacentFacesOfEverySetAgreeAlongTheirSharedEdges) {
  for (int set = 0; set < 4; ++set) {
    const std::array<Image, 6> faces = LoadSet(set);
    for (int slot = 1; slot < 6; ++slot) ASSERT_GE(faces[slot].width, 512u) << kSets[set][slot];
    const SeamError e = MeasureSeams(faces);
    SCOPED_TRACE(kSets[set][1]);
    EXPECT_EQ(e.edges, 8);  // four round the top, four between the sides
    EXPECT_LT(e.mean, 2.0f / 255.0f);
    EXPECT_LT(e.worst, 20.0f / 255.0f);
  }
}

TEST(SkySeams, TheMeasureNoticesAPictureOnTheWrongSide) {
  // The day set pairs its "12" and "34" pictures the other way round from the others;
  // hanging them like the other sets must break the seams.
  std::array<Image, 6> faces = LoadSet(1);
  std::swap(faces[2], faces[5]);
  std::swap(faces[3], faces[4]);
  const float wrong = MeasureSeams(faces).mean;
  EXPECT_GT(wrong, 10.0f / 255.0f) << "mean difference " << wrong * 255.0f << " of 255";
}

}  // namespace
