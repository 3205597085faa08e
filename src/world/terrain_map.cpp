#include "world/terrain_map.h"

#include <algorithm>
#include <cmath>

#include "media/byte_reader.h"
#include "media/file_bytes.h"
#include "media/media_file.h"
#include "gpu_tables/texture_table.h"

namespace {
constexpr const char* kTerrainFolder = "Texture/Terra/";

struct Corner {
  int col, row;
};

// One triangle's corners and which of them is the key.
struct Triangle {
  Corner c[3];
  int key;
};

double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i) {
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
}  // namespace

TerrainMap::~TerrainMap() { ReleaseBuffers(); }

void TerrainMap::ReleaseBuffers() {
  for (TerrainLayer& layer : layers) {
    if (layer.opaqueBuffer) layer.opaqueBuffer->Release();
    if (layer.blendBuffer) layer.blendBuffer->Release();
    layer.opaqueBuffer = layer.blendBuffer = nullptr;
    layer.opaqueCount = layer.blendCount = 0;
  }
}

HRESULT TerrainMap::Load(IDirect3DDevice8* device, const char* fileName,
                         const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file;
  if (!BytesOrFile(fileName, data, size, file)) return E_FAIL;

  ByteReader r(data, size);
  std::int32_t textureCount = 0;
  if (!r.Count(textureCount, 1) || textureCount + 1 > kMaxLayers) return E_FAIL;
  char names[kMaxLayers][128] = {};
  for (std::int32_t t = 0; t < textureCount; ++t) {
    if (!r.String(names[t + 1], sizeof names[0])) return E_FAIL;
  }
  float sx, sz;
  std::int32_t cx, cz;
  if (!r.F32(sx) || !r.F32(sz) || !r.I32(cx) || !r.I32(cz)) return E_FAIL;
  // At least one cell, nominal sizes that make cells, and exactly the points the block holds.
  if (cx < 2 || cz < 2 || !(sx > 0) || !(sz > 0) || !std::isfinite(sx) || !std::isfinite(sz) ||
      static_cast<std::size_t>(cx) > r.remaining() / 16 / static_cast<std::size_t>(cz)) {
    return E_FAIL;
  }
  std::vector<TerrainPoint> read(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cz));
  for (TerrainPoint& p : read) {
    if (!r.I32(p.layer) || !r.Vec(p.position)) return E_FAIL;
    if (p.layer < 0 || p.layer > textureCount) return E_FAIL;  // names no layer
    p.grey = 255;
  }

  ReleaseBuffers();
  layerCount = textureCount + 1;
  for (int k = 0; k < kMaxLayers; ++k) {
    layers[k] = TerrainLayer{};
    SetRefText(layers[k].name, k == 0 ? "Black.bmp" : names[k]);
  }
  countX = cx;
  countZ = cz;
  sizeX = sx;
  sizeZ = sz;
  cellX = sizeX / static_cast<float>(countX - 1);
  cellZ = sizeZ / static_cast<float>(countZ - 1);
  points = std::move(read);
  BuildLayers(device);
  return S_OK;
}

Vec3 TerrainMap::PointNormal(int col, int row) const {
  const Vec3 c = Point(col, row).position;
  Vec3 sum;
  const bool left = col > 0, right = col + 1 < countX, up = row > 0, down = row + 1 < countZ;
  if (left && up) sum = sum + Cross(Point(col - 1, row).position - c, Point(col, row - 1).position - c);
  if (up && right) sum = sum + Cross(Point(col, row - 1).position - c, Point(col + 1, row).position - c);
  if (right && down) sum = sum + Cross(Point(col + 1, row).position - c, Point(col, row + 1).position - c);
  if (down && left) sum = sum + Cross(Point(col, row + 1).position - c, Point(col - 1, row).position - c);
  return Normalized(sum);
}

