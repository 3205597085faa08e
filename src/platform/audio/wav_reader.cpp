#include "platform/audio/wav_reader.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::uint32_t kMaxRate = 384000;

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

WavError ReadFormat(const std::uint8_t* p, std::uint32_t size, WavInfo& info) {
  if (size < 16) return WavError::FormatTooShort;
  std::uint16_t encoding = U16(p);
  const std::uint16_t channels = U16(p + 2);
  const std::uint32_t rate = U32(p + 4);
  const std::uint16_t blockAlign = U16(p + 12);
  const std::uint16_t bits = U16(p + 14);
  if (encoding == kExtensible) {
    // cbSize, valid bits, channel mask, then a 16-byte sub-format GUID whose first two
    // bytes carry the plain encoding.
    if (size < 40) return WavError::FormatTooShort;
    encoding = U16(p + 24);
  }
  if (encoding != kPcm && encoding != kFloat) return WavError::UnsupportedEncoding;
  if (channels != 1 && channels != 2) return WavError::UnsupportedChannels;
  if (encoding == kPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return WavError::UnsupportedBits;
  if (encoding == kFloat && bits != 32) return WavError::UnsupportedBits;
  if (rate == 0 || rate > kMaxRate) return WavError::BadSampleRate;
  if (blockAlign != channels * (bits / 8)) return WavError::BadBlockAlign;
  info.encoding = encoding;
  info.channels = channels;
  info.sampleRate = rate;
  info.bitsPerSample = bits;
  info.blockAlign = blockAlign;
  return WavError::None;
}

std::int16_t SampleAt(const WavInfo& info, const std::uint8_t* p) {
  switch (info.bitsPerSample) {
    case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16: return static_cast<std::int16_t>(U16(p));
    case 24: return static_cast<std::int16_t>(U16(p + 1));
    default: break;
  }
  if (info.encoding == kFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!(f == f)) return 0;  // NaN
    const float scaled = std::round(f * 32767.0f);
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<std::int16_t>(scaled);
  }
  return static_cast<std::int16_t>(U16(p + 2));  // 32-bit integer: keep the top 16 bits
}

}  // namespace

const char* WavErrorText(WavError error) {
  switch (error) {
    case WavError::None: return "no error";
    case WavError::TooShort: return "WAV: shorter than a RIFF header (12 bytes)";
    case WavError::NotRiff: return "WAV: expected \"RIFF\" at the start";
    case WavError::NotWave: return "WAV: expected form type \"WAVE\"";
    case WavError::ChunkPastEnd: return "WAV: a chunk runs past the end of the data";
    case WavError::MissingFormat: return "WAV: no \"fmt \" chunk before the sample data";
    case WavError::FormatTooShort: return "WAV: \"fmt \" chunk too short";
    case WavError::UnsupportedEncoding: return "WAV: encoding is not integer PCM or float";
    case WavError::UnsupportedChannels: return "WAV: expected 1 or 2 channels";
    case WavError::UnsupportedBits: return "WAV: unsupported bits per sample";
    case WavError::BadSampleRate: return "WAV: sample rate must be 1 to 384000 Hz";
    case WavError::BadBlockAlign: return "WAV: block align does not match channels and bits";
    case WavError::MissingData: return "WAV: no \"data\" chunk";
    case WavError::NoFrames: return "WAV: the data chunk holds no whole frame";
  }
  return "WAV: unknown error";
}

WavError ReadWav(const void* bytes, std::size_t size, WavInfo& info) {
  info = WavInfo{};
  const auto* base = static_cast<const std::uint8_t*>(bytes);
  if (base == nullptr || size < 12) return WavError::TooShort;
  if (std::memcmp(base, "RIFF", 4) != 0) return WavError::NotRiff;
  if (std::memcmp(base + 8, "WAVE", 4) != 0) return WavError::NotWave;
  // The RIFF size is often wrong in the wild (streamed writers); the buffer bounds the walk.
  std::size_t pos = 12;
  bool haveFormat = false;
  WavInfo found;
  while (pos < size) {
    if (size - pos < 8) return WavError::ChunkPastEnd;
    const std::uint8_t* header = base + pos;
    const std::uint32_t chunkSize = U32(header + 4);
    pos += 8;
    if (chunkSize > size - pos) return WavError::ChunkPastEnd;
    const std::uint8_t* body = base + pos;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      const WavError e = ReadFormat(body, chunkSize, found);
      if (e != WavError::None) return e;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return WavError::MissingFormat;
      found.data = body;
      found.frames = chunkSize / found.blockAlign;
      if (found.frames == 0) return WavError::NoFrames;
      info = found;
      return WavError::None;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    pos += chunkSize;
    if ((chunkSize & 1u) != 0 && pos < size) ++pos;
  }
  return haveFormat ? WavError::MissingData : WavError::MissingFormat;
}

std::size_t ConvertWavToPcm16(const WavInfo& info, std::size_t firstFrame, std::size_t count,
                              std::int16_t* out) {
  if (info.data == nullptr || firstFrame >= info.frames) return 0;
  if (count > info.frames - firstFrame) count = info.frames - firstFrame;
  const std::size_t bytesPerSample = info.bitsPerSample / 8u;
  const std::uint8_t* p = info.data + firstFrame * info.blockAlign;
  const std::size_t values = count * info.channels;
  for (std::size_t i = 0; i < values; ++i, p += bytesPerSample) out[i] = SampleAt(info, p);
  return count;
}
