// A JPEG file's marker structure, checked before stb_image decodes it, for what that decoder
// (Debian's 2.27) does not refuse by itself:
//   - a cut file: stb_image decodes what it has and fills the rest, so every segment must lie
//     inside the file, each scan's entropy-coded data must end at a marker, and the file must
//     end with the end-of-image marker after its last scan;
//   - a Huffman table of more than 256 codes, which overflows stb_image's tables;
//   - a scan that decodes with a Huffman table the file never defined, which stb_image would
//     read from unset memory.
#pragma once

#include <cstddef>
#include <cstdint>

// nullptr when the file passes, else why it does not (for "JPEG: <reason>").
const char* JpegStructureFault(const std::uint8_t* data, std::size_t size);
