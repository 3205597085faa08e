// The grass field's cell map: sizing it to the terrain, reading "Data/grass.egr", and letting
// go of the device objects.
#include "environment/grass_field.h"

#include "media/file_bytes.h"
#include "world/terrain_map.h"

GrassField::GrassField(const TerrainMap& terrain, SceneRandom& random)
    : terrain_(terrain), random_(random) {}

GrassField::~GrassField() { Release(); }

HRESULT GrassField::LoadCells(const std::uint8_t* data, std::size_t size, const char* fileName) {
  // One cell per terrain point along x; the map is square.
  const int n = terrain_.countX > 0 ? terrain_.countX : kDefaultColumns;
  if (n > kMaxColumns) {
    columns = 0;
    cells.clear();
    return E_FAIL;
  }
  columns = n;
  cells.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);

  std::vector<std::uint8_t> file;
  if (!BytesOrFile(fileName, data, size, file)) return E_FAIL;
  if (data == nullptr || size != cells.size() * 4) return E_FAIL;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const std::uint8_t* b = data + k * 4;
    const std::uint32_t bits = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                               std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
    cells[k] = static_cast<std::int32_t>(bits);
  }
  return S_OK;
}

void GrassField::Release() {
  if (vertexBuffer != nullptr) {
    vertexBuffer->Release();
    vertexBuffer = nullptr;
  }
  for (auto& typeChunks : chunks) typeChunks.clear();
  DeleteShader();
}

void GrassField::DeleteShader() {
  if (shaderDevice_ != nullptr) {
    if (shader != 0) shaderDevice_->DeleteVertexShader(shader);
    shaderDevice_->Release();
    shaderDevice_ = nullptr;
  }
  shader = 0;
}
