// Writer of RAR 2.x archives (archive version 2.0, unpack version 20), the format of the
// media archives the executable carries. Used at build time to pack them, by the tests for
// round trips and fixtures, and by the rar2 tool.
//
// Link the static library `rar_writer`; then include it as "rar_writer.h" or "rar/rar_writer.h"
// (both directories are on its public include path). It needs nothing of the system's code.
//
// The media archives (stored entries, directory entries first, no end block):
//
//   std::vector<rar::ArchiveFile> files = {{"Data\\Land.eld", landBytes},
//                                          {"Models\\0.EMD", modelBytes}};
//   std::vector<std::uint8_t> archive = rar::WriteStoredArchive({"Data", "Models"}, files);
//
// Everything else (compressed, multimedia, solid, encrypted):
//
//   rar::ArchiveOptions options;
//   options.method = archive_format::kMethodBest;   // 0x30 stored, 0x31..0x35 compressed
//   options.multimedia = true;                       // audio blocks where they pay
//   options.solid = true;
//   options.password = "secret";                     // empty: not encrypted
//   rar::ArchiveWriter writer(options);
//   writer.AddDirectory("Sounds");
//   writer.AddFile("Sounds\\rain.wav", bytes);
//   std::vector<std::uint8_t> archive = writer.Finish();
//
// Names are stored as given: 8-bit characters, components separated by `\`, no terminator,
// at most 65535 bytes (the reader cuts them to 259). Output is deterministic: the same input
// gives the same bytes (the file time is a fixed option, not the clock).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/archive_format.h"

namespace rar {

// MS-DOS date and time 1980-01-01 00:00:00.
inline constexpr std::uint32_t kDefaultDosTime = 0x00210000;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;

struct ArchiveFile {
  std::string name;                 // e.g. "texture\\SkyBox\\day_0.jpg"
  std::vector<std::uint8_t> data;
};

// The archive layout of the shipped media: marker, 13-byte main header with flags 0, one
// directory entry per name (flags 0x80E0, sizes 0) first, then each file stored (method 0x30,
// host 2, unpack version 20, header of 32 + name bytes), and no end-of-archive block.
std::vector<std::uint8_t> WriteStoredArchive(const std::vector<std::string>& directories,
                                             const std::vector<ArchiveFile>& files);

struct ArchiveOptions {
  std::uint8_t method = archive_format::kMethodStored;  // 0x30 stored, 0x31..0x35 compressed
  bool multimedia = false;  // let the encoder choose audio blocks (1..4 channels)
  bool solid = false;       // one dictionary through all compressed entries
  std::string password;     // non-empty: every file entry enciphered (RAR 2.0 cipher)
  std::uint32_t dosTime = kDefaultDosTime;
  bool endBlock = false;    // append an end-of-archive block (the media archives have none)
};

// Collects entries in order and writes the archive at Finish().
class ArchiveWriter {
 public:
  explicit ArchiveWriter(ArchiveOptions options = {});

  void AddDirectory(std::string name);
  void AddFile(std::string name, std::vector<std::uint8_t> data);
  std::vector<std::uint8_t> Finish();

 private:
  struct Entry {
    std::string name;
    std::vector<std::uint8_t> data;
    bool directory = false;
  };
  ArchiveOptions options_;
  std::vector<Entry> entries_;
};

// ---- Building blocks, for fixtures that need exact or deliberately odd headers ----

// Every field of a file header (type 0x74). The header CRC is computed when written.
struct FileHeaderFields {
  std::uint16_t flags = archive_format::kLongBlock | archive_format::kDictionary1MiB;
  std::uint32_t packedSize = 0;
  std::uint32_t unpackedSize = 0;
  std::uint8_t hostOs = archive_format::kHostWin32;
  std::uint32_t crc = 0;            // CRC-32 of the unpacked contents
  std::uint32_t dosTime = kDefaultDosTime;
  std::uint8_t unpackVersion = archive_format::kUnpackVersion20;
  std::uint8_t method = archive_format::kMethodStored;
  std::uint32_t attributes = kAttributeArchive;
  std::uint16_t headerSize = 0;     // 0: 32 + name length; larger pads with zero bytes
};

void AppendMarker(std::vector<std::uint8_t>& out);
// Main header; extraBytes > 0 makes it longer than 13 bytes (zero filled).
void AppendMainHeader(std::vector<std::uint8_t>& out, std::uint16_t flags,
                      std::uint16_t extraBytes = 0);
// File header and name; the caller appends the data area (packedSize bytes).
void AppendFileHeader(std::vector<std::uint8_t>& out, const FileHeaderFields& fields,
                      std::string_view name);
// Any other block: 7-byte head, then (when flags has 0x8000) the u32 size of dataArea, then
// body, then dataArea.
void AppendBlock(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint16_t flags,
                 const std::vector<std::uint8_t>& body,
                 const std::vector<std::uint8_t>& dataArea = {});
void AppendEndBlock(std::vector<std::uint8_t>& out);

}  // namespace rar
