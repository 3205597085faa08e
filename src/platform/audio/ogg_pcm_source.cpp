#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/audio/pcm_source.h"

namespace {

// The file image the decoder reads through its callbacks; never copied.
struct MemoryFile {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

std::size_t MemRead(void* ptr, std::size_t size, std::size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0 || count == 0) return 0;
  const std::size_t left = f->size - f->pos;
  const std::size_t items = count < left / size ? count : left / size;
  const std::size_t bytes = items * size;
  if (bytes == 0) return 0;  // an empty image may have no address at all
  std::memcpy(ptr, f->data + f->pos, bytes);
  f->pos += bytes;
  return items;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(f->pos); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(f->size); break;
    default: return -1;
  }
  if ((offset > 0 && base > INT64_MAX - offset)) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(f->size)) return -1;
  f->pos = static_cast<std::size_t>(target);
  return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

class OggPcmSource final : public PcmSource {
 public:
  OggPcmSource() = default;
  ~OggPcmSource() override {
    if (open_) ov_clear(&file_);
  }
  OggPcmSource(const OggPcmSource&) = delete;
  OggPcmSource& operator=(const OggPcmSource&) = delete;

  bool Open(const void* bytes, std::size_t size, std::string* why) {
    memory_.data = static_cast<const unsigned char*>(bytes);
    memory_.size = size;
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    const int rc = ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks);
    if (rc != 0) {
      if (why) *why = "Ogg: not a readable Vorbis stream";
      return false;
    }
    open_ = true;
    const vorbis_info* vi = ov_info(&file_, -1);
    if (vi == nullptr || vi->channels < 1 || vi->channels > 2 || vi->rate < 1 ||
        vi->rate > 384000) {
      if (why) *why = "Ogg: expected 1 or 2 channels and a sample rate up to 384000 Hz";
      return false;
    }
    channels_ = vi->channels;
    sampleRate_ = static_cast<int>(vi->rate);
    return true;
  }

  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    if (ended_) return 0;
    std::size_t done = 0;
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    while (done < frames) {
      int link = 0;
      const std::size_t wantBytes = (frames - done) * frameBytes;
      const int ask = wantBytes > 65536 ? 65536 : static_cast<int>(wantBytes);
      const long got = ov_read(&file_, reinterpret_cast<char*>(out + done * channels_), ask,
                               0 /*little endian*/, 2, 1 /*signed*/, &link);
      if (got == OV_HOLE) continue;  // a gap in the page sequence: skip it and go on
      if (got <= 0) {
        if (got < 0) ended_ = true;  // undecodable from here on
        break;
      }
      // A chained stream whose later link changes the layout cannot continue in place.
      const vorbis_info* vi = ov_info(&file_, link);
      if (vi == nullptr || vi->channels != channels_ || vi->rate != sampleRate_) {
        ended_ = true;
        break;
      }
      done += static_cast<std::size_t>(got) / frameBytes;
    }
    return done;
  }

  bool Rewind() override {
    if (!open_) return false;
    ended_ = false;
    return ov_pcm_seek(&file_, 0) == 0;
  }

 private:
  MemoryFile memory_;
  OggVorbis_File file_{};
  bool open_ = false;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<PcmSource> OpenOggPcmSource(const void* bytes, std::size_t size, std::string* why) {
  auto source = std::make_unique<OggPcmSource>();
  if (!source->Open(bytes, size, why)) return nullptr;
  return source;
}
