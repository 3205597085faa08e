// Archives made by real RAR 1.5 / 2.x archivers (../shared/testdata/rar): every entry of
// unpack version 20 extracts with its CRC; RAR 1.5 entries never come back as good data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive_fixtures.h"
#include "media/archive_listing.h"
#include "media/crc32.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path RarDir() { return std::filesystem::path(MARWICK_TESTDATA_DIR) / "rar"; }

Bytes Load(const char* file) {
  std::ifstream in(RarDir() / file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RealArchives : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(RarDir())) {
      GTEST_SKIP() << "real archives not found at " << RarDir()
                   << " (the shared test data sits beside the repository)";
    }
  }
};

struct Expected {
  const char* file;
  const char* entry;
  std::uint32_t size;
  std::uint32_t crc;
  const char* password;
};

TEST_F(RealArchives, EveryVersion20EntryExtractsWithItsCrc) {
  const Expected cases[] = {
      {"Rar2.rar", "exe\\test.exe", 45056, 0xcfb109c8, nullptr},
      {"Rar2.rar", "jpg\\test.jpg", 40372, 0x088814e3, nullptr},
      {"Rar2.rar", "exe", 0, 0, nullptr},
      {"rar202-comment-nopsw.rar", "FILE1.TXT", 7, 0x7a197dba, nullptr},
      {"rar202-comment-nopsw.rar", "FILE2.TXT", 7, 0x785fc3e3, nullptr},
      {"rar202-comment-psw.rar", "FILE1.TXT", 7, 0x7a197dba, "password"},
      {"rar202-comment-psw.rar", "FILE2.TXT", 7, 0x785fc3e3, "password"},
      {"rar2-unix-owner.rar", "file.txt", 4, 0x7e3265a8, nullptr},
      {"rar20-password-compressed.rar", "SECRET.TXT", 87, 0x967e05a2, "password"},
      {"rar20-password-stored.rar", "SECRET.TXT", 87, 0x967e05a2, "password"},
      {"BoatModernEnglish-audio-text-unpack20.rar", "BoatModernEnglish.wav", 56464, 0x82d2ed89, nullptr},
      {"BoatModernEnglish-audio-text-unpack20.rar", "LICENSE.txt", 107, 0x8eaf20c4, nullptr},
      {"test_v2.rar", "p0.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "p1.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "p2.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "p3.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "p4.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "p5.bin", 16384, 0x10751aba, nullptr},
      {"test_v2.rar", "pMM.bin", 16384, 0x10751aba, nullptr},
      {"test_v2solid5.rar", "p5.bin", 16384, 0x10751aba, nullptr},
      {"test_v2solid5.rar", "p5_solid.bin", 16384, 0x10751aba, nullptr},
      {"rar2_lz.rar", "PROSE.TXT", 15361, 0x55f7c00e, nullptr},
  };
  for (const Expected& c : cases) {
    Bytes archive = Load(c.file);
    ASSERT_FALSE(archive.empty()) << c.file;
    auto got = Extract(archive, c.entry, c.password);
    ASSERT_TRUE(got) << c.file << ": " << c.entry;
    EXPECT_EQ(got->size(), c.size) << c.file << ": " << c.entry;
    EXPECT_EQ(Crc32(got->data(), got->size()), c.crc) << c.file << ": " << c.entry;
  }
}

TEST_F(RealArchives, EntryWithANonAsciiNameExtracts) {
  Bytes archive = Load("Rar2.rar");
  ResourceView view = ViewOf(archive);
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  ASSERT_TRUE(ListArchiveEntries(view, entries, solid));
  ASSERT_EQ(entries.size(), 5u);
  auto got = Extract(archive, entries[4].name);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), 15498u);
  EXPECT_EQ(Crc32(got->data(), got->size()), 0x9bd160fau);
}

TEST_F(RealArchives, EncryptedEntriesNeedTheRightPassword) {
  for (const char* file : {"rar20-password-compressed.rar", "rar20-password-stored.rar"}) {
    Bytes archive = Load(file);
    EXPECT_FALSE(Extract(archive, "SECRET.TXT")) << file;
    EXPECT_FALSE(Extract(archive, "SECRET.TXT", "Password")) << file;
    EXPECT_TRUE(Extract(archive, "SECRET.TXT", "password")) << file;
  }
}

TEST_F(RealArchives, Rar15EntriesNeverComeBackAsGoodData) {
  Bytes archive = Load("Rar15.rar");
  ResourceView view = ViewOf(archive);
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  ListArchiveEntries(view, entries, solid);
  int files = 0;
  for (const ArchiveFileHeader& e : entries) {
    if (e.IsDirectory() || e.unpackedSize == 0) continue;
    ++files;
    EXPECT_NE(e.unpackVersion, 20);
    EXPECT_FALSE(Extract(archive, e.name)) << e.name;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
