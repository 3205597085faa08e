// Feeds arbitrary bytes to the Windows build's JPEG decoder (stb_image): it must refuse or
// decode, never read outside the buffer. Seeds: fuzz/corpus/images/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/gfx/jpeg_decoder_stb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    std::string error;
    if (DecodeJpegStb(data, size, &image, &error)) {
        // A decoded picture is always complete.
        if (image.argb.size() != std::size_t{image.width} * image.height || image.width == 0) __builtin_trap();
    }
    return 0;
}
