#include "environment/sky_box.h"

#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "world/terrain_map.h"  // LitVertex

namespace {
constexpr const char* kNames[SkyBox::kSets][SkyBox::kSlots] = {
    {"Texture/SkyBox/mpcarentan_dn.jpg", "Texture/SkyBox/box_5_TRAIN.jpg",
     "Texture/SkyBox/box_12_TRAIN2.jpg", "Texture/SkyBox/box_34_TRAIN1.jpg",
     "Texture/SkyBox/box_12_TRAIN1.jpg", "Texture/SkyBox/box_34_TRAIN2.jpg"},
    {"Texture/SkyBox/mpcarentan_dn.jpg", "Texture/SkyBox/day_5.jpg", "Texture/SkyBox/day34_2.jpg",
     "Texture/SkyBox/day12_1.jpg", "Texture/SkyBox/day34_1.jpg", "Texture/SkyBox/day12_2.jpg"},
    {"Texture/SkyBox/mpcarentan_dn.jpg", "Texture/SkyBox/box_5_up.jpg",
     "Texture/SkyBox/box_12_2.jpg", "Texture/SkyBox/box_34_1.jpg", "Texture/SkyBox/box_12_1.jpg",
     "Texture/SkyBox/box_34_2.jpg"},
    {"Texture/SkyBox/mpcarentan_dn.jpg", "Texture/SkyBox/box_5_REG.jpg",
     "Texture/SkyBox/box_12_REG2.jpg", "Texture/SkyBox/box_34_REG1.jpg",
     "Texture/SkyBox/box_12_REG1.jpg", "Texture/SkyBox/box_34_REG2.jpg"},
};

// Faces in vertex order (0, 6, 12, 18, 24, 30) and the slot each one shows.
constexpr int kFaceSlots[SkyBox::kSlots] = {2, 5, 3, 4, 1, 0};

constexpr float S = 1000.0f, H = 750.0f, lo = 0.0025f, hi = 0.9975f;

struct Corner {
  float x, y, z, u, v;
};

// Two triangles per face, facing inwards.
constexpr Corner kCorners[36] = {
    {-S, -H, S, hi, hi}, {-S, H, S, hi, lo},  {S, H, S, lo, lo},   {S, H, S, lo, lo},
    {S, -H, S, lo, hi},  {-S, -H, S, hi, hi},                                           // z = +S
    {-S, H, -S, lo, lo}, {-S, -H, -S, lo, hi}, {S, H, -S, hi, lo}, {S, -H, -S, hi, hi},
    {S, H, -S, hi, lo},  {-S, -H, -S, lo, hi},                                          // z = -S
    {-S, -H, -S, hi, hi}, {-S, H, -S, hi, lo}, {-S, H, S, lo, lo}, {-S, H, S, lo, lo},
    {-S, -H, S, lo, hi},  {-S, -H, -S, hi, hi},                                         // x = -S
    {S, H, -S, lo, lo},  {S, -H, -S, lo, hi},  {S, H, S, hi, lo},   {S, H, S, hi, lo},
    {S, -H, -S, lo, hi}, {S, -H, S, hi, hi},                                            // x = +S
    {-S, H, -S, lo, lo}, {S, H, -S, lo, hi},   {S, H, S, hi, hi},   {S, H, S, hi, hi},
    {-S, H, S, hi, lo},  {-S, H, -S, lo, lo},                                           // y = +H
    {S, -H, -S, hi, hi}, {-S, -H, -S, lo, hi}, {S, -H, S, hi, lo},  {S, -H, S, hi, lo},
    {-S, -H, -S, lo, hi}, {-S, -H, S, lo, lo},                                          // y = -H
};
constexpr float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, -1, 0}};
}  // namespace

SkyBox::SkyBox() {
  for (int set = 0; set < kSets; ++set) {
    for (int slot = 0; slot < kSlots; ++slot) {
      sets[set][slot] = TextureRef{};
      SetRefText(sets[set][slot].first, kNames[set][slot]);
    }
  }
  setCount = kSets;
}

void SkyBox::BuildGeometry(IDirect3DDevice8*) {
  g_vertexBuffers.CreateVertices(vertexSlot, kFvfLitVertex, 36);
  auto* v = static_cast<LitVertex*>(g_vertexBuffers.LockVertices(vertexSlot));
  if (v == nullptr) return;
  for (int i = 0; i < 36; ++i) {
    const Corner& c = kCorners[i];
    const float* n = kNormals[i / 6];
    v[i] = {c.x, c.y, c.z, n[0], n[1], n[2], 0xFFFFFFFF, c.u, c.v};
  }
  g_vertexBuffers.UnlockVertices(vertexSlot);
}

void SkyBox::LoadTextures() {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  for (int set = 0; set < setCount; ++set) {
    for (int slot : kFaceSlots) {
      TextureRef& ref = sets[set][slot];
      MediaFile file(archive, ref.first);
      if (file) ref = g_textureTable.LoadFromMemory(file.data(), file.size(), ref.first, "");
    }
  }
}

void SkyBox::SetAlpha(int a) {
  auto* v = static_cast<LitVertex*>(g_vertexBuffers.LockVertices(vertexSlot));
  if (v == nullptr) return;
  const D3DCOLOR colour = (static_cast<D3DCOLOR>(a & 0xFF) << 24) | 0xFFFFFFu;
  for (int i = 0; i < 36; ++i) v[i].color = colour;
  g_vertexBuffers.UnlockVertices(vertexSlot);
}

void SkyBox::DrawSet(IDirect3DDevice8* d, int set, const FrameView& frame) {
  if (d == nullptr || set < 0 || set >= setCount) return;
  D3DMATRIX centred = frame.view;  // the camera's direction only: the box moves with it
  centred._41 = centred._42 = centred._43 = 0;
  centred._44 = 1;
  // The box (corners 1600 units out) lies past the projection's far plane (300), and a
  // renderer that clips there, as Direct3D does, would draw no sky. Around the eye a smaller
  // box projects to the very same picture, and with the depth test off its depth is unused.
  for (float* row : {&centred._11, &centred._21, &centred._31}) {
    for (int i = 0; i < 3; ++i) row[i] *= kInsideFarScale;
  }
  d->SetTransform(D3DTS_VIEW, &centred);
  g_vertexBuffers.BindVertices(0, vertexSlot);
  for (int face = 0; face < kSlots; ++face) {
    g_textureTable.Bind(0, sets[set][kFaceSlots[face]]);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(face * 6), 2);
  }
  d->SetTransform(D3DTS_VIEW, &frame.view);
}
