// Building the grass field: tufts scattered over the terrain cells, their crossed quads
// written into one vertex buffer grouped by type (with the chunks the draw culls), and the
// wave program assembled.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "environment/grass_field.h"
#include "environment/grass_wave.h"
#include "media/media_file.h"
#include "media/resource_view.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/d3dx/d3dx_shader.h"
#include "world/terrain_map.h"

namespace {
// One quad of a tuft in local units; the tuft is this quad and a copy turned by 90 degrees.
// v = 1 marks the roots, which the wave program keeps still.
struct TemplateVertex {
  float x, y, z, u, v;
};
constexpr TemplateVertex kQuad[6] = {
    {-8, 0, 0, 1.0f, 1.0f},  {8, 0, 0, 0.01f, 1.0f}, {8, 8, 0, 0.01f, 0.01f},
    {-8, 0, 0, 1.0f, 1.0f},  {8, 8, 0, 0.01f, 0.01f}, {-8, 8, 0, 1.0f, 0.01f},
};

// The banner's rows 0..9 grow denser: type-3 lettering there gets 10 tufts a cell.
constexpr int kBannerRows = 10;
constexpr int kDenseTufts = 10;
constexpr int kTufts = 7;
constexpr float kStoredScale = 4.0f;  // vertices are kept at four times world scale

// Stream 0: position in v0, texture coordinates in v7.
constexpr DWORD kDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),
    D3DVSD_REG(7, D3DVSDT_FLOAT2),
    D3DVSD_END(),
};

float Random01(SceneRandom& random) {
  return static_cast<float>(random.Next()) / static_cast<float>(SceneRandom::kMax);
}
}  // namespace

void GrassField::Build(IDirect3DDevice8* device) {
  ++buildCount;
  PlaceTufts();
  if (tufts.empty()) return;

  if (vertexBuffer != nullptr) {
    vertexBuffer->Release();
    vertexBuffer = nullptr;
  }
  GrassVertex* out = nullptr;
  const std::uint64_t bytes =
      std::uint64_t{tufts.size() + FarTuftCount()} * kVerticesPerTuft * sizeof(GrassVertex);
  if (device != nullptr && bytes <= UINT_MAX &&
      SUCCEEDED(device->CreateVertexBuffer(static_cast<UINT>(bytes), D3DUSAGE_WRITEONLY,
                                           kFvfGrassVertex, D3DPOOL_MANAGED, &vertexBuffer)) &&
      vertexBuffer != nullptr) {
    BYTE* locked = nullptr;
    if (SUCCEEDED(vertexBuffer->Lock(0, 0, &locked, 0)) && locked != nullptr) {
      out = reinterpret_cast<GrassVertex*>(locked);
    } else {
      vertexBuffer->Release();  // a buffer we cannot fill would draw garbage
      vertexBuffer = nullptr;
    }
  } else {
    vertexBuffer = nullptr;
  }
  // Heights and sizes are taken even without a buffer, so the random sequence that follows
  // (and the tuft list) does not depend on whether the buffer could be made.
  WriteTufts(out);
  if (out != nullptr) vertexBuffer->Unlock();
  CreateShader(device);
}

void GrassField::PlaceTufts() {
  tufts.clear();
  tuftCells_.clear();
  const std::size_t points = terrain_.points.size();
  const float cell = terrain_.cellX;
  const int n = columns;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const std::size_t k = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
      if (k >= points || k >= cells.size()) continue;  // no ground under this cell
      const std::int32_t type = cells[k];
      const bool dense = type == 2 || (type == 3 && j < kBannerRows);
      const Vec3& p = terrain_.points[k].position;
      for (int t = dense ? kDenseTufts : kTufts; t > 0; --t) {
        random_.Next();  // two draws the placement does not use
        random_.Next();
        const float ox = static_cast<float>(static_cast<int>(Random01(random_) * cell));
        const float oz = static_cast<float>(static_cast<int>(Random01(random_) * cell));
        tufts.push_back({p.x + ox, p.y, p.z + oz, type});
        tuftCells_.push_back(static_cast<std::int32_t>(k));
      }
    }
  }
}

namespace {
// The twelve vertices of a tuft (its two crossed quads) at out, each widened by `widen`, and
// the chunk's box grown to hold them and the wave's reach beyond (margin).
void WriteTuft(GrassVertex* out, const GrassTuft& tuft, float s, float widen, const float margin[3],
               GrassChunk& chunk) {
  D3DXMATRIX turn[2];
  D3DXMatrixRotationY(&turn[0], 0.0f);
  D3DXMatrixRotationY(&turn[1], 90.0f * 0.017453292f);
  D3DXMATRIX scale;
  D3DXMatrixScaling(&scale, s, 2.25f * s, s);
  std::size_t n = 0;
  for (const D3DXMATRIX& rotation : turn) {
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &rotation, &scale);
    m._41 = tuft.x * kStoredScale;
    m._42 = tuft.y * kStoredScale;
    m._43 = tuft.z * kStoredScale;
    for (const TemplateVertex& t : kQuad) {
      const D3DXVECTOR3 local{t.x * widen, t.y, t.z};
      D3DXVECTOR3 p;
      D3DXVec3TransformCoord(&p, &local, &m);
      out[n++] = {p.x, p.y, p.z, t.u, t.v};
      const float world[3] = {p.x / kStoredScale, p.y / kStoredScale, p.z / kStoredScale};
      for (int a = 0; a < 3; ++a) {
        chunk.lo[a] = std::min(chunk.lo[a], world[a] - margin[a]);
        chunk.hi[a] = std::max(chunk.hi[a], world[a] + margin[a]);
      }
    }
  }
}

