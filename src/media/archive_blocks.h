// Walking the blocks of a RAR 2.x archive held in a ResourceView: the marker and main header,
// then one file header after another. Used by the extraction and by archive listings.
//
//   ArchiveCursor cursor(view);
//   if (!cursor.Open()) ...                    // no marker or no main header: not an archive
//   ArchiveFileHeader h;
//   while (cursor.Next(h) == ArchiveStep::Found) { ...; cursor.SkipData(h); }
//
// Reads never go outside the view; sizes from the archive are checked before use.
#pragma once
#include <cstdint>

#include "media/resource_view.h"

struct ArchiveFileHeader {
  std::uint64_t blockStart = 0;
  std::uint64_t dataStart = 0;   // block start + header size
  std::uint64_t nextBlock = 0;   // data start + data size
  std::uint16_t flags = 0;
  std::uint16_t headerSize = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t unpackedSize = 0;
  std::uint8_t hostOs = 0;
  std::uint32_t crc = 0;
  std::uint32_t dosTime = 0;
  std::uint8_t unpackVersion = 0;
  std::uint8_t method = 0;
  std::uint32_t attributes = 0;
  char name[260] = {};           // cut to 259 bytes, zero-terminated

  bool IsDirectory() const;
  bool IsEncrypted() const;
};

enum class ArchiveStep {
  Found,   // a file header
  End,     // fewer than 32 bytes left (no end block is needed)
  Broken,  // header size below 7, not advancing, or the name outside the data
  SubBlock // a sub-block (type 0x77): the search ends there
};

class ArchiveCursor {
 public:
  explicit ArchiveCursor(ResourceView& view) : view_(view) {}

  // Starts at offset 0: marker (either form) and main header; skips a longer main header.
  bool Open();
  bool Solid() const { return solid_; }

  // Moves to the next file header, skipping other block types by their sizes.
  ArchiveStep Next(ArchiveFileHeader& header);
  // Moves the offset behind the entry's data area (or to the end of the view).
  void SkipData(const ArchiveFileHeader& header);

  // The entry's data area as far as the view holds it; available receives its length.
  const std::uint8_t* DataArea(const ArchiveFileHeader& header, std::uint32_t& available) const;

  // Copies n > 0 bytes at the offset and advances, only when all of them are there.
  bool Read(void* to, std::uint32_t n);

 private:
  ResourceView& view_;
  bool solid_ = false;
};
