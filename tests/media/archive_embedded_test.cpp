// The two media archives the executable carries ("MediaData" 452 and 453): every entry
// extracts through OpenMediaResource and ExtractFile, in the shipped layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "media/archive_format.h"
#include "media/archive_listing.h"
#include "media/archive_reader.h"
#include "media/crc32.h"

namespace {

class EmbeddedArchive : public ::testing::TestWithParam<int> {};

TEST_P(EmbeddedArchive, EveryEntryExtractsAndTheLayoutIsTheShippedOne) {
  ResourceView view;
  OpenMediaResource(view, GetParam());
  if (view.data == nullptr) GTEST_SKIP() << "MediaData " << GetParam() << " is not embedded in this build";
  ASSERT_GT(view.size, 20u);
  EXPECT_EQ(0, std::memcmp(view.data, archive_format::kMarker, 7));
  EXPECT_EQ(archive_format::ReadU16(view.data + 10), 0);   // main flags
  EXPECT_EQ(archive_format::ReadU16(view.data + 12), 13);  // main header size

  std::vector<ArchiveFileHeader> entries;
  bool solid = true;
  ASSERT_TRUE(ListArchiveEntries(view, entries, solid));
  EXPECT_FALSE(solid);
  ASSERT_FALSE(entries.empty());
  bool seenFile = false;
  for (const ArchiveFileHeader& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.headerSize, 32u + std::strlen(e.name));
    EXPECT_EQ(e.hostOs, 2);
    EXPECT_EQ(e.unpackVersion, 20);
    EXPECT_EQ(e.method, 0x30);
    if (e.IsDirectory()) {
      EXPECT_FALSE(seenFile) << "directories come first";
      EXPECT_EQ(e.flags, 0x80E0);
    } else {
      seenFile = true;
    }
    unsigned char* data = nullptr;
    DWORD size = 0;
    ASSERT_EQ(ExtractFile(&data, &size, e.name, view, "any"), 1);
    EXPECT_EQ(size, e.IsDirectory() ? 0u : e.unpackedSize);
    EXPECT_EQ(Crc32(data, size), e.crc);
    std::free(data);
  }
  EXPECT_EQ(entries.back().nextBlock, view.size) << "no end block after the last entry's data";
}

INSTANTIATE_TEST_SUITE_P(MediaData, EmbeddedArchive, ::testing::Values(452, 453));

}  // namespace
