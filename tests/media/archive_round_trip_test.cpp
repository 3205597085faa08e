// Writer -> reader round trips: stored, compressed, multimedia, solid and encrypted archives
// of many sizes and kinds of data, and the unpacker's edge cases built as exact streams.
#include <gtest/gtest.h>

#include "archive_fixtures.h"
#include "media/archive_format.h"
#include "media/archive_listing.h"
#include "media/crc32.h"
#include "media/rar20_tables.h"
#include "rar_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Mode {
  const char* what;
  std::uint8_t method;
  bool multimedia;
  bool solid;
  const char* password;
};

const Mode kModes[] = {
    {"stored", 0x30, false, false, ""},
    {"fastest", 0x31, false, false, ""},
    {"normal", 0x33, false, false, ""},
    {"best", 0x35, false, false, ""},
    {"multimedia", 0x33, true, false, ""},
    {"solid", 0x35, false, true, ""},
    {"solid multimedia", 0x33, true, true, ""},
    {"encrypted stored", 0x30, false, false, "garden"},
    {"encrypted solid", 0x33, true, true, "garden"},
};

Bytes Write(const Mode& m, const std::vector<rar::ArchiveFile>& files) {
  rar::ArchiveOptions o;
  o.method = m.method;
  o.multimedia = m.multimedia;
  o.solid = m.solid;
  o.password = m.password;
  rar::ArchiveWriter w(o);
  w.AddDirectory("dir");
  for (const auto& f : files) w.AddFile(f.name, f.data);
  return w.Finish();
}

const char* PasswordOf(const Mode& m) { return m.password[0] ? m.password : nullptr; }

TEST(ArchiveRoundTrip, EveryModeAndSizeComesBackExactly) {
  const std::size_t sizes[] = {0, 1, 2, 3, 17, 258, 4096, 65537};
  for (const Mode& m : kModes) {
    std::vector<rar::ArchiveFile> files;
    for (std::size_t n : sizes) {
      files.push_back({"dir\\random" + std::to_string(n), RandomBytes(n, static_cast<std::uint32_t>(n))});
      files.push_back({"dir\\text" + std::to_string(n), StructuredBytes(n, static_cast<std::uint32_t>(n) + 7)});
      files.push_back({"dir\\audio" + std::to_string(n), AudioBytes(n, 2, 3)});
      files.push_back({"dir\\zeros" + std::to_string(n), Bytes(n, 0)});
    }
    Bytes archive = Write(m, files);
    for (const auto& f : files) {
      auto got = Extract(archive, f.name.c_str(), PasswordOf(m));
      ASSERT_TRUE(got) << m.what << ": " << f.name;
      EXPECT_TRUE(*got == f.data) << m.what << ": " << f.name;
    }
  }
}

TEST(ArchiveRoundTrip, LargeEntriesWrapTheWindow) {
  // Several MiB, with repeats reaching far back: matches across the window's wrap-around and
  // distances near 1 MiB.
  Bytes big = StructuredBytes(3 * 1024 * 1024 + 123, 99);
  Bytes far = RandomBytes(700 * 1024, 5);
  Bytes repeated = far;
  repeated.insert(repeated.end(), far.begin(), far.end());  // distance 700 KiB
  Bytes window = RandomBytes(archive_format::kUnpackVersion20 ? rar20::kWindowSize : 0, 8);
  for (std::uint8_t method : {std::uint8_t{0x31}, std::uint8_t{0x35}}) {
    Mode m{"large", method, false, false, ""};
    Bytes archive = Write(m, {{"big", big}, {"repeated", repeated}, {"window", window}});
    EXPECT_TRUE(*Extract(archive, "big") == big);
    EXPECT_TRUE(*Extract(archive, "repeated") == repeated);
    EXPECT_TRUE(*Extract(archive, "window") == window);
  }
  // Repeats compress: the writer really finds the far matches.
  Bytes archive = Write({"far", 0x35, false, false, ""}, {{"repeated", repeated}});
  EXPECT_LT(archive.size(), repeated.size() * 6 / 10);
}

