#include "platform/gfx/d3dx/image_decoders.h"

bool DecodeImageFile(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    if (data != nullptr && size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size, out, error);
    if (data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
    if (data != nullptr && size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        *out = Image{};
        if (error) *error = "PNG files are not supported";
        return false;
    }
    if (data != nullptr && size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ') {
        *out = Image{};
        if (error) *error = "DDS files are not supported";
        return false;
    }
    return DecodeTga(data, size, out, error);
}
