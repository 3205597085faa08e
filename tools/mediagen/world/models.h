#pragma once
// The world's models, built in world units so that the scene's FitToHeight sizes scale the
// clock parts by exactly 1 (their y extent is the size the scene fits them to).
//
// Model space: y up; the clock parts lie flat in the xz plane. Numerals read towards -x with
// their top towards -z; hands point to -z. Butterflies face +x with their wings along z.
#include <string>

#include "formats/emd_writer.h"
#include "formats/esa_writer.h"

namespace mediagen::world {

// Numerals: the '0' glyph of the serif face is kNumeralHeight tall along z; every glyph is
// narrowed by kNumeralSqueeze along x so two digits 18 units apart keep a gap.
inline constexpr float kNumeralHeight = 24.0f;
inline constexpr float kNumeralSqueeze = 0.75f;
formats::EmdFile NumeralModel(int digit, const std::string& fontPath);

enum class HandKind { Second, Minute, Hour };
formats::EmdFile HandModel(HandKind kind);

formats::EmdFile RodModel();
formats::EmdFile DialModel();
formats::EmdFile HouseModel();
formats::EmdFile CubeModel();

// Butterflies: variant 1..8 selects the wing texture "butterfly<variant>.tga".
inline constexpr int kButterflyVariants = 8;
std::string ButterflyTexture(int variant);
formats::EmdFile ButterflyModel(int variant);
formats::EsaFile ButterflyAnimation();
inline constexpr float kButterflyHalfSpan = 3.2f;  // wing length from the body, model units

}  // namespace mediagen::world
