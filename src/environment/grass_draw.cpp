// The grass pass: the wave program's constants, its states, and one draw per tuft type.
#include <bit>
#include <cstdint>

#include "environment/grass_field.h"
#include "media/texture_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"

namespace {
constexpr float kPi = 3.14159265f;

// Registers of the wave program (one row = one register of four floats).
constexpr float kCommon[4] = {0.0f, 0.5f, 1.0f, 2.0f};  // c0
// c8: the sine series' coefficients for a^3, a^5, a^7 and a^9, by their exact bits (the
// first is a little flatter than -1/6, which the waves were tuned with).
constexpr std::uint32_t kSineSeriesBits[4] = {0xBE257EB5u, 0x3C088865u, 0xB9500C47u,
                                              0x3638EF19u};
// c10..c19.
constexpr float kWaves[10][4] = {
    {1.07f, 0, 0, 0},                      // c10 phase correction
    {1.4f, 1.4f, 0, 0.25f},                // c11 wave weights for x
    {-0.2f, -0.133f, -0.233f, -0.1f},      // c12 ... for y
    {0.1f, 0.2f, 0.3f, 0.3f},              // c13 ... for z
    {-0.006f, -0.012f, 0.024f, 0.048f},    // c14 phase per unit of x
    {-0.003f, -0.006f, -0.012f, -0.048f},  // c15 phase per unit of y
    {0.225f, 0.45f, 0.525f, 1.05f},        // c16 wave speeds
    {4.0f, kPi / 2, kPi, 2 * kPi},         // c17 angle constants
    {0, 0, 0, 0},                          // c18 colour wave weights: none
    {0.6f, 0.7f, 0.2f, 0},                 // c19 colour scale and bias
};
}  // namespace

void GrassField::Draw(IDirect3DDevice8* d, float sceneTime) {
  if (d == nullptr || tufts.empty() || vertexBuffer == nullptr || shader == 0) return;

  d->SetVertexShaderConstant(0, kCommon, 1);
  const float time[4] = {sceneTime, 0, 0, 0};
  d->SetVertexShaderConstant(1, time, 1);
  D3DXMATRIX view, projection, world, worldView, all, transposed;
  d->GetTransform(D3DTS_VIEW, &view);
  d->GetTransform(D3DTS_PROJECTION, &projection);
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

  UINT start = 0;
  for (const GrassTexture& type : grassTextures) {
    if (type.count <= 0) continue;
    const UINT count = static_cast<UINT>(type.count);
    g_textureTable.Bind(0, type.texture);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, start, count * 4);
    start += count * kVerticesPerTuft;
  }

  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Back to the fixed function: a later pass that draws without choosing its own format must
  // not run through the wave program.
  d->SetVertexShader(kFvfGrassVertex);
}
