// What the configuration dialog needs from the adapter list: the mode and antialiasing
// choice, and the filling of its two drop-down lists (1011 modes, 1047 antialiasing).
// The adapter list implements it; FixedModeList stands in where there is none.
#pragma once
#include <cstdint>

class DialogControls;

struct DialogModeSelection {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitCount = 32;        // 32 for A8R8G8B8 / X8R8G8B8 modes, else 16
  int multisampleType = 0;  // 0 = none, else the sample count
};

class DialogListFiller {
 public:
  static constexpr int kMultisamplePositions = 16;  // none, 2, 3, ... 16 samples

  virtual ~DialogListFiller() = default;
  // Chooses the first mode of this size and bit count and the multisample type when they
  // are supported (else keeps the choice), then commits.
  virtual void SelectMode(std::uint32_t width, std::uint32_t height, int bitCount,
                          int multisampleType) = 0;
  // Fills lists 1011 and 1047 (item data: the mode index / the entry's index among the
  // offered ones), selects the current choice in both, then commits.
  virtual void FillDialogLists(DialogControls& dialog) = 0;
  virtual int SelectedModeIndex() const = 0;
  virtual void SetSelectedModeIndex(int index) = 0;  // out of range: ignored
  virtual bool MultisampleSupported(int position) const = 0;
  virtual void SetSelectedMultisampleType(int type) = 0;
  virtual void CommitSelection() = 0;
  virtual DialogModeSelection Selection() const = 0;  // as last committed
};

// The multisample type at a position of the 16-entry list: 0 (none), then 2 ... 16.
constexpr int MultisampleTypeAt(int position) { return position == 0 ? 0 : position + 1; }
