// Drawing a model: frustum culling per mesh, opaque groups, then alpha-tested transparent
// groups; texture binds only when the material changes.
#include <algorithm>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "world/emd_model.h"

namespace {
Vec3 TransformPoint(const D3DMATRIX& m, Vec3 p) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
          p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

Vec3 BoxCorner(Vec3 lo, Vec3 hi, int i) {
  return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

// Outside when all eight corners of the world-space box lie behind one plane.
bool OutsideFrustum(const EmdMesh& mesh, const D3DMATRIX& world, const float (*planes)[4]) {
  if (planes == nullptr) return false;
  Vec3 lo{}, hi{};
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = TransformPoint(world, BoxCorner(mesh.boundsMin, mesh.boundsMax, i));
    if (i == 0) {
      lo = hi = p;
    } else {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  for (int k = 0; k < 6; ++k) {
    const float* pl = planes[k];
    bool allBehind = true;
    for (int i = 0; i < 8 && allBehind; ++i) {
      const Vec3 c = BoxCorner(lo, hi, i);
      allBehind = pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < 0;
    }
    if (allBehind) return true;
  }
  return false;
}
}  // namespace

void EmdModel::Render(IDirect3DDevice8* d, const float (*frustumPlanes)[4]) {
  if (d == nullptr) return;
  D3DMATRIX saved{};
  d->GetTransform(D3DTS_WORLD, &saved);
  d->SetTransform(D3DTS_WORLD, &world);

  int lastMaterial = -2;
  for (int pass = 0; pass < 2; ++pass) {
    const bool transparentPass = pass == 1;
    if (transparentPass) {
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
      d->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(alphaRef));
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    for (const EmdMesh& mesh : meshes) {
      if (mesh.vertices.empty() || OutsideFrustum(mesh, world, frustumPlanes)) continue;
      g_vertexBuffers.BindVertices(0, mesh.vertexBuffer);
      for (const EmdFaceGroup& g : mesh.groups) {
        if (g.faceCount <= 0 || g.transparent != transparentPass) continue;
        if (g.material != lastMaterial) {
          if (g.material == -1) {
            d->SetTexture(0, nullptr);
          } else {
            const EmdMaterial& m = materials[static_cast<std::size_t>(g.material)];
            g_textureTable.Bind(0, m.texture);
            d->SetTextureStageState(0, D3DTSS_ADDRESSU, m.wrapU ? D3DTADDRESS_WRAP : D3DTADDRESS_MIRROR);
            d->SetTextureStageState(0, D3DTSS_ADDRESSV, m.wrapV ? D3DTADDRESS_WRAP : D3DTADDRESS_MIRROR);
          }
          lastMaterial = g.material;
        }
        g_vertexBuffers.BindIndices(g.indexBuffer);
        d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(mesh.cornerTotal), 0,
                                static_cast<UINT>(g.faceCount));
      }
    }
    if (transparentPass) {
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
  }
  d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  d->SetTransform(D3DTS_WORLD, &saved);
}
