// A DialogListFiller over a fixed list of modes and multisample types, filling the dialog's
// lists the way the adapter list does. It stands in for the adapter list in the
// configuration dialog until that list is wired there, and serves tests.
//
//   FixedModeList lists(captions);             // captions: "None" and "samples"
//   lists.AddMode(800, 600, 32);
//   lists.SetMultisampleSupported(0, true);    // none
//   ConfigDialogContext context{.lists = &lists, ...};
#pragma once
#include "settings/dialog_list_filler.h"

class UiTextTable;

class FixedModeList : public DialogListFiller {
 public:
  static constexpr int kMaxModes = 150;

  explicit FixedModeList(const UiTextTable& captions) : captions_(captions) {}

  // The modes a desktop offers commonly, 16 and 32 bits each, and none, 2, 4 or 8 samples.
  static void AddDesktopModes(FixedModeList& list);

  // Modes are kept in the order added (callers add them sorted); false when full.
  bool AddMode(std::uint32_t width, std::uint32_t height, int bitCount);
  void SetMultisampleSupported(int position, bool supported);
  int ModeCount() const { return modeCount_; }

  void SelectMode(std::uint32_t width, std::uint32_t height, int bitCount,
                  int multisampleType) override;
  void FillDialogLists(DialogControls& dialog) override;
  int SelectedModeIndex() const override { return selectedMode_; }
  void SetSelectedModeIndex(int index) override;
  bool MultisampleSupported(int position) const override;
  void SetSelectedMultisampleType(int type) override { selectedMultisample_ = type; }
  void CommitSelection() override;
  DialogModeSelection Selection() const override { return committed_; }

 private:
  struct Mode {
    std::uint32_t width, height;
    int bitCount;
  };
  const UiTextTable& captions_;
  Mode modes_[kMaxModes] = {};
  int modeCount_ = 0;
  bool multisample_[kMultisamplePositions] = {};
  int selectedMode_ = 0;
  int selectedMultisample_ = 0;
  DialogModeSelection committed_;
};
