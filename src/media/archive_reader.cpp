#include "media/archive_reader.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/archive_blocks.h"
#include "media/archive_format.h"
#include "media/crc32.h"
#include "media/rar20_cipher.h"
#include "media/rar20_unpacker.h"

using namespace archive_format;

namespace {

constexpr std::size_t kNameBufferSize = 260;
constexpr std::size_t kPasswordBufferSize = 256;
constexpr std::size_t kCompareLimit = 512;

using Block = std::unique_ptr<std::uint8_t, decltype(&std::free)>;

// Working state of one ExtractFile call; the password and keys are wiped when it ends.
struct ReaderContext {
  explicit ReaderContext(ResourceView& view) : cursor(view) {}
  ~ReaderContext() {
    volatile char* p = password;
    for (std::size_t i = 0; i < sizeof password; ++i) p[i] = 0;
    cipher.Wipe();
  }

  ArchiveCursor cursor;
  char password[kPasswordBufferSize] = {};
  std::unique_ptr<Rar20Unpacker> unpacker;  // made for the first compressed entry
  Rar20Cipher cipher;
};

// Every decoded symbol takes at least one bit and yields at most 260 bytes, and a stored
// entry cannot hold more than its data area: a header claiming more is refused unread.
bool SizesPlausible(const ArchiveFileHeader& h, std::uint32_t available) {
  if (h.method == kMethodStored) return h.unpackedSize <= available;
  return h.unpackedSize <= static_cast<std::uint64_t>(available) * 8 * 261 + 261;
}

// Copies or decodes one entry into out; out is null for entries of a solid archive ahead of
// the wanted one. Returns false for failures that end the whole extraction.
// crc receives the CRC-32 of the bytes produced, computed as they are written.
bool ProcessEntry(ReaderContext& ctx, const ArchiveFileHeader& h, std::uint8_t* out,
                  std::uint32_t& produced, std::uint32_t& crc) {
  produced = 0;
  crc = 0;
  if (h.unpackVersion < kMinUnpackVersion || h.unpackVersion > kMaxUnpackVersion) return false;
  if (h.IsDirectory()) return true;  // no contents, and the solid window stays as it is

  std::uint32_t available = 0;
  const std::uint8_t* data = ctx.cursor.DataArea(h, available);
  bool encrypted = ctx.password[0] != '\0' && h.IsEncrypted();
  Block plain(nullptr, &std::free);
  if (encrypted && h.unpackVersion >= 20) {  // older ciphers: passed through, CRC fails
    // The data area is padded to whole 16-byte blocks; the last block is needed in full.
    std::uint32_t whole = available / Rar20Cipher::kBlockSize * Rar20Cipher::kBlockSize;
    plain.reset(static_cast<std::uint8_t*>(std::malloc(whole ? whole : 1)));
    if (!plain) return false;
    std::memcpy(plain.get(), data, whole);
    ctx.cipher.InitCipherKeys(ctx.password);
    ctx.cipher.DecipherBuffer(plain.get(), whole);
    data = plain.get();
    available = whole;
  }

  if (h.method == kMethodStored) {
    if (out == nullptr) return true;  // stored entries take no part in a solid window
    std::uint32_t n = available < h.unpackedSize ? available : h.unpackedSize;
    // One pass in cache-sized pieces: each piece is checked while it is still in cache.
    constexpr std::uint32_t kPiece = 64 * 1024;
    std::uint32_t state = kCrc32Initial;
    for (std::uint32_t done = 0; done < n;) {
      std::uint32_t piece = n - done < kPiece ? n - done : kPiece;
      std::memcpy(out + done, data + done, piece);
      state = Crc32Update(state, out + done, piece);
      done += piece;
    }
    produced = n;
    crc = state ^ kCrc32Initial;
    return true;
  }
  if (!ctx.unpacker) ctx.unpacker = std::make_unique<Rar20Unpacker>();
  bool solid = ctx.cursor.Solid() && (h.flags & kFileSolid) != 0;
  // The wanted entry is the last one decoded: nothing continues from its window.
  bool windowNeededAfter = out == nullptr;
  if (!ctx.unpacker->UnpackEntry(data, available, out, h.unpackedSize, solid, produced,
                                 windowNeededAfter)) {
    return false;
  }
  crc = ctx.unpacker->OutputCrc();
  return true;
}

}  // namespace

bool ArchiveNamesMatch(const char* entryName, const char* requestedName) {
  auto fold = [](char c) -> unsigned char {
    if (c == '\\' || c == '/') return '_';
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    return static_cast<unsigned char>(c);
  };
  for (std::size_t i = 0; i < kCompareLimit; ++i) {
    unsigned char a = fold(entryName[i]);
    unsigned char b = fold(requestedName[i]);
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

int ExtractFile(unsigned char** outData, DWORD* outSize, const char* name, ResourceView& view,
                const char* password) {
  if (outData) *outData = nullptr;
  if (outSize) *outSize = 0;
  if (outData == nullptr || outSize == nullptr || name == nullptr) return 0;
  if (std::strlen(name) >= kNameBufferSize) return 0;

  ReaderContext ctx(view);
  if (password != nullptr) {
    if (std::strlen(password) >= kPasswordBufferSize) return 0;
    std::strcpy(ctx.password, password);
  }
  if (!ctx.cursor.Open()) return 0;

  ArchiveFileHeader h;
  for (;;) {
    if (ctx.cursor.Next(h) != ArchiveStep::Found) return 0;
    bool wanted = ArchiveNamesMatch(h.name, name);
    if (!wanted && !ctx.cursor.Solid()) {
      ctx.cursor.SkipData(h);
      continue;
    }
    Block block(nullptr, &std::free);
    std::uint32_t expected = h.IsDirectory() ? 0 : h.unpackedSize;
    if (wanted) {
      std::uint32_t available = 0;
      ctx.cursor.DataArea(h, available);
      if (expected > 0 && !SizesPlausible(h, available)) return 0;
      block.reset(static_cast<std::uint8_t*>(std::malloc(expected ? expected : 1)));
      if (!block) return 0;
    }
    std::uint32_t produced = 0;
    std::uint32_t crc = 0;
    if (!ProcessEntry(ctx, h, block.get(), produced, crc)) return 0;
    ctx.cursor.SkipData(h);
    if (!wanted) continue;

    if (produced != expected) return 0;  // truncated or damaged: never a partial block
    if (crc != h.crc) return 0;  // CRC-32 of exactly the block's bytes
    *outData = block.release();
    *outSize = produced;
    return 1;
  }
}
