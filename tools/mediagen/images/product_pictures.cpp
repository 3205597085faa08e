// The executable's own pictures: the loading screen (489 with the word "Loading", the logo
// 492 and the three empty corner images 493-495), the preview (432), the configuration and
// About pictures (434, 437) and the application icon (224: a PNG, and the Windows icon file
// with every size).
#include "garden_vignette.h"
#include "icon_encoder.h"
#include "lettering.h"
#include "painters.h"
#include "text_painter.h"

namespace mediagen {

void PaintLoadingScreen(MediaOutput& out) {
  Raster picture = GardenVignette(512, 512, SkyPhase::Dawn, 0.0f);
  const TextPainter serif(SerifFontPath());
  const CoverageMask word = serif.Render("Loading", 64, 0);
  const int x = (512 - word.width) / 2, y = 120;
  DrawMask(picture, Blurred(word, 8), x - 8 + 3, y - 8 + 4, Hex(0x1a1830), 0.6f);
  DrawMask(picture, word, x, y, Hex(0xfff6e4), 1.0f);
  out.Write("loading_489.jpg", EncodeJpeg(picture, 92));

  // Logo: bottom-right corner over the loading picture, lettering with a soft dark halo.
  Raster logo(256, 128, {0.08f, 0.08f, 0.15f, 0});
  const TextPainter bold(SerifBoldFontPath());
  const CoverageMask name = bold.Render("Lunavale", 40, 0);
  const CoverageMask line = serif.Render("3D Screensaver", 21, 0);
  const Raster badge = Emblem(44, true);
  const int nameX = 256 - name.width - 12, nameY = 30;
  const int lineX = 256 - line.width - 12, lineY = nameY + name.height + 8;
  DrawMaskWithAlpha(logo, Blurred(name, 6), nameX - 6, nameY - 6, Hex(0x0a0a18), 0.7f);
  DrawMaskWithAlpha(logo, Blurred(line, 5), lineX - 5, lineY - 5, Hex(0x0a0a18), 0.7f);
  DrawMaskWithAlpha(logo, name, nameX, nameY, Hex(0xfff0c8), 1.0f);
  DrawMaskWithAlpha(logo, line, lineX, lineY, Hex(0xe8e4f4), 1.0f);
  for (int by = 0; by < badge.height(); ++by) {
    for (int bx = 0; bx < badge.width(); ++bx) {
      const Rgba& p = badge.at(bx, by);
      const int lx = nameX - badge.width() - 6 + bx, ly = nameY - 4 + by;
      if (lx < 0 || ly < 0 || lx >= 256 || ly >= 128 || p.a <= 0) continue;
      Rgba& q = logo.at(lx, ly);
      q = {q.r + (p.r - q.r) * p.a, q.g + (p.g - q.g) * p.a, q.b + (p.b - q.b) * p.a, p.a + q.a * (1 - p.a)};
    }
  }
  out.Write("logo_492.tga", EncodeTga(logo, 32));

  // Three corners hold nothing: one fully transparent white pixel each.
  const Bytes empty = EncodeTga(Raster(1, 1, {1, 1, 1, 0}), 32);
  out.Write("corner_493.tga", empty);
  out.Write("corner_494.tga", empty);
  out.Write("corner_495.tga", empty);
}

void PaintDialogPicturesAndIcon(MediaOutput& out) {
  out.Write("preview_432.bmp", EncodeBmp24(GardenVignette(155, 115, SkyPhase::Day, 0.0f)));

  Raster dialog = GardenVignette(192, 144, SkyPhase::Dusk, -40.0f);
  const TextPainter bold(SerifBoldFontPath());
  const CoverageMask title = bold.Render("Lunavale 3D", 22, 0);
  const int tx = (192 - title.width) / 2, ty = 14;
  DrawMask(dialog, Blurred(title, 4), tx - 4 + 1, ty - 4 + 2, Hex(0x101020), 0.7f);
  DrawMask(dialog, title, tx, ty, Hex(0xfff0c8), 1.0f);
  out.Write("dialog_434.bmp", EncodeBmp24(dialog));

  out.Write("about_437.bmp", EncodeBmp24(Emblem(74, false)));
  out.Write("icon_224.png", EncodePng(Emblem(64, true), true));
  // The Windows icon: every size Windows asks for, each drawn at its own size.
  std::vector<Raster> icons;
  for (const int side : {16, 24, 32, 48, 64, 256}) icons.push_back(Emblem(side, true));
  out.Write("icon_224.ico", EncodeIco(icons));
}

}  // namespace mediagen
