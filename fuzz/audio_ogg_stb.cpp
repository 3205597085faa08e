// Feeds arbitrary bytes to the Windows build's Ogg Vorbis decoder (stb_vorbis): it must
// refuse or decode, never read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/audio/ogg_pcm_source_stb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    std::unique_ptr<PcmSource> pcm = OpenOggPcmSourceStb(data, size, &why);
    if (!pcm) return 0;
    if (pcm->channels() < 1 || pcm->channels() > 2 || pcm->sampleRate() <= 0) __builtin_trap();
    std::int16_t block[1024 * 2];
    // A bounded number of blocks: a valid stream may be long.
    for (int i = 0; i < 64 && pcm->Read(block, 1024) > 0; ++i) {
    }
    pcm->Rewind();
    pcm->Read(block, 1024);
    return 0;
}
