#include "scene/shot_fade.h"

#include <algorithm>

#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/gfx/gfx_scene_picture.h"

ShotFade::~ShotFade() { Release(); }

void ShotFade::Create(IDirect3DDevice8* device, D3DFORMAT colourFormat, D3DFORMAT depthFormat) {
  Release();
  if (device == nullptr) return;
  D3DCAPS8 caps{};
  if (FAILED(device->GetDeviceCaps(&caps))) return;
  IDirect3DSurface8* backBuffer = nullptr;
  D3DSURFACE_DESC back{};
  if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return;
  backBuffer->GetDesc(&back);
  backBuffer->Release();
  width = std::min<UINT>(back.Width, caps.MaxTextureWidth);
  height = std::min<UINT>(back.Height, caps.MaxTextureHeight);
  if (width == 0 || height == 0) return;

  if (FAILED(D3DXCreateTexture(device, width, height, 1, D3DUSAGE_RENDERTARGET, colourFormat,
                               D3DPOOL_DEFAULT, &texture))) {
    texture = nullptr;
    return;
  }
  // The depth buffer must match the target as it was made (the helper may have changed it).
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(0, &desc)) ||
      FAILED(device->CreateDepthStencilSurface(desc.Width, desc.Height, depthFormat,
                                               D3DMULTISAMPLE_NONE, &depthSurface))) {
    depthSurface = nullptr;
    Release();
    return;
  }
  // A texture made larger (powers of two) holds the picture in its top-left corner.
  width = std::min(width, desc.Width);
  height = std::min(height, desc.Height);
  extentU = static_cast<float>(width) / static_cast<float>(desc.Width);
  extentV = static_cast<float>(height) / static_cast<float>(desc.Height);

  g_vertexBuffers.CreateVertices(quad, kFvfScreenVertex, 4);
  auto* v = static_cast<ScreenVertex*>(g_vertexBuffers.LockVertices(quad));
  if (v == nullptr) {  // no quad to draw with: cut without a fade
    Release();
    return;
  }
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    v[i] = ScreenVertex{0, 0, 0.99f, 0.5f, 0xFFFFFFFF, uv[i][0], uv[i][1]};
  }
  g_vertexBuffers.UnlockVertices(quad);
  valid = true;
}

void ShotFade::Start() { alpha = fadingIn || !valid ? 0.0f : 255.0f; }

void ShotFade::Update(float units) {
  if (!valid) return;
  if (fadingIn) {
    alpha = std::min(255.0f, alpha + units * speed);
  } else {
    alpha = std::max(0.0f, alpha - units * speed);
  }
}

void ShotFade::Draw(IDirect3DDevice8* device) {
  if (!valid || device == nullptr) return;
  const DWORD a = static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f));
  if (a == 0) return;  // both passes would leave the frame as it is

  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Darken the frame to (1 - alpha / 255) of its brightness.
  g_vertexBuffers.SetScreenQuad(quad, 0, 0, 1.0f, 1.0f, (a << 24) | 0x00FFFFFFu, 0, 0, 1.0f, 1.0f);
  g_vertexBuffers.BindVertices(0, quad);  // format 0x144 and the quad's buffer
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

  // Add the captured frame weighted by alpha / 255. The strip starts half a pixel up and left,
  // so each pixel's centre falls on its texel's centre; at full size the texel is taken as it
  // is, while a picture drawn at a reduced scale (gfx_scene_picture.h) blends its texels.
  const D3DCOLOR tint = (a << 24) | (DWORD{colour[0]} << 16) | (DWORD{colour[1]} << 8) | colour[2];
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  const float dx = 0.5f / static_cast<float>(width), dy = 0.5f / static_cast<float>(height);
  g_vertexBuffers.SetScreenQuad(quad, -dx, -dy, 1.0f, 1.0f, tint, 0, 0, extentU, extentV);
  device->SetTexture(0, texture);
  DWORD minFilter = D3DTEXF_LINEAR, magFilter = D3DTEXF_LINEAR;
  device->GetTextureStageState(0, D3DTSS_MINFILTER, &minFilter);
  device->GetTextureStageState(0, D3DTSS_MAGFILTER, &magFilter);
  const DWORD filter = CurrentRenderScale(device) < 1.0f ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  // Clamped, or a blended edge would wrap the capture's bottom row onto the top edge.
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, minFilter);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, magFilter);

  // Unbound, so that the next capture never renders into a texture that is being sampled.
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

void ShotFade::Release() {
  if (texture != nullptr) texture->Release();
  if (depthSurface != nullptr) depthSurface->Release();
  texture = nullptr;
  depthSurface = nullptr;
  valid = false;
}
