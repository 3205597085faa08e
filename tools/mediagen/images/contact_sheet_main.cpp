// mediagen_contact_sheet MEDIADIR DOCSDIR
// Reads back the pictures the images generator wrote into MEDIADIR and writes PNG previews
// into DOCSDIR: each sky set unfolded as a cross (as seen from inside the box, so any seam
// between faces shows), the ground layers tiled 2 x 2 (tiling seams show), the grass tufts
// as the grass pass draws them (70 % brightness, alpha test), and every other picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_encoders.h"
#include "media_output.h"
#include "raster.h"
#include "sky_box_layout.h"
#include "text_painter.h"
#include "platform/gfx/d3dx/image_decoders.h"

namespace fs = std::filesystem;
using namespace mediagen;

namespace {

enum class Show { Plain, Tiled, GrassPass, OnChecker };

// Reads a picture back with the platform's decoders, the ones the texture table uses.
Raster ReadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image image;
  std::string error;
  if (bytes.empty() || !DecodeImageFile(bytes.data(), bytes.size(), &image, &error))
    throw std::runtime_error(path + ": cannot be decoded (" + (bytes.empty() ? std::string("missing") : error) + ")");
  Raster r(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.At(x, y);
      r.at(static_cast<int>(x), static_cast<int>(y)) = {static_cast<float>((p >> 16) & 255) / 255.0f,
                                                        static_cast<float>((p >> 8) & 255) / 255.0f,
                                                        static_cast<float>(p & 255) / 255.0f,
                                                        static_cast<float>(p >> 24) / 255.0f};
    }
  }
  return r;
}

struct Item {
  std::string label;
  Raster image;
  Show show = Show::Plain;
};

void Write(const std::string& dir, const std::string& name, const Raster& r) {
  MediaOutput out(dir);
  out.Write(name, EncodePng(r, false));
}

void DrawLabel(Raster& sheet, const TextPainter& font, const std::string& text, int x, int y, int maxWidth) {
  CoverageMask m = font.Render(text, 13, 0);
  const int offset = std::max(0, (maxWidth - m.width) / 2);
  for (int j = 0; j < m.height; ++j)
    for (int i = 0; i < std::min(m.width, maxWidth); ++i) sheet.Blend(x + offset + i, y + j, Hex(0xe8e8e8), m.at(i, j));
}

Rgb Checker(int x, int y) { return ((x / 8 + y / 8) & 1) ? Hex(0x9a9a9a) : Hex(0x6a6a6a); }

// Puts one picture into a cell of `cell` pixels, keeping its aspect.
void Place(Raster& sheet, const Item& item, int x0, int y0, int cell) {
  const Raster& src = item.image;
  const float scale = std::min(static_cast<float>(cell) / static_cast<float>(src.width()),
                               static_cast<float>(cell) / static_cast<float>(src.height()));
  const int w = std::max(1, static_cast<int>(static_cast<float>(src.width()) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(src.height()) * scale));
  const int ox = x0 + (cell - w) / 2, oy = y0 + (cell - h) / 2;
  const bool tiled = item.show == Show::Tiled;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sx = (static_cast<float>(x) + 0.5f) / scale, sy = (static_cast<float>(y) + 0.5f) / scale;
      if (tiled) {  // 2 x 2 repetitions in the same cell
        sx = std::fmod(sx * 2.0f, static_cast<float>(src.width()));
        sy = std::fmod(sy * 2.0f, static_cast<float>(src.height()));
      }
      const Rgba p = src.at(std::min(src.width() - 1, static_cast<int>(sx)), std::min(src.height() - 1, static_cast<int>(sy)));
      Rgb c{p.r, p.g, p.b};
      Rgb back = Checker(x, y);
      float k = p.a;
      if (item.show == Show::GrassPass) {
        back = Hex(0xc9b48a);               // the sand of the date banner
        c = c * 0.7f;                       // vertex colour 0.7
        k = (p.a * 0.7f * 255.0f > 100.0f) ? 1.0f : 0.0f;  // alpha test at 100
      } else if (item.show != Show::OnChecker) {
        k = 1.0f;
      }
      sheet.at(ox + x, oy + y) = {back.r + (c.r - back.r) * k, back.g + (c.g - back.g) * k, back.b + (c.b - back.b) * k, 1};
    }
  }
}

void WriteSheet(const std::string& dir, const std::string& name, const std::vector<Item>& items, int cell, int columns,
                const TextPainter& font) {
  if (items.empty()) return;
  const int labelH = 20, gap = 8;
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int cols = std::min(columns, static_cast<int>(items.size()));
  Raster sheet(gap + cols * (cell + gap), gap + rows * (cell + labelH + gap), {0.16f, 0.17f, 0.19f, 1});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int cx = gap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (cell + gap);
    const int cy = gap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (cell + labelH + gap);
    Place(sheet, items[i], cx, cy, cell);
    DrawLabel(sheet, font, items[i].label, cx, cy + cell + 3, cell);
  }
  Write(dir, name, sheet);
}

