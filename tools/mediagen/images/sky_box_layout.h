// The sky box the product draws: 36 vertices (two triangles per face) with their world
// positions and texture coordinates, which face slot draws which vertex range, and the
// archive names of the four phase sets. A face picture is painted by sending each pixel's
// texture coordinate back through this table to the world direction it shows.
#pragma once

#include <array>
#include <string>

namespace mediagen {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b);
Vec3 Normalised(Vec3 a);

struct SkyVertex {
  Vec3 position;
  float u = 0, v = 0;
};

// The 36 vertices in drawing order.
const std::array<SkyVertex, 36>& SkyBoxVertices();

// Slot 0 bottom, 1 top, 2 side z = +1000, 3 side x = -1000, 4 side x = +1000, 5 side z = -1000.
constexpr int kSkySlots = 6;
int FirstVertexOfSlot(int slot);

enum class SkyPhase { Dawn = 0, Day = 1, Dusk = 2, Night = 3 };
constexpr int kSkyPhases = 4;
const char* PhaseName(SkyPhase phase);

// Archive entry name of a slot's picture in a phase set ("Texture/SkyBox/...").
std::string SkyEntryName(SkyPhase phase, int slot);
// Where the generator writes that picture: "453/texture/SkyBox/<file>" (the archive's
// folders are spelled in lower case on disk; the lookup ignores case).
std::string ArchivePathOfSkyFace(SkyPhase phase, int slot);
// The bottom picture is never shipped: the terrain hides the floor of the box.
constexpr int kSkyBottomSlot = 0;

// Maps a texture coordinate on a slot's face to the world position on the box (the
// direction from the box centre). Affine in (u, v), derived from the slot's vertices;
// coordinates outside the face's range extrapolate across its plane.
Vec3 SkyFacePoint(int slot, float u, float v);

}  // namespace mediagen