// A chunk's box (and the wave's margin) for the far copy as for the tufts themselves.
grass_wave::Reach Margin() {
  const grass_wave::Reach reach = grass_wave::MaxReach();
  // A chunk's box takes the wave's reach and a little more, so that a tuft the frustum test
  // leaves out is out of the picture however it sways.
  return {reach.x + 0.5f, reach.y + 0.5f, reach.z + 0.5f};
}
}  // namespace

std::int64_t GrassField::ChunkKey(std::size_t tuft) const {
  // Chunks follow the list: one column, kChunkRows cells of it.
  const std::int32_t cell = tuftCells_[tuft];
  return columns > 0 ? std::int64_t{cell % columns} * kMaxColumns + (cell / columns) / kChunkRows : 0;
}

std::size_t GrassField::FarTuftCount() const {
  std::size_t kept = 0;
  for (int g = 0; g < kTypes; ++g) {
    std::int64_t key = -1;
    std::size_t inChunk = 0;
    for (std::size_t i = 0; i < tufts.size(); ++i) {
      if (tufts[i].type != g) continue;
      const std::int64_t k = ChunkKey(i);
      if (k != key) inChunk = 0;
      key = k;
      if (inChunk++ % 2 == 0) ++kept;  // every other tuft of a chunk, its first one kept
    }
  }
  return kept;
}

void GrassField::WriteTufts(GrassVertex* out) {
  const grass_wave::Reach reach = Margin();
  const float margin[3] = {reach.x, reach.y, reach.z};
  std::vector<float> sizes(tufts.size(), 0.0f);
  std::size_t n = 0;
  for (int g = 0; g < kTypes; ++g) {
    grassTextures[g].count = 0;
    chunks[g].clear();
    std::int64_t chunkKey = -1;
    for (std::size_t i = 0; i < tufts.size(); ++i) {
      GrassTuft& tuft = tufts[i];
      if (tuft.type != g) continue;
      ++grassTextures[g].count;
      terrain_.HeightAt(tuft.x, tuft.y, tuft.z, 0);
      const float s = 2.0f + (Random01(random_) - 0.5f) / 2.0f;
      sizes[i] = s;
      const std::int64_t key = ChunkKey(i);
      if (out != nullptr && key != chunkKey) {
        GrassChunk chunk;
        chunk.firstVertex = static_cast<UINT>(n);
        for (int a = 0; a < 3; ++a) {
          chunk.lo[a] = 1e30f;
          chunk.hi[a] = -1e30f;
        }
        chunks[g].push_back(chunk);
        chunkKey = key;
      }
      if (out != nullptr) {
        WriteTuft(out + n, tuft, s, 1.0f, margin, chunks[g].back());
        chunks[g].back().vertexCount += kVerticesPerTuft;
      }
      n += kVerticesPerTuft;
    }
  }
  if (out != nullptr) WriteFarTufts(out, n, sizes);
}

void GrassField::WriteFarTufts(GrassVertex* out, std::size_t n, const std::vector<float>& sizes) {
  const grass_wave::Reach reach = Margin();
  const float margin[3] = {reach.x, reach.y, reach.z};
  for (int g = 0; g < kTypes; ++g) {
    std::size_t i = 0;
    for (GrassChunk& chunk : chunks[g]) {
      // The chunk's tufts are the next vertexCount / 12 of this type in the list.
      const std::size_t count = chunk.vertexCount / kVerticesPerTuft;
      const std::size_t kept = (count + 1) / 2;
      // Wider by the square root of the share left out: far tufts overlap their neighbours, and
      // widening by the whole share made the far beds look denser than they were (measured on
      // the README's pictures).
      const float widen = std::sqrt(static_cast<float>(count) / static_cast<float>(kept));
      chunk.farFirstVertex = static_cast<UINT>(n);
      for (std::size_t seen = 0; seen < count; ++i) {
        if (tufts[i].type != g) continue;
        if (seen++ % 2 != 0) continue;
        WriteTuft(out + n, tufts[i], sizes[i], widen, margin, chunk);
        n += kVerticesPerTuft;
        chunk.farVertexCount += kVerticesPerTuft;
      }
    }
  }
}

void GrassField::CreateShader(IDirect3DDevice8* device) {
  if (device == nullptr) return;
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  MediaFile text(archive, "shaders\\grass.vsh");
  if (!text || text.size() > UINT_MAX) return;
  LPD3DXBUFFER code = nullptr;
  if (FAILED(D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), 0, nullptr, &code,
                                nullptr)) ||
      code == nullptr) {
    return;
  }
  DeleteShader();
  DWORD handle = 0;
  if (SUCCEEDED(device->CreateVertexShader(
          kDeclaration, static_cast<const DWORD*>(code->GetBufferPointer()), &handle, 0))) {
    shader = handle;
    shaderDevice_ = device;
    shaderDevice_->AddRef();
  }
  code->Release();
}
