// Any bytes as the music stream (Ogg Vorbis decoded from memory): opened, read to the end in
// bounded steps, rewound and read again. An opened stream has 1 or 2 channels and a rate, and
// nothing may be read outside the input. Seeds: fuzz/corpus/vorbis/.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exactly `size` bytes of our own, so a read past the end is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string why;
  std::unique_ptr<PcmSource> source = OpenOggPcmSource(bytes.data(), bytes.size(), &why);
  if (!source) {
    if (why.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  if (source->channels() < 1 || source->channels() > 2 || source->sampleRate() <= 0) {
    __builtin_trap();
  }
  std::vector<std::int16_t> pcm(512 * static_cast<std::size_t>(source->channels()));
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 256; ++i) {
      const std::size_t got = source->Read(pcm.data(), 512);
      if (got > 512) __builtin_trap();
      if (got == 0) break;
    }
    if (!source->Rewind()) break;
  }
  return 0;
}
