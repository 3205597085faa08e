#pragma once
// The plan of the garden: the height of the ground anywhere, and for every terrain grid
// point its ground layer and its flower-bed cell type (the grass cell k lies on point k).
//
// Around the clock the ground is exactly the face plane (so numerals and the dial lie flat
// on it); the date banner and the walk in front of it stay on that plane too; further out
// the garden rises into hills on both sides and a ridge behind.
#include <array>
#include <string>

#include "world/geometry.h"

namespace mediagen::world {

// Ground layers of the terrain (1-based, as the terrain file stores them).
enum GroundLayer : int { kEarth = 1, kLawn = 2, kMeadow = 3, kHillGrass = 4, kRock = 5, kSand = 6 };
inline const std::array<std::string, 6> kGroundLayerNames{"hill_ground1.jpg",  "grass1e_1.jpg",      "grass_hill6.jpg",
                                                          "grass_hill1.jpg",   "grass_islend1b.jpg", "detail_sand_gk06.jpg"};

float GroundHeight(float x, float z);

struct PlotCell {
  int layer = kLawn;
  int grass = 9;  // flower-bed cell type: 0..5 or 9 (nothing grows)
};
// The plan of grid point (col, row); the date banner comes out as empty ground (type 9), the
// date is planted into it afterwards.
PlotCell PlanCell(int col, int row);

// Where the scenery stands (x, z); y follows the ground.
inline constexpr Vec2f kHouseSpot{138.0f, -158.0f};
inline constexpr Vec2f kCubeSpot{-152.0f, 112.0f};

}  // namespace mediagen::world
