#pragma once
// The world's data files other than models: terrain, flower-bed cell map, object map, camera
// and route tracks, the grass wave program. Each builder is deterministic.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/camera_track_writer.h"
#include "formats/object_map_writer.h"
#include "formats/terrain_writer.h"

namespace mediagen::world {

formats::EldFile BuildTerrain();

// The flower-bed cells with the date the shipped map carries (3 October 2005) planted.
inline constexpr int kStoredDay = 3, kStoredMonth = 10, kStoredYear = 2005;
std::vector<std::int32_t> BuildGrassCells();

// Model list order and object order of the object map.
formats::EmpFile BuildObjectMap();

// Tracks 0..4: closed butterfly routes; 5..21: camera paths; 17..19 are filmed with a fixed
// view towards -z, so they run in front of the clock on the +z side.
inline constexpr int kRouteTracks = 5, kTrackCount = 22;
formats::EvdFile BuildCameraTracks();

// The vs.1.1 program that waves the grass tufts.
std::string GrassShaderText();

}  // namespace mediagen::world
