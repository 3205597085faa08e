// The generic half of the window service: classes, window records, the message queue,
// timers and dispatch. Backends (x11/, headless/) only create native windows and turn native
// events into queued messages.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/os/clock.h"
#include "platform/window/window_backend.h"

namespace platform::window {
namespace {
struct ClassRecord {
  std::string name;
  WNDCLASSA wc{};
};

struct WindowRecord {
  std::string className;
  WNDPROC proc = nullptr;
  HCURSOR classCursor = 0;
  DWORD style = 0;
  HWND parent = 0;
  HWND owner = 0;
  bool attached = false;
  std::uint64_t order = 0;  // creation order
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  DWORD due;
};

struct Service {
  std::vector<ClassRecord> classes;
  std::map<HWND, WindowRecord> windows;
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  bool quitPosted = false;
  bool wake = false;  // WakeMessageWait: the next message wait returns at once
  int quitCode = 0;
  HCURSOR cursor = static_cast<HCURSOR>(IDC_ARROW);
  std::uint64_t nextOrder = 1;
};

Service& S() {
  static Service service;
  return service;
}

WindowBackend* g_backend = nullptr;

const ClassRecord* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ClassRecord& c : S().classes) {
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  }
  return nullptr;
}

WindowRecord* FindWindowRecord(HWND window) {
  auto it = S().windows.find(window);
  return it == S().windows.end() ? nullptr : &it->second;
}

bool Matches(const MSG& m, HWND window, UINT lo, UINT hi) {
  if (window != 0 && m.hwnd != window) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool Due(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }

// Milliseconds until the earliest timer is due (0 when one is due), -1 without timers.
int MsUntilNextTimer(HWND filter) {
  const DWORD now = timeGetTime();
  int best = -1;
  for (const Timer& t : S().timers) {
    if (filter != 0 && t.window != filter) continue;
    const std::int32_t left = static_cast<std::int32_t>(t.due - now);
    const int ms = left < 0 ? 0 : left;
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowRecord* r = FindWindowRecord(window);
  if (r == nullptr || r->proc == nullptr) return 0;
  return r->proc(window, message, wParam, lParam);
}

void DropWindowState(HWND window) {
  auto& q = S().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == window; }),
          q.end());
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.window == window; }),
          t.end());
  S().windows.erase(window);
}
}  // namespace

WindowBackend& Backend() { return g_backend != nullptr ? *g_backend : DefaultBackend(); }
void SetBackend(WindowBackend* backend) { g_backend = backend; }

bool GetNativeHandles(HWND window, NativeHandles* out, std::string* why) {
  return Backend().NativeHandlesOf(window, out, why);
}
std::uintptr_t ToolkitParentId(HWND window) { return Backend().ToolkitParentId(window); }
void WatchNativeTargets(void* watcher, NativeTargetGoneFn gone) { Backend().WatchTargets(watcher, gone); }
void UnwatchNativeTargets(void* watcher) { Backend().UnwatchTargets(watcher); }
void FramesPresented(HWND window) { Backend().FramesPresented(window); }
bool TargetWantsFrame(std::uint64_t id) { return Backend().TargetWantsFrame(id); }
void TargetPresenting(std::uint64_t id) { Backend().TargetPresenting(id); }

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = timeGetTime();
  S().queue.push_back(m);
}

void WindowDestroyedElsewhere(HWND window) {
  if (FindWindowRecord(window) == nullptr) return;
  CallProc(window, WM_DESTROY, 0, 0);
  DropWindowState(window);
}

void WakeMessageWait() { S().wake = true; }

bool IsOurWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

std::vector<HWND> OwnTopLevelWindows() {
  std::vector<std::pair<std::uint64_t, HWND>> list;
  for (const auto& [hwnd, r] : S().windows) {
    if (!r.attached && (r.style & WS_CHILD) == 0) list.emplace_back(r.order, hwnd);
  }
  std::sort(list.begin(), list.end());
  std::vector<HWND> out;
  for (const auto& p : list) out.push_back(p.second);
  return out;
}

HCURSOR CurrentCursor() { return S().cursor; }

void ResetWindowService() { S() = Service{}; }

}  // namespace platform::window

