// A scene object's handle on one texture of the process-wide texture table: two texts (for
// a loaded texture the second holds its file name) and the table index, -1 = no texture.
#pragma once
#include <cstdint>
#include <cstddef>

struct TextureRef {
  char first[128] = {};
  char second[128] = {};
  std::int32_t index = -1;
};
static_assert(sizeof(TextureRef) == 260, "a texture reference is 260 bytes");

// Copies a text into a 128-byte field, cut to fit and always terminated.
inline void SetRefText(char (&field)[128], const char* text) {
  std::size_t n = 0;
  for (; text != nullptr && n + 1 < sizeof field && text[n] != '\0'; ++n) field[n] = text[n];
  field[n] = '\0';
}
