// A source of interleaved signed 16-bit PCM decoded from a file image in memory: Ogg Vorbis
// (libvorbisfile) or RIFF WAVE (our own reader). The source reads the caller's bytes in place
// while it lives: the caller keeps them valid and unchanged until the source is destroyed.
//
//   std::string why;
//   std::unique_ptr<PcmSource> src = OpenPcmSource(bytes, size, &why);
//   std::int16_t buf[4096 * 2];
//   std::size_t n = src->Read(buf, 4096);  // frames; 0 at the end
//   src->Rewind();                         // back to the first frame, sample-exact
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class PcmSource {
 public:
  virtual ~PcmSource() = default;
  int channels() const { return channels_; }      // 1 or 2
  int sampleRate() const { return sampleRate_; }  // frames per second

  // Writes up to `frames` whole frames into `out` (frames * channels values) and returns how
  // many were written; 0 means the end (or a decoding error, which ends the source).
  virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
  // Back to the first frame; false when the source cannot seek.
  virtual bool Rewind() = 0;

 protected:
  int channels_ = 0;
  int sampleRate_ = 0;
};

// Probes the bytes ("OggS" or "RIFF") and opens the matching decoder; null with a reason
// when the bytes are neither, or are malformed, or have more than 2 channels.
std::unique_ptr<PcmSource> OpenPcmSource(const void* bytes, std::size_t size, std::string* why);

std::unique_ptr<PcmSource> OpenOggPcmSource(const void* bytes, std::size_t size, std::string* why);
std::unique_ptr<PcmSource> OpenWavPcmSource(const void* bytes, std::size_t size, std::string* why);
