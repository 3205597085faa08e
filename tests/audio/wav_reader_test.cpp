#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "audio_fixtures.h"

namespace {

std::vector<std::uint8_t> SmallWav(int channels = 1, int bits = 16) {
  return MakeWav(Tone(channels, 16000, 1000, 0.5, 64), channels, 16000, bits);
}

void Set16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

// Offsets in the file MakeWav writes: fmt body at 20, data header at 36, samples at 44.
constexpr std::size_t kFmt = 20;
constexpr std::size_t kDataSize = 40;

}  // namespace

TEST(WavReader, reads_mono_16_bit_and_converts_exactly) {
  const auto wav = SmallWav();
  WavInfo info;
  ASSERT_EQ(ReadWav(wav.data(), wav.size(), info), WavError::None);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.sampleRate, 16000u);
  EXPECT_EQ(info.bitsPerSample, 16);
  EXPECT_EQ(info.frames, 64u);
  EXPECT_EQ(info.data, wav.data() + 44);
  std::vector<std::int16_t> pcm(64);
  EXPECT_EQ(ConvertWavToPcm16(info, 0, 64, pcm.data()), 64u);
  EXPECT_EQ(pcm[0], 0);
  EXPECT_EQ(pcm[4], 16384);  // sin(pi/2) * 0.5 at 1000 Hz / 16000 Hz, frame 4
  // Past the end nothing is written.
  EXPECT_EQ(ConvertWavToPcm16(info, 60, 10, pcm.data()), 4u);
  EXPECT_EQ(ConvertWavToPcm16(info, 64, 10, pcm.data()), 0u);
}

TEST(WavReader, widens_8_bit_and_keeps_stereo_interleaved) {
  const auto wav = MakeWav({0.0f, -1.0f, 0.5f, 1.0f}, 2, 8000, 8);
  WavInfo info;
  ASSERT_EQ(ReadWav(wav.data(), wav.size(), info), WavError::None);
  ASSERT_EQ(info.frames, 2u);
  std::int16_t pcm[4];
  ASSERT_EQ(ConvertWavToPcm16(info, 0, 2, pcm), 2u);
  EXPECT_EQ(pcm[0], 0);
  EXPECT_EQ(pcm[1], -32768);
  EXPECT_EQ(pcm[2], 64 * 256);
  EXPECT_EQ(pcm[3], 127 * 256);
}

TEST(WavReader, skips_unknown_chunks_with_their_pad_byte) {
  auto wav = SmallWav();
  // Insert an odd-sized "LIST" chunk (3 bytes + pad) between "fmt " and "data".
  const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  wav.insert(wav.begin() + 36, std::begin(list), std::end(list));
  WavInfo info;
  ASSERT_EQ(ReadWav(wav.data(), wav.size(), info), WavError::None);
  EXPECT_EQ(info.data, wav.data() + 44 + sizeof list);
}

TEST(WavReader, reads_the_extensible_form) {
  auto wav = SmallWav();
  // Grow "fmt " to 40 bytes: tag 0xFFFE, cbSize 22, valid bits, mask, sub-format PCM.
  std::vector<std::uint8_t> ext(24, 0);
  ext[0] = 22;
  ext[2] = 16;
  ext[4] = 4;
  ext[8] = 1;  // sub-format GUID starts with the plain encoding
  wav.insert(wav.begin() + 36, ext.begin(), ext.end());
  Set32(wav, 16, 40);
  Set16(wav, kFmt, 0xFFFE);
  WavInfo info;
  ASSERT_EQ(ReadWav(wav.data(), wav.size(), info), WavError::None);
  EXPECT_EQ(info.encoding, 1);
  EXPECT_EQ(info.frames, 64u);
}

TEST(WavReader, refuses_what_is_outside_the_format) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    WavError expected;
  };
  const Case cases[] = {
      {"too short", [](auto& b) { b.resize(11); }, WavError::TooShort},
      {"not RIFF", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }, WavError::NotRiff},
      {"not WAVE", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, WavError::NotWave},
      {"data past end", [](auto& b) { Set32(b, kDataSize, 0xFFFFFFF0u); }, WavError::ChunkPastEnd},
      {"truncated data", [](auto& b) { b.resize(b.size() - 1); }, WavError::ChunkPastEnd},
      {"half a chunk header", [](auto& b) { b.resize(40); }, WavError::ChunkPastEnd},
      {"data before fmt", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }, WavError::MissingFormat},
      {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }, WavError::MissingData},
      {"short fmt", [](auto& b) { Set32(b, 16, 14); }, WavError::FormatTooShort},
      {"ADPCM", [](auto& b) { Set16(b, kFmt, 2); }, WavError::UnsupportedEncoding},
      {"extensible fmt of 16", [](auto& b) { Set16(b, kFmt, 0xFFFE); }, WavError::FormatTooShort},
      {"six channels", [](auto& b) { Set16(b, kFmt + 2, 6); }, WavError::UnsupportedChannels},
      {"zero channels", [](auto& b) { Set16(b, kFmt + 2, 0); }, WavError::UnsupportedChannels},
      {"12 bits", [](auto& b) { Set16(b, kFmt + 14, 12); }, WavError::UnsupportedBits},
      {"16-bit float", [](auto& b) { Set16(b, kFmt, 3); }, WavError::UnsupportedBits},
      {"rate 0", [](auto& b) { Set32(b, kFmt + 4, 0); }, WavError::BadSampleRate},
      {"rate 1 GHz", [](auto& b) { Set32(b, kFmt + 4, 1000000000u); }, WavError::BadSampleRate},
      {"block align 0", [](auto& b) { Set16(b, kFmt + 12, 0); }, WavError::BadBlockAlign},
      {"block align 3", [](auto& b) { Set16(b, kFmt + 12, 3); }, WavError::BadBlockAlign},
      {"one byte of data", [](auto& b) { Set32(b, kDataSize, 1); }, WavError::NoFrames},
  };
  for (const Case& c : cases) {
    auto wav = SmallWav();
    c.spoil(wav);
    WavInfo info;
    info.frames = 99;
    EXPECT_EQ(ReadWav(wav.data(), wav.size(), info), c.expected) << c.what;
    EXPECT_EQ(info.frames, 0u) << c.what << ": a refused file leaves no frames";
    EXPECT_NE(std::string(WavErrorText(c.expected)), "no error");
  }
  WavInfo info;
  EXPECT_EQ(ReadWav(nullptr, 100, info), WavError::TooShort);
}

TEST(WavReader, ignores_a_trailing_partial_frame) {
  auto wav = SmallWav(2);  // 4 bytes a frame
  Set32(wav, kDataSize, 64 * 4 - 2);
  WavInfo info;
  ASSERT_EQ(ReadWav(wav.data(), wav.size(), info), WavError::None);
  EXPECT_EQ(info.frames, 63u);
}
