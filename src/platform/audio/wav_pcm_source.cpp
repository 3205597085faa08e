#include "platform/audio/pcm_source.h"
#include "platform/audio/wav_reader.h"

namespace {

class WavPcmSource final : public PcmSource {
 public:
  explicit WavPcmSource(const WavInfo& info) : info_(info) {
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sampleRate);
  }
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const std::size_t n = ConvertWavToPcm16(info_, next_, frames, out);
    next_ += n;
    return n;
  }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  WavInfo info_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> OpenWavPcmSource(const void* bytes, std::size_t size, std::string* why) {
  WavInfo info;
  const WavError err = ReadWav(bytes, size, info);
  if (err != WavError::None) {
    if (why) *why = WavErrorText(err);
    return nullptr;
  }
  return std::make_unique<WavPcmSource>(info);
}
