#include "platform/win32/audio/vorbis_comment_check.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t kPageHeaderBytes = 27;

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The first two packets of the stream, reassembled from its pages' segments; false when the
// data ends before the second packet does or a packet is longer than the limit.
bool FirstTwoPackets(const unsigned char* data, std::size_t size, std::vector<unsigned char>& second) {
  std::vector<unsigned char> packet;
  int finished = 0;
  std::size_t at = 0;
  while (at + kPageHeaderBytes <= size) {
    if (std::memcmp(data + at, "OggS", 4) != 0) return false;
    const std::size_t segments = data[at + 26];
    if (size - at - kPageHeaderBytes < segments) return false;
    const unsigned char* lacing = data + at + kPageHeaderBytes;
    std::size_t body = at + kPageHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t length = lacing[i];
      if (size - body < length) return false;
      packet.insert(packet.end(), data + body, data + body + length);
      body += length;
      if (packet.size() > kMaxVorbisCommentBytes) return false;
      if (length < 255) {  // the packet ends here
        if (++finished == 2) {
          second.swap(packet);
          return true;
        }
        packet.clear();
      }
    }
    at = body;
  }
  return false;
}
}  // namespace

bool VorbisCommentHeaderIsSound(const unsigned char* data, std::size_t size) {
  if (data == nullptr) return false;
  std::vector<unsigned char> packet;
  if (!FirstTwoPackets(data, size, packet)) return false;
  if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) {
    return false;
  }
  std::size_t at = 7;
  auto take = [&](std::uint32_t& value) {
    if (packet.size() - at < 4) return false;
    value = Le32(packet.data() + at);
    at += 4;
    return true;
  };
  std::uint32_t length = 0;
  if (!take(length) || packet.size() - at < length) return false;  // vendor
  at += length;
  std::uint32_t count = 0;
  if (!take(count) || count > (packet.size() - at) / 4) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!take(length) || packet.size() - at < length) return false;
    at += length;
  }
  return at < packet.size();  // the framing byte
}
