// A check of an Ogg Vorbis file's comment header before stb_vorbis reads it: stb_vorbis
// trusts the lengths in that header (a length past the packet writes outside its memory, a
// count it cannot allocate crashes its clean-up), so a file whose comment header does not
// hold together is refused here first.
#pragma once
#include <cstddef>

// True when the second packet of the first logical stream is a Vorbis comment header whose
// vendor text, comment count and comments all lie inside it, and it is at most
// kMaxVorbisCommentBytes long.
bool VorbisCommentHeaderIsSound(const unsigned char* data, std::size_t size);

inline constexpr std::size_t kMaxVorbisCommentBytes = std::size_t{64} << 10;
