#include "platform/os/text_encoding.h"

#include <gtest/gtest.h>

TEST(Cp1251ToUtf8, cyrillic_ascii_and_the_one_unassigned_byte) {
  // "Не найден" in code page 1251.
  EXPECT_EQ(platform::Cp1251ToUtf8("\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED"),
            "\xD0\x9D\xD0\xB5 \xD0\xBD\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD");
  EXPECT_EQ(platform::Cp1251ToUtf8("\xD1reate D3D complete"), "\xD0\xA1reate D3D complete");
  EXPECT_EQ(platform::Cp1251ToUtf8("\x88\x98\xB9"), "\xE2\x82\xAC\xEF\xBF\xBD\xE2\x84\x96");
  EXPECT_EQ(platform::Cp1251ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}
