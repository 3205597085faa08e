// The Windows build decodes JPEG with stb_image.
#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/win32/gfx/jpeg_decoder_stb.h"

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    return DecodeJpegStb(data, size, out, error);
}