using namespace platform::window;

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || *wc->lpszClassName == '\0' ||
      wc->lpfnWndProc == nullptr || FindClass(wc->lpszClassName) != nullptr) {
    return 0;
  }
  ClassRecord c;
  c.name = wc->lpszClassName;
  c.wc = *wc;
  c.wc.lpszClassName = nullptr;  // the caller's text may not outlive the call
  c.wc.lpszMenuName = nullptr;
  S().classes.push_back(c);
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
  auto& v = S().classes;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (className != nullptr && strcasecmp(it->name.c_str(), className) == 0) {
      for (const auto& [hwnd, r] : S().windows) {
        if (strcasecmp(r.className.c_str(), className) == 0) return 0;  // still in use
      }
      v.erase(it);
      return 1;
    }
  }
  return 0;
}

HCURSOR LoadCursorA(HINSTANCE, int id) { return id == IDC_ARROW ? HCURSOR{IDC_ARROW} : 0; }
HICON LoadIconA(HINSTANCE, int) { return 0; }  // the desktop shows no icon for these windows
HBRUSH GetStockObject(int id) { return static_cast<HBRUSH>(0x100 + id); }

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU, HINSTANCE,
                     void*) {
  const ClassRecord* c = FindClass(className);
  if (c == nullptr) return 0;
  if ((style & WS_CHILD) != 0 && parent == 0) return 0;
  NativeWindowDesc d;
  d.className = c->name.c_str();
  d.title = title != nullptr ? title : "";
  d.style = style;
  d.exStyle = exStyle;
  RECT outer{x, y, x + (width > 0 ? width : 0), y + (height > 0 ? height : 0)};
  // The window manager frames captioned windows outside the client area: take the nominal
  // frame back off so the client lands where AdjustWindowRect's caller computed it.
  RECT frame{0, 0, 0, 0};
  if ((style & WS_CHILD) == 0) AdjustWindowRectEx(&frame, style, 0, exStyle);
  d.rect = RECT{outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
                outer.bottom - frame.bottom};
  if (d.rect.right <= d.rect.left) d.rect.right = d.rect.left + 1;
  if (d.rect.bottom <= d.rect.top) d.rect.bottom = d.rect.top + 1;
  if ((style & WS_CHILD) != 0) {
    d.parent = parent;
  } else {
    d.owner = parent;
  }
  const HWND hwnd = Backend().CreateNative(d);
  if (hwnd == 0) return 0;
  WindowRecord r;
  r.className = c->name;
  r.proc = c->wc.lpfnWndProc;
  r.classCursor = c->wc.hCursor;
  r.style = style;
  r.parent = d.parent;
  r.owner = d.owner;
  r.order = S().nextOrder++;
  S().windows[hwnd] = r;
  Backend().ApplyCursor(hwnd, S().cursor);
  if (CallProc(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  return hwnd;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* r = FindWindowRecord(window);
  if (r == nullptr) return 0;
  // Owned and child windows go first, newest first.
  std::vector<std::pair<std::uint64_t, HWND>> dependents;
  for (const auto& [hwnd, other] : S().windows) {
    if (other.owner == window || other.parent == window) dependents.emplace_back(other.order, hwnd);
  }
  std::sort(dependents.rbegin(), dependents.rend());
  for (const auto& p : dependents) DestroyWindow(p.second);
  r = FindWindowRecord(window);
  if (r == nullptr) return 1;  // destroyed while its dependents went
  const bool attached = r->attached;
  CallProc(window, WM_DESTROY, 0, 0);
  DropWindowState(window);
  Backend().DestroyNative(window, attached);
  return 1;
}

BOOL IsWindow(HWND window) {
  return window != 0 && (IsOurWindow(window) || Backend().Exists(window));
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr || window == 0) return 0;
  return Backend().ClientRect(window, rect) ? 1 : 0;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (rect == nullptr) return 0;
  if ((style & WS_CHILD) != 0 && (style & WS_CAPTION) == 0 && (style & WS_BORDER) == 0) return 1;
  int frame = 0, caption = 0;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    frame = 3;
    caption = 20;
  } else if ((style & WS_BORDER) != 0 || (style & WS_DLGFRAME) != 0) {
    frame = 1;
  }
  if ((style & WS_THICKFRAME) != 0) frame += 1;
  rect->left -= frame;
  rect->right += frame;
  rect->top -= frame + caption;
  rect->bottom += frame;
  return 1;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

HWND FindWindowA(const char* className, const char* title) {
  return Backend().Find(className, title);
}

HWND GetDesktopWindow() { return Backend().Desktop(); }

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = S().cursor;
  S().cursor = cursor;
  for (const auto& [hwnd, r] : S().windows) {
    if (!r.attached) Backend().ApplyCursor(hwnd, cursor);
  }
  return previous;
}

