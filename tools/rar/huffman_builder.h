// Code lengths and canonical codes for the encoder, matching the unpacker's canonical rule:
// codes are assigned in order of length, then symbol value, first code 0.
#pragma once
#include <cstdint>

namespace rar {

// Huffman code lengths limited to maxBits for n symbols; frequency 0 gives length 0. A single
// used symbol gets length 1.
void BuildCodeLengths(const std::uint32_t* frequencies, int n, int maxBits, std::uint8_t* lengths);

// codes[s] for every symbol with a non-zero length (written most significant bit first).
void AssignCanonicalCodes(const std::uint8_t* lengths, int n, std::uint32_t* codes);

}  // namespace rar
