// What the pictures must show for the product to look right where it draws them: alpha
// where blending and alpha tests cut, light glyphs on black for the additive read-out,
// tiling ground, flower colours that survive the grass pass.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "media_pictures.h"

namespace {

using media_pictures::At;
using media_pictures::Colour;
using media_pictures::Decode;

float Luma(Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(PictureContent, TheMoonIsOpaqueInsideItsDiscAndTransparentOutside) {
  const Image moon = Decode("453/texture/moon.tga");
  ASSERT_EQ(moon.width, 256u);
  EXPECT_EQ(At(moon, 128, 128).a, 1.0f);
  EXPECT_GT(Luma(At(moon, 128, 128)), 0.4f);
  for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 1}}) EXPECT_EQ(At(moon, x, y).a, 0.0f);
}

TEST(PictureContent, SunAndFlareSpritesFadeToNothingAtTheirBorders) {
  // Drawn additively as screen quads: any alpha on the border would show the quad's edge.
  for (const char* name : {"corona.tga", "coronacircle.tga", "coronaringa.tga"}) {
    const Image s = Decode(std::string("453/texture/") + name);
    ASSERT_GT(s.width, 0u) << name;
    const int n = static_cast<int>(s.width);
    float borderMax = 0, inside = 0;
    for (int i = 0; i < n; ++i) {
      for (const Colour c : {At(s, i, 0), At(s, i, n - 1), At(s, 0, i), At(s, n - 1, i)}) borderMax = std::max(borderMax, c.a);
      inside = std::max(inside, At(s, i, n / 2).a);
    }
    EXPECT_EQ(borderMax, 0.0f) << name;
    EXPECT_GT(inside, 0.3f) << name;
  }
}

// Pixels that survive the grass pass: alpha x 0.7 above the reference 100 of 255.
bool Survives(Colour c) { return c.a * 0.7f * 255.0f > 100.0f; }

TEST(PictureContent, GrassTuftsStandOnTheBottomEdgeAndSurviveTheAlphaTest) {
  for (int k = 0; k < 6; ++k) {
    const std::string name = "453/texture/Grass0" + std::to_string(k) + ".tga";
    const Image t = Decode(name);
    ASSERT_EQ(t.width, 256u) << name;
    int bottom = 0, top = 0, kept = 0;
    for (int x = 0; x < 256; ++x) {
      bottom += Survives(At(t, x, 255)) ? 1 : 0;
      top += Survives(At(t, x, 0)) ? 1 : 0;
    }
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) kept += Survives(At(t, x, y)) ? 1 : 0;
    EXPECT_GT(bottom, 40) << name << ": the tuft grows from the ground row (v = 1)";
    EXPECT_LT(top, bottom) << name;
    EXPECT_GT(kept, 256 * 256 / 10) << name << ": too little is left after the alpha test";
    EXPECT_LT(kept, 256 * 256 * 7 / 10) << name << ": a tuft, not a wall";
    // Everything is either clearly kept or clearly cut, so the edge does not shimmer.
    int undecided = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) undecided += (At(t, x, y).a > 0.15f && At(t, x, y).a < 0.7f) ? 1 : 0;
    EXPECT_LT(undecided, kept / 4) << name;
  }
}

TEST(PictureContent, TheLetteringFlowersAreBrightWhiteAgainstTheOtherBeds) {
  // Type 3 writes the date; at 70 % brightness its flower heads must still read as white.
  auto whiteShare = [](const Image& t) {
    int white = 0, kept = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const Colour c = At(t, x, y);
        if (!Survives(c)) continue;
        ++kept;
        if (std::min({c.r, c.g, c.b}) > 0.85f) ++white;
      }
    }
    return kept ? static_cast<float>(white) / static_cast<float>(kept) : 0.0f;
  };
  const float lettering = whiteShare(Decode("453/texture/Grass03.tga"));
  EXPECT_GT(lettering, 0.2f);
  for (int k : {0, 1, 2, 4, 5}) EXPECT_LT(whiteShare(Decode("453/texture/Grass0" + std::to_string(k) + ".tga")), lettering / 3) << k;
}

