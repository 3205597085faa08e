// A look at a JPEG's Huffman table segments before a decoder that trusts them sees the file:
// stb_image writes a table's code lengths and symbols into fixed arrays of 257 and 256 entries
// without checking how many the segment declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// False, with the reason in *error, when a DHT segment declares more than 256 codes in one
// table. Other faults are the decoder's to find.
bool JpegHuffmanTablesFit(const std::uint8_t* data, std::size_t size, std::string* error);
