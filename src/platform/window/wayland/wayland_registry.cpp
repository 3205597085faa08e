// The connection, the globals the backend binds, and the outputs with their names and
// logical geometry (xdg-output where the compositor has it).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/window/wayland/wayland_native.h"
#include "platform/window/wayland/wayland_session.h"
#include "platform/window/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {

std::uint32_t Version(std::uint32_t offered, std::uint32_t wanted) {
  return std::min(offered, wanted);
}

// ---- outputs ------------------------------------------------------------------------------
void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char* model, std::int32_t) {
  auto* o = static_cast<Output*>(data);
  if (o->xdgOutput == nullptr) {
    o->x = x;
    o->y = y;
  }
  if (o->description.empty() && model != nullptr) o->description = model;
}

void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  auto* o = static_cast<Output*>(data);
  if ((flags & WL_OUTPUT_MODE_CURRENT) != 0 && !o->logicalSize) {
    o->width = width;
    o->height = height;
  }
}

void OutputDone(void* data, wl_output*) {
  auto* o = static_cast<Output*>(data);
  if (o->ready || o->width <= 0 || o->height <= 0) return;
  o->ready = true;
  OutputReady(*o);
}

void OutputScale(void*, wl_output*, std::int32_t) {}

void OutputName(void* data, wl_output*, const char* name) {
  if (name != nullptr) static_cast<Output*>(data)->name = name;
}

void OutputDescription(void* data, wl_output*, const char* text) {
  if (text != nullptr) static_cast<Output*>(data)->description = text;
}

const wl_output_listener kOutputListener = {OutputGeometry, OutputMode,  OutputDone,
                                            OutputScale,    OutputName,  OutputDescription};

void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  auto* o = static_cast<Output*>(data);
  o->x = x;
  o->y = y;
}

void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* o = static_cast<Output*>(data);
  o->width = width;
  o->height = height;
  o->logicalSize = true;
}

void XdgOutputDone(void*, zxdg_output_v1*) {}  // wl_output.done closes the description

void XdgOutputName(void* data, zxdg_output_v1*, const char* name) {
  if (name != nullptr) static_cast<Output*>(data)->name = name;
}

void XdgOutputDescription(void* data, zxdg_output_v1*, const char* text) {
  if (text != nullptr) static_cast<Output*>(data)->description = text;
}

const zxdg_output_v1_listener kXdgOutputListener = {LogicalPosition, LogicalSize, XdgOutputDone,
                                                    XdgOutputName, XdgOutputDescription};

void DescribeWithXdgOutput(Output& o) {
  if (S().outputManager == nullptr || o.xdgOutput != nullptr) return;
  o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(S().outputManager, o.output);
  zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

void AddOutput(std::uint32_t global, std::uint32_t version) {
  auto o = std::make_unique<Output>();
  o->global = global;
  // Version 2 brings wl_output.done, which tells when a description is complete.
  o->output = static_cast<wl_output*>(
      wl_registry_bind(S().registry, global, &wl_output_interface, Version(version, 4)));
  wl_output_add_listener(o->output, &kOutputListener, o.get());
  DescribeWithXdgOutput(*o);
  S().outputs.push_back(std::move(o));
}

void RemoveOutput(std::uint32_t global) {
  auto& list = S().outputs;
  auto it = std::find_if(list.begin(), list.end(),
                         [global](const auto& o) { return o->global == global; });
  if (it == list.end()) return;
  OutputGone(global);
  Output& o = **it;
  if (o.xdgOutput != nullptr) zxdg_output_v1_destroy(o.xdgOutput);
  if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(o.output);
  } else {
    wl_output_destroy(o.output);
  }
  list.erase(it);
}

// ---- globals ------------------------------------------------------------------------------
void WmBasePing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {WmBasePing};

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  Session& s = S();
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    s.compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, Version(version, 4)));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    s.wmBase = static_cast<xdg_wm_base*>(
        wl_registry_bind(registry, name, &xdg_wm_base_interface, Version(version, 2)));
    xdg_wm_base_add_listener(s.wmBase, &kWmBaseListener, nullptr);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    s.layerShell = static_cast<zwlr_layer_shell_v1*>(
        wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, Version(version, 4)));
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    s.outputManager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
        registry, name, &zxdg_output_manager_v1_interface, Version(version, 3)));
    for (auto& o : s.outputs) DescribeWithXdgOutput(*o);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    if (s.seat != nullptr) return;  // the first seat is the user's
    s.seatGlobal = name;
    BindSeat(static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, Version(version, 5))));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
    AddOutput(name, version);
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t name) {
  if (name == S().seatGlobal) {
    ReleaseSeat();
    S().seatGlobal = 0;
    return;
  }
  RemoveOutput(name);
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

wl_display* OpenOnce() {
  static bool tried = false;
  static wl_display* display = nullptr;
  if (!tried) {
    tried = true;
    display = wl_display_connect(nullptr);
  }
  return display;
}
}  // namespace

// Never destroyed, as the connection is never closed: the exit handlers may still release a
// device whose surfaces it names.
Session& S() {
  static auto* session = new Session;
  return *session;
}

wl_display* SharedDisplay() { return OpenOnce(); }

bool Connect() {
  static bool done = false;
  static bool ok = false;
  if (done) return ok;
  done = true;
  Session& s = S();
  s.display = OpenOnce();
  if (s.display == nullptr) return false;
  s.registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(s.registry, &kRegistryListener, nullptr);
  // The globals; then the outputs' and the seat's first descriptions.
  if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
    ConnectionLost();
  }
  ok = s.compositor != nullptr && (s.layerShell != nullptr || s.wmBase != nullptr);
  if (!ok) {
    std::fprintf(stderr,
                 "marwick3d: the Wayland compositor offers neither the layer shell nor "
                 "xdg-shell; no window can be shown\n");
  }
  return ok;
}

Output* FindOutput(std::uint32_t global) {
  for (auto& o : S().outputs) {
    if (o->global == global) return o.get();
  }
  return nullptr;
}

void ConnectionLost() {
  wl_display* d = S().display;
  const int error = d != nullptr ? wl_display_get_error(d) : EPIPE;
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(d, &interface, &id);
    std::fprintf(stderr, "marwick3d: Wayland protocol error %u on %s@%u; ending\n", code,
                 interface != nullptr ? interface->name : "?", id);
  } else {
    std::fprintf(stderr, "marwick3d: the Wayland compositor went away; ending\n");
  }
  std::fflush(stderr);
  _exit(1);
}

bool WatchCompositorConnection() {
  wl_display* display = OpenOnce();
  if (display == nullptr) return false;
  // As for X11: the renderer may wait on a dead connection without end; a thread hears the
  // hang-up on a copy of the descriptor.
  const int fd = fcntl(wl_display_get_fd(display), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  std::thread([fd] {
    pollfd watch{fd, POLLRDHUP, 0};
    while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
    }
    if ((watch.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) {
      static const char kLine[] = "marwick3d: the Wayland compositor went away; ending\n";
      const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
      (void)written;
      _exit(1);
    }
  }).detach();
  return true;
}

}  // namespace platform::wayland
