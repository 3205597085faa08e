// Ogg Vorbis on Windows: stb_vorbis (Debian's libstb-dev, compiled from its header) decodes
// the file image in place, pulled a block at a time.
#include "platform/audio/pcm_source.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <climits>
#include <string>

namespace {
class StbOggPcmSource final : public PcmSource {
 public:
  explicit StbOggPcmSource(stb_vorbis* vorbis) : vorbis_(vorbis) {
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
  }
  ~StbOggPcmSource() override { stb_vorbis_close(vorbis_); }
  StbOggPcmSource(const StbOggPcmSource&) = delete;
  StbOggPcmSource& operator=(const StbOggPcmSource&) = delete;

  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      const std::size_t want = std::min<std::size_t>(frames - done, 1u << 16);
      const int got = stb_vorbis_get_samples_short_interleaved(
          vorbis_, channels_, out + done * static_cast<std::size_t>(channels_),
          static_cast<int>(want * static_cast<std::size_t>(channels_)));
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }
  bool Rewind() override { return stb_vorbis_seek_start(vorbis_) != 0; }

 private:
  stb_vorbis* vorbis_;
};
}  // namespace

std::unique_ptr<PcmSource> OpenOggPcmSource(const void* bytes, std::size_t size, std::string* why) {
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    if (why) *why = "no Ogg Vorbis data";
    return nullptr;
  }
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(static_cast<const unsigned char*>(bytes),
                                              static_cast<int>(size), &error, nullptr);
  if (vorbis == nullptr) {
    if (why) *why = "malformed Ogg Vorbis data (stb_vorbis error " + std::to_string(error) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
    stb_vorbis_close(vorbis);
    if (why) *why = "Ogg Vorbis with other than 1 or 2 channels";
    return nullptr;
  }
  return std::make_unique<StbOggPcmSource>(vorbis);
}
