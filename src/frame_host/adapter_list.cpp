#include "frame_host/adapter_list.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/os/message_box.h"
#include "platform/ui/dialog_controls.h"
#include "settings/config_dialog_template.h"
#include "settings/ui_text_table.h"
#include "diagnostics/run_log.h"

namespace {
constexpr const char* kNoDirect3DText =
    "Could not initialize Direct3D. You may\n"
    "want to check that the latest version of\n"
    "DirectX is correctly installed on your\n"
    "system.";
constexpr const char* kNoDeviceText =
    "Could not find any compatible Direct3D\n"
    "devices.";

void Log(RunLog* log, const char* line) {
  if (log != nullptr) log->Write(line);
}
}  // namespace

int BitCountOf(D3DFORMAT format) {
  return (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) ? 32 : 16;
}

D3DMULTISAMPLE_TYPE MultisampleListEntry(int k) {
  return k == 0 ? D3DMULTISAMPLE_NONE : static_cast<D3DMULTISAMPLE_TYPE>(k + 1);
}

AdapterList::~AdapterList() { ReleaseDirect3D(); }

void AdapterList::ReleaseDirect3D() {
  if (direct3d != nullptr) {
    direct3d->Release();
    direct3d = nullptr;
  }
}

HRESULT AdapterList::Init(RunLog* runLog) {
  return InitWith(Direct3DCreate8(D3D_SDK_VERSION), runLog);
}

HRESULT AdapterList::InitWith(IDirect3D8* d3d, RunLog* runLog) {
  log = runLog;
  ReleaseDirect3D();
  direct3d = d3d;
  if (direct3d == nullptr) return ReportStartupError(kErrorNoDirect3D);
  Log(log, "\xD1reate D3D complete");
  const HRESULT result = Enumerate();
  if (result == 0) {
    Log(log, "Enumerate Device List complete");
    return 0;
  }
  Log(log, "Cant Enumerate Device List");
  ReleaseDirect3D();
  return ReportStartupError(result);
}

HRESULT AdapterList::Enumerate() {
  count = 0;
  const UINT adapters = direct3d->GetAdapterCount();
  for (UINT ordinal = 0; ordinal < adapters && count < kMaxAdapters; ++ordinal) {
    AdapterRecord& record = records[count];
    record = AdapterRecord{};
    direct3d->GetAdapterIdentifier(ordinal, 0, &record.identifier);

    // Distinct modes of at least 640 x 400 (refresh rates collapse) and their formats.
    ModeEntry kept[kMaxEnumeratedModes];
    int keptCount = 0;
    D3DFORMAT formats[kMaxEnumeratedFormats];
    int formatCount = 0;
    const UINT modeCount = direct3d->GetAdapterModeCount(ordinal);
    for (UINT m = 0; m < modeCount; ++m) {
      D3DDISPLAYMODE mode{};
      if (direct3d->EnumAdapterModes(ordinal, m, &mode) != D3D_OK) continue;
      if (mode.Width < 640 || mode.Height < 400) continue;
      const bool seen = std::any_of(kept, kept + keptCount, [&](const ModeEntry& e) {
        return e.width == mode.Width && e.height == mode.Height && e.format == mode.Format;
      });
      if (seen || keptCount == kMaxEnumeratedModes) continue;
      kept[keptCount++] = {mode.Width, mode.Height, mode.Format};
      if (std::find(formats, formats + formatCount, mode.Format) == formats + formatCount &&
          formatCount < kMaxEnumeratedFormats) {
        formats[formatCount++] = mode.Format;
      }
    }
    std::stable_sort(kept, kept + keptCount, [](const ModeEntry& a, const ModeEntry& b) {
      return a.width != b.width ? a.width < b.width : a.height < b.height;
    });

    direct3d->GetDeviceCaps(ordinal, D3DDEVTYPE_HAL, &record.caps);
    bool usable[kMaxEnumeratedFormats] = {};
    for (int f = 0; f < formatCount; ++f) {
      const D3DFORMAT fmt = formats[f];
      if (direct3d->CheckDeviceType(ordinal, D3DDEVTYPE_HAL, fmt, fmt, FALSE) != D3D_OK) continue;
      usable[f] = true;
      const struct { D3DFORMAT depth; std::uint32_t* flag; } depths[] = {
          {D3DFMT_D16, &record.d16Supported},
          {D3DFMT_D24X8, &record.d24x8Supported},
          {D3DFMT_D32, &record.d32Supported},
      };
      for (const auto& d : depths) {
        if (direct3d->CheckDeviceFormat(ordinal, D3DDEVTYPE_HAL, fmt, D3DUSAGE_DEPTHSTENCIL,
                                        D3DRTYPE_SURFACE, d.depth) == D3D_OK &&
            direct3d->CheckDepthStencilMatch(ordinal, D3DDEVTYPE_HAL, fmt, fmt, d.depth) ==
                D3D_OK) {
          *d.flag = 1;
        }
      }
      for (int k = 0; k < AdapterRecord::kMultisampleTypes; ++k) {
        if (direct3d->CheckDeviceMultiSampleType(ordinal, D3DDEVTYPE_HAL, fmt, FALSE,
                                                 MultisampleListEntry(k)) == D3D_OK) {
          record.multisampleSupported[k] = 1;
        }
      }
    }

    for (int m = 0; m < keptCount && record.modeCount < AdapterRecord::kMaxModes; ++m) {
      const int f = static_cast<int>(std::find(formats, formats + formatCount, kept[m].format) - formats);
      if (f < formatCount && usable[f]) record.modes[record.modeCount++] = kept[m];
    }
    if (record.modeCount > 0) ++count;
  }

  if (count == 0) return kErrorNoCompatibleDevice;
  selectedAdapter = 0;
  AdapterRecord& first = records[0];
  first.selectedMode = 0;
  first.selectedMultisample = D3DMULTISAMPLE_NONE;
  first.depthFormat = first.d32Supported ? D3DFMT_D32 : first.d24x8Supported ? D3DFMT_D24X8 : D3DFMT_D16;
  CommitSelection();
  return 0;
}

