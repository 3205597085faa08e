// JPEG through libjpeg-turbo, from memory. libjpeg reports fatal errors through error_exit,
// which must not return; we longjmp back to DecodeJpeg and refuse the file. Warnings (a
// premature end of data, corrupt entropy data) also refuse it: a picture with grey holes is
// a damaged file, not a texture.
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/gfx/d3dx/image_decoders.h"

static_assert(std::endian::native == std::endian::little,
              "BGRA bytes read as 0xAARRGGBB only on a little-endian machine");

namespace {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitWithError(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    std::longjmp(mgr->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ExitWithError(cinfo);  // a warning: the data is damaged
}

void OutputNothing(j_common_ptr) {}

// Only plain data lives in this frame across setjmp/longjmp.
bool DecodeWithLibjpeg(const std::uint8_t* data, std::size_t size, Image* out, char* reason,
                       std::size_t reasonSize) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ExitWithError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OutputNothing;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        std::snprintf(reason, reasonSize, "JPEG: %s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Coefficient buffers of progressive files are the big allocation; there is no backing
    // store, so a file that needs more than this is refused by libjpeg itself.
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxImageDimension ||
        cinfo.image_height > kMaxImageDimension) {
        std::snprintf(reason, reasonSize, "JPEG: size %ux%u outside 1..%u", cinfo.image_width,
                      cinfo.image_height, kMaxImageDimension);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
        cinfo.jpeg_color_space != JCS_RGB) {
        std::snprintf(reason, reasonSize, "JPEG: colour space %d not supported",
                      static_cast<int>(cinfo.jpeg_color_space));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;  // 0xAARRGGBB words, alpha 0xFF
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        std::snprintf(reason, reasonSize, "JPEG: unexpected output layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = cinfo.output_width;
    out->height = cinfo.output_height;
    // Grown row by row, so a truncated file that claims a huge picture is refused before the
    // memory for all of it is taken.
    out->argb.clear();
    while (cinfo.output_scanline < cinfo.output_height) {
        std::size_t row = cinfo.output_scanline;
        out->argb.resize((row + 1) * cinfo.output_width);
        JSAMPROW rowPointer = reinterpret_cast<JSAMPROW>(out->argb.data() + row * cinfo.output_width);
        jpeg_read_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out->fileFormat = D3DFMT_X8R8G8B8;
    return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        if (error) *error = "JPEG: no start-of-image marker";
        return false;
    }
    char reason[JMSG_LENGTH_MAX + 16];
    if (!DecodeWithLibjpeg(data, size, out, reason, sizeof reason)) {
        *out = Image{};
        if (error) *error = reason;
        return false;
    }
    return true;
}
