// Every vertex and index buffer of the scene, created through one process-wide table and
// referred to by a small integer. The table also writes screen-space quads whose corners are
// given as fractions of the viewport (0 = left/top edge, 1 = right/bottom edge).
//
//   int quad = -1;
//   g_vertexBuffers.CreateVertices(quad, kFvfScreenVertex, 4);   // quad receives the slot
//   ScreenVertex* v = (ScreenVertex*)g_vertexBuffers.LockVertices(quad);  ... write z, rhw ...
//   g_vertexBuffers.UnlockVertices(quad);
//   g_vertexBuffers.SetScreenQuad(quad, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1);  // whole viewport
//   g_vertexBuffers.BindVertices(0, quad);  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
//
// Buffers live in the managed pool: a device reset needs nothing here. Indices that were never
// handed out, and slots beyond the capacity, are refused (nothing happens, null pointers).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx/d3d8.h"

// Vertex layouts by their format code.
constexpr DWORD kFvfScreenVertex = 324;  // XYZRHW | DIFFUSE | TEX1, 28 bytes
constexpr DWORD kFvfLitVertex = 338;     // XYZ | NORMAL | DIFFUSE | TEX1, 36 bytes
constexpr DWORD kFvfModelVertex = 594;   // XYZ | NORMAL | DIFFUSE | TEX2 + a side vector, 56 bytes

struct ScreenVertex {
  float x, y, z, rhw;  // pixels; z 0..1
  D3DCOLOR color;      // ARGB
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28, "format 324 is 28 bytes per vertex");

// Writes the positions, colour and texture coordinates of a screen quad's four vertices
// (bottom-left, top-left, bottom-right, top-right) from viewport fractions; z and rhw stay.
void WriteScreenQuad(ScreenVertex* v, const D3DVIEWPORT8& viewport, float x, float y, float w,
                     float h, D3DCOLOR color, float uLeft, float vTop, float uRight, float vBottom);

// Bytes per vertex of a format code; 0 for a code the table does not know.
UINT VertexStride(DWORD format);

class VertexBufferTable {
 public:
  static constexpr int kCapacity = 10000;

  void Init(IDirect3DDevice8* device, HWND window);

  // index -1 (or any index not handed out) takes a new slot and writes its number to index
  // (-1 when the table is full); a handed-out index releases and re-creates that slot.
  void CreateVertices(int& index, DWORD format, UINT vertexCount);
  void* LockVertices(int index);
  void UnlockVertices(int index);
  void FillVertices(int index, const void* bytes, std::size_t byteCount);
  void BindVertices(UINT stream, int index);

  // A new slot of 16-bit indices; -1 when the table is full.
  int CreateIndices(UINT indexCount);
  void* LockIndices(int index);
  void UnlockIndices(int index);
  void BindIndices(int index);

  // Writes positions, colour and texture coordinates of the first four vertices of a
  // format-324 buffer as a strip: bottom-left, top-left, bottom-right, top-right. z and rhw
  // keep what the creator wrote.
  void SetScreenQuad(int index, float x, float y, float w, float h, D3DCOLOR color, float uLeft,
                     float vTop, float uRight, float vBottom);

  // Releases every buffer and forgets every slot and the device: the process's end (and a
  // test's) without leaving buffers behind.
  void Reset();

  int vertexCount() const { return vertexCount_; }
  int indexCount() const { return indexCount_; }
  DWORD FormatOf(int index) const;
  UINT StrideOf(int index) const;
  const D3DVIEWPORT8& viewport() const { return viewport_; }

 private:
  struct VertexSlot {
    DWORD format = 0;
    UINT stride = 0;
    UINT bytes = 0;
    IDirect3DVertexBuffer8* buffer = nullptr;
  };
  struct IndexSlot {
    UINT bytes = 0;
    IDirect3DIndexBuffer8* buffer = nullptr;
  };
  bool ValidVertex(int index) const { return index >= 0 && index < vertexCount_; }
  bool ValidIndex(int index) const { return index >= 0 && index < indexCount_; }

  int vertexCount_ = 0;
  VertexSlot vertexSlots_[kCapacity];
  int indexCount_ = 0;
  IndexSlot indexSlots_[kCapacity];
  IDirect3DDevice8* device_ = nullptr;
  D3DVIEWPORT8 viewport_{};
};

// The process-wide table.
extern VertexBufferTable g_vertexBuffers;
