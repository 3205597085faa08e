// The display adapters the saver can use: for each, its identity and caps, the full-screen
// modes it can render (at least 640 x 400, sorted by size), its depth formats and its
// antialiasing types; and the current choice, which the settings drive before a run and the
// configuration dialog edits.
//
//   AdapterList adapters;
//   if (adapters.Init(&runLog) != 0) ... // the error box has been shown
//   adapters.SelectMode(1024, 768, 32, 0);
//   adapters.width, adapters.height, adapters.format, adapters.depthFormat ... -> device
#pragma once
#include <cstdint>

#include "platform/gfx/d3d8.h"
#include "settings/dialog_list_filler.h"

class RunLog;
class UiTextTable;

constexpr HRESULT kErrorNoDirect3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT kErrorNoCompatibleDevice = static_cast<HRESULT>(0x82000003u);

struct ModeEntry {
  std::uint32_t width;
  std::uint32_t height;
  D3DFORMAT format;
};

struct AdapterRecord {
  static constexpr int kMaxModes = 150;
  static constexpr int kMultisampleTypes = 16;
  D3DADAPTER_IDENTIFIER8 identifier;
  D3DCAPS8 caps;
  std::uint32_t modeCount;
  ModeEntry modes[kMaxModes];
  std::uint32_t selectedMode;
  D3DMULTISAMPLE_TYPE selectedMultisample;
  std::uint32_t multisampleSupported[kMultisampleTypes];
  D3DFORMAT depthFormat;
  std::uint32_t d16Supported, d24x8Supported, d32Supported;
};

// 32 for the 8-bit-per-channel formats, 16 for every other (R8G8B8 included).
int BitCountOf(D3DFORMAT format);
// Entry k of the antialiasing list: none, then 2 ... 16 samples.
D3DMULTISAMPLE_TYPE MultisampleListEntry(int k);

class AdapterList : public DialogListFiller {
 public:
  static constexpr int kMaxAdapters = 10;
  static constexpr int kMaxEnumeratedModes = 100;   // distinct modes kept per adapter
  static constexpr int kMaxEnumeratedFormats = 20;  // distinct formats kept per adapter

  AdapterList() = default;
  ~AdapterList() override;
  AdapterList(const AdapterList&) = delete;
  AdapterList& operator=(const AdapterList&) = delete;

  // Creates the Direct3D object and enumerates. 0, or the error code after its box.
  HRESULT Init(RunLog* log);
  // The same with a Direct3D object already created (null reports it as missing); the list
  // takes over the caller's reference.
  HRESULT InitWith(IDirect3D8* d3d, RunLog* log);
  void SelectMode(std::uint32_t width, std::uint32_t height, int bitCount,
                  int multisample) override;
  void CommitSelection() override;
  // The dialog's lists: antialiasing (1047: "None", "2 samples", ...) and modes
  // (1011: "1024 x 768 32 bits"), with the current choice selected; then commits.
  void FillDialogLists(DialogControls& dialog) override;
  int SelectedModeIndex() const override;
  void SetSelectedModeIndex(int index) override;
  bool MultisampleSupported(int position) const override;
  void SetSelectedMultisampleType(int type) override;
  DialogModeSelection Selection() const override;
  HRESULT ReportStartupError(HRESULT code);
  // Releases the Direct3D object (the shell's shutdown).
  void ReleaseDirect3D();

  AdapterRecord& Selected() { return records[selectedAdapter]; }

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE multisampleType = D3DMULTISAMPLE_NONE;
  AdapterRecord records[kMaxAdapters]{};
  std::uint32_t count = 0;
  std::int32_t selectedAdapter = 0;
  IDirect3D8* direct3d = nullptr;
  RunLog* log = nullptr;
  const UiTextTable* captions = nullptr;  // "none" and "samples" for the dialog's list

 private:
  HRESULT Enumerate();
};
