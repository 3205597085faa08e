// ExtractFile on in-memory archives written by the project's writer: names, the search,
// failures and buffer ownership.
#include "media/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "archive_fixtures.h"
#include "media/archive_format.h"
#include "media/crc32.h"
#include "rar_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes SceneLikeArchive() {
  return rar::WriteStoredArchive({"Data", "Models"},
                                 {{"Data\\Grass.egr", Text("grass map")},
                                  {"Models\\0.EMD", Text("model zero")},
                                  {"Data\\Empty.bin", {}}});
}

TEST(ArchiveReader, StoredArchiveHasTheShippedLayout) {
  Bytes a = rar::WriteStoredArchive({"Data"}, {{"Data\\Land.eld", Text("xyz")}});
  ASSERT_EQ(a.size(), 7u + 13 + (32 + 4) + (32 + 13) + 3);
  EXPECT_EQ(0, std::memcmp(a.data(), archive_format::kMarker, 7));
  EXPECT_EQ(a[9], 0x73);                              // main header type
  EXPECT_EQ(a[10] | (a[11] << 8), 0);                 // flags
  EXPECT_EQ(a[12] | (a[13] << 8), 13);                // size
  const std::uint8_t* dir = a.data() + 20;
  EXPECT_EQ(dir[2], 0x74);
  EXPECT_EQ(dir[3] | (dir[4] << 8), 0x80E0);
  EXPECT_EQ(dir[5] | (dir[6] << 8), 32 + 4);
  const std::uint8_t* file = dir + 36;
  EXPECT_EQ(file[5] | (file[6] << 8), 32 + 13);
  EXPECT_EQ(file[15], 2);      // host
  EXPECT_EQ(file[24], 20);     // unpack version
  EXPECT_EQ(file[25], 0x30);   // stored
  EXPECT_EQ(archive_format::ReadU32(file + 16), Crc32("xyz", 3));
  EXPECT_EQ(0, std::memcmp(a.data() + a.size() - 3, "xyz", 3));  // no end block after the data
}

TEST(ArchiveReader, NamesMatchAcrossSeparatorsAndCase) {
  Bytes a = SceneLikeArchive();
  for (const char* name : {"Models\\0.EMD", "Models/0.emd", "models\\0.emd", "MODELS_0.EMD",
                           "Models_0.emd"}) {
    auto got = Extract(a, name);
    ASSERT_TRUE(got) << name;
    EXPECT_EQ(*got, Text("model zero")) << name;
  }
  EXPECT_EQ(*Extract(a, "Data/grass.egr"), Text("grass map"));
  EXPECT_FALSE(Extract(a, "Models/0.em"));
  EXPECT_FALSE(Extract(a, "Models/0.emdx"));
}

TEST(ArchiveReader, DirectoriesAndEmptyEntriesGiveValidEmptyBlocks) {
  Bytes a = SceneLikeArchive();
  auto dir = Extract(a, "Models");
  ASSERT_TRUE(dir);
  EXPECT_TRUE(dir->empty());
  auto empty = Extract(a, "data/empty.bin");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ArchiveReader, FirstMatchingEntryWins) {
  Bytes a = rar::WriteStoredArchive({}, {{"a\\b", Text("first")}, {"A/B", Text("second")}});
  EXPECT_EQ(*Extract(a, "a/b"), Text("first"));
}

TEST(ArchiveReader, MissingNameRunsOffTheEndAndFails) {
  Bytes a = SceneLikeArchive();
  ResourceView view = ViewOf(a);
  unsigned char* data = nullptr;
  DWORD size = 7;
  EXPECT_EQ(ExtractFile(&data, &size, "Models/1.emd", view, nullptr), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(view.offset, a.size());  // the search stopped at the end
}

TEST(ArchiveReader, OffsetRestartsAtZeroOnEveryCall) {
  Bytes a = SceneLikeArchive();
  ResourceView view = ViewOf(a);
  unsigned char* data = nullptr;
  DWORD size = 0;
  ASSERT_EQ(ExtractFile(&data, &size, "Data/Empty.bin", view, nullptr), 1);
  std::free(data);
  ASSERT_EQ(ExtractFile(&data, &size, "Data/Grass.egr", view, nullptr), 1);  // earlier entry
  EXPECT_EQ(Bytes(data, data + size), Text("grass map"));
  std::free(data);
}

TEST(ArchiveReader, PasswordChangesNothingForPlainEntries) {
  Bytes a = SceneLikeArchive();
  EXPECT_EQ(*Extract(a, "Models/0.emd", "any password"), Text("model zero"));
}

TEST(ArchiveReader, AlternativeMarkerAndLongerMainHeaderAreAccepted) {
  Bytes a;
  a.insert(a.end(), std::begin(archive_format::kAltMarker), std::end(archive_format::kAltMarker));
  rar::AppendMainHeader(a, 0, 9);
  rar::FileHeaderFields f;
  f.packedSize = f.unpackedSize = 4;
  f.crc = Crc32("data", 4);
  f.headerSize = 32 + 1 + 6;  // extra fields after the name are skipped
  rar::AppendFileHeader(a, f, "x");
  a.insert(a.end(), {'d', 'a', 't', 'a'});
  EXPECT_EQ(*Extract(a, "X"), Text("data"));
}

TEST(ArchiveReader, OtherBlocksAreSkippedButASubBlockEndsTheSearch) {
  Bytes a;
  rar::AppendMarker(a);
  rar::AppendMainHeader(a, 0);
  rar::AppendBlock(a, 0x75, 0x8000, {1, 2, 3}, Bytes(100, 0xEE));  // a comment-like block
  rar::FileHeaderFields f;
  f.packedSize = f.unpackedSize = 2;
  f.crc = Crc32("ok", 2);
  rar::AppendFileHeader(a, f, "one");
  a.insert(a.end(), {'o', 'k'});
  rar::AppendBlock(a, archive_format::kSubBlockType, 0x8000, {0, 0}, Bytes(40, 0));
  rar::AppendFileHeader(a, f, "two");
  a.insert(a.end(), {'o', 'k'});
  EXPECT_EQ(*Extract(a, "one"), Text("ok"));
  EXPECT_FALSE(Extract(a, "two"));
}

TEST(ArchiveReader, RefusesWhatIsNoArchive) {
  Bytes good = SceneLikeArchive();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"short marker", Bytes(good.begin(), good.begin() + 6)},
      {"no main header", Bytes(good.begin(), good.begin() + 19)},
      {"wrong marker", [&] { Bytes b = good; b[0] = 'r'; return b; }()},
  };
  for (const Case& c : cases) EXPECT_FALSE(Extract(c.bytes, "Models/0.emd")) << c.what;

  ResourceView cleared;  // what OpenMediaResource leaves for an unknown id
  unsigned char* data = nullptr;
  DWORD size = 0;
  EXPECT_EQ(ExtractFile(&data, &size, "Models/0.emd", cleared, nullptr), 0);
}

