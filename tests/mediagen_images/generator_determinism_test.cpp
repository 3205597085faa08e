// Two runs of the images generator write the same bytes: the build is reproducible and the
// archives do not change when nothing changed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_pictures.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImagesGenerator, ASecondRunWritesTheSameBytes) {
  const fs::path fresh = fs::path(MARWICK_TEST_OUTPUT_DIR) / "mediagen_images_rerun";
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  const std::string command = "\"" + media_pictures::ImagesGenerator() + "\" \"" + fresh.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fresh)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), fresh);
    const fs::path built = fs::path(media_pictures::MediaDir()) / relative;
    ASSERT_TRUE(fs::exists(built)) << relative << " is not in the built media";
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(built)) << relative << " differs between two runs";
  }
  EXPECT_GE(files, 80);
  fs::remove_all(fresh);
}

}  // namespace