bool platform::WindowSeen(HWND) { return Backend().FramesWanted(); }

HWND platform::AttachHostWindow(HWND host, const char* className) {
  const ClassRecord* c = FindClass(className);
  if (c == nullptr || host == 0) return 0;
  if (IsOurWindow(host)) return host;
  if (!Backend().AttachNative(host)) return 0;
  WindowRecord r;
  r.className = c->name;
  r.proc = c->wc.lpfnWndProc;
  r.classCursor = c->wc.hCursor;
  r.attached = true;
  r.order = S().nextOrder++;
  S().windows[host] = r;
  return host;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT lo, UINT hi, UINT removeFlags) {
  if (msg == nullptr) return 0;
  Backend().Pump();
  auto& q = S().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Matches(*it, window, lo, hi)) continue;
    *msg = *it;
    if ((removeFlags & PM_REMOVE) != 0) q.erase(it);
    return 1;
  }
  if (S().quitPosted) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(S().quitCode);
    msg->time = timeGetTime();
    if ((removeFlags & PM_REMOVE) != 0) S().quitPosted = false;
    return 1;
  }
  if (lo == 0 && hi == 0 ? true : (WM_TIMER >= lo && WM_TIMER <= hi)) {
    const DWORD now = timeGetTime();
    for (Timer& t : S().timers) {
      if ((window != 0 && t.window != window) || !Due(now, t.due)) continue;
      *msg = MSG{};
      msg->hwnd = t.window;
      msg->message = WM_TIMER;
      msg->wParam = t.id;
      msg->time = now;
      if ((removeFlags & PM_REMOVE) != 0) t.due = now + t.elapse;
      return 1;
    }
  }
  return 0;
}

BOOL GetMessageA(MSG* msg, HWND window, UINT lo, UINT hi) {
  if (msg == nullptr) return -1;
  for (;;) {
    if (PeekMessageA(msg, window, lo, hi, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    // A window destroyed meanwhile (a host took it away) gets no more messages: -1, as for
    // any invalid window, rather than waiting for ever.
    if (window != 0 && !IsOurWindow(window)) return -1;
    const int wait = MsUntilNextTimer(window);
    if (!Backend().Wait(wait) && wait < 0) return -1;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD ms, DWORD) {
  const DWORD start = timeGetTime();
  for (;;) {
    Backend().Pump();
    if (!S().queue.empty() || S().quitPosted || MsUntilNextTimer(0) == 0 || S().wake) {
      S().wake = false;
      return WAIT_OBJECT_0;
    }
    const DWORD spent = timeGetTime() - start;
    if (ms != INFINITE && spent >= ms) return WAIT_TIMEOUT;
    int wait = ms == INFINITE ? -1 : static_cast<int>(ms - spent);
    const int timer = MsUntilNextTimer(0);
    if (timer >= 0 && (wait < 0 || timer < wait)) wait = timer;
    if (!Backend().Wait(wait) && wait < 0) return WAIT_FAILED;
  }
}

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == 0) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallProc(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != 0 && !IsOurWindow(window)) return 0;
  QueueMessage(window, message, wParam, lParam);
  return 1;
}

void PostQuitMessage(int exitCode) {
  S().quitPosted = true;
  S().quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETCURSOR: {
      const WindowRecord* r = FindWindowRecord(window);
      if (r != nullptr && (lParam & 0xFFFF) == HTCLIENT) {
        SetCursor(r->classCursor);
        return 1;
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_LPARAM) != 0) {
        return SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, void*) {
  if (window == 0 || !IsOurWindow(window)) return 0;
  if (elapseMs < 10) elapseMs = 10;  // Win32's minimum (USER_TIMER_MINIMUM)
  const DWORD due = timeGetTime() + elapseMs;
  for (Timer& t : S().timers) {
    if (t.window == window && t.id == id) {
      t.elapse = elapseMs;
      t.due = due;
      return id;
    }
  }
  S().timers.push_back(Timer{window, id, elapseMs, due});
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& v = S().timers;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->window == window && it->id == id) {
      v.erase(it);
      return 1;
    }
  }
  return 0;
}