TEST(ArchiveReader, OpenMediaResourceClearsTheViewForAnUnknownId) {
  std::uint8_t byte = 0;
  ResourceView view{&byte, 1, 1};
  OpenMediaResource(view, 999);
  EXPECT_EQ(view.data, nullptr);
  EXPECT_EQ(view.size, 0u);
  EXPECT_EQ(view.offset, 0u);
}

TEST(ArchiveReader, BrokenHeadersFail) {
  rar::FileHeaderFields f;
  f.packedSize = f.unpackedSize = 2;
  f.crc = Crc32("ok", 2);
  auto build = [&](auto mutate) {
    Bytes a;
    rar::AppendMarker(a);
    rar::AppendMainHeader(a, 0);
    std::size_t at = a.size();
    rar::AppendFileHeader(a, f, "skip");
    a.insert(a.end(), {'o', 'k'});
    rar::AppendFileHeader(a, f, "want");
    a.insert(a.end(), {'o', 'k'});
    mutate(a.data() + at);
    return a;
  };
  EXPECT_TRUE(Extract(build([](std::uint8_t*) {}), "want"));
  EXPECT_FALSE(Extract(build([](std::uint8_t* h) { h[5] = 6; h[6] = 0; }), "want"))
      << "header size below 7";
  EXPECT_FALSE(Extract(build([](std::uint8_t* h) { h[7] = h[8] = h[9] = h[10] = 0xFF; }), "want"))
      << "data size running past the end";
}

TEST(ArchiveReader, UnpackVersionOutside13To20FailsBeforeReadingData) {
  for (std::uint8_t version : {12, 13, 20, 21, 29}) {
    Bytes a;
    rar::AppendMarker(a);
    rar::AppendMainHeader(a, 0);
    rar::FileHeaderFields f;
    f.packedSize = f.unpackedSize = 2;
    f.crc = Crc32("ok", 2);
    f.unpackVersion = version;
    rar::AppendFileHeader(a, f, "v");
    a.insert(a.end(), {'o', 'k'});
    EXPECT_EQ(Extract(a, "v").has_value(), version >= 13 && version <= 20) << int(version);
  }
}

TEST(ArchiveReader, DamagedOrTruncatedStoredEntryFailsItsCrc) {
  Bytes a = SceneLikeArchive();
  Bytes damaged = a;
  auto at = std::search(damaged.begin(), damaged.end(), std::begin("model zero"),
                        std::end("model zero") - 1);
  ASSERT_NE(at, damaged.end());
  *at ^= 1;
  EXPECT_FALSE(Extract(damaged, "Models/0.emd"));
  EXPECT_TRUE(Extract(damaged, "Data/Grass.egr"));

  Bytes truncated(a.begin(), at + 4 - damaged.begin() + a.begin());
  EXPECT_FALSE(Extract(truncated, "Models/0.emd"));
}

TEST(ArchiveReader, OverlongNameOrPasswordIsRefused) {
  Bytes a = SceneLikeArchive();
  std::string longName(260, 'a');
  EXPECT_FALSE(Extract(a, longName.c_str()));
  std::string longPassword(256, 'p');
  EXPECT_FALSE(Extract(a, "Models/0.emd", longPassword.c_str()));
  EXPECT_TRUE(Extract(a, "Models/0.emd", std::string(255, 'p').c_str()));
}

TEST(ArchiveReader, EntryNamesAreCutTo259Bytes) {
  std::string stored(300, 'n');
  Bytes a = rar::WriteStoredArchive({}, {{stored, Text("long")}});
  EXPECT_EQ(*Extract(a, std::string(259, 'N').c_str()), Text("long"));
}

}  // namespace
