// Placeholder bodies while the grass field is written; replaced by the real field.
#include "environment/grass_field.h"

GrassField::GrassField(const TerrainMap& terrain, SceneRandom& random)
    : terrain_(terrain), random_(random) {}
GrassField::~GrassField() { Release(); }
HRESULT GrassField::LoadCells(const std::uint8_t*, std::size_t, const char*) { return E_FAIL; }
void GrassField::Build(IDirect3DDevice8*) { ++buildCount; }
void GrassField::Draw(IDirect3DDevice8*, float) {}
void GrassField::PlantDigit(IDirect3DDevice8* d, int, int, int, bool defer) {
  if (!defer) Build(d);
}
void GrassField::PlantMonth(IDirect3DDevice8* d, int, bool defer) {
  if (!defer) Build(d);
}
void GrassField::Release() {}