void TerrainMap::BuildLayers(IDirect3DDevice8* device) {
  ReleaseBuffers();

  // Every triangle of the grid with its key corner, checkerboard diagonals.
  std::vector<Triangle> triangles;
  triangles.reserve(static_cast<std::size_t>(countX - 1) * static_cast<std::size_t>(countZ - 1) * 2);
  for (int r = 0; r + 1 < countZ; ++r) {
    for (int c = 0; c + 1 < countX; ++c) {
      const int e = (c % 2 == 0) ? 1 : 0;
      if ((r + e) % 2 == 0) {
        triangles.push_back({{{c, r + 1}, {c, r}, {c + 1, r}}, 1});
        triangles.push_back({{{c, r + 1}, {c + 1, r}, {c + 1, r + 1}}, 2});
      } else {
        triangles.push_back({{{c, r}, {c + 1, r}, {c + 1, r + 1}}, 0});
        triangles.push_back({{{c, r + 1}, {c, r}, {c + 1, r + 1}}, 1});
      }
    }
  }

  // Each triangle lands in some layers' buffers with some weights. Sort twice: once to count
  // (so every buffer is exactly as large as what it receives, however corners repeat), once
  // to write.
  struct Entry {
    int layer;
    bool blend;
    const Triangle* triangle;
    std::uint8_t alpha[3];
  };
  std::vector<Entry> entries;
  entries.reserve(triangles.size() * 2);
  for (const Triangle& t : triangles) {
    const int k = Point(t.c[t.key].col, t.c[t.key].row).layer;
    std::uint8_t w[3];
    for (int i = 0; i < 3; ++i) w[i] = Point(t.c[i].col, t.c[i].row).layer == k ? 255 : 0;
    if (w[0] && w[1] && w[2]) {
      entries.push_back({k, false, &t, {255, 255, 255}});
      continue;
    }
    entries.push_back({k, true, &t, {w[0], w[1], w[2]}});
    entries.push_back({0, false, &t, {w[0], w[1], w[2]}});
    for (int i = 0; i < 3; ++i) {
      if (w[i] != 0) continue;
      Entry lit{Point(t.c[i].col, t.c[i].row).layer, true, &t, {0, 0, 0}};
      lit.alpha[i] = 255;
      entries.push_back(lit);
    }
  }
  std::int32_t opaqueNeed[kMaxLayers] = {}, blendNeed[kMaxLayers] = {};
  for (const Entry& e : entries) ++(e.blend ? blendNeed : opaqueNeed)[e.layer];

  // Vertex normals once per point.
  std::vector<Vec3> normals(points.size());
  for (int r = 0; r < countZ; ++r) {
    for (int c = 0; c < countX; ++c) normals[static_cast<std::size_t>(r * countX + c)] = PointNormal(c, r);
  }

  struct Target {
    LitVertex* data = nullptr;
  };
  Target opaque[kMaxLayers], blend[kMaxLayers];
  auto create = [&](std::int32_t triangleCount, IDirect3DVertexBuffer8*& buffer, Target& target) {
    if (device == nullptr || triangleCount == 0) return;
    if (device->CreateVertexBuffer(static_cast<UINT>(triangleCount) * 3 * sizeof(LitVertex),
                                   D3DUSAGE_WRITEONLY, 338, D3DPOOL_MANAGED, &buffer) != D3D_OK) {
      buffer = nullptr;
      return;
    }
    BYTE* bytes = nullptr;
    if (buffer->Lock(0, 0, &bytes, 0) == D3D_OK) target.data = reinterpret_cast<LitVertex*>(bytes);
  };
  for (int k = 0; k < layerCount; ++k) {
    create(opaqueNeed[k], layers[k].opaqueBuffer, opaque[k]);
    create(blendNeed[k], layers[k].blendBuffer, blend[k]);
  }

  const float tile = static_cast<float>(tileCells);
  for (const Entry& e : entries) {
    TerrainLayer& layer = layers[e.layer];
    std::int32_t& count = e.blend ? layer.blendCount : layer.opaqueCount;
    LitVertex* out = (e.blend ? blend : opaque)[e.layer].data;
    if (out != nullptr) {
      // The cell's own column and row: corners on its far edge end the repetition at 1.0.
      int cellCol = e.triangle->c[0].col, cellRow = e.triangle->c[0].row;
      for (const Corner& c : e.triangle->c) {
        cellCol = std::min(cellCol, c.col);
        cellRow = std::min(cellRow, c.row);
      }
      for (int i = 0; i < 3; ++i) {
        const Corner c = e.triangle->c[i];
        const TerrainPoint& p = Point(c.col, c.row);
        const Vec3 n = normals[static_cast<std::size_t>(c.row * countX + c.col)];
        const int rowIndex = cellRow % tileCells + (c.row - cellRow);
        const int colIndex = cellCol % tileCells + (c.col - cellCol);
        LitVertex& v = out[count * 3 + i];
        v = {p.position.x, p.position.y, p.position.z, n.x, n.y, n.z,
             D3DCOLOR_ARGB(e.alpha[i], p.grey, p.grey, p.grey),
             1.0f - static_cast<float>(rowIndex) / tile, static_cast<float>(colIndex) / tile};
      }
    }
    ++count;
  }
  for (int k = 0; k < layerCount; ++k) {
    if (opaque[k].data) layers[k].opaqueBuffer->Unlock();
    if (blend[k].data) layers[k].blendBuffer->Unlock();
  }
}

