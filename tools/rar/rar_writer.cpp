#include "rar_writer.h"

#include <stdexcept>
#include <utility>

#include "media/crc32.h"
#include "media/rar20_cipher.h"
#include "rar20_encoder.h"

using namespace archive_format;

namespace rar {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The header CRC is the low half of the CRC-32 of the header from its type byte on.
void SealHeader(std::vector<std::uint8_t>& out, std::size_t start) {
  std::uint32_t crc = Crc32(out.data() + start + 2, out.size() - start - 2);
  out[start] = static_cast<std::uint8_t>(crc);
  out[start + 1] = static_cast<std::uint8_t>(crc >> 8);
}

std::vector<std::uint8_t> Encipher(std::vector<std::uint8_t> data, const std::string& password) {
  data.resize((data.size() + 15) / 16 * 16, 0);
  Rar20Cipher cipher;
  cipher.InitCipherKeys(password.c_str());
  cipher.EncipherBuffer(data.data(), data.size());
  cipher.Wipe();
  return data;
}

}  // namespace

void AppendMarker(std::vector<std::uint8_t>& out) {
  out.insert(out.end(), std::begin(kMarker), std::end(kMarker));
}

void AppendMainHeader(std::vector<std::uint8_t>& out, std::uint16_t flags,
                      std::uint16_t extraBytes) {
  std::size_t start = out.size();
  PutU16(out, 0);
  out.push_back(kMainHeaderType);
  PutU16(out, flags);
  PutU16(out, kMainHeaderSize + extraBytes);
  PutU16(out, 0);
  PutU32(out, 0);
  out.insert(out.end(), extraBytes, 0);
  SealHeader(out, start);
}

void AppendFileHeader(std::vector<std::uint8_t>& out, const FileHeaderFields& f,
                      std::string_view name) {
  if (name.size() > 0xFFFF - kFileHeaderFixedSize) throw std::length_error("entry name too long");
  std::size_t natural = kFileHeaderFixedSize + name.size();
  std::size_t size = f.headerSize == 0 ? natural : f.headerSize;
  std::size_t start = out.size();
  PutU16(out, 0);
  out.push_back(kFileHeaderType);
  PutU16(out, f.flags);
  PutU16(out, static_cast<std::uint32_t>(size));
  PutU32(out, f.packedSize);
  PutU32(out, f.unpackedSize);
  out.push_back(f.hostOs);
  PutU32(out, f.crc);
  PutU32(out, f.dosTime);
  out.push_back(f.unpackVersion);
  out.push_back(f.method);
  PutU16(out, static_cast<std::uint32_t>(name.size()));
  PutU32(out, f.attributes);
  out.insert(out.end(), name.begin(), name.end());
  if (size > natural) out.insert(out.end(), size - natural, 0);
  SealHeader(out, start);
}

void AppendBlock(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint16_t flags,
                 const std::vector<std::uint8_t>& body, const std::vector<std::uint8_t>& dataArea) {
  bool longBlock = (flags & kLongBlock) != 0;
  std::size_t size = kBlockHeadSize + (longBlock ? 4 : 0) + body.size();
  if (size > 0xFFFF) throw std::length_error("block header too long");
  std::size_t start = out.size();
  PutU16(out, 0);
  out.push_back(type);
  PutU16(out, flags);
  PutU16(out, static_cast<std::uint32_t>(size));
  if (longBlock) PutU32(out, static_cast<std::uint32_t>(dataArea.size()));
  out.insert(out.end(), body.begin(), body.end());
  SealHeader(out, start);
  out.insert(out.end(), dataArea.begin(), dataArea.end());
}

void AppendEndBlock(std::vector<std::uint8_t>& out) {
  AppendBlock(out, kEndOfArchiveType, 0x4000, {});
}

std::vector<std::uint8_t> WriteStoredArchive(const std::vector<std::string>& directories,
                                             const std::vector<ArchiveFile>& files) {
  ArchiveWriter writer;
  for (const std::string& d : directories) writer.AddDirectory(d);
  for (const ArchiveFile& f : files) writer.AddFile(f.name, f.data);
  return writer.Finish();
}

ArchiveWriter::ArchiveWriter(ArchiveOptions options) : options_(std::move(options)) {
  if (options_.method < kMethodStored || options_.method > kMethodBest) {
    throw std::invalid_argument("method must be 0x30..0x35");
  }
  if (options_.password.size() > kMaxPasswordLength) {
    throw std::invalid_argument("password longer than 255 bytes");
  }
}

void ArchiveWriter::AddDirectory(std::string name) {
  entries_.push_back(Entry{std::move(name), {}, true});
}

void ArchiveWriter::AddFile(std::string name, std::vector<std::uint8_t> data) {
  if (data.size() > 0xFFFFFFF0u) throw std::length_error("entry larger than 4 GiB");
  entries_.push_back(Entry{std::move(name), std::move(data), false});
}

std::vector<std::uint8_t> ArchiveWriter::Finish() {
  bool compressed = options_.method != kMethodStored;
  bool solid = options_.solid && compressed;
  std::vector<std::uint8_t> out;
  AppendMarker(out);
  AppendMainHeader(out, solid ? kMainSolid : 0);

  // The encoder sees all compressed entries at once: in a solid archive each entry's stream
  // ends with the table block the next one starts with.
  std::vector<std::vector<std::uint8_t>> packed(entries_.size());
  if (compressed) {
    std::vector<EncoderInput> inputs;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].directory) continue;
      inputs.push_back(EncoderInput{entries_[i].data.data(), entries_[i].data.size()});
      index.push_back(i);
    }
    EncoderOptions encoderOptions;
    encoderOptions.level = options_.method - kMethodStored;
    encoderOptions.multimedia = options_.multimedia;
    encoderOptions.solid = solid;
    std::vector<std::vector<std::uint8_t>> streams = EncodeRar20(inputs, encoderOptions);
    for (std::size_t k = 0; k < index.size(); ++k) packed[index[k]] = std::move(streams[k]);
  }

  bool first = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    FileHeaderFields f;
    f.dosTime = options_.dosTime;
    if (e.directory) {
      f.flags = kLongBlock | kDirectoryFlags;
      f.attributes = kAttributeDirectory;
      f.method = kMethodStored;
      AppendFileHeader(out, f, e.name);
      continue;
    }
    std::vector<std::uint8_t> area = compressed ? std::move(packed[i]) : e.data;
    if (!options_.password.empty()) {
      area = Encipher(std::move(area), options_.password);
      f.flags |= kFileEncrypted;
    }
    if (solid && !first) f.flags |= kFileSolid;
    first = false;
    f.method = options_.method;
    f.packedSize = static_cast<std::uint32_t>(area.size());
    f.unpackedSize = static_cast<std::uint32_t>(e.data.size());
    f.crc = Crc32(e.data.data(), e.data.size());
    AppendFileHeader(out, f, e.name);
    out.insert(out.end(), area.begin(), area.end());
  }
  if (options_.endBlock) AppendEndBlock(out);
  return out;
}

}  // namespace rar