void AdapterList::SelectMode(std::uint32_t w, std::uint32_t h, int bitCount, int multisample) {
  if (count == 0) return;
  AdapterRecord& record = Selected();
  for (int k = 0; k < AdapterRecord::kMultisampleTypes; ++k) {
    if (static_cast<int>(MultisampleListEntry(k)) == multisample && record.multisampleSupported[k]) {
      record.selectedMultisample = MultisampleListEntry(k);
      break;
    }
  }
  for (std::uint32_t m = 0; m < record.modeCount; ++m) {
    const ModeEntry& e = record.modes[m];
    if (e.width == w && e.height == h && BitCountOf(e.format) == bitCount) {
      record.selectedMode = m;
      break;
    }
  }
  CommitSelection();
}

void AdapterList::CommitSelection() {
  if (count == 0) return;
  const AdapterRecord& record = Selected();
  const ModeEntry& mode = record.modes[record.selectedMode];
  width = mode.width;
  height = mode.height;
  format = mode.format;
  depthFormat = record.depthFormat;
  multisampleType = record.selectedMultisample;
}

HRESULT AdapterList::ReportStartupError(HRESULT code) {
  const char* text = code == kErrorNoDirect3D ? kNoDirect3DText
                     : code == kErrorNoCompatibleDevice ? kNoDeviceText
                                                        : "";
  Log(log, text);
  MessageBoxA(0, text, "Error!", MB_ICONERROR);
  return code;
}

void AdapterList::FillDialogLists(DialogControls& dialog) {
  using config_ids::kAntialiasingList;
  using config_ids::kModeList;
  if (count == 0) return;
  const AdapterRecord& record = Selected();
  const std::string none = captions ? captions->Find("none") : "None";
  const std::string samples = captions ? captions->Find("samples") : "samples";
  char text[64];

  dialog.ComboReset(kAntialiasingList);
  int added = 0;
  for (int k = 0; k < AdapterRecord::kMultisampleTypes; ++k) {
    if (!record.multisampleSupported[k]) continue;
    std::string entry = none;
    if (k > 0) {
      std::snprintf(text, sizeof text, "%i %s", k + 1, samples.c_str());
      entry = text;
    }
    const int item = dialog.ComboAddString(kAntialiasingList, entry);
    dialog.ComboSetItemData(kAntialiasingList, item, added++);
    if (record.selectedMultisample == MultisampleListEntry(k)) {
      dialog.ComboSetCurSel(kAntialiasingList, item);
    }
  }

  dialog.ComboReset(kModeList);
  for (std::uint32_t i = 0; i < record.modeCount; ++i) {
    const ModeEntry& mode = record.modes[i];
    std::snprintf(text, sizeof text, "%ld x %ld %s", static_cast<long>(mode.width),
                  static_cast<long>(mode.height), BitCountOf(mode.format) == 32 ? "32 bits" : "16 bits");
    const int item = dialog.ComboAddString(kModeList, text);
    dialog.ComboSetItemData(kModeList, item, static_cast<int>(i));
    if (i == record.selectedMode) dialog.ComboSetCurSel(kModeList, item);
  }
  CommitSelection();
}

int AdapterList::SelectedModeIndex() const {
  return count == 0 ? 0 : static_cast<int>(records[selectedAdapter].selectedMode);
}

void AdapterList::SetSelectedModeIndex(int index) {
  if (count == 0 || index < 0 || static_cast<std::uint32_t>(index) >= Selected().modeCount) return;
  Selected().selectedMode = static_cast<std::uint32_t>(index);
}

bool AdapterList::MultisampleSupported(int position) const {
  return count != 0 && position >= 0 && position < AdapterRecord::kMultisampleTypes &&
         records[selectedAdapter].multisampleSupported[position] != 0;
}

void AdapterList::SetSelectedMultisampleType(int type) {
  if (count != 0) Selected().selectedMultisample = static_cast<D3DMULTISAMPLE_TYPE>(type);
}

DialogModeSelection AdapterList::Selection() const {
  return {width, height, BitCountOf(format), static_cast<int>(multisampleType)};
}
