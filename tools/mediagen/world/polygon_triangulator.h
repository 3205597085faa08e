#pragma once
// Triangulates a set of closed 2D contours (outlines and holes, as a font gives them) by
// bridging each hole into its enclosing outline and clipping ears.
//
// Contours may come in either orientation; nesting decides what is a hole (a contour inside
// an odd number of others). The result's triangles index `points` and are counter-clockwise
// (positive area with x right, y up). Deterministic: the same input gives the same output.
#include <array>
#include <vector>

#include "world/geometry.h"

namespace mediagen::world {

struct Triangulation {
  std::vector<Vec2f> points;
  std::vector<std::array<int, 3>> triangles;
};

float SignedArea(const std::vector<Vec2f>& contour);
// The contours turned so that outlines run counter-clockwise and holes clockwise.
std::vector<std::vector<Vec2f>> OrientContours(const std::vector<std::vector<Vec2f>>& contours);
Triangulation TriangulateContours(const std::vector<std::vector<Vec2f>>& contours);

}  // namespace mediagen::world
