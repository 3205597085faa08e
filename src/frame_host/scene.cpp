// The framework's own scene: what a saver without a scene of its own draws.
#include "frame_host/scene.h"

#include <cmath>

namespace {
D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}
}  // namespace

HRESULT Scene::RestoreDeviceState(IDirect3DDevice8* d) {
  if (d == nullptr) return E_FAIL;
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  D3DMATERIAL8 material{};
  material.Diffuse = material.Ambient = {1, 1, 1, 1};
  d->SetMaterial(&material);
  const D3DMATRIX identity = Identity();
  d->SetTransform(D3DTS_WORLD, &identity);
  // 45 degrees up and down at 4:3, near 0.1, far 1000.
  D3DMATRIX projection{};
  const float yScale = 1.0f / std::tan(0.785398f / 2);
  projection._11 = yScale * 0.75f;
  projection._22 = yScale;
  projection._33 = 1000.0f / (1000.0f - 0.1f);
  projection._34 = 1.0f;
  projection._43 = -0.1f * 1000.0f / (1000.0f - 0.1f);
  d->SetTransform(D3DTS_PROJECTION, &projection);
  return S_OK;
}

HRESULT Scene::Update(IDirect3DDevice8* d, const FrameClock&, FrameView& view) {
  if (d == nullptr) return E_FAIL;
  // Looking from (0, 0, -1) at the origin, y up: the left-handed look-at of that eye.
  D3DMATRIX matrix = Identity();
  matrix._43 = 1.0f;
  d->SetTransform(D3DTS_VIEW, &matrix);
  view.view = matrix;
  return S_OK;
}

bool Scene::Draw(IDirect3DDevice8* d, const FrameView&) {
  if (d == nullptr) return false;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  return true;
}
