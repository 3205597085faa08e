#include "gpu_tables/vertex_buffer_table.h"

#include <algorithm>
#include <cstring>

VertexBufferTable g_vertexBuffers;

void WriteScreenQuad(ScreenVertex* v, const D3DVIEWPORT8& viewport, float x, float y, float w,
                     float h, D3DCOLOR color, float uLeft, float vTop, float uRight, float vBottom) {
  const float X = static_cast<float>(viewport.X);
  const float Y = static_cast<float>(viewport.Y);
  const float W = static_cast<float>(viewport.Width);
  const float H = static_cast<float>(viewport.Height);
  const float left = X + W * x, right = X + W * (x + w);
  const float top = Y + H * y, bottom = Y + H * (y + h);
  const struct { float sx, sy, u, v; } corners[4] = {
      {left, bottom, uLeft, vBottom},
      {left, top, uLeft, vTop},
      {right, bottom, uRight, vBottom},
      {right, top, uRight, vTop},
  };
  for (int i = 0; i < 4; ++i) {
    v[i].x = corners[i].sx;
    v[i].y = corners[i].sy;
    v[i].color = color;
    v[i].u = corners[i].u;
    v[i].v = corners[i].v;
  }
}

UINT VertexStride(DWORD format) {
  switch (format) {
    case kFvfScreenVertex: return 28;
    case kFvfLitVertex: return 36;
    case kFvfModelVertex: return 56;  // the side vector after the 44 declared bytes
    case 0x102: return 20;            // position and one coordinate pair
    default: return 0;
  }
}

void VertexBufferTable::Init(IDirect3DDevice8* device, HWND) {
  if (device == nullptr) return;
  device_ = device;
  device_->GetViewport(&viewport_);
}

void VertexBufferTable::CreateVertices(int& index, DWORD format, UINT vertexCount) {
  if (!ValidVertex(index)) {
    if (vertexCount_ >= kCapacity) {
      index = -1;
      return;
    }
    index = vertexCount_++;
  }
  VertexSlot& slot = vertexSlots_[index];
  if (slot.buffer != nullptr) {
    slot.buffer->Release();
    slot.buffer = nullptr;
  }
  slot.format = format;
  slot.stride = VertexStride(format);
  slot.bytes = 0;
  if (device_ == nullptr || slot.stride == 0 || vertexCount == 0) return;
  if (device_->CreateVertexBuffer(vertexCount * slot.stride, 0, format, D3DPOOL_MANAGED,
                                  &slot.buffer) == D3D_OK) {
    slot.bytes = vertexCount * slot.stride;
  } else {
    slot.buffer = nullptr;
  }
}

void* VertexBufferTable::LockVertices(int index) {
  if (!ValidVertex(index) || vertexSlots_[index].buffer == nullptr) return nullptr;
  BYTE* data = nullptr;
  if (vertexSlots_[index].buffer->Lock(0, 0, &data, 0) != D3D_OK) return nullptr;
  return data;
}

void VertexBufferTable::UnlockVertices(int index) {
  if (ValidVertex(index) && vertexSlots_[index].buffer != nullptr) {
    vertexSlots_[index].buffer->Unlock();
  }
}

void VertexBufferTable::FillVertices(int index, const void* bytes, std::size_t byteCount) {
  void* data = LockVertices(index);
  if (data == nullptr) return;
  // Never past the buffer: a longer source is cut to the buffer's size.
  std::memcpy(data, bytes, std::min<std::size_t>(byteCount, vertexSlots_[index].bytes));
  UnlockVertices(index);
}

void VertexBufferTable::BindVertices(UINT stream, int index) {
  if (device_ == nullptr || !ValidVertex(index)) return;
  const VertexSlot& slot = vertexSlots_[index];
  device_->SetVertexShader(slot.format);
  device_->SetStreamSource(stream, slot.buffer, slot.stride);
}

int VertexBufferTable::CreateIndices(UINT indexCount) {
  if (indexCount_ >= kCapacity) return -1;
  const int index = indexCount_++;
  IndexSlot& slot = indexSlots_[index];
  slot = IndexSlot{};
  if (device_ != nullptr && indexCount > 0 &&
      device_->CreateIndexBuffer(indexCount * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                 &slot.buffer) == D3D_OK) {
    slot.bytes = indexCount * 2;
  } else {
    slot.buffer = nullptr;
  }
  return index;
}

void* VertexBufferTable::LockIndices(int index) {
  if (!ValidIndex(index) || indexSlots_[index].buffer == nullptr) return nullptr;
  BYTE* data = nullptr;
  if (indexSlots_[index].buffer->Lock(0, 0, &data, 0) != D3D_OK) return nullptr;
  return data;
}

void VertexBufferTable::UnlockIndices(int index) {
  if (ValidIndex(index) && indexSlots_[index].buffer != nullptr) indexSlots_[index].buffer->Unlock();
}

void VertexBufferTable::BindIndices(int index) {
  if (device_ == nullptr || !ValidIndex(index)) return;
  device_->SetIndices(indexSlots_[index].buffer, 0);
}

void VertexBufferTable::SetScreenQuad(int index, float x, float y, float w, float h,
                                      D3DCOLOR color, float uLeft, float vTop, float uRight,
                                      float vBottom) {
  if (!ValidVertex(index) || vertexSlots_[index].stride != sizeof(ScreenVertex) ||
      vertexSlots_[index].bytes < 4 * sizeof(ScreenVertex)) {
    return;
  }
  auto* v = static_cast<ScreenVertex*>(LockVertices(index));
  if (v == nullptr) return;
  WriteScreenQuad(v, viewport_, x, y, w, h, color, uLeft, vTop, uRight, vBottom);
  UnlockVertices(index);
}

DWORD VertexBufferTable::FormatOf(int index) const {
  return ValidVertex(index) ? vertexSlots_[index].format : 0;
}

UINT VertexBufferTable::StrideOf(int index) const {
  return ValidVertex(index) ? vertexSlots_[index].stride : 0;
}

void VertexBufferTable::Reset() {
  for (int i = 0; i < vertexCount_; ++i) {
    if (vertexSlots_[i].buffer != nullptr) vertexSlots_[i].buffer->Release();
    vertexSlots_[i] = VertexSlot{};
  }
  for (int i = 0; i < indexCount_; ++i) {
    if (indexSlots_[i].buffer != nullptr) indexSlots_[i].buffer->Release();
    indexSlots_[i] = IndexSlot{};
  }
  vertexCount_ = indexCount_ = 0;
  device_ = nullptr;
  viewport_ = D3DVIEWPORT8{};
}
