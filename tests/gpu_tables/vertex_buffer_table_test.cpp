#include "gpu_tables/vertex_buffer_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/recording_device.h"

namespace {
struct Table {
  std::unique_ptr<VertexBufferTable> table = std::make_unique<VertexBufferTable>();
};
}  // namespace

TEST(VertexBufferTable, create_appends_for_unknown_indices_and_recreates_known_ones) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.device, 0);
  int a = -1, b = -1, c = -1;
  t.table->CreateVertices(a, kFvfScreenVertex, 4);
  t.table->CreateVertices(b, kFvfLitVertex, 3);
  t.table->CreateVertices(c, kFvfModelVertex, 2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(t.table->StrideOf(0), 28u);
  EXPECT_EQ(t.table->StrideOf(1), 36u);
  EXPECT_EQ(t.table->StrideOf(2), 56u);  // the side vector beyond the declared 44 bytes

  for (int index : {5, -7, -1}) {
    int i = index;
    t.table->CreateVertices(i, kFvfLitVertex, 1);
    EXPECT_EQ(i, t.table->vertexCount() - 1) << index;
  }
  EXPECT_EQ(t.table->vertexCount(), 6);

  int one = 1;
  dev.rec.Clear();
  t.table->CreateVertices(one, kFvfModelVertex, 10);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(t.table->vertexCount(), 6);
  EXPECT_EQ(t.table->FormatOf(1), kFvfModelVertex);
  const RecordedCall* create = dev.rec.Last("CreateVertexBuffer");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->args[0], 10u * 56u);  // length
  EXPECT_EQ(create->args[2], kFvfModelVertex);
  EXPECT_EQ(create->args[3], static_cast<DWORD>(D3DPOOL_MANAGED));
  t.table->Reset();
}

TEST(VertexBufferTable, screen_quad_covers_the_viewport_and_keeps_z_and_rhw) {
  RecordingDevice dev(800, 600);
  D3DVIEWPORT8 vp{100, 50, 400, 300, 0, 1};
  dev.device->SetViewport(&vp);
  Table t;
  t.table->Init(dev.device, 0);
  int quad = -1;
  t.table->CreateVertices(quad, kFvfScreenVertex, 4);
  auto* v = static_cast<ScreenVertex*>(t.table->LockVertices(quad));
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0.99f, 1.0f, 0xFFFFFFFF, 0, 0};
  t.table->UnlockVertices(quad);

  t.table->SetScreenQuad(quad, 0, 0, 1, 1, 0x80FF0000, 0, 0, 1, 1);
  v = static_cast<ScreenVertex*>(t.table->LockVertices(quad));
  const struct { float x, y, u, v; } want[4] = {
      {100, 350, 0, 1}, {100, 50, 0, 0}, {500, 350, 1, 1}, {500, 50, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, want[i].x) << i;
    EXPECT_FLOAT_EQ(v[i].y, want[i].y) << i;
    EXPECT_FLOAT_EQ(v[i].u, want[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, want[i].v) << i;
    EXPECT_EQ(v[i].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(v[i].z, 0.99f);
    EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
  }
  t.table->UnlockVertices(quad);
  t.table->Reset();
}

TEST(VertexBufferTable, bind_sets_format_and_stride_and_indices_are_16_bit) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.device, 0);
  int slot = -1;
  t.table->CreateVertices(slot, kFvfModelVertex, 3);
  const int indices = t.table->CreateIndices(6);
  EXPECT_EQ(indices, 0);
  dev.rec.Clear();
  t.table->BindVertices(0, slot);
  t.table->BindIndices(indices);
  EXPECT_EQ(dev.rec.Names(), (std::vector<std::string>{"SetVertexShader", "SetStreamSource", "SetIndices"}));
  EXPECT_EQ(dev.rec.Last("SetVertexShader")->args[0], kFvfModelVertex);
  EXPECT_EQ(dev.rec.Last("SetStreamSource")->args[2], 56u);
  t.table->Reset();
}

TEST(VertexBufferTable, indices_never_handed_out_and_a_full_table_do_nothing) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.device, 0);
  EXPECT_EQ(t.table->LockVertices(0), nullptr);
  EXPECT_EQ(t.table->LockIndices(3), nullptr);
  dev.rec.Clear();
  t.table->BindVertices(0, 42);
  t.table->BindIndices(-1);
  t.table->SetScreenQuad(9, 0, 0, 1, 1, 0, 0, 0, 1, 1);
  EXPECT_TRUE(dev.rec.calls.empty());

  for (int i = 0; i < VertexBufferTable::kCapacity; ++i) {
    int index = -1;
    t.table->CreateVertices(index, kFvfScreenVertex, 0);  // no buffer: cheap
    ASSERT_EQ(index, i);
    ASSERT_EQ(t.table->CreateIndices(0), i);
  }
  int beyond = -1;
  t.table->CreateVertices(beyond, kFvfScreenVertex, 4);
  EXPECT_EQ(beyond, -1);
  EXPECT_EQ(t.table->CreateIndices(3), -1);
  EXPECT_EQ(t.table->vertexCount(), VertexBufferTable::kCapacity);
  t.table->Reset();
}

TEST(VertexBufferTable, fill_copies_at_most_the_buffer) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.device, 0);
  int slot = -1;
  t.table->CreateVertices(slot, kFvfScreenVertex, 1);
  unsigned char source[100];
  std::memset(source, 0xAB, sizeof source);
  t.table->FillVertices(slot, source, sizeof source);  // 100 bytes into 28: cut, not overrun
  const auto* bytes = static_cast<const unsigned char*>(t.table->LockVertices(slot));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[27], 0xAB);
  t.table->UnlockVertices(slot);
  t.table->Reset();
}
