#include "settings/fixed_mode_list.h"

#include <cstdio>
#include <string>

#include "platform/ui/dialog_controls.h"
#include "settings/config_dialog_template.h"
#include "settings/ui_text_table.h"

void FixedModeList::AddDesktopModes(FixedModeList& list) {
  static constexpr std::uint32_t kSizes[][2] = {
      {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
      {1280, 800},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},
      {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440},
      {3840, 2160},
  };
  for (const auto& size : kSizes) {
    list.AddMode(size[0], size[1], 16);
    list.AddMode(size[0], size[1], 32);
  }
  for (int position : {0, 1, 3, 7}) list.SetMultisampleSupported(position, true);
  list.CommitSelection();
}

bool FixedModeList::AddMode(std::uint32_t width, std::uint32_t height, int bitCount) {
  if (modeCount_ >= kMaxModes) return false;
  modes_[modeCount_++] = Mode{width, height, bitCount == 32 ? 32 : 16};
  return true;
}

void FixedModeList::SetMultisampleSupported(int position, bool supported) {
  if (position >= 0 && position < kMultisamplePositions) multisample_[position] = supported;
}

bool FixedModeList::MultisampleSupported(int position) const {
  return position >= 0 && position < kMultisamplePositions && multisample_[position];
}

void FixedModeList::SetSelectedModeIndex(int index) {
  if (index >= 0 && index < modeCount_) selectedMode_ = index;
}

void FixedModeList::SelectMode(std::uint32_t width, std::uint32_t height, int bitCount,
                               int multisampleType) {
  for (int k = 0; k < kMultisamplePositions; ++k) {
    if (MultisampleTypeAt(k) == multisampleType && multisample_[k]) {
      selectedMultisample_ = multisampleType;
      break;
    }
  }
  for (int i = 0; i < modeCount_; ++i) {
    if (modes_[i].width == width && modes_[i].height == height && modes_[i].bitCount == bitCount) {
      selectedMode_ = i;
      break;
    }
  }
  CommitSelection();
}

void FixedModeList::FillDialogLists(DialogControls& dialog) {
  using config_ids::kAntialiasingList;
  using config_ids::kModeList;
  char text[64];
  dialog.ComboReset(kAntialiasingList);
  const std::string samples = captions_.Find("samples");
  int added = 0;
  for (int k = 0; k < kMultisamplePositions; ++k) {
    if (!multisample_[k]) continue;
    std::string entry;
    if (k == 0) {
      entry = captions_.Find("none");
    } else {
      std::snprintf(text, sizeof text, "%i ", k + 1);
      entry = text + samples;
    }
    const int item = dialog.ComboAddString(kAntialiasingList, entry);
    dialog.ComboSetItemData(kAntialiasingList, item, added++);
    if (selectedMultisample_ == MultisampleTypeAt(k)) dialog.ComboSetCurSel(kAntialiasingList, item);
  }
  dialog.ComboReset(kModeList);
  for (int i = 0; i < modeCount_; ++i) {
    std::snprintf(text, sizeof text, "%lu x %lu %i bits",
                  static_cast<unsigned long>(modes_[i].width),
                  static_cast<unsigned long>(modes_[i].height), modes_[i].bitCount);
    const int item = dialog.ComboAddString(kModeList, text);
    dialog.ComboSetItemData(kModeList, item, i);
    if (i == selectedMode_) dialog.ComboSetCurSel(kModeList, item);
  }
  CommitSelection();
}

void FixedModeList::CommitSelection() {
  if (selectedMode_ < modeCount_) {
    committed_.width = modes_[selectedMode_].width;
    committed_.height = modes_[selectedMode_].height;
    committed_.bitCount = modes_[selectedMode_].bitCount;
  }
  committed_.multisampleType = selectedMultisample_;
}
