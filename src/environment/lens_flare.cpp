#include "environment/lens_flare.h"

#include <cmath>
#include <cstdio>

#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

int Scaled(int channel, float factor) { return static_cast<int>(static_cast<float>(channel) * factor); }
}  // namespace

LensFlare::LensFlare() = default;

LensFlare::~LensFlare() { ReleaseQuad(); }

void LensFlare::CreateQuad(IDirect3DDevice8* d) {
  ReleaseQuad();
  if (d == nullptr) return;
  if (d->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, kFvfScreenVertex,
                            D3DPOOL_MANAGED, &quad) != D3D_OK) {
    quad = nullptr;
    return;
  }
  BYTE* bytes = nullptr;
  if (quad->Lock(0, 0, &bytes, 0) != D3D_OK) {
    ReleaseQuad();
    return;
  }
  auto* v = reinterpret_cast<ScreenVertex*>(bytes);
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0.99f, 0.5f, 0xFFFFFFFF, uv[i][0], uv[i][1]};
  quad->Unlock();
}

void LensFlare::ReleaseQuad() {
  if (quad != nullptr) quad->Release();
  quad = nullptr;
}

void LensFlare::LoadTextures() {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  auto load = [&](const char* name, TextureRef& ref) {
    char path[64];
    std::snprintf(path, sizeof path, "Texture\\%s", name);
    MediaFile file(archive, path);
    if (file) ref = g_textureTable.LoadFromMemory(file.data(), file.size(), name, "Texture\\");
  };
  load("corona.tga", textures[0]);
  load("coronacircle.tga", textures[1]);
  load("coronaringa.tga", textures[2]);
  load("coronaringa.tga", textures[3]);
  load("moon.tga", moonTexture);
  baseSize = 0.35f;
  sizeBoost = 0.75f;
  boostAngle = 22;
  visibleAngle = 32;
  red = 230, green = 180, blue = 55;
  const FlareElement table[kElements] = {
      {-0.75f, 3, 0.12f, 50, 30, 5},  {-0.25f, 2, 0.17f, 128, 50, 50}, {0.05f, 1, 0.21f, 64, 25, 25},
      {0.5f, 2, 0.17f, 128, 50, 50},  {0.65f, 3, 0.12f, 60, 30, 60},   {0.95f, 1, 0.15f, 50, 20, 35},
  };
  for (int i = 0; i < kElements; ++i) elements[i] = table[i];
  elementCount = kElements;
}

bool LensFlare::Project(IDirect3DDevice8* d, const FrameView& frame, float& sx, float& sy,
                        D3DVIEWPORT8& viewport) {
  const float a = angleA * kRadiansPerDegree, b = angleB * kRadiansPerDegree;
  const D3DXVECTOR3 sun(distance * std::cos(a) * std::cos(b), distance * std::sin(b),
                        distance * std::sin(a) * std::cos(b));
  d->GetViewport(&viewport);
  // The sun is a direction: only the camera's turn counts. No world matrix moves it (the
  // device's is the identity wherever the sun is drawn: a model puts back the one it found).
  D3DXMATRIX toEye(frame.view);
  toEye._41 = toEye._42 = toEye._43 = 0;
  D3DXVECTOR3 p;
  D3DXVec3TransformCoord(&p, &sun, &toEye);
  offAxisAngle = std::atan(std::sqrt(p.x * p.x + p.y * p.y) / p.z) * kDegreesPerRadian;
  if (!(offAxisAngle >= 0) || offAxisAngle > visibleAngle) return false;  // behind, or aside
  const D3DXMATRIX toClip = toEye * D3DXMATRIX(frame.projection);
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &sun, &toClip);
  if (clip.w == 0) return false;
  sx = (clip.x / clip.w + 1) * 0.5f;
  sy = (1 - clip.y / clip.w) * 0.5f;
  return true;
}

float LensFlare::GlowHeight() const {
  float h = baseSize;
  if (offAxisAngle >= 0 && offAxisAngle < boostAngle) {
    h += sizeBoost * (boostAngle - offAxisAngle) / boostAngle;
  }
  return h;
}

void LensFlare::Place(IDirect3DDevice8* d, const D3DVIEWPORT8& viewport, float cx, float cy,
                      float h, D3DCOLOR colour) {
  BYTE* bytes = nullptr;
  if (quad->Lock(0, 0, &bytes, 0) != D3D_OK) return;
  WriteScreenQuad(reinterpret_cast<ScreenVertex*>(bytes), viewport, cx - 0.375f * h, cy - 0.5f * h,
                  0.75f * h, h, colour, 0, 0, 1, 1);
  quad->Unlock();
  d->SetVertexShader(kFvfScreenVertex);
  d->SetStreamSource(0, quad, sizeof(ScreenVertex));
  d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void LensFlare::DrawSprite(IDirect3DDevice8* d, const FrameView& frame, float brightness, bool moon) {
  if (d == nullptr || quad == nullptr) return;
  float sx = 0, sy = 0;
  D3DVIEWPORT8 viewport{};
  if (!Project(d, frame, sx, sy, viewport)) return;
  if (moon) {
    g_textureTable.Bind(0, moonTexture);
    Place(d, viewport, sx, sy, 0.1f, 0xFFFFFFFF);
    return;
  }
  g_textureTable.Bind(0, textures[0]);
  Place(d, viewport, sx, sy, GlowHeight(),
        D3DCOLOR_ARGB(255, Scaled(red, brightness), Scaled(green, brightness), Scaled(blue, brightness)));
}

void LensFlare::DrawFlare(IDirect3DDevice8* d, const FrameView& frame, float brightness) {
  if (d == nullptr || quad == nullptr) return;
  float sx = 0, sy = 0;
  D3DVIEWPORT8 viewport{};
  if (!Project(d, frame, sx, sy, viewport)) return;
  const float dim = 0.45f * brightness;
  g_textureTable.Bind(0, textures[0]);
  Place(d, viewport, sx, sy, GlowHeight(),
        D3DCOLOR_ARGB(255, Scaled(red, dim), Scaled(green, dim), Scaled(blue, dim)));

  const float dx = sx - 0.5f, dy = sy - 0.5f;
  // A sun exactly at the centre has no axis: every element sits on the centre.
  float theta = (dx == 0 && dy == 0) ? 0 : std::atan(dy / dx) * kDegreesPerRadian;
  if (dx < 0) theta += 180;
  if (dx > 0 && dy < 0) theta += 360;
  offAxisAngle = theta;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float t = theta * kRadiansPerDegree;
  const int alpha = Scaled(255, brightness);
  for (int i = 0; i < elementCount && i < kElements; ++i) {
    const FlareElement& e = elements[i];
    const float cx = 0.5f - std::cos(t) * r * e.position;
    const float cy = 0.5f - std::sin(t) * r * e.position;
    g_textureTable.Bind(0, e.texture >= 0 && e.texture < kTextures ? textures[e.texture] : TextureRef{});
    Place(d, viewport, cx, cy, e.height, D3DCOLOR_ARGB(alpha, e.red, e.green, e.blue));
  }
}
