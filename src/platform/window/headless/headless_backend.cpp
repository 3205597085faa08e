// The null window backend (see headless_windows.h).
#include <algorithm>
#include <strings.h>

#include "platform/os/clock.h"
#include "platform/window/headless/headless_windows.h"

namespace platform::headless {
namespace {
using platform::window::DisplayDevice;

std::vector<DisplayDevice> CompatibilityDevices() {
  DisplayDevice d;
  d.name = "DISPLAY";
  d.description = "Display";
  d.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  d.rect = RECT{0, 0, 1920, 1080};
  return {d};
}

class HeadlessBackend : public platform::window::WindowBackend {
 public:
  std::vector<WindowInfo> windows;
  std::vector<PaintRecord> paints;
  std::vector<DisplayDevice> devices = CompatibilityDevices();
  HWND next = 0x100000;
  bool failCreation = false;

  WindowInfo* Get(HWND w) {
    for (WindowInfo& i : windows) {
      if (i.hwnd == w) return &i;
    }
    return nullptr;
  }

  HWND CreateNative(const platform::window::NativeWindowDesc& d) override {
    if (failCreation) return 0;
    if (d.parent != 0 && Get(d.parent) == nullptr) return 0;
    WindowInfo i;
    i.hwnd = next++;
    i.className = d.className;
    i.title = d.title;
    i.style = d.style;
    i.exStyle = d.exStyle;
    i.rect = d.rect;
    i.parent = d.parent;
    i.owner = d.owner;
    windows.push_back(i);
    return i.hwnd;
  }
  bool AttachNative(HWND host) override {
    WindowInfo* i = Get(host);
    if (i == nullptr) return false;
    i->attached = true;
    return true;
  }
  void DestroyNative(HWND w, bool attached) override {
    if (attached) {
      if (WindowInfo* i = Get(w)) i->attached = false;
      return;
    }
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const WindowInfo& i) { return i.hwnd == w; }),
                  windows.end());
  }
  bool ClientRect(HWND w, RECT* r) override {
    const WindowInfo* i = Get(w);
    if (i == nullptr) return false;
    *r = RECT{0, 0, i->rect.right - i->rect.left, i->rect.bottom - i->rect.top};
    return true;
  }
  bool Exists(HWND w) override { return Get(w) != nullptr; }
  HWND Find(const char* cls, const char* title) override {
    for (const WindowInfo& i : windows) {
      if (i.parent != 0 || (i.style & WS_CHILD) != 0) continue;  // top-level windows only
      if (cls != nullptr && strcasecmp(i.className.c_str(), cls) != 0) continue;
      if (title != nullptr && i.title != title) continue;
      return i.hwnd;
    }
    return 0;
  }
  HWND Desktop() override { return 0x10; }
  void ApplyCursor(HWND w, HCURSOR c) override {
    if (WindowInfo* i = Get(w)) i->cursor = c;
  }
  void Pump() override {}
  bool Wait(int ms) override {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
    return false;  // nothing arrives by itself
  }
  std::vector<DisplayDevice> Devices() override { return devices; }
  bool PutPixels(HWND w, int x, int y, int width, int height, const std::uint32_t* rgb,
                 int stride) override {
    if (Get(w) == nullptr) return false;
    PaintRecord p{w, x, y, width, height, {}};
    for (int row = 0; row < height; ++row) {
      p.rgb.insert(p.rgb.end(), rgb + static_cast<std::ptrdiff_t>(row) * stride,
                   rgb + static_cast<std::ptrdiff_t>(row) * stride + width);
    }
    paints.push_back(std::move(p));
    return true;
  }
};

HeadlessBackend& B() {
  // Never destroyed: devices released by the process's exit handlers still ask it.
  static auto* backend = new HeadlessBackend;
  return *backend;
}
}  // namespace

void Install() {
  platform::window::ResetWindowService();
  B() = HeadlessBackend{};
  platform::window::SetBackend(&B());
}

void Uninstall() {
  platform::window::ResetWindowService();
  B() = HeadlessBackend{};
  platform::window::SetBackend(nullptr);
}

HWND AddForeignWindow(const char* className, const char* title, RECT clientRect) {
  WindowInfo i;
  i.hwnd = B().next++;
  i.className = className != nullptr ? className : "";
  i.title = title != nullptr ? title : "";
  i.rect = clientRect;
  i.foreign = true;
  B().windows.push_back(i);
  return i.hwnd;
}

void DestroyElsewhere(HWND window) {
  // Children go with their parent, as a real server destroys them.
  std::vector<HWND> children;
  for (const WindowInfo& i : B().windows) {
    if (i.parent == window) children.push_back(i.hwnd);
  }
  for (HWND c : children) DestroyElsewhere(c);
  platform::window::WindowDestroyedElsewhere(window);
  B().DestroyNative(window, false);
}

void Inject(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::window::QueueMessage(window, message, wParam, lParam);
}

std::vector<WindowInfo> Windows() { return B().windows; }
const WindowInfo* Find(HWND window) { return B().Get(window); }
const std::vector<PaintRecord>& Paints() { return B().paints; }
void SetDisplayDevices(const std::vector<platform::window::DisplayDevice>& devices) {
  B().devices = devices;
}
void FailCreation(bool fail) { B().failCreation = fail; }

}  // namespace platform::headless
