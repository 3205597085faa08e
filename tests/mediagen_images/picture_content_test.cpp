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

// Type 3 writes the date on the banner's earth (hill_ground1). The grass pass draws tufts at
// 70 % brightness, so white petals turn grey and read grey-white on the earth: the lettering is
// one saturated colour instead, whose hue no pebble of the earth has, and its heads are still
// clearly lighter than the earth after the 70 % (1.4 times the earth's mean luma as built).
TEST(PictureContent, TheLetteringFlowersAreOneClearColourLighterThanTheEarth) {
  const Image letters = Decode("453/texture/Grass03.tga");
  int kept = 0, golden = 0, grey = 0;
  double headLuma = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const Colour c = At(letters, x, y);
      if (!Survives(c)) continue;
      ++kept;
      const float top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
      if (top > 0.6f && bottom > 0.75f * top) ++grey;  // white or grey: no clear colour
      if (c.r > 0.8f && c.g > 0.6f && c.g < 0.95f * c.r && c.b < 0.4f * c.r) {
        ++golden;
        headLuma += Luma(c);
      }
    }
  }
  ASSERT_GT(kept, 0);
  EXPECT_GT(golden, kept / 4) << "the heads must make most of what shows of a lettering tuft";
  EXPECT_LT(grey, kept / 50) << "grey-white heads";
  const Image earth = Decode("453/texture/Terra/hill_ground1.jpg");
  double earthLuma = 0;
  for (int y = 0; y < static_cast<int>(earth.height); ++y)
    for (int x = 0; x < static_cast<int>(earth.width); ++x) earthLuma += Luma(At(earth, x, y));
  earthLuma /= static_cast<double>(earth.width) * earth.height;
  ASSERT_GT(golden, 0);
  EXPECT_GT(0.7 * headLuma / golden, 1.3 * earthLuma) << "the lettering must stand out from the earth";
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

// Where the garden's land ends, the sky box shows through below the horizon; there the painted
// land must carry on as the land does, not as a pale plain that reads as a strip under the
// hills. On every side face of every set, the land 3 to 8 degrees below the horizon is no
// lighter than the land 20 to 30 degrees below it.
TEST(PictureContent, BelowTheHorizonTheSkyBoxPaintsLandWithoutAPaleStrip) {
  constexpr float kHalfWidth = 1000, kHalfHeight = 750;  // the box's side faces, in world units
  constexpr float kDegree = 0.0174533f;
  const char* const sides[] = {"box_12_TRAIN2.jpg", "box_34_TRAIN1.jpg", "box_12_TRAIN1.jpg", "box_34_TRAIN2.jpg",
                               "day34_2.jpg",       "day12_1.jpg",       "day34_1.jpg",       "day12_2.jpg",
                               "box_12_2.jpg",      "box_34_1.jpg",      "box_12_1.jpg",      "box_34_2.jpg",
                               "box_12_REG2.jpg",   "box_34_REG1.jpg",   "box_12_REG1.jpg",   "box_34_REG2.jpg"};
  for (const char* name : sides) {
    const Image face = Decode(std::string("453/texture/SkyBox/") + name);
    // Mean luma of the face between two elevations below the horizon (row 0 is the top edge).
    auto band = [&](float fromDegrees, float toDegrees) {
      double sum = 0;
      int n = 0;
      for (int x = 0; x < static_cast<int>(face.width); x += 4) {
        const float across = (2.0f * static_cast<float>(x) / static_cast<float>(face.width) - 1) * kHalfWidth;
        const float distance = std::sqrt(kHalfWidth * kHalfWidth + across * across);
        for (int y = 0; y < static_cast<int>(face.height); ++y) {
          const float up = kHalfHeight - 2 * kHalfHeight * (static_cast<float>(y) + 0.5f) / static_cast<float>(face.height);
          const float elevation = std::atan(up / distance);
          if (elevation > -fromDegrees * kDegree || elevation < -toDegrees * kDegree) continue;
          sum += Luma(At(face, x, y));
          ++n;
        }
      }
      return n ? sum / n : 0.0;
    };
    const double nearHorizon = band(3, 8), further = band(20, 30);
    ASSERT_GT(further, 0.0) << name;
    EXPECT_LT(nearHorizon, 1.15 * further) << name << ": a pale band under the hills";
  }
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
