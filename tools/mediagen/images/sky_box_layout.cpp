#include "sky_box_layout.h"

#include <cmath>
#include <stdexcept>

namespace mediagen {
namespace {

constexpr float S = 1000.0f;
constexpr float H = 0.75f * S;
constexpr float lo = 0.0025f;
constexpr float hi = 1.0f - 0.0025f;

const std::array<SkyVertex, 36> kVertices = {{
    // side z = +S
    {{-S, -H, S}, hi, hi}, {{-S, H, S}, hi, lo}, {{S, H, S}, lo, lo},
    {{S, H, S}, lo, lo}, {{S, -H, S}, lo, hi}, {{-S, -H, S}, hi, hi},
    // side z = -S
    {{-S, H, -S}, lo, lo}, {{-S, -H, -S}, lo, hi}, {{S, H, -S}, hi, lo},
    {{S, -H, -S}, hi, hi}, {{S, H, -S}, hi, lo}, {{-S, -H, -S}, lo, hi},
    // side x = -S
    {{-S, -H, -S}, hi, hi}, {{-S, H, -S}, hi, lo}, {{-S, H, S}, lo, lo},
    {{-S, H, S}, lo, lo}, {{-S, -H, S}, lo, hi}, {{-S, -H, -S}, hi, hi},
    // side x = +S
    {{S, H, -S}, lo, lo}, {{S, -H, -S}, lo, hi}, {{S, H, S}, hi, lo},
    {{S, H, S}, hi, lo}, {{S, -H, -S}, lo, hi}, {{S, -H, S}, hi, hi},
    // top y = +H
    {{-S, H, -S}, lo, lo}, {{S, H, -S}, lo, hi}, {{S, H, S}, hi, hi},
    {{S, H, S}, hi, hi}, {{-S, H, S}, hi, lo}, {{-S, H, -S}, lo, lo},
    // bottom y = -H
    {{S, -H, -S}, hi, hi}, {{-S, -H, -S}, lo, hi}, {{S, -H, S}, hi, lo},
    {{S, -H, S}, hi, lo}, {{-S, -H, -S}, lo, hi}, {{-S, -H, S}, lo, lo},
}};

constexpr int kFirstVertex[kSkySlots] = {30, 24, 0, 12, 18, 6};

const char* const kNames[kSkyPhases][kSkySlots] = {
    {"mpcarentan_dn.jpg", "box_5_TRAIN.jpg", "box_12_TRAIN2.jpg", "box_34_TRAIN1.jpg", "box_12_TRAIN1.jpg",
     "box_34_TRAIN2.jpg"},
    {"mpcarentan_dn.jpg", "day_5.jpg", "day34_2.jpg", "day12_1.jpg", "day34_1.jpg", "day12_2.jpg"},
    {"mpcarentan_dn.jpg", "box_5_up.jpg", "box_12_2.jpg", "box_34_1.jpg", "box_12_1.jpg", "box_34_2.jpg"},
    {"mpcarentan_dn.jpg", "box_5_REG.jpg", "box_12_REG2.jpg", "box_34_REG1.jpg", "box_12_REG1.jpg",
     "box_34_REG2.jpg"},
};

// P = origin + u * du + v * dv, solved from three corners of the face.
struct FaceMap {
  Vec3 origin, du, dv;
};

FaceMap SolveFace(int slot) {
  const int f = kFirstVertex[slot];
  const SkyVertex& a = kVertices[static_cast<std::size_t>(f)];
  const SkyVertex& b = kVertices[static_cast<std::size_t>(f + 1)];
  const SkyVertex& c = kVertices[static_cast<std::size_t>(f + 2)];
  const float u1 = b.u - a.u, v1 = b.v - a.v, u2 = c.u - a.u, v2 = c.v - a.v;
  const float det = u1 * v2 - u2 * v1;
  if (std::fabs(det) < 1e-9f) throw std::logic_error("degenerate sky face");
  const Vec3 p1 = b.position - a.position, p2 = c.position - a.position;
  FaceMap m;
  m.du = (p1 * v2 - p2 * v1) * (1.0f / det);
  m.dv = (p2 * u1 - p1 * u2) * (1.0f / det);
  m.origin = a.position - m.du * a.u - m.dv * a.v;
  return m;
}

}  // namespace

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalised(Vec3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0f / l) : a;
}

const std::array<SkyVertex, 36>& SkyBoxVertices() { return kVertices; }

int FirstVertexOfSlot(int slot) { return kFirstVertex[slot]; }

const char* PhaseName(SkyPhase phase) {
  switch (phase) {
    case SkyPhase::Dawn: return "dawn";
    case SkyPhase::Day: return "day";
    case SkyPhase::Dusk: return "dusk";
    case SkyPhase::Night: return "night";
  }
  return "?";
}

std::string SkyEntryName(SkyPhase phase, int slot) {
  return std::string("Texture/SkyBox/") + kNames[static_cast<int>(phase)][slot];
}

std::string ArchivePathOfSkyFace(SkyPhase phase, int slot) {
  return std::string("453/texture/SkyBox/") + kNames[static_cast<int>(phase)][slot];
}

Vec3 SkyFacePoint(int slot, float u, float v) {
  static const FaceMap kMaps[kSkySlots] = {SolveFace(0), SolveFace(1), SolveFace(2),
                                            SolveFace(3), SolveFace(4), SolveFace(5)};
  const FaceMap& m = kMaps[slot];
  return m.origin + m.du * u + m.dv * v;
}

}  // namespace mediagen
