// The landscape: "Data/Land.eld", a grid of points each with a height and one ground layer.
// Triangles whose corners share a layer draw once, opaque; mixed triangles draw black, then
// additively once per layer at their corners with vertex alpha 255 where the layer is and 0
// elsewhere, so layers blend smoothly. Triangles are sorted into per-layer buffers at load;
// drawing is one call per non-empty buffer. HeightAt places things on the ground.
//
//   TerrainMap land;
//   land.Load(device, "Data\\Land.eld", bytes, size);
//   land.LoadTextures();
//   float y; land.HeightAt(x, y, z, 0);
//   each frame: land.Render(device);
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "world/vec3.h"

struct LitVertex {
  float x, y, z;
  float nx, ny, nz;
  D3DCOLOR color;  // alpha = the corner's weight, rgb = the point's grey
  float u, v;
};
static_assert(sizeof(LitVertex) == 36, "a lit vertex is 36 bytes");

struct TerrainLayer {
  char name[128] = {};
  TextureRef texture;
  std::int32_t opaqueCount = 0;  // triangles
  IDirect3DVertexBuffer8* opaqueBuffer = nullptr;
  std::int32_t blendCount = 0;
  IDirect3DVertexBuffer8* blendBuffer = nullptr;
};

struct TerrainPoint {
  std::int32_t layer = 0;
  Vec3 position;
  std::uint8_t grey = 255;
};

class TerrainMap {
 public:
  static constexpr int kMaxLayers = 50;

  TerrainMap() = default;
  ~TerrainMap();
  TerrainMap(const TerrainMap&) = delete;
  TerrainMap& operator=(const TerrainMap&) = delete;

  // data null: read fileName from disk. A file outside the format leaves the map empty and
  // returns E_FAIL.
  HRESULT Load(IDirect3DDevice8* device, const char* fileName, const std::uint8_t* data,
               std::size_t size);
  void LoadTextures();
  void Render(IDirect3DDevice8* device);
  // The ground height under (x, z), lifted by (lift + 1) * 0.075. Outside the map the
  // nearest edge cell's plane is used.
  void HeightAt(float x, float& y, float z, std::int32_t lift) const;
  Vec3 PointNormal(int col, int row) const;
  void BuildLayers(IDirect3DDevice8* device);

  const TerrainPoint& Point(int col, int row) const { return points[row * countX + col]; }

  std::int32_t tileCells = 10;
  std::int32_t layerCount = 0;
  TerrainLayer layers[kMaxLayers];
  std::int32_t countX = 0, countZ = 0;
  float sizeX = 0, sizeZ = 0;
  float cellX = 0, cellZ = 0;
  std::vector<TerrainPoint> points;

 private:
  void ReleaseBuffers();
};
