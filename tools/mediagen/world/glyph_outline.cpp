#include "world/glyph_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace mediagen::world {
namespace {

struct Flattener {
  std::vector<std::vector<Vec2f>>* contours;
  Vec2f pen;
  int steps;
};

Vec2f ToVec(const FT_Vector* v) { return {static_cast<float>(v->x), static_cast<float>(v->y)}; }

void Emit(Flattener& f, Vec2f p) {
  std::vector<Vec2f>& c = f.contours->back();
  if (!c.empty() && c.back().x == p.x && c.back().y == p.y) return;
  c.push_back(p);
}

int MoveTo(const FT_Vector* to, void* user) {
  auto& f = *static_cast<Flattener*>(user);
  f.contours->emplace_back();
  f.pen = ToVec(to);
  Emit(f, f.pen);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& f = *static_cast<Flattener*>(user);
  f.pen = ToVec(to);
  Emit(f, f.pen);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& f = *static_cast<Flattener*>(user);
  const Vec2f p0 = f.pen, p1 = ToVec(control), p2 = ToVec(to);
  for (int i = 1; i <= f.steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(f.steps), u = 1 - t;
    Emit(f, p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
  f.pen = p2;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& f = *static_cast<Flattener*>(user);
  const Vec2f p0 = f.pen, p1 = ToVec(c1), p2 = ToVec(c2), p3 = ToVec(to);
  for (int i = 1; i <= f.steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(f.steps), u = 1 - t;
    Emit(f, p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  f.pen = p3;
  return 0;
}

}  // namespace

GlyphOutline LoadGlyphOutline(const std::string& fontPath, char32_t character, int curveSteps) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType could not start");
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, &FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0)
    throw std::runtime_error("cannot open the font " + fontPath + " (install fonts-dejavu-core)");
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    throw std::runtime_error("the font " + fontPath + " has no outline for the character");

  GlyphOutline out;
  Flattener f{&out.contours, {}, curveSteps};
  FT_Outline_Funcs funcs{};
  funcs.move_to = &MoveTo;
  funcs.line_to = &LineTo;
  funcs.conic_to = &ConicTo;
  funcs.cubic_to = &CubicTo;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) != 0) throw std::runtime_error("cannot read the glyph outline");

  out.min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  out.max = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (auto& c : out.contours) {
    // A closed contour repeats its start point at the end.
    if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
    for (const Vec2f& p : c) {
      out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
      out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
  }
  std::erase_if(out.contours, [](const std::vector<Vec2f>& c) { return c.size() < 3; });
  return out;
}

}  // namespace mediagen::world
