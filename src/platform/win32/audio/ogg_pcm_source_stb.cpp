// Ogg Vorbis on Windows: stb_vorbis (Debian's libstb-dev, compiled from its header) decodes
// the file image in place, pulled a block at a time. (Linux builds it too, for its fuzz
// target.)
#include "platform/win32/audio/ogg_pcm_source_stb.h"
#include "platform/win32/audio/vorbis_comment_check.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wunused-value"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wpedantic"
#elif defined(__GNUC__)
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
// A codebook of few entries and many dimensions makes stb_vorbis cast powers like 2^130 to
// int (undefined; garbage on x86). Its only floor() calls are those casts' operands: clamped
// into int's range, the codebook's value count comes out right and the cast is defined.
#include <cmath>
static double MarwickFloorInIntRange(double x) {
  return std::floor(std::fmin(std::fmax(x, -2147483648.0), 2147483647.0));
}
#define floor(x) MarwickFloorInIntRange(x)
#include <stb_vorbis.h>
#undef floor
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {
// stb_vorbis decodes into memory it is given: an arena the source owns. It never calls
// malloc then, so a refused file cannot leave anything behind (with its own allocations
// some failed opens leak). A stream that needs more is opened again with a larger arena.
constexpr std::size_t kFirstArenaBytes = std::size_t{256} << 10;
constexpr std::size_t kLastArenaBytes = std::size_t{16} << 20;

class StbOggPcmSource final : public PcmSource {
 public:
  StbOggPcmSource(stb_vorbis* vorbis, std::vector<char> arena)
      : vorbis_(vorbis), arena_(std::move(arena)) {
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
  std::vector<char> arena_;  // stb_vorbis's memory; outlives vorbis_
};
}  // namespace

std::unique_ptr<PcmSource> OpenOggPcmSourceStb(const void* bytes, std::size_t size,
                                               std::string* why) {
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    if (why) *why = "no Ogg Vorbis data";
    return nullptr;
  }
  if (!VorbisCommentHeaderIsSound(static_cast<const unsigned char*>(bytes), size)) {
    if (why) *why = "malformed Ogg Vorbis data (comment header)";
    return nullptr;
  }
  for (std::size_t arenaBytes = kFirstArenaBytes; arenaBytes <= kLastArenaBytes; arenaBytes *= 2) {
    std::vector<char> arena(arenaBytes);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(static_cast<const unsigned char*>(bytes),
                                                static_cast<int>(size), &error, &alloc);
    if (vorbis == nullptr) {
      if (error == VORBIS_outofmem) continue;
      if (why) *why = "malformed Ogg Vorbis data (stb_vorbis error " + std::to_string(error) + ")";
      return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
      stb_vorbis_close(vorbis);
      if (why) *why = "Ogg Vorbis with other than 1 or 2 channels";
      return nullptr;
    }
    return std::make_unique<StbOggPcmSource>(vorbis, std::move(arena));
  }
  if (why) *why = "Ogg Vorbis stream needs more than 16 MB to decode";
  return nullptr;
}

#if defined(_WIN32)
std::unique_ptr<PcmSource> OpenOggPcmSource(const void* bytes, std::size_t size, std::string* why) {
  return OpenOggPcmSourceStb(bytes, size, why);
}
#endif
