// A flat landscape for tests of what stands on the ground: n x n points laid like the
// shipped terrain (x grows with the column, z falls with the row, centred on the origin),
// cells of the shipped size, all at height h.
#pragma once
#include "world/terrain_map.h"

inline constexpr float kShippedCell = 400.0f / 59.0f;

void MakeFlatLand(TerrainMap& land, int n, float h);
