#pragma once
// The fixed frame the world is designed around: where the scene puts the numerals, the
// hands and the rod, the grid of the terrain and the date banner. World units, y up; the
// viewer of the clock stands on the +z side looking towards -z (the 3 is at -x).
#include <array>
#include <cmath>

#include "world/geometry.h"

namespace mediagen::world::layout {

// The clock face is a plane tilted about x, rising towards -z.
inline constexpr float kFaceTiltDegrees = 27.4f;
inline constexpr float kNumeralTiltDegrees = 27.5f;
inline const float kFaceSlope = std::tan(Radians(kFaceTiltDegrees));  // rise per unit of -z
inline constexpr float kPivotZ = 15.0f;
inline constexpr float kSecondPivotY = 73.0f, kMinutePivotY = 71.0f, kHourPivotY = 70.0f;
inline constexpr Vec3f kRodPosition{0, 68.0f, 12.5f};
inline constexpr float kRodHeight = 14.5f;
// Heights the scene fits the hands to (their y extent); the models are built to those sizes so
// the fit scales them by 1.
inline constexpr float kSecondHandThickness = 0.6f, kMinuteHandThickness = 0.15f, kHourHandThickness = 0.17f;
inline constexpr float kNumeralThickness = 3.0f;

// The ground of the dial lies this far below the hour hand's plane, so the hands, the dial
// stones and the numerals clear it.
inline constexpr float kGroundBelowHands = 3.5f;
inline float FaceGroundY(float z) { return kHourPivotY - kGroundBelowHands + (kPivotZ - z) * kFaceSlope; }

struct NumeralSpot {
  float x, z;
  int digit;
};
// The fifteen numeral placements (two-digit hours are two entries).
inline constexpr std::array<NumeralSpot, 15> kNumeralSpots{{{-52.0f, -105.0f, 1},
                                                            {-90.0f, -70.2f, 2},
                                                            {-107.1f, -26.2f, 3},
                                                            {-92.5f, 19.3f, 4},
                                                            {-52.2f, 51.7f, 5},
                                                            {0.0f, 65.13f, 6},
                                                            {52.2f, 51.7f, 7},
                                                            {90.5f, 19.3f, 8},
                                                            {107.1f, -26.2f, 9},
                                                            {92.5f, -70.2f, 1},
                                                            {74.5f, -70.2f, 0},
                                                            {56.0f, -105.0f, 1},
                                                            {38.0f, -105.0f, 1},
                                                            {9.0f, -115.0f, 1},
                                                            {-9.0f, -115.0f, 2}}};

// Terrain grid: 60 x 60 points on the nominal 400 x 400 grid, row 0 at z = +200.
inline constexpr int kGrid = 60;
inline constexpr float kExtent = 400.0f;
inline constexpr float kCell = kExtent / (kGrid - 1);
inline float GridX(int col) { return -kExtent / 2 + static_cast<float>(col) * kCell; }
inline float GridZ(int row) { return kExtent / 2 - static_cast<float>(row) * kCell; }

// The date banner of the flower bed: rows 5..9, columns 4..55.
inline constexpr int kBannerRowFirst = 5, kBannerRowLast = 9, kBannerColFirst = 4, kBannerColLast = 55;
inline constexpr int kLetteringType = 3, kBareType = 9;

// Distance from the hands' pivot measured along the tilted face (what a hand's length is
// compared with).
inline float FaceDistance(float x, float z) {
  const float along = (z - kPivotZ) / std::cos(Radians(kFaceTiltDegrees));
  return std::sqrt(x * x + along * along);
}

// Reach of each hand's pointer from the pivot, along the face. The hour hand must stay short
// of the 6 (56 units away), whose top face is level with the hour hand's plane.
inline constexpr float kSecondHandReach = 66.0f, kMinuteHandReach = 61.0f, kHourHandReach = 42.0f;

// The dial: a stone rim round the numeral ring, centred (horizontally) on z = kDialCentreZ,
// with radii measured along the face, and a medallion under the hands' pivot.
inline constexpr float kDialCentreZ = -25.0f;
inline constexpr float kDialRimInner = 117.0f, kDialRimOuter = 123.0f;
inline constexpr float kMedallionRadius = 9.0f;
inline constexpr float kDialThickness = 1.2f;
// Face coordinates: x, and s = distance along the face from the dial centre (+s down-slope).
inline float FaceS(float z) { return (z - kDialCentreZ) / std::cos(Radians(kFaceTiltDegrees)); }
inline float DialRadius(float x, float z) { return std::sqrt(x * x + FaceS(z) * FaceS(z)); }

}  // namespace mediagen::world::layout
