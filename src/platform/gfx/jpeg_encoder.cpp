#include "platform/gfx/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct EncoderErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitWithError(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<EncoderErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    std::longjmp(mgr->jump, 1);
}

void OutputNothing(j_common_ptr) {}

// Only plain data lives in this frame across setjmp/longjmp; the file is copied out after.
bool Compress(const Image& image, const JpegEncodeOptions& options, unsigned char** buffer,
              unsigned long* length, std::vector<std::uint8_t>* grey, char* reason, std::size_t reasonSize) {
    jpeg_compress_struct cinfo;
    EncoderErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ExitWithError;
    err.pub.output_message = OutputNothing;
    if (setjmp(err.jump)) {
        std::snprintf(reason, reasonSize, "JPEG: %s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, length);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = options.greyscale ? 1 : 4;
    cinfo.in_color_space = options.greyscale ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (!options.greyscale && !options.subsample) {
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
    }
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        std::size_t y = cinfo.next_scanline;
        JSAMPROW row;
        if (options.greyscale) {
            row = grey->data() + y * image.width;
        } else {
            row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(image.argb.data() + y * image.width));
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool EncodeJpeg(const Image& image, const JpegEncodeOptions& options, std::vector<std::uint8_t>* out,
                std::string* error) {
    if (image.width == 0 || image.height == 0 || image.argb.size() != std::size_t{image.width} * image.height) {
        if (error) *error = "JPEG: empty or inconsistent picture";
        return false;
    }
    std::vector<std::uint8_t> grey;
    if (options.greyscale) {
        grey.resize(image.argb.size());
        for (std::size_t i = 0; i < grey.size(); ++i) {
            std::uint32_t c = image.argb[i];
            grey[i] = static_cast<std::uint8_t>((((c >> 16) & 0xFF) * 77 + ((c >> 8) & 0xFF) * 150 + (c & 0xFF) * 29 + 128) >> 8);
        }
    }
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    char reason[JMSG_LENGTH_MAX + 16];
    bool ok = Compress(image, options, &buffer, &length, &grey, reason, sizeof reason);
    if (ok) out->assign(buffer, buffer + length);
    std::free(buffer);
    if (!ok && error) *error = reason;
    return ok;
}
