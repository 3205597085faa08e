#include "image_encoders.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace mediagen {
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 255));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

Bytes EncodeJpeg(const Raster& image, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  // Full-resolution chroma: skies and glyph edges keep their colour detail.
  for (int c = 0; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      row[static_cast<std::size_t>(x) * 3 + 0] = ToByte(p.r);
      row[static_cast<std::size_t>(x) * 3 + 1] = ToByte(p.g);
      row[static_cast<std::size_t>(x) * 3 + 2] = ToByte(p.b);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes EncodeTga(const Raster& image, int bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32) throw std::invalid_argument("TGA depth must be 24 or 32");
  Bytes b;
  b.push_back(0);   // no image id
  b.push_back(0);   // no colour map
  b.push_back(2);   // uncompressed true colour
  for (int i = 0; i < 5; ++i) b.push_back(0);  // colour map fields: no map
  Put16(b, 0);      // x origin
  Put16(b, 0);      // y origin
  Put16(b, static_cast<unsigned>(image.width()));
  Put16(b, static_cast<unsigned>(image.height()));
  b.push_back(static_cast<std::uint8_t>(bitsPerPixel));
  b.push_back(bitsPerPixel == 32 ? 0x08 : 0x00);  // alpha bits, origin bottom-left
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      b.push_back(ToByte(p.b));
      b.push_back(ToByte(p.g));
      b.push_back(ToByte(p.r));
      if (bitsPerPixel == 32) b.push_back(ToByte(p.a));
    }
  }
  return b;
}

Bytes EncodeBmp24(const Raster& image) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width()) * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height());
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + pixelBytes);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(image.width()));
  Put32(b, static_cast<std::uint32_t>(image.height()));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // BI_RGB
  Put32(b, pixelBytes);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      b.push_back(ToByte(p.b));
      b.push_back(ToByte(p.g));
      b.push_back(ToByte(p.r));
      written += 3;
    }
    for (; written < rowBytes; ++written) b.push_back(0);
  }
  return b;
}

Bytes EncodePng(const Raster& image, bool withAlpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + length);
      },
      nullptr);
  const int channels = withAlpha ? 4 : 3;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(channels));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      png_byte* q = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
      q[0] = ToByte(p.r);
      q[1] = ToByte(p.g);
      q[2] = ToByte(p.b);
      if (withAlpha) q[3] = ToByte(p.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace mediagen