// One sky set as a cross: top above the front (looking towards -z), then left, front,
// right and back in a row, the (never shipped) bottom below. Each cell is sampled through
// the box's vertex table exactly as the renderer maps the pictures.
void WriteSkyCross(const std::string& mediaDir, const std::string& docsDir, SkyPhase phase, const TextPainter& font) {
  Raster faces[kSkySlots];
  for (int slot = 1; slot < kSkySlots; ++slot) {
    const std::string path = mediaDir + "/" + ArchivePathOfSkyFace(phase, slot);
    faces[slot] = ReadImageFile(path);
  }
  struct Cell {
    int slot, col, row;
    Vec3 centre, right, down;
  };
  const float S = 1000, H = 750;
  const Cell cells[] = {
      {1, 1, 0, {0, H, 0}, {-S, 0, 0}, {0, 0, -S}},
      {4, 0, 1, {S, 0, 0}, {0, 0, -S}, {0, -H, 0}},
      {5, 1, 1, {0, 0, -S}, {-S, 0, 0}, {0, -H, 0}},
      {3, 2, 1, {-S, 0, 0}, {0, 0, S}, {0, -H, 0}},
      {2, 3, 1, {0, 0, S}, {S, 0, 0}, {0, -H, 0}},
  };
  const int cell = 256;
  Raster sheet(4 * cell, 3 * cell, {0.1f, 0.1f, 0.1f, 1});
  for (const Cell& c : cells) {
    const Vec3 origin = SkyFacePoint(c.slot, 0, 0);
    const Vec3 du = SkyFacePoint(c.slot, 1, 0) - origin, dv = SkyFacePoint(c.slot, 0, 1) - origin;
    const Raster& img = faces[c.slot];
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        const float s = 2.0f * (static_cast<float>(x) + 0.5f) / cell - 1.0f;
        const float t = 2.0f * (static_cast<float>(y) + 0.5f) / cell - 1.0f;
        const Vec3 p = c.centre + c.right * s + c.down * t;
        const float u = Dot(p - origin, du) / Dot(du, du), v = Dot(p - origin, dv) / Dot(dv, dv);
        const Rgba px = img.Sample(u * static_cast<float>(img.width()), v * static_cast<float>(img.height()));
        sheet.at(c.col * cell + x, c.row * cell + y) = px;
      }
    }
  }
  DrawLabel(sheet, font, std::string(PhaseName(phase)) + " set: top above the front (-z); left, front, right, back", 0,
            2 * cell + 16, 4 * cell);
  DrawLabel(sheet, font, "bottom: not shipped", cell, 2 * cell + cell / 2, cell);
  Write(docsDir, std::string("sky_") + PhaseName(phase) + ".png", sheet);
}

std::vector<fs::path> FilesIn(const fs::path& dir, bool recursive) {
  std::vector<fs::path> files;
  if (!fs::exists(dir)) return files;
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  } else {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool IsPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return ext == ".jpg" || ext == ".tga" || ext == ".bmp";
}

std::vector<Item> Pictures(const std::vector<fs::path>& files, Show show) {
  std::vector<Item> items;
  for (const fs::path& f : files) {
    if (!IsPicture(f)) continue;
    Item it{f.filename().string(), ReadImageFile(f.string()), show};
    if (show == Show::Plain && f.extension() == ".tga") it.show = Show::OnChecker;
    items.push_back(std::move(it));
  }
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MEDIADIR DOCSDIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string media = argv[1], docs = argv[2];
    const TextPainter font(SerifFontPath());
    for (int p = 0; p < kSkyPhases; ++p) WriteSkyCross(media, docs, static_cast<SkyPhase>(p), font);
    const fs::path tex = fs::path(media) / "453" / "texture";
    WriteSheet(docs, "ground_layers.png", Pictures(FilesIn(tex / "Terra", false), Show::Tiled), 256, 4, font);
    std::vector<fs::path> grass, other;
    for (const fs::path& f : FilesIn(tex, false)) {
      const std::string n = f.filename().string();
      (n.rfind("Grass0", 0) == 0 ? grass : other).push_back(f);
    }
    WriteSheet(docs, "grass_tufts.png", Pictures(grass, Show::GrassPass), 192, 6, font);
    WriteSheet(docs, "textures.png", Pictures(other, Show::Plain), 160, 6, font);
    WriteSheet(docs, "readout_digits.png", Pictures(FilesIn(fs::path(media) / "452", true), Show::Plain), 64, 15, font);
    WriteSheet(docs, "resources.png", Pictures(FilesIn(media, false), Show::Plain), 256, 4, font);
    std::printf("mediagen_contact_sheet: previews in %s\n", argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen_contact_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
