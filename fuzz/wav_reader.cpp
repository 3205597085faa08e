// Fuzzes the WAV reader and the sound decoders that read a file image in memory: nothing may
// read outside the input, and a refused file yields no frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/pcm_source.h"
#include "platform/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copy into a buffer of exactly `size` bytes so any overread is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  WavInfo info;
  if (ReadWav(bytes.data(), bytes.size(), info) == WavError::None) {
    if (info.frames == 0 || info.channels < 1 || info.channels > 2) __builtin_trap();
    std::vector<std::int16_t> pcm(256 * info.channels);
    for (std::size_t at = 0; at < info.frames; at += 256) ConvertWavToPcm16(info, at, 256, pcm.data());
  } else if (info.frames != 0) {
    __builtin_trap();
  }
  // The same bytes through the decoder front door (Ogg or WAV), a bounded number of reads.
  std::unique_ptr<PcmSource> source = OpenPcmSource(bytes.data(), bytes.size(), nullptr);
  if (source) {
    std::vector<std::int16_t> pcm(1024 * static_cast<std::size_t>(source->channels()));
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 64 && source->Read(pcm.data(), 1024) > 0; ++i) {
      }
      source->Rewind();
    }
  }
  return 0;
}
