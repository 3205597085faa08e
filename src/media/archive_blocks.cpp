#include "media/archive_blocks.h"

#include <cstring>

#include "media/archive_format.h"

using namespace archive_format;

bool ArchiveFileHeader::IsDirectory() const {
  return (flags & kDictionaryMask) == kDirectoryFlags;
}

bool ArchiveFileHeader::IsEncrypted() const { return (flags & kFileEncrypted) != 0; }

bool ArchiveCursor::Read(void* to, std::uint32_t n) {
  if (n == 0 || view_.data == nullptr ||
      static_cast<std::uint64_t>(view_.offset) + n > view_.size) {
    return false;
  }
  std::memcpy(to, view_.data + view_.offset, n);
  view_.offset += n;
  return true;
}

bool ArchiveCursor::Open() {
  view_.offset = 0;
  std::uint8_t marker[kMarkerSize];
  if (!Read(marker, kMarkerSize) || !IsMarker(marker)) return false;
  std::uint8_t main[kMainHeaderSize];
  if (!Read(main, kMainHeaderSize)) return false;
  solid_ = (ReadU16(main + 3) & kMainSolid) != 0;
  std::uint16_t size = ReadU16(main + 5);
  if (size > kMainHeaderSize) view_.offset += size - kMainHeaderSize;
  return true;
}

ArchiveStep ArchiveCursor::Next(ArchiveFileHeader& h) {
  for (;;) {
    h = ArchiveFileHeader{};
    h.blockStart = view_.offset;
    std::uint8_t raw[kFileHeaderFixedSize];
    if (!Read(raw, kFileHeaderFixedSize)) return ArchiveStep::End;
    std::uint8_t type = raw[2];
    h.flags = ReadU16(raw + 3);
    h.headerSize = ReadU16(raw + 5);
    std::uint32_t dataSize = (h.flags & kLongBlock) ? ReadU32(raw + 7) : 0;
    h.dataStart = h.blockStart + h.headerSize;
    h.nextBlock = h.dataStart + dataSize;
    if (h.headerSize < kBlockHeadSize || h.nextBlock <= h.blockStart) return ArchiveStep::Broken;
    if (type == kSubBlockType) return ArchiveStep::SubBlock;
    if (type != kFileHeaderType) {
      if (h.nextBlock > view_.size) return ArchiveStep::End;  // nothing can follow
      view_.offset = static_cast<std::uint32_t>(h.nextBlock);
      continue;
    }
    h.packedSize = ReadU32(raw + 7);
    h.unpackedSize = ReadU32(raw + 11);
    h.hostOs = raw[15];
    h.crc = ReadU32(raw + 16);
    h.dosTime = ReadU32(raw + 20);
    h.unpackVersion = raw[24];
    h.method = raw[25];
    std::uint32_t nameLength = ReadU16(raw + 26);
    h.attributes = ReadU32(raw + 28);
    if (nameLength > kMaxNameLength) nameLength = kMaxNameLength;
    if (nameLength > 0 && !Read(h.name, nameLength)) return ArchiveStep::Broken;
    return ArchiveStep::Found;
  }
}

void ArchiveCursor::SkipData(const ArchiveFileHeader& h) {
  view_.offset = static_cast<std::uint32_t>(h.nextBlock > view_.size ? view_.size : h.nextBlock);
}

const std::uint8_t* ArchiveCursor::DataArea(const ArchiveFileHeader& h,
                                            std::uint32_t& available) const {
  available = 0;
  if (view_.data == nullptr || h.dataStart >= view_.size) return view_.data;
  std::uint64_t left = view_.size - h.dataStart;
  available = static_cast<std::uint32_t>(left < h.packedSize ? left : h.packedSize);
  return view_.data + h.dataStart;
}
