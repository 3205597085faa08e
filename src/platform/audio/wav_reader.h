// RIFF WAVE reader over bytes in memory. It finds the "fmt " and "data" chunks, checks the
// format and hands back a view of the sample bytes; it never copies and never reads outside
// the buffer it is given.
//
//   WavInfo info;
//   WavError err = ReadWav(bytes, size, info);
//   if (err != WavError::None) { puts(WavErrorText(err)); return; }
//   std::vector<int16_t> pcm(info.frames * info.channels);
//   ConvertWavToPcm16(info, 0, info.frames, pcm.data());
//
// Accepted: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 bits, plain or in the
// extensible format, 1 or 2 channels, 1 Hz to 384 kHz. A data chunk whose size runs past the
// end of the buffer, a missing chunk, or any other field outside these limits is refused.
// A trailing partial frame in the data chunk is ignored.
#pragma once
#include <cstddef>
#include <cstdint>

enum class WavError {
  None,
  TooShort,            // fewer than 12 bytes
  NotRiff,             // first four bytes are not "RIFF"
  NotWave,             // form type is not "WAVE"
  ChunkPastEnd,        // a chunk header or body runs past the end of the buffer
  MissingFormat,       // no "fmt " chunk before the "data" chunk
  FormatTooShort,      // "fmt " chunk shorter than 16 bytes (or 40 for the extensible form)
  UnsupportedEncoding, // not integer PCM or IEEE float
  UnsupportedChannels, // not 1 or 2 channels
  UnsupportedBits,     // bits per sample not allowed for the encoding
  BadSampleRate,       // 0 or above 384000
  BadBlockAlign,       // block align is not channels * bytes per sample
  MissingData,         // no "data" chunk
  NoFrames,            // the data chunk holds not even one whole frame
};

const char* WavErrorText(WavError error);

struct WavInfo {
  std::uint16_t encoding = 0;        // 1 integer PCM, 3 IEEE float (extensible resolved)
  std::uint16_t channels = 0;        // 1 or 2
  std::uint32_t sampleRate = 0;      // frames per second
  std::uint16_t bitsPerSample = 0;   // 8, 16, 24 or 32
  std::uint16_t blockAlign = 0;      // bytes per frame
  const std::uint8_t* data = nullptr;  // first sample byte, inside the caller's buffer
  std::size_t frames = 0;            // whole frames in the data chunk
};

WavError ReadWav(const void* bytes, std::size_t size, WavInfo& info);

// Writes frames [firstFrame, firstFrame + count) as interleaved signed 16-bit samples into
// `out` (count * channels values). Frames past the end are not written; returns how many
// frames were converted.
std::size_t ConvertWavToPcm16(const WavInfo& info, std::size_t firstFrame, std::size_t count,
                              std::int16_t* out);
