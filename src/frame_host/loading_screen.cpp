// The still picture shown while the scene loads: resource 489 over the whole viewport and
// four 256 x 128 corner images (492 the logo, bottom right). It also creates the screen quad
// the read-out reuses every frame.
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/os/resources.h"
#include "diagnostics/run_log.h"
#include "frame_host/frame_host.h"
#include "settings/saver_settings.h"

namespace {
IDirect3DTexture8* LoadResourceTexture(IDirect3DDevice8* device, int id) {
  HRSRC resource = FindResourceA(0, id, "CustomData");
  const void* data = LockResource(LoadResource(0, resource));
  if (data == nullptr) return nullptr;
  const UINT size = SizeofResource(0, resource);
  IDirect3DTexture8* texture = nullptr;
  if (D3DXCreateTextureFromFileInMemoryEx(device, data, size, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                          D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &texture) == D3D_OK) {
    return texture;
  }
  if (D3DXCreateTextureFromFileInMemoryEx(device, data, size, 128, 128, 0, 0, D3DFMT_R5G6B5,
                                          D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &texture) == D3D_OK) {
    return texture;
  }
  return nullptr;  // drawn untextured
}
}  // namespace

HRESULT FrameHost::DrawLoadingScreen(IDirect3DDevice8* d) {
  if (d == nullptr) return S_OK;
  screenQuad_ = -1;
  g_vertexBuffers.CreateVertices(screenQuad_, kFvfScreenVertex, 4);
  if (auto* v = static_cast<ScreenVertex*>(g_vertexBuffers.LockVertices(screenQuad_))) {
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0.99f, 1.0f, 0xFFFFFFFF, uv[i][0], uv[i][1]};
    g_vertexBuffers.UnlockVertices(screenQuad_);
  }

  constexpr int kImages[5] = {489, 492, 493, 494, 495};
  IDirect3DTexture8* textures[5] = {};
  for (int i = 0; i < 5; ++i) textures[i] = LoadResourceTexture(d, kImages[i]);
  log_.Write("Load Loading Texture complete.");

  DWORD savedBlend = 0, savedSrc = 0, savedDest = 0, savedAlphaOp = 0;
  d->GetRenderState(D3DRS_ALPHABLENDENABLE, &savedBlend);
  d->GetRenderState(D3DRS_SRCBLEND, &savedSrc);
  d->GetRenderState(D3DRS_DESTBLEND, &savedDest);
  d->GetTextureStageState(0, D3DTSS_ALPHAOP, &savedAlphaOp);

  for (int frame = 0; frame < 2; ++frame) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    d->BeginScene();
    D3DVIEWPORT8 viewport{};
    d->GetViewport(&viewport);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);

    g_vertexBuffers.SetScreenQuad(screenQuad_, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1);
    g_vertexBuffers.BindVertices(0, screenQuad_);
    d->SetTexture(0, textures[0]);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Each corner image exactly 256 x 128 pixels.
    const float w = viewport.Width ? 256.0f / static_cast<float>(viewport.Width) : 0;
    const float h = viewport.Height ? 128.0f / static_cast<float>(viewport.Height) : 0;
    const struct { int image; float x, y; } corners[4] = {
        {1, 1 - w, 1 - h}, {2, 0, 1 - h}, {3, 0, 0}, {4, 1 - w, 0}};
    for (const auto& c : corners) {
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      g_vertexBuffers.SetScreenQuad(screenQuad_, c.x, c.y, w, h, 0xFFFFFFFF, 0, 0, 1, 1);
      d->SetTexture(0, textures[c.image]);
      d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->EndScene();
    frameParity_ = 1 - frameParity_;
    d->Present(nullptr, nullptr, 0, nullptr);
  }
  log_.Write("Draw Loading Screen complete.");

  d->SetTexture(0, nullptr);
  for (IDirect3DTexture8* t : textures) {
    if (t != nullptr) t->Release();
  }
  log_.Write("Unload Loading Data complete.");

  d->SetRenderState(D3DRS_ALPHABLENDENABLE, savedBlend);
  d->SetRenderState(D3DRS_SRCBLEND, savedSrc);
  d->SetRenderState(D3DRS_DESTBLEND, savedDest);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, savedAlphaOp);
  return S_OK;
}
