// JPEG writing through libjpeg-turbo, for tools, tests and benchmarks that need JPEG files
// (the decoders' counterpart). Alpha is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image.h"

struct JpegEncodeOptions {
    int quality = 90;          // 1..100
    bool greyscale = false;    // write one luminance channel
    bool progressive = false;  // a progressive file instead of baseline
    bool subsample = true;     // 4:2:0 chroma (colour files only)
};

// Appends nothing and returns false with *error on failure; otherwise *out holds the file.
bool EncodeJpeg(const Image& image, const JpegEncodeOptions& options, std::vector<std::uint8_t>* out,
                std::string* error);
