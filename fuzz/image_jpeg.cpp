// Feeds arbitrary bytes to the JPEG decoder (stb_image, on every platform): it must refuse or
// decode, never read outside the buffer. Seeds: fuzz/corpus/images/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/d3dx/image_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    std::string error;
    if (DecodeJpeg(data, size, &image, &error)) {
        // A decoded picture is always complete.
        if (image.argb.size() != std::size_t{image.width} * image.height || image.width == 0) __builtin_trap();
    }
    return 0;
}
