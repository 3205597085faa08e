#include "frame_host/adapter_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "frame_host/fake_direct3d.h"
#include "support/message_box_recorder.h"

namespace {
D3DDISPLAYMODE Mode(UINT w, UINT h, D3DFORMAT f = D3DFMT_X8R8G8B8, UINT hz = 60) {
  return {w, h, hz, f};
}

FakeAdapter TypicalAdapter() {
  FakeAdapter a;
  a.modes = {Mode(1024, 768), Mode(640, 480, D3DFMT_X8R8G8B8, 60), Mode(640, 480, D3DFMT_X8R8G8B8, 75),
             Mode(320, 240), Mode(512, 384), Mode(640, 350), Mode(640, 400), Mode(800, 600),
             Mode(800, 600, D3DFMT_R5G6B5)};
  a.usableFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
  a.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32};
  a.multisampleTypes = {0, 2};
  return a;
}

struct Fixture {
  FakeDirect3D d3d;
  std::unique_ptr<AdapterList> list = std::make_unique<AdapterList>();
  MessageBoxRecorder boxes;
  HRESULT Init() {
    d3d.AddRef();  // the list takes over one reference
    return list->InitWith(&d3d, nullptr);
  }
};
}  // namespace

TEST(AdapterList, keeps_distinct_modes_of_at_least_640_by_400_sorted_by_size) {
  Fixture f;
  f.d3d.adapters = {TypicalAdapter()};
  ASSERT_EQ(f.Init(), 0);
  const AdapterRecord& r = f.list->records[0];
  ASSERT_EQ(r.modeCount, 5u);  // 640x400, 640x480 (two rates, one entry), 800x600 x2, 1024x768
  EXPECT_EQ(r.modes[0].width, 640u);
  EXPECT_EQ(r.modes[0].height, 400u);
  EXPECT_EQ(r.modes[1].height, 480u);
  EXPECT_EQ(r.modes[2].width, 800u);
  EXPECT_EQ(r.modes[3].width, 800u);
  EXPECT_EQ(r.modes[4].width, 1024u);
  // The initial choice: the smallest mode, no antialiasing, the deepest depth format.
  EXPECT_EQ(f.list->width, 640u);
  EXPECT_EQ(f.list->height, 400u);
  EXPECT_EQ(f.list->multisampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(f.list->depthFormat, D3DFMT_D32);
  EXPECT_TRUE(f.boxes.shown().empty());
}

TEST(AdapterList, depth_choice_prefers_d32_then_d24x8_then_d16) {
  const struct { std::vector<D3DFORMAT> supported; D3DFORMAT chosen; } cases[] = {
      {{D3DFMT_D24X8, D3DFMT_D32}, D3DFMT_D32},
      {{D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_D24X8},
      {{D3DFMT_D16}, D3DFMT_D16},
      {{}, D3DFMT_D16},
  };
  for (const auto& c : cases) {
    Fixture f;
    FakeAdapter a = TypicalAdapter();
    a.depthFormats = c.supported;
    f.d3d.adapters = {a};
    ASSERT_EQ(f.Init(), 0);
    EXPECT_EQ(f.list->depthFormat, c.chosen);
  }
}

TEST(AdapterList, select_mode_matches_size_bit_count_and_supported_antialiasing) {
  Fixture f;
  FakeAdapter a = TypicalAdapter();
  a.modes.push_back(Mode(1280, 1024, D3DFMT_R8G8B8));
  a.usableFormats.push_back(D3DFMT_R8G8B8);
  f.d3d.adapters = {a};
  ASSERT_EQ(f.Init(), 0);

  f.list->SelectMode(800, 600, 16, 2);
  EXPECT_EQ(f.list->format, D3DFMT_R5G6B5);
  EXPECT_EQ(f.list->multisampleType, D3DMULTISAMPLE_2_SAMPLES);
  f.list->SelectMode(1280, 1024, 16, 4);  // 24-bit counts as 16; 4 samples unsupported
  EXPECT_EQ(f.list->width, 1280u);
  EXPECT_EQ(f.list->format, D3DFMT_R8G8B8);
  EXPECT_EQ(f.list->multisampleType, D3DMULTISAMPLE_2_SAMPLES);  // unchanged
  f.list->SelectMode(1600, 1200, 32, 0);  // a mode that no longer exists: unchanged
  EXPECT_EQ(f.list->width, 1280u);
  EXPECT_EQ(f.list->multisampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(BitCountOf(D3DFMT_A8R8G8B8), 32);
  EXPECT_EQ(BitCountOf(D3DFMT_R8G8B8), 16);
}

TEST(AdapterList, an_adapter_without_usable_modes_gives_its_record_to_the_next) {
  Fixture f;
  FakeAdapter unusable = TypicalAdapter();
  unusable.usableFormats = {};
  FakeAdapter second = TypicalAdapter();
  second.modes = {Mode(1920, 1080)};
  f.d3d.adapters = {unusable, second};
  ASSERT_EQ(f.Init(), 0);
  EXPECT_EQ(f.list->count, 1u);
  EXPECT_EQ(f.list->records[0].identifier.DeviceId, 2u);
  EXPECT_EQ(f.list->width, 1920u);
}

TEST(AdapterList, no_usable_adapter_reports_the_compatible_device_error) {
  Fixture f;
  FakeAdapter small;
  small.modes = {Mode(320, 240)};
  small.usableFormats = {D3DFMT_X8R8G8B8};
  f.d3d.adapters = {small};
  EXPECT_EQ(f.Init(), kErrorNoCompatibleDevice);
  ASSERT_EQ(f.boxes.shown().size(), 1u);
  EXPECT_EQ(f.boxes.shown()[0].caption, "Error!");
  EXPECT_EQ(f.boxes.shown()[0].text, "Could not find any compatible Direct3D\ndevices.");
  EXPECT_EQ(f.boxes.shown()[0].type, MB_ICONERROR);
  EXPECT_EQ(f.list->direct3d, nullptr);
}

TEST(AdapterList, a_missing_direct3d_reports_the_initialisation_error) {
  MessageBoxRecorder boxes;
  AdapterList list;
  EXPECT_EQ(list.InitWith(nullptr, nullptr), kErrorNoDirect3D);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
            "DirectX is correctly installed on your\nsystem.");
}

TEST(AdapterList, capacities_are_never_overflowed) {
  Fixture f;
  FakeAdapter many;
  many.usableFormats = {D3DFMT_X8R8G8B8};
  for (UINT i = 0; i < 300; ++i) many.modes.push_back(Mode(640 + i, 480));
  f.d3d.adapters.assign(12, many);
  ASSERT_EQ(f.Init(), 0);
  EXPECT_EQ(f.list->count, static_cast<std::uint32_t>(AdapterList::kMaxAdapters));
  EXPECT_EQ(f.list->records[0].modeCount, static_cast<std::uint32_t>(AdapterList::kMaxEnumeratedModes));
}
