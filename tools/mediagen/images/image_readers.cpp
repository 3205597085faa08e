#include "image_readers.h"

#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace mediagen {
namespace {

using Bytes = std::vector<std::uint8_t>;

unsigned Get16(const Bytes& b, std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); }
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(Get16(b, at)) | (static_cast<std::uint32_t>(Get16(b, at + 2)) << 16);
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

Raster DecodeJpeg(const Bytes& data, const std::string& name) {
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error(name + ": not a readable JPEG");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  Raster out(w, h);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (int x = 0; x < w; ++x) {
      out.at(x, y) = {row[static_cast<std::size_t>(x) * 3] / 255.0f, row[static_cast<std::size_t>(x) * 3 + 1] / 255.0f,
                      row[static_cast<std::size_t>(x) * 3 + 2] / 255.0f, 1.0f};
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

Raster DecodeTga(const Bytes& b, const std::string& name) {
  if (b.size() < 18 || b[1] != 0 || b[2] != 2) throw std::runtime_error(name + ": not an uncompressed true-colour TGA");
  const int w = static_cast<int>(Get16(b, 12)), h = static_cast<int>(Get16(b, 14)), bpp = b[16];
  if (bpp != 24 && bpp != 32) throw std::runtime_error(name + ": unsupported TGA depth");
  const bool topDown = (b[17] & 0x20) != 0;
  const std::size_t px = static_cast<std::size_t>(bpp / 8);
  const std::size_t start = 18u + b[0];
  if (b.size() < start + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * px)
    throw std::runtime_error(name + ": TGA too short");
  Raster out(w, h);
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    for (int x = 0; x < w; ++x) {
      const std::size_t at = start + (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * px;
      out.at(x, y) = {b[at + 2] / 255.0f, b[at + 1] / 255.0f, b[at] / 255.0f, px == 4 ? b[at + 3] / 255.0f : 1.0f};
    }
  }
  return out;
}

Raster DecodeBmp(const Bytes& b, const std::string& name) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Get16(b, 28) != 24) throw std::runtime_error(name + ": not a 24-bit BMP");
  const int w = static_cast<int>(Get32(b, 18)), h = static_cast<int>(Get32(b, 22));
  const std::size_t offset = Get32(b, 10);
  const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~static_cast<std::size_t>(3);
  if (w <= 0 || h <= 0 || b.size() < offset + rowBytes * static_cast<std::size_t>(h)) throw std::runtime_error(name + ": BMP too short");
  Raster out(w, h);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at = offset + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x) * 3;
      out.at(x, h - 1 - row) = {b[at + 2] / 255.0f, b[at + 1] / 255.0f, b[at] / 255.0f, 1.0f};
    }
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = s[s.size() - tail.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != tail[i]) return false;
  }
  return true;
}

}  // namespace

Raster ReadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg")) return DecodeJpeg(data, path);
  if (EndsWith(path, ".tga")) return DecodeTga(data, path);
  if (EndsWith(path, ".bmp")) return DecodeBmp(data, path);
  throw std::runtime_error(path + ": unknown picture type");
}

}  // namespace mediagen