void TerrainMap::LoadTextures() {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  for (int k = 0; k < layerCount; ++k) {
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", kTerrainFolder, layers[k].name);
    MediaFile file(archive, path);
    if (file) {
      layers[k].texture = g_textureTable.LoadFromMemory(file.data(), file.size(), layers[k].name,
                                                        kTerrainFolder);
    }
  }
}

void TerrainMap::Render(IDirect3DDevice8* d) {
  if (d == nullptr || layerCount == 0) return;
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
  d->LightEnable(0, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetVertexShader(338);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

  auto bind = [&](const TerrainLayer& layer) {
    if (layerCount == 1) {
      d->SetTexture(0, nullptr);
    } else {
      g_textureTable.Bind(0, layer.texture);
    }
  };
  for (int k = 0; k < layerCount; ++k) {
    const TerrainLayer& layer = layers[k];
    if (layer.opaqueCount == 0 || layer.opaqueBuffer == nullptr) continue;
    d->SetStreamSource(0, layer.opaqueBuffer, sizeof(LitVertex));
    bind(layer);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(layer.opaqueCount));
  }
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (int k = 0; k < layerCount; ++k) {
    const TerrainLayer& layer = layers[k];
    if (layer.blendCount == 0 || layer.blendBuffer == nullptr) continue;
    d->SetStreamSource(0, layer.blendBuffer, sizeof(LitVertex));
    bind(layer);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(layer.blendCount));
  }
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

namespace {
// The cell a grid coordinate falls in, kept to 0..last: truncated as a cast would, but
// clamped first, so that a point far outside (or a map of zero-sized cells) cannot overflow.
int CellIndex(float position, int last) {
  if (!(position > 0.0f)) return 0;  // also NaN
  if (position >= static_cast<float>(last)) return last;
  return static_cast<int>(position);
}
}  // namespace

void TerrainMap::HeightAt(float x, float& y, float z, std::int32_t lift) const {
  if (countX < 2 || countZ < 2) {
    y = 0;  // an empty map has no ground to stand on
    return;
  }
  const int col = CellIndex((sizeX / 2 + x) / cellX, countX - 2);
  const int row = CellIndex((sizeZ / 2 - z) / cellZ, countZ - 2);
  const float x0 = -sizeX / 2 + cellX * static_cast<float>(col);
  const float z0 = sizeZ / 2 - cellZ * static_cast<float>(row);
  const Vec3 p1 = Point(col, row).position;
  const Vec3 p2 = (z < x0 - x + z0) ? Point(col, row + 1).position : Point(col + 1, row).position;
  const Vec3 p3 = Point(col + 1, row + 1).position;

  const double D = Det3(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z);
  const double a = Det3(1, p1.y, p1.z, 1, p2.y, p2.z, 1, p3.y, p3.z);
  const double b = Det3(p1.x, 1, p1.z, p2.x, 1, p2.z, p3.x, 1, p3.z);
  const double c = Det3(p1.x, p1.y, 1, p2.x, p2.y, 1, p3.x, p3.y, 1);
  // A plane through the origin, or one standing upright, has no usable y: take the corner.
  if (std::fabs(D) <= 0.0001 || std::fabs(b / D) < 1e-12) {
    y = p1.y + static_cast<float>(lift + 1) * 0.085f;
    return;
  }
  y = static_cast<float>((1.0 - x * a / D - z * c / D) / (b / D)) +
      static_cast<float>(lift + 1) * 0.075f;
}
