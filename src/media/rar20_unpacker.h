// The RAR 2.0 decompressor: LZ77 over a 1 MiB sliding window with canonical Huffman codes in
// table blocks, plus the multimedia (audio) mode with 1 to 4 predicted channels.
//
//   Rar20Unpacker unpacker;                       // holds the window (allocated on first use)
//   std::uint32_t produced = 0;
//   if (!unpacker.UnpackEntry(packed, packedSize, out, unpackedSize, solid, produced)) ...
//
// One object decodes the entries of one archive in order. With solid = true the entry continues
// the window, tables and match history of the previous one (a solid archive); otherwise all of
// that starts from zero and the entry begins with a table block. out may be null: the entry is
// then decoded only to keep the window right for a later entry of a solid archive.
// Nothing is reported for damaged data: it decodes to wrong or fewer bytes, which the archive's
// CRC check catches. Decoding is bounded by the packed size and the unpacked size, and never
// reads or writes outside the given buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/audio_predictor.h"
#include "media/bit_reader.h"
#include "media/huffman_table.h"
#include "media/rar20_tables.h"

class Rar20Unpacker {
 public:
  Rar20Unpacker() = default;
  ~Rar20Unpacker();
  Rar20Unpacker(const Rar20Unpacker&) = delete;
  Rar20Unpacker& operator=(const Rar20Unpacker&) = delete;

  // Returns false only when the window cannot be allocated. produced receives the number of
  // bytes written to out (at most unpackedSize). windowNeededAfter = false promises that no
  // entry will continue from this one, which lets a fresh entry decode straight into out.
  bool UnpackEntry(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out,
                   std::uint32_t unpackedSize, bool solid, std::uint32_t& produced,
                   bool windowNeededAfter = true);

  // CRC-32 of the bytes written to out by the last UnpackEntry.
  std::uint32_t OutputCrc() const { return outCrc_ ^ 0xFFFFFFFFu; }

  // Whether at least one entry was decoded (a solid continuation needs one before it).
  bool HasHistory() const { return hasHistory_; }

 private:
  void ResetState();
  bool ReadCodeTables();
  template <bool kLinear>
  void DecodeLoop();
  void ReadTrailingTables();
  void CopyMatch(std::uint32_t length, std::uint32_t distance);
  void Flush();

  std::uint8_t* window_ = nullptr;  // rar20::kWindowSize bytes
  bool windowDirty_ = false;
  bool hasHistory_ = false;

  BitReader in_;
  std::uint32_t writePos_ = 0;
  std::uint32_t flushedPos_ = 0;
  std::int64_t remaining_ = 0;

  std::uint8_t* out_ = nullptr;
  std::uint32_t outCapacity_ = 0;
  std::uint32_t outPos_ = 0;
  std::uint32_t outCrc_ = 0xFFFFFFFFu;  // running state over the bytes handed on

  std::uint32_t recentDistances_[4] = {};
  std::uint32_t recentIndex_ = 0;
  std::uint32_t repeatDistance_ = 0;
  std::uint32_t repeatLength_ = 0;

  bool audioMode_ = false;
  int channels_ = 1;
  int channel_ = 0;
  AudioPredictor audio_;

  std::uint8_t previousLengths_[rar20::kMaxTableSize] = {};
  HuffmanTable mainCode_;
  HuffmanTable distanceCode_;
  HuffmanTable repeatLengthCode_;
  HuffmanTable bitLengthCode_;
  HuffmanTable audioCode_[4];
};
