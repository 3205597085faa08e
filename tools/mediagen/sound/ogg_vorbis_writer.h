// Ogg Vorbis encoding with libvorbisenc: variable bit rate at a fixed quality, a fixed
// stream serial number and fixed comments, so the same samples give the same file.
#pragma once

#include <cstdint>
#include <vector>

namespace mediagen {

// Channels of equal length, samples in -1..1. quality: -0.1 .. 1.0 (0.3 is about 112 kbit/s).
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<const std::vector<float>*>& channels, int sampleRate,
                                          float quality, const char* title);

}  // namespace mediagen
