// The time and frames-per-second read-out: glyph pictures from archive 452, each drawn as a
// darkening shadow quad and the glyph added on top.
#include <cstdio>

#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/os/clock.h"
#include "diagnostics/run_log.h"
#include "frame_host/frame_host.h"
#include "settings/saver_settings.h"

namespace {
constexpr const char* kGlyphEntries[kGlyphCount] = {
    "digit_0.JPG", "digit_1.JPG", "digit_2.JPG", "digit_3.JPG", "digit_4.JPG",
    "digit_5.JPG", "digit_6.JPG", "digit_7.JPG", "digit_8.JPG", "digit_9.JPG",
    "digit_ddot.JPG", "digit_dot.JPG", "digit_A.JPG", "digit_M.JPG", "digit_P.JPG",
};
constexpr const char* kGlyphFolder = "Digits\\";
}  // namespace

void FrameHost::LoadDigitGlyphs() {
  ResourceView archive;
  OpenMediaResource(archive, kDigitsArchiveId);
  for (int g = 0; g < kGlyphCount; ++g) {
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", kGlyphFolder, kGlyphEntries[g]);
    MediaFile file(archive, path);
    if (file) {
      digitGlyphs_[g] = g_textureTable.LoadFromMemory(file.data(), file.size(), kGlyphEntries[g],
                                                      kGlyphFolder);
    }
  }
  log_.Write("Load Digit textures complete");
}

void FrameHost::DrawReadout(IDirect3DDevice8* d) {
  // Without its quad the draws would repeat whatever buffer the scene bound last.
  if (d == nullptr || g_vertexBuffers.FormatOf(screenQuad_) == 0) return;
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetTexture(0, nullptr);
  g_vertexBuffers.BindVertices(0, screenQuad_);

  const D3DCOLOR glyphColour =
      D3DCOLOR_ARGB(0xFF, readout_.red, readout_.green, readout_.blue);
  auto drawRow = [&](const ReadoutRow& row, float x0, float y) {
    const float pitch = readout_.Pitch();
    x0 -= static_cast<float>(row.firstCellShift) * pitch;
    for (int i = 0; i < row.count; ++i) {
      const int g = row.cells[i];
      if (g < 0) continue;  // an empty cell
      const float x = x0 + static_cast<float>(i) * pitch;
      g_textureTable.Bind(0, digitGlyphs_[g]);
      // The shadow darkens by the glyph's brightness, a little larger, from the same corner.
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
      g_vertexBuffers.SetScreenQuad(screenQuad_, x, y, readout_.glyphWidth * 1.07f,
                                    readout_.glyphHeight * 1.07f, 0xFFFFFFFF, 0, 0, 1, 1);
      d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      g_vertexBuffers.SetScreenQuad(screenQuad_, x, y, readout_.glyphWidth, readout_.glyphHeight,
                                    glyphColour, 0, 0, 1, 1);
      d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
  };

  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (settings_.ShowTime) {
    drawRow(TimeRow(now.wHour, now.wMinute, now.wSecond, settings_.DigClock_24H != 0),
            readout_.timeX, readout_.timeY);
  }
  if (settings_.ShowFPS) drawRow(FpsRow(framesPerSecond_), readout_.fpsX, readout_.fpsY);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
