// RAR 2.0 compressor: LZ77 (hash chains, lazy matching, the four recent distances) with
// canonical Huffman table blocks, and optionally the multimedia mode, where a block of bytes
// is coded as predictor deltas in 1..4 interleaved channels when that is smaller.
//
//   std::vector<EncoderInput> entries = {{bytes, size}, ...};
//   EncoderOptions options;            // level 1..5 (methods 0x31..0x35)
//   auto streams = EncodeRar20(entries, options);   // one packed data area per entry
//
// Each stream decodes with the reader's unpacker to exactly its entry's bytes. With solid,
// entries share one dictionary in order: entry k+1 continues entry k's window and tables, and
// entry k's stream ends with the table block entry k+1 begins with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rar {

struct EncoderInput {
  const std::uint8_t* data;
  std::size_t size;
};

struct EncoderOptions {
  int level = 3;            // 1 fastest .. 5 best (search effort)
  bool multimedia = false;  // allow audio blocks
  bool solid = false;
  // Bytes per block (each block has its own tables and mode). Small values make many table
  // switches, which the tests use.
  std::size_t blockSize = 128 * 1024;
};

std::vector<std::vector<std::uint8_t>> EncodeRar20(const std::vector<EncoderInput>& entries,
                                                   const EncoderOptions& options);

}  // namespace rar
