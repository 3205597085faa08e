#include <stdexcept>

#include "world/extrusion.h"
#include "world/glyph_outline.h"
#include "world/materials.h"
#include "world/models.h"
#include "world/scene_layout.h"

namespace mediagen::world {

formats::EmdFile NumeralModel(int digit, const std::string& fontPath) {
  if (digit < 0 || digit > 9) throw std::invalid_argument("numeral digit outside 0..9");
  // One scale for every digit (taken from the '0'), so the numerals share a cap height.
  const GlyphOutline zero = LoadGlyphOutline(fontPath, U'0');
  const float scale = kNumeralHeight / (zero.max.y - zero.min.y);
  const GlyphOutline glyph = LoadGlyphOutline(fontPath, static_cast<char32_t>(U'0' + digit));
  const Vec2f centre = (glyph.min + glyph.max) * 0.5f;

  // Glyph (x right, y up) to model (x, z): reading direction -x, top of the glyph -z.
  std::vector<std::vector<Vec2f>> contours;
  for (const auto& c : glyph.contours) {
    std::vector<Vec2f> out;
    for (const Vec2f& p : c) out.push_back({-(p.x - centre.x) * scale * kNumeralSqueeze, -(p.y - centre.y) * scale});
    contours.push_back(std::move(out));
  }
  const float halfW = (glyph.max.x - glyph.min.x) * 0.5f * scale * kNumeralSqueeze;
  const float halfH = (glyph.max.y - glyph.min.y) * 0.5f * scale;

  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kNumeralTexture, 0.75f, 0.5f));
  MeshBuilder mesh("Text01");
  const int group = mesh.AddGroup(0);
  // The whole glyph covers the whole image, upright as read: u left to right (-x), v top (-z)
  // to bottom.
  AddSlab(mesh, group, contours, {layout::kNumeralThickness, 35.0f, 0.04f},
          [&](float x, float z) { return Vec2f{(halfW - x) / (2 * halfW), (z + halfH) / (2 * halfH)}; });
  file.meshes.push_back(mesh.Build());
  return file;
}

}  // namespace mediagen::world
