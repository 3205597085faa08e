// The configuration dialog's two lists as the adapter list fills them.
#include <gtest/gtest.h>

#include <memory>

#include "frame_host/adapter_list.h"
#include "frame_host/fake_direct3d.h"
#include "recording_dialog.h"
#include "settings/config_dialog_template.h"
#include "settings/ui_text_table.h"
#include "support/message_box_recorder.h"

TEST(AdapterDialogLists, modes_and_antialiasing_read_as_the_dialog_shows_them) {
  MessageBoxRecorder boxes;
  FakeDirect3D d3d;
  FakeAdapter adapter;
  adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5},
                   {1024, 768, 60, D3DFMT_R8G8B8}};
  adapter.usableFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_R8G8B8};
  adapter.depthFormats = {D3DFMT_D16};
  adapter.multisampleTypes = {0, 2, 4};
  d3d.adapters = {adapter};
  UiTextTable captions;
  captions.Load();
  auto list = std::make_unique<AdapterList>();
  list->captions = &captions;
  d3d.AddRef();
  ASSERT_EQ(list->InitWith(&d3d, nullptr), 0);
  list->SelectMode(1024, 768, 32, 4);

  RecordingDialog dialog(ConfigDialogTemplate());
  list->FillDialogLists(dialog);
  const RecordedControl& aa = dialog.control(config_ids::kAntialiasingList);
  EXPECT_EQ(aa.items, (std::vector<std::string>{"None", "2 samples", "4 samples"}));
  EXPECT_EQ(aa.itemData, (std::vector<std::intptr_t>{0, 1, 2}));
  EXPECT_EQ(aa.selection, 2);
  const RecordedControl& modes = dialog.control(config_ids::kModeList);
  ASSERT_EQ(modes.items.size(), 3u);
  EXPECT_EQ(modes.items[0], "640 x 480 16 bits");
  // Equal sizes keep their order; a 24-bit mode is labelled 16 bits.
  EXPECT_EQ(modes.items[1], "1024 x 768 32 bits");
  EXPECT_EQ(modes.items[2], "1024 x 768 16 bits");
  EXPECT_EQ(modes.selection, 1);
  EXPECT_EQ(list->Selection().width, 1024u);
  EXPECT_EQ(list->Selection().bitCount, 32);
  EXPECT_EQ(list->Selection().multisampleType, 4);
  EXPECT_TRUE(boxes.shown().empty());
}