TEST(ArchiveRoundTrip, SolidArchiveDecodesEntriesAheadOfTheWantedOne) {
  Bytes shared = StructuredBytes(40000, 1);
  std::vector<rar::ArchiveFile> files;
  for (int i = 0; i < 5; ++i) {
    Bytes b = shared;  // later entries are mostly matches into earlier ones
    b.push_back(static_cast<std::uint8_t>(i));
    files.push_back({"e" + std::to_string(i), b});
  }
  Mode solid{"solid", 0x35, false, true, ""};
  Bytes archive = Write(solid, files);
  Mode alone{"alone", 0x35, false, false, ""};
  EXPECT_LT(archive.size() * 3, Write(alone, files).size()) << "the dictionary is shared";
  ResourceView view = ViewOf(archive);
  std::vector<ArchiveFileHeader> entries;
  bool isSolid = false;
  ASSERT_TRUE(ListArchiveEntries(view, entries, isSolid));
  EXPECT_TRUE(isSolid);
  EXPECT_EQ(entries[1].flags & archive_format::kFileSolid, 0);  // the first file starts fresh
  EXPECT_NE(entries[2].flags & archive_format::kFileSolid, 0);
  for (int i = 4; i >= 0; --i) {
    auto got = Extract(archive, ("e" + std::to_string(i)).c_str());
    ASSERT_TRUE(got) << i;
    EXPECT_TRUE(*got == files[static_cast<std::size_t>(i)].data) << i;
  }
}

TEST(ArchiveRoundTrip, MultimediaModePaysOnAudioAndKeepsChannelsApart) {
  for (int channels : {1, 2, 4}) {
    Bytes audio = AudioBytes(200000, channels, 11);
    Bytes mm = Write({"mm", 0x33, true, false, ""}, {{"a.wav", audio}});
    Bytes lz = Write({"lz", 0x33, false, false, ""}, {{"a.wav", audio}});
    EXPECT_LT(mm.size(), lz.size()) << channels << " channels";
    EXPECT_TRUE(*Extract(mm, "a.wav") == audio) << channels;
  }
}

TEST(ArchiveRoundTrip, ManySmallBlocksSwitchTablesInMidStream) {
  // Mixed text and audio in 1 KiB blocks: table switches between normal and audio mode with
  // different channel counts, inside one entry and across solid entries.
  Bytes mixed;
  for (int i = 0; i < 40; ++i) {
    Bytes part = (i % 3 == 0) ? AudioBytes(1024, 1 + i % 4, static_cast<std::uint32_t>(i))
                              : StructuredBytes(1024, static_cast<std::uint32_t>(i));
    mixed.insert(mixed.end(), part.begin(), part.end());
  }
  rar::ArchiveOptions o;
  o.method = 0x33;
  o.multimedia = true;
  o.solid = true;
  rar::ArchiveWriter w(o);
  w.AddFile("one", mixed);
  w.AddFile("two", Bytes(mixed.rbegin(), mixed.rend()));
  w.AddFile("three", mixed);
  Bytes archive = w.Finish();
  EXPECT_TRUE(*Extract(archive, "three") == mixed);
  EXPECT_TRUE(*Extract(archive, "one") == mixed);
}

TEST(ArchiveRoundTrip, WrongPasswordOrDamagedDataFailsTheCrc) {
  Bytes text = StructuredBytes(5000, 4);
  for (std::uint8_t method : {std::uint8_t{0x30}, std::uint8_t{0x33}}) {
    Bytes archive = Write({"enc", method, false, false, "right"}, {{"t", text}});
    EXPECT_TRUE(Extract(archive, "t", "right"));
    EXPECT_FALSE(Extract(archive, "t", "wrong"));
    EXPECT_FALSE(Extract(archive, "t"));
  }
  Bytes archive = Write({"lz", 0x33, false, false, ""}, {{"t", text}});
  ResourceView view = ViewOf(archive);
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  ASSERT_TRUE(ListArchiveEntries(view, entries, solid));
  std::size_t dataStart = static_cast<std::size_t>(entries.back().dataStart);
  for (std::size_t at : {archive.size() - 1, archive.size() / 2, dataStart, dataStart + 5}) {
    Bytes damaged = archive;
    damaged[at] ^= 0x10;
    EXPECT_FALSE(Extract(damaged, "t")) << at;
  }
  for (std::size_t keep : {archive.size() - 1, archive.size() - 100, std::size_t{60}}) {
    EXPECT_FALSE(Extract(Bytes(archive.begin(), archive.begin() + static_cast<long>(keep)), "t")) << keep;
  }
}

TEST(ArchiveRoundTrip, WriterOutputIsDeterministic) {
  std::vector<rar::ArchiveFile> files = {{"a", StructuredBytes(30000, 2)}, {"b", AudioBytes(9000, 2, 1)}};
  for (const Mode& m : kModes) EXPECT_EQ(Write(m, files), Write(m, files)) << m.what;
}

}  // namespace
