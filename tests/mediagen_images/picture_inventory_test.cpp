// Every picture the product looks up exists under the name it asks for, decodes with the
// platform's decoders, has the size the product expects, and carries alpha exactly when its
// name says so (names ending in "a"/"s", the .tga files, keep the file's own format).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_pictures.h"

namespace {

struct Expected {
  std::string path;  // relative to the media folder
  std::uint32_t width, height;
};

std::vector<Expected> ExpectedPictures() {
  std::vector<Expected> e;
  const char* sky[] = {"box_5_TRAIN", "box_12_TRAIN2", "box_34_TRAIN1", "box_12_TRAIN1", "box_34_TRAIN2",
                       "day_5",       "day34_2",       "day12_1",       "day34_1",       "day12_2",
                       "box_5_up",    "box_12_2",      "box_34_1",      "box_12_1",      "box_34_2",
                       "box_5_REG",   "box_12_REG2",   "box_34_REG1",   "box_12_REG1",   "box_34_REG2"};
  for (const char* s : sky) e.push_back({std::string("453/texture/SkyBox/") + s + ".jpg", 512, 512});
  for (const char* t : {"hill_ground1", "grass1e_1", "grass_hill6", "grass_hill1", "grass_islend1b", "detail_sand_gk06"})
    e.push_back({std::string("453/texture/Terra/") + t + ".jpg", 512, 512});
  e.push_back({"453/texture/Terra/Black.bmp", 8, 8});
  for (int k = 0; k < 6; ++k) e.push_back({"453/texture/Grass0" + std::to_string(k) + ".tga", 256, 256});
  e.push_back({"453/texture/corona.tga", 256, 256});
  e.push_back({"453/texture/coronacircle.tga", 128, 128});
  e.push_back({"453/texture/coronaringa.tga", 128, 128});
  e.push_back({"453/texture/moon.tga", 256, 256});
  e.push_back({"453/texture/spheremap2.bmp", 256, 256});
  // Textures the world's models name.
  e.push_back({"453/texture/numeral_gilt.jpg", 256, 256});
  e.push_back({"453/texture/hand_steel.jpg", 128, 128});
  e.push_back({"453/texture/rod_brass.jpg", 128, 128});
  e.push_back({"453/texture/dial_stone.jpg", 256, 256});
  e.push_back({"453/texture/dial_medallion.jpg", 256, 256});
  e.push_back({"453/texture/house_wall.jpg", 256, 256});
  e.push_back({"453/texture/house_roof.jpg", 256, 256});
  e.push_back({"453/texture/house_door.jpg", 128, 256});
  e.push_back({"453/texture/house_window.jpg", 128, 128});
  e.push_back({"453/texture/grass1e_1.jpg", 256, 256});
  for (int k = 1; k <= 8; ++k) e.push_back({"453/texture/butterfly" + std::to_string(k) + ".tga", 128, 128});
  for (const char* d : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "P", "M", "dot", "ddot"})
    e.push_back({std::string("452/Digits/digit_") + d + ".jpg", 64, 64});
  // Resources of the executable outside the archives.
  e.push_back({"loading_489.jpg", 512, 512});
  e.push_back({"logo_492.tga", 256, 128});
  for (const char* c : {"corner_493.tga", "corner_494.tga", "corner_495.tga"}) e.push_back({c, 1, 1});
  e.push_back({"preview_432.bmp", 155, 115});
  e.push_back({"dialog_434.bmp", 192, 144});
  e.push_back({"about_437.bmp", 74, 74});
  return e;
}

bool NameMarksAlpha(const std::string& path) {
  const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(path.back())));
  return last == 'a' || last == 's';
}

TEST(PictureInventory, EveryPictureDecodesAtItsSizeWithAlphaAsItsNameSays) {
  for (const Expected& e : ExpectedPictures()) {
    SCOPED_TRACE(e.path);
    const Image image = media_pictures::Decode(e.path);
    EXPECT_EQ(image.width, e.width);
    EXPECT_EQ(image.height, e.height);
    if (NameMarksAlpha(e.path)) {
      EXPECT_EQ(image.fileFormat, D3DFMT_A8R8G8B8) << "a .tga name keeps the file's alpha";
    } else {
      EXPECT_NE(image.fileFormat, D3DFMT_A8R8G8B8) << "an opaque picture must not carry alpha";
    }
  }
}

TEST(PictureInventory, FileTypesAreWhatTheLoadersAndTheWindowsExpect) {
  // JPEGs start FF D8; the preview, dialog and About pictures and the sphere map are 24-bit BMPs;
  // the TGAs the loading screen draws in its corners are 32-bit.
  for (const Expected& e : ExpectedPictures()) {
    const std::vector<std::uint8_t> b = media_pictures::ReadBytes(e.path);
    ASSERT_GT(b.size(), 18u) << e.path;
    const std::string ext = e.path.substr(e.path.size() - 3);
    if (ext == "jpg") {
      EXPECT_TRUE(b[0] == 0xFF && b[1] == 0xD8) << e.path;
    } else if (ext == "bmp") {
      EXPECT_TRUE(b[0] == 'B' && b[1] == 'M') << e.path;
      EXPECT_EQ(b[28], 24) << e.path << " must be a 24-bit bitmap";
    } else {
      EXPECT_EQ(b[2], 2) << e.path << " is an uncompressed true-colour TGA";
      EXPECT_EQ(b[16], 32) << e.path << " carries 32 bits per pixel";
    }
  }
}

TEST(PictureInventory, TheBottomSkyPictureStaysAbsent) {
  EXPECT_TRUE(media_pictures::ReadBytes("453/texture/SkyBox/mpcarentan_dn.jpg").empty());
}

TEST(PictureInventory, TheIconIsA64PixelRgbaPng) {
  const std::vector<std::uint8_t> b = media_pictures::ReadBytes("icon_224.png");
  ASSERT_GT(b.size(), 33u);
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], signature[i]);
  auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
  };
  EXPECT_EQ(be32(16), 64u);  // IHDR width
  EXPECT_EQ(be32(20), 64u);  // IHDR height
  EXPECT_EQ(b[24], 8);       // bits per channel
  EXPECT_EQ(b[25], 6);       // colour type RGBA
}

}  // namespace
