// The flower beds: one cell type per terrain grid point ("Data/grass.egr", 60 x 60 with the
// shipped terrain), grown as tufts of two crossed quads that a vs.1.1 program waves in the wind.
// Types 0..5 draw with their own texture; type 9 grows nothing. The date banner is written
// into the cells with PlantDigit / PlantMonth.
//
//   GrassField grass(terrain, random);        // both outlive the field
//   grass.LoadCells(bytes, size);             // or LoadCells(nullptr, 0, "path") from disk
//   grass.grassTextures[k].texture = ...;     // the scene loads grass00..05.tga
//   grass.Build(device);                      // after the terrain is loaded
//   each frame: grass.Draw(device, frame)    // the frame's view, projection, planes, time
//
// Vertices are stored at four times world scale; the draw scales them back by 0.25. The
// buffer is grouped by type and, inside a type, keeps the tuft list's order (column by
// column, each column row by row); the draw skips the runs of it that lie outside the view.
// After all of that comes a far copy of each chunk: every other tuft of it, wider (by the
// square root of the share left out), which the draw takes for chunks far from the eye: far
// away the beds read as colour and texture more than as single tufts, and half the vertices
// show them much the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "environment/scene_random.h"
#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "world/frame_view.h"

class TerrainMap;

struct GrassTexture {
  TextureRef texture;
  std::int32_t count = 0;  // tufts of this type in the last build
};

// One tuft: its root in world units and its cell type.
struct GrassTuft {
  float x, y, z;
  std::int32_t type;
};
static_assert(sizeof(GrassTuft) == 16, "a tuft record is 16 bytes");

// Buffer entry of format 0x102: position (four times world scale) and one texture pair.
struct GrassVertex {
  float x, y, z;
  float u, v;
};
static_assert(sizeof(GrassVertex) == 20, "a grass vertex is 20 bytes");

constexpr DWORD kFvfGrassVertex = 0x102;

// The tufts of one type in a few consecutive cells of one column: consecutive in the buffer
// and in the draw order, with a box (world units) around all that they reach while waving.
struct GrassChunk {
  UINT firstVertex = 0;
  UINT vertexCount = 0;
  UINT farFirstVertex = 0;  // the far copy, after every type's tufts
  UINT farVertexCount = 0;
  float lo[3] = {}, hi[3] = {};
};

class GrassField {
 public:
  static constexpr int kTypes = 6;
  static constexpr std::int32_t kNoGrass = 9;
  static constexpr int kVerticesPerTuft = 12;
  static constexpr int kDefaultColumns = 60;   // the map's size when no terrain is loaded
  static constexpr int kMaxColumns = 1024;     // a larger terrain grows no grass map
  static constexpr int kChunkRows = 4;         // cells of a column in one chunk
  // World units from the eye to a chunk's box beyond which its far copy is drawn.
  // Chosen on the README's nine pictures: nearer, single tufts of the banner change visibly.
  static constexpr float kFarDistance = 150.0f;

  GrassField(const TerrainMap& terrain, SceneRandom& random);
  ~GrassField();
  GrassField(const GrassField&) = delete;
  GrassField& operator=(const GrassField&) = delete;

  // Sizes the map to the terrain's points along x (60 when no terrain is loaded), every cell 0,
  // then fills it from the grass map bytes; data null reads fileName from disk whole. Bytes
  // of any length other than N x N x 4 are refused with E_FAIL and leave every cell 0; so
  // does a file that cannot be opened. Cells are little-endian signed 32-bit integers.
  HRESULT LoadCells(const std::uint8_t* data, std::size_t size, const char* fileName = nullptr);
  // Tufts, vertex buffer and vertex program from the cells. Every cell on a terrain point
  // gets 7 tufts (10 in type-2 cells and in type-3 cells of the banner rows 0..9) at random
  // offsets inside the cell; the random generator is drawn 4 times per tuft while placing and
  // once per drawn tuft (types 0..5) for its size. With no tufts the previous buffer and
  // program stay. The program is "shaders\grass.vsh" of the scene archive; when it is
  // missing or does not assemble, the previous one stays.
  void Build(IDirect3DDevice8* device);
  // The grass pass: per type with tufts, its tufts in buffer order; nothing before the first
  // build, without a vertex buffer or without a program. The wave runs on the frame's scene
  // time and is seen through its view and projection; the chunks wholly outside one of its
  // frustum planes are left out and the rest go in as few draws as their order allows (with
  // all-zero planes nothing is left out: each type is one draw). With planes, a chunk whose
  // box is further than farDistance from the frame's eye draws its far copy. Leaves CULLMODE CCW,
  // ALPHATESTENABLE off, DESTBLEND ONE and the fixed function (FVF 0x102) as the vertex
  // shader, so later passes never run the wave program.
  void Draw(IDirect3DDevice8* device, const FrameView& frame);
  // Date glyphs into the cells (top-left cell at column, row), then a rebuild unless
  // deferRebuild. A digit outside 0..9 or a month outside 1..12 writes nothing, but the
  // rebuild still follows.
  void PlantDigit(IDirect3DDevice8* device, int digit, int column, int row, bool deferRebuild);
  void PlantMonth(IDirect3DDevice8* device, int month, bool deferRebuild);
  // Releases the vertex buffer and deletes the program (also done by the destructor).
  void Release();

  int columns = 0;                   // N
  std::vector<std::int32_t> cells;   // N x N, index column + row * N
  std::vector<GrassTuft> tufts;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  DWORD shader = 0;                  // 0 = none
  GrassTexture grassTextures[kTypes];
  std::vector<GrassChunk> chunks[kTypes];  // per type, in buffer order; empty without a buffer
  int buildCount = 0;                // builds so far (the scene's replant count)
  float farDistance = kFarDistance;  // infinity: every chunk drawn whole

 private:
  void PlaceTufts();                          // the tuft list (and each tuft's cell) from the cells
  void WriteTufts(GrassVertex* out);          // heights, sizes and vertices; out may be null
  // The far copies after the first n vertices; sizes: each tuft's, as WriteTufts drew them.
  void WriteFarTufts(GrassVertex* out, std::size_t n, const std::vector<float>& sizes);
  std::int64_t ChunkKey(std::size_t tuft) const;  // tufts of one chunk (and type) share it
  std::size_t FarTuftCount() const;           // tufts in all the far copies
  void CreateShader(IDirect3DDevice8* device);
  void DeleteShader();
  int Rows() const { return columns > 0 ? static_cast<int>(cells.size()) / columns : 0; }

  std::vector<std::int32_t> tuftCells_;       // the cell of each tuft, beside `tufts`
  const TerrainMap& terrain_;
  SceneRandom& random_;
  IDirect3DDevice8* shaderDevice_ = nullptr;  // holds a reference while `shader` exists
};
