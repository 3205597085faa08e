#include "platform/audio/pcm_source.h"

#include <cstring>

std::unique_ptr<PcmSource> OpenPcmSource(const void* bytes, std::size_t size, std::string* why) {
  if (bytes == nullptr || size < 4) {
    if (why) *why = "no sound data";
    return nullptr;
  }
  if (std::memcmp(bytes, "OggS", 4) == 0) return OpenOggPcmSource(bytes, size, why);
  if (std::memcmp(bytes, "RIFF", 4) == 0) return OpenWavPcmSource(bytes, size, why);
  if (why) *why = "sound data is neither Ogg Vorbis nor RIFF WAVE";
  return nullptr;
}
