// A scene object's handle on one texture of the process-wide texture table: two texts (for
// a loaded texture the second holds its file name) and the table index, -1 = no texture.
#pragma once
#include <cstdint>
#include <cstring>

struct TextureRef {
  char first[128] = {};
  char second[128] = {};
  std::int32_t index = -1;
};
static_assert(sizeof(TextureRef) == 260, "a texture reference is 260 bytes");

// Copies a text into a 128-byte field, cut to fit and always terminated.
inline void SetRefText(char (&field)[128], const char* text) {
  std::strncpy(field, text ? text : "", sizeof field - 1);
  field[sizeof field - 1] = '\0';
}