TEST(PictureContent, ReadoutGlyphsAreLightOnBlack) {
  for (const char* d : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "P", "M", "dot", "ddot"}) {
    const std::string name = std::string("452/Digits/digit_") + d + ".jpg";
    const Image g = Decode(name);
    ASSERT_EQ(g.width, 64u) << name;
    float border = 0, brightest = 0;
    for (int i = 0; i < 64; ++i) {
      for (const Colour c : {At(g, i, 0), At(g, i, 63), At(g, 0, i), At(g, 63, i)}) border = std::max(border, Luma(c));
      for (int j = 0; j < 64; ++j) brightest = std::max(brightest, Luma(At(g, i, j)));
    }
    EXPECT_LT(border, 0.08f) << name << ": the cell around the glyph must add nothing";
    EXPECT_GT(brightest, 0.85f) << name;
  }
}

TEST(PictureContent, GroundLayersTileWithoutASeam) {
  // The jump across the picture's wrap must look like any step between neighbouring pixels.
  for (const char* t : {"hill_ground1", "grass1e_1", "grass_hill6", "grass_hill1", "grass_islend1b", "detail_sand_gk06"}) {
    const Image g = Decode(std::string("453/texture/Terra/") + t + ".jpg");
    ASSERT_EQ(g.width, 512u) << t;
    double wrapX = 0, wrapY = 0, inner = 0;
    for (int i = 0; i < 512; ++i) {
      wrapX += std::fabs(Luma(At(g, 511, i)) - Luma(At(g, 0, i)));
      wrapY += std::fabs(Luma(At(g, i, 511)) - Luma(At(g, i, 0)));
      inner += std::fabs(Luma(At(g, 255, i)) - Luma(At(g, 256, i)));
    }
    EXPECT_LT(wrapX, 1.6 * inner + 2.0) << t;
    EXPECT_LT(wrapY, 1.6 * inner + 2.0) << t;
  }
}

TEST(PictureContent, TheLoadingCornersAreSingleTransparentWhitePixels) {
  for (const char* c : {"corner_493.tga", "corner_494.tga", "corner_495.tga"}) {
    const Image p = Decode(c);
    ASSERT_EQ(p.width * p.height, 1u) << c;
    EXPECT_EQ(p.argb[0], 0x00FFFFFFu) << c;
  }
}

TEST(PictureContent, TheLogoHasLetteringOnATransparentGround) {
  const Image logo = Decode("logo_492.tga");
  ASSERT_EQ(logo.width, 256u);
  int clear = 0, solid = 0;
  for (std::uint32_t p : logo.argb) {
    clear += (p >> 24) == 0 ? 1 : 0;
    solid += (p >> 24) == 255 ? 1 : 0;
  }
  EXPECT_GT(clear, 256 * 128 / 3);
  EXPECT_GT(solid, 600);
}

TEST(PictureContent, DarkSetsAreDarkAndBrightSetsBright) {
  // The sky passes night, dawn, day and dusk; the zenith picture shows it most plainly.
  auto meanLuma = [](const char* name) {
    const Image s = Decode(std::string("453/texture/SkyBox/") + name);
    double sum = 0;
    for (int y = 0; y < static_cast<int>(s.height); y += 8)
      for (int x = 0; x < static_cast<int>(s.width); x += 8) sum += Luma(At(s, x, y));
    return sum / ((s.width / 8) * (s.height / 8));
  };
  const double night = meanLuma("box_5_REG.jpg"), dawn = meanLuma("box_5_TRAIN.jpg"), day = meanLuma("day_5.jpg"),
               dusk = meanLuma("box_5_up.jpg");
  EXPECT_LT(night, 0.15);
  EXPECT_GT(day, 0.4);
  EXPECT_GT(dawn, night);
  EXPECT_GT(dusk, night);
}

}  // namespace
