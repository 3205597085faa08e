// How the garden looks at a given local time: which sky sets blend and how far, the light
// level, which butterflies are out, and where the sun or moon stands.
#pragma once
#include <cstdint>

struct TimeOfDay {
  int skySetIndex;   // drawn opaque; (index + 1) % 4 is blended over it
  int skyBlend;      // 0..255
  float lightLevel;  // ambient level of light 0
  std::uint32_t activeObjects;  // bit k: map object k is out (only objects 2..9 are decided)
};

TimeOfDay TimeOfDayAt(int hour24, int minute);

// The sun's angles (degrees) at a time of day. False from 22:00 to 22:59, when the angles
// keep the values of the last frame before.
bool SunAnglesAt(int hour24, int minute, int second, float& angleA, float& angleB);
