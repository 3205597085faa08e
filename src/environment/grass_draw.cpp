// The grass pass: the wave program's constants, its states, and per tuft type the runs of
// its buffer that the view can see.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "environment/grass_field.h"
#include "gpu_tables/texture_table.h"
#include "environment/grass_wave.h"
#include "platform/gfx/d3dx/d3dx_math.h"

namespace {
// Wholly behind one of the planes: nothing of the chunk can reach the picture.
bool OutsideFrustum(const GrassChunk& chunk, const float (*planes)[4]) {
  for (int p = 0; p < 6; ++p) {
    const float* pl = planes[p];
    // The box corner furthest along the plane's normal.
    const float x = pl[0] >= 0 ? chunk.hi[0] : chunk.lo[0];
    const float y = pl[1] >= 0 ? chunk.hi[1] : chunk.lo[1];
    const float z = pl[2] >= 0 ? chunk.hi[2] : chunk.lo[2];
    if (pl[0] * x + pl[1] * y + pl[2] * z + pl[3] < 0) return true;
  }
  return false;
}

// From the eye to the nearest point of the chunk's box (0 inside it).
float DistanceTo(const GrassChunk& chunk, const Vec3& eye) {
  const float e[3] = {eye.x, eye.y, eye.z};
  float sum = 0;
  for (int a = 0; a < 3; ++a) {
    const float d = std::max({chunk.lo[a] - e[a], 0.0f, e[a] - chunk.hi[a]});
    sum += d * d;
  }
  return std::sqrt(sum);
}

bool AnyPlane(const float (*planes)[4]) {
  for (int p = 0; p < 6; ++p) {
    for (int k = 0; k < 4; ++k) {
      if (planes[p][k] != 0) return true;
    }
  }
  return false;
}
}  // namespace

void GrassField::Draw(IDirect3DDevice8* d, const FrameView& frame) {
  using namespace grass_wave;
  if (d == nullptr || tufts.empty() || vertexBuffer == nullptr || shader == 0) return;

  d->SetVertexShaderConstant(0, kCommon, 1);
  const float time[4] = {frame.sceneTime, 0, 0, 0};
  d->SetVertexShaderConstant(1, time, 1);
  const D3DXMATRIX view(frame.view), projection(frame.projection);
  D3DXMATRIX world, worldView, all, transposed;
  D3DXMatrixScaling(&world, 0.25f, 0.25f, 0.25f);  // back from the stored four-times scale
  D3DXMatrixMultiply(&worldView, &world, &view);
  D3DXMatrixMultiply(&all, &worldView, &projection);
  D3DXMatrixTranspose(&transposed, &all);
  d->SetVertexShaderConstant(4, &transposed, 4);
  float series[4];
  for (int i = 0; i < 4; ++i) series[i] = std::bit_cast<float>(kSineSeriesBits[i]);
  d->SetVertexShaderConstant(8, series, 1);
  d->SetVertexShaderConstant(10, kWaves, 10);

  d->SetVertexShader(shader);
  d->SetStreamSource(0, vertexBuffer, sizeof(GrassVertex));
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ALPHAREF, 100);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);  // the comparison stays the shell's
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

  // Without planes there is no real camera to measure from: every chunk is drawn whole.
  const bool farCopies = AnyPlane(frame.frustumPlanes);
  UINT start = 0;
  for (int g = 0; g < kTypes; ++g) {
    const GrassTexture& type = grassTextures[g];
    if (type.count <= 0) continue;
    const UINT count = static_cast<UINT>(type.count);
    const UINT first = start;
    start += count * kVerticesPerTuft;
    if (chunks[g].empty()) {
      g_textureTable.Bind(0, type.texture);
      d->DrawPrimitive(D3DPT_TRIANGLELIST, first, count * 4);
      continue;
    }
    // Visible chunks that follow each other in the buffer go in as one draw.
    bool bound = false;
    UINT runStart = 0, runEnd = 0;
    auto flush = [&] {
      if (runEnd == runStart) return;
      if (!bound) g_textureTable.Bind(0, type.texture);
      bound = true;
      d->DrawPrimitive(D3DPT_TRIANGLELIST, runStart, (runEnd - runStart) / 3);
      runStart = runEnd;
    };
    for (const GrassChunk& chunk : chunks[g]) {
      if (OutsideFrustum(chunk, frame.frustumPlanes)) continue;
      const bool distant = farCopies && chunk.farVertexCount > 0 && DistanceTo(chunk, frame.eye) > farDistance;
      const UINT from = distant ? chunk.farFirstVertex : chunk.firstVertex;
      if (from != runEnd) {
        flush();
        runStart = runEnd = from;
      }
      runEnd += distant ? chunk.farVertexCount : chunk.vertexCount;
    }
    flush();
  }

  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Back to the fixed function: a later pass that draws without choosing its own format must
  // not run through the wave program.
  d->SetVertexShader(kFvfGrassVertex);
}
