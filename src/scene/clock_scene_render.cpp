// The frame's picture: the scene's passes in a fixed order, the cut's cross-fade over them,
// and the old shot's picture drawn again into the fade's texture where
// the device keeps no copy of the last frame.
#include "gpu_tables/texture_table.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/gfx/gfx_scene_picture.h"
#include "scene/clock_scene.h"

namespace {

// Camera-space normal (nx, ny) to the reflection coordinate (0.5 + nx / 2, 0.5 - ny / 2).
D3DMATRIX SphereMapTransform() {
  D3DMATRIX m{};
  m._11 = 0.5f;
  m._22 = -0.5f;
  m._33 = 1.0f;
  m._41 = 0.5f;
  m._42 = 0.5f;
  m._44 = 1.0f;
  return m;
}

void Rs(IDirect3DDevice8* d, D3DRENDERSTATETYPE state, DWORD value) { d->SetRenderState(state, value); }
void Tss(IDirect3DDevice8* d, DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  d->SetTextureStageState(stage, state, value);
}

// Stage 0 colour = texture x diffuse.
void ModulateStage0Colour(IDirect3DDevice8* d) {
  Tss(d, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Tss(d, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Tss(d, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

// Stage 0 alpha = texture alpha x diffuse alpha.
void ModulateStage0Alpha(IDirect3DDevice8* d) {
  Tss(d, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  Tss(d, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  Tss(d, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// Lit models: stage 0 texture x diffuse with the diffuse alpha; stage 1 texture x current.
void LitModelStates(IDirect3DDevice8* d) {
  Rs(d, D3DRS_ZENABLE, TRUE);
  Rs(d, D3DRS_ALPHABLENDENABLE, FALSE);
  Rs(d, D3DRS_ALPHATESTENABLE, FALSE);
  Rs(d, D3DRS_LIGHTING, TRUE);
  Rs(d, D3DRS_AMBIENT, 0xFF191919);
  ModulateStage0Colour(d);
  Tss(d, 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  Tss(d, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  Tss(d, 1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Tss(d, 1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Tss(d, 1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Tss(d, 1, D3DTSS_TEXCOORDINDEX, 1);
  d->SetTexture(1, nullptr);
}

}  // namespace

bool ClockScene::Draw(IDirect3DDevice8* device, const FrameView& view) {
  if (device == nullptr) return false;
  BeginScenePicture(device);  // at the render scale; the read-outs come after, at full size
  SceneRender(device, view);
  if (shotFade.alpha > 0) {
    Rs(device, D3DRS_ALPHABLENDENABLE, TRUE);
    shotFade.Draw(device);
  }
  EndScenePicture(device);
  return true;
}

void ClockScene::SceneRender(IDirect3DDevice8* d, const FrameView& frame) {
  MarkRecording(d, "clear");
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);

  if (passMask & kPassSky) {
    MarkRecording(d, "sky");
    Rs(d, D3DRS_LIGHTING, FALSE);
    Rs(d, D3DRS_FOGENABLE, FALSE);
    Rs(d, D3DRS_ZENABLE, FALSE);
    Rs(d, D3DRS_ALPHABLENDENABLE, FALSE);
    skyBox.SetAlpha(255 - skyBlend);
    skyBox.DrawSet(d, skySetIndex, frame);
    Rs(d, D3DRS_ALPHABLENDENABLE, TRUE);
    Rs(d, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Rs(d, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    skyBox.SetAlpha(skyBlend);
    skyBox.DrawSet(d, (skySetIndex + 1) % SkyBox::kSets, frame);
  }

  if (passMask & kPassSunMoon) {
    if (hour24 >= 6 && hour24 <= 21) {
      MarkRecording(d, "sun");
      Rs(d, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      Rs(d, D3DRS_DESTBLEND, D3DBLEND_ONE);
      Rs(d, D3DRS_ALPHABLENDENABLE, TRUE);
      Rs(d, D3DRS_ZENABLE, FALSE);
      sun.DrawSprite(d, frame, 1.0f, false);
    } else if (hour24 >= 23 || hour24 <= 4) {
      MarkRecording(d, "moon");
      Rs(d, D3DRS_ALPHAREF, 0);
      ModulateStage0Colour(d);
      ModulateStage0Alpha(d);
      Rs(d, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      Rs(d, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      Rs(d, D3DRS_LIGHTING, FALSE);
      Rs(d, D3DRS_ALPHABLENDENABLE, TRUE);
      Rs(d, D3DRS_ALPHATESTENABLE, TRUE);
      sun.DrawSprite(d, frame, 1.0f, true);
      Rs(d, D3DRS_ALPHABLENDENABLE, FALSE);
      Rs(d, D3DRS_ALPHATESTENABLE, FALSE);
      Rs(d, D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
  }

  if (passMask & kPassObjectMap) {
    MarkRecording(d, "object map");
    LitModelStates(d);
    objectMap.Draw(d, frame, sphereMap);
  }

  if (passMask & kPassClock) {
    MarkRecording(d, "clock");
    LitModelStates(d);
    Rs(d, D3DRS_SPECULARENABLE, TRUE);
    Tss(d, 1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    Tss(d, 1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    Tss(d, 1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    const D3DMATRIX sphereMapTransform = SphereMapTransform();
    d->SetTransform(D3DTS_TEXTURE1, &sphereMapTransform);
    g_textureTable.Bind(1, sphereMap);
    for (int i = 0; i < kPlacements; ++i) {
      const NumeralPlacement& p = numeralPlacements[i];
      EmdModel& numeral = numeralModels[kPlacementNumeral[i]];
      numeral.SetPosition(p.x, p.y, p.z);
      numeral.Render(d, frame.frustumPlanes);
    }
    EmdModel* hands[3] = {&secondHand, &minuteHand, &hourHand};
    const float angles[3] = {secondAngle, minuteAngle, hourAngle};
    for (int i = 0; i < 3; ++i) {
      hands[i]->SetPosition(handPivots[i].x, handPivots[i].y, handPivots[i].z);
      hands[i]->SetAngles(0, angles[i], 0);
      hands[i]->RotateX(27.4f);  // the dial's tilt, applied afresh every frame
      hands[i]->Render(d, frame.frustumPlanes);
    }
    rod.SetPosition(0, 68.0f, 12.5f);
    rod.SetAngles(0, 0, 0);
    rod.RotateX(27.4f);
    rod.Render(d, frame.frustumPlanes);

    MarkRecording(d, "clock reset");
    Rs(d, D3DRS_SPECULARENABLE, FALSE);
    d->SetTexture(1, nullptr);
    Tss(d, 1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Tss(d, 1, D3DTSS_TEXCOORDINDEX, 0);
    Tss(d, 1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  }

  if (passMask & kPassTerrain) {
    MarkRecording(d, "terrain");
    Rs(d, D3DRS_ZENABLE, TRUE);
    Rs(d, D3DRS_LIGHTING, TRUE);
    Rs(d, D3DRS_FOGENABLE, FALSE);
    Rs(d, D3DRS_ALPHABLENDENABLE, FALSE);
    Rs(d, D3DRS_ALPHATESTENABLE, FALSE);
    Rs(d, D3DRS_AMBIENT, 0xFF191919);
    Tss(d, 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Tss(d, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    terrain.Render(d);
  }

  if (passMask & kPassGrass) {
    MarkRecording(d, "grass");
    Rs(d, D3DRS_LIGHTING, FALSE);
    Rs(d, D3DRS_ZENABLE, TRUE);
    Rs(d, D3DRS_ZWRITEENABLE, TRUE);
    grassField.Draw(d, frame);
  }

  if ((passMask & kPassFlare) && hour24 >= 7 && hour24 <= 18) {
    MarkRecording(d, "flare");
    Rs(d, D3DRS_AMBIENT, 0xFFFFFFFF);
    Rs(d, D3DRS_LIGHTING, FALSE);
    Rs(d, D3DRS_ZENABLE, FALSE);
    Rs(d, D3DRS_ALPHABLENDENABLE, TRUE);
    Rs(d, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Rs(d, D3DRS_DESTBLEND, D3DBLEND_ONE);
    ModulateStage0Alpha(d);
    sun.DrawFlare(d, frame, 1.0f);
  }

  MarkRecording(d, "end");
  Rs(d, D3DRS_ZENABLE, TRUE);
  Rs(d, D3DRS_ALPHABLENDENABLE, FALSE);
}

void ClockScene::CaptureScene(IDirect3DDevice8* d) {
  if (!shotFade.valid || d == nullptr) return;
  d->BeginScene();
  IDirect3DSurface8* oldTarget = nullptr;
  IDirect3DSurface8* oldDepth = nullptr;
  IDirect3DSurface8* target = nullptr;
  d->GetRenderTarget(&oldTarget);
  d->GetDepthStencilSurface(&oldDepth);
  if (shotFade.texture->GetSurfaceLevel(0, &target) == D3D_OK &&
      d->SetRenderTarget(target, shotFade.depthSurface) == D3D_OK) {
    // The old shot's camera, as the last update left it; this update's clock has already
    // moved on, and the grass waves with it.
    FrameView oldShot = frameView;
    oldShot.sceneTime = sceneTime;
    SceneRender(d, oldShot);
  }
  d->SetRenderTarget(oldTarget, oldDepth);
  d->EndScene();
  if (target != nullptr) target->Release();
  if (oldDepth != nullptr) oldDepth->Release();
  if (oldTarget != nullptr) oldTarget->Release();
}

void ClockScene::Release() {
  shotFade.Release();
  grassField.Release();
  sun.ReleaseQuad();
}
