// The scene's fixed device state, set after the device is created and after every reset.
#include <cmath>

#include "platform/gfx/d3d8.h"
#include "scene/clock_scene.h"

D3DMATRIX SceneProjection() {
  // 54 degrees across and 44 up and down, whatever the back buffer's aspect.
  constexpr float kNear = 0.05f;
  constexpr float kFar = 300.0f;
  D3DMATRIX m{};
  m._11 = 1.0f / std::tan(0.94247776f / 2);
  m._22 = 1.0f / std::tan(0.7679449f / 2);
  m._33 = kFar / (kFar - kNear);
  m._34 = 1.0f;
  m._43 = -kNear * kFar / (kFar - kNear);
  return m;
}

HRESULT ClockScene::RestoreDeviceState(IDirect3DDevice8* d) {
  if (d == nullptr) return E_FAIL;
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  d->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
  d->SetRenderState(D3DRS_FOGEND, FloatBits(2200.0f));
  d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  d->SetRenderState(D3DRS_FOGCOLOR, 0xFFA0A0A0);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetRenderState(D3DRS_ALPHAREF, 48);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  for (DWORD stage = 0; stage < 2; ++stage) {
    d->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  }
  d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
  d->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);

  D3DMATERIAL8 material{};
  material.Diffuse = material.Ambient = {0.95f, 0.95f, 0.95f, 1.0f};
  material.Specular = {1, 1, 1, 1};
  material.Power = 200;
  d->SetMaterial(&material);

  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.95f, 0.95f, 0.95f, 0};
  light.Specular = {0.9f, 0.9f, 0.9f, 0};
  light.Ambient = {0.95f, 0.95f, 0.95f, 0};
  light.Position = {261.4f, 55.3f, 265.5f};
  light.Direction = {-0.5f, -0.05f, -0.5f};
  light.Range = 250;
  light.Attenuation0 = 0.5f;
  light.Attenuation1 = 0.01f;
  light.Attenuation2 = 0.0001f;
  d->SetLight(0, &light);
  d->LightEnable(0, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);

  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  d->SetTransform(D3DTS_WORLD, &identity);
  const D3DMATRIX projection = SceneProjection();
  d->SetTransform(D3DTS_PROJECTION, &projection);
  for (DWORD stage = 0; stage < 4; ++stage) {
    d->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  return S_OK;
}
