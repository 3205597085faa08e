// The Windows build's Ogg Vorbis decoder (stb_vorbis); OpenOggPcmSource there.
#pragma once
#include "platform/audio/pcm_source.h"

std::unique_ptr<PcmSource> OpenOggPcmSourceStb(const void* bytes, std::size_t size,
                                               std::string* why);
