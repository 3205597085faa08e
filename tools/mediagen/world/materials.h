#pragma once
// Material presets of the world models; the texture names are the images the images
// generator paints (docs/media.md lists them).
#include <string>

#include "formats/emd_writer.h"

namespace mediagen::world {

inline formats::EmdMaterialRecord TexturedMaterial(std::string texture, float ambient = 0.7f, float specular = 0.3f) {
  formats::EmdMaterialRecord m;
  m.ambient = {ambient, ambient, ambient};
  m.diffuse = {1, 1, 1};
  m.specular = {specular, specular, specular};
  m.textureName = std::move(texture);
  return m;
}

inline constexpr const char* kNumeralTexture = "numeral_gilt.jpg";
inline constexpr const char* kHandTexture = "hand_steel.jpg";
inline constexpr const char* kRodTexture = "rod_brass.jpg";
inline constexpr const char* kDialStoneTexture = "dial_stone.jpg";
inline constexpr const char* kDialMedallionTexture = "dial_medallion.jpg";
inline constexpr const char* kHouseWallTexture = "house_wall.jpg";
inline constexpr const char* kHouseRoofTexture = "house_roof.jpg";
inline constexpr const char* kHouseDoorTexture = "house_door.jpg";
inline constexpr const char* kHouseWindowTexture = "house_window.jpg";
inline constexpr const char* kCubeTexture = "grass1e_1.jpg";

}  // namespace mediagen::world
