#include "shell/launch_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/user_report.h"
#include "settings/frame_rate_limit.h"
#include "shell/command_line.h"

namespace {
// A window id in decimal or 0x hex, as XScreenSaver writes them; false when the text is not
// one. Decimal stays decimal with leading zeros, and no sign or space is taken ("-1" would
// wrap).
bool ParseWindowId(const char* text, HWND& out) {
  if (text == nullptr) return false;
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  const auto digit = static_cast<unsigned char>(*text);
  if (base == 16 ? std::isxdigit(digit) == 0 : std::isdigit(digit) == 0) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, base);
  if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) {
    return false;
  }
  out = platform::WindowFromNumber(static_cast<std::uintptr_t>(value));
  return true;
}

bool ParseNonNegativeInt(const char* text, int& out) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > 1000000000L) return false;
  out = static_cast<int>(value);
  return true;
}

// A frame-rate limit: 0 (no limit) to kFrameRateLimitMax, digits only (strtoul would take a
// sign or leading blanks).
bool ParseMaxFps(const char* text, int& out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > kFrameRateLimitMax) return false;
  out = static_cast<int>(value);
  return true;
}

// "WxH" (or "WXH"), each side 1 .. kMaxSide pixels.
bool ParseSize(const char* text, std::uint32_t& width, std::uint32_t& height) {
  unsigned long side[2] = {0, 0};
  const char* p = text;
  for (int k = 0; k < 2; ++k) {
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    errno = 0;
    side[k] = std::strtoul(p, &end, 10);
    if (errno != 0 || side[k] == 0 || side[k] > SnapshotRequest::kMaxSide) return false;
    p = end;
    if (k == 0) {
      if (*p != 'x' && *p != 'X') return false;
      ++p;
    }
  }
  if (*p != '\0') return false;
  width = static_cast<std::uint32_t>(side[0]);
  height = static_cast<std::uint32_t>(side[1]);
  return true;
}

// Seconds of scene time: a finite, non-negative decimal number of at most a day.
bool ParseSeconds(const char* text, double& out) {
  if (text == nullptr || ((*text < '0' || *text > '9') && *text != '.')) return false;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(value >= 0) ||
      value > SnapshotRequest::kMaxSeconds) {
    return false;
  }
  out = value;
  return true;
}

// An unsigned 32-bit decimal number (no sign: strtoul would wrap "-1").
bool ParseSeed(const char* text, std::uint32_t& out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// The switches of one group exclude each other (the same one twice is fine): the first one
// given is kept in `slot`.
bool OnlyOneOf(const char*& slot, const char* arg, std::string& error) {
  if (slot != nullptr && std::strcmp(slot, arg) != 0) {
    error = std::string("'") + slot + "' and '" + arg + "' do not go together";
    return false;
  }
  slot = arg;
  return true;
}

void AppendArgument(std::string& line, const char* arg) {
  if (!line.empty()) line += ' ';
  line += arg;
}

enum class Option {
  None, Root, WindowId, Window, Visual, Delay, Fps, Help, Version,
  At, Snapshot, Size, Seconds, Seed, InstallXscreensaver, UninstallXscreensaver, RenderScale,
  X11, Wayland, Background, IdleDaemon, InstallWayland, Stop, MaxFps,
};

// Host options may be written with one or two dashes; --help and --version need two, so
// that "-h" or "-v" stay Windows-style switches (which mean Saver).
Option Lookup(const char* arg, bool twoDashes) {
  struct Row { const char* name; Option option; bool twoDashesOnly; };
  static constexpr Row kRows[] = {
      {"root", Option::Root, false},     {"window-id", Option::WindowId, false},
      {"window", Option::Window, false}, {"visual", Option::Visual, false},
      {"delay", Option::Delay, false},   {"fps", Option::Fps, false},
      {"help", Option::Help, true},      {"version", Option::Version, true},
      {"at", Option::At, true},          {"snapshot", Option::Snapshot, true},
      {"size", Option::Size, true},      {"seconds", Option::Seconds, true},
      {"seed", Option::Seed, true},      {"render-scale", Option::RenderScale, false},
      {"install-xscreensaver", Option::InstallXscreensaver, true},
      {"uninstall-xscreensaver", Option::UninstallXscreensaver, true},
      {"x11", Option::X11, true},        {"wayland", Option::Wayland, true},
      {"background", Option::Background, true},
      {"idle-daemon", Option::IdleDaemon, true},
      {"install-wayland", Option::InstallWayland, true},
      {"stop", Option::Stop, true},
      {"max-fps", Option::MaxFps, true},
  };
  for (const Row& row : kRows) {
    if (std::strcmp(arg, row.name) == 0 && (twoDashes || !row.twoDashesOnly)) return row.option;
  }
  return Option::None;
}
}  // namespace

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv,
                                 const char* xscreensaverWindow) {
  LaunchOptions o;
  // The grammar skips the program name as the first word (or quoted text): a name that is
  // empty or holds a quote would take the switch with it, so such a name is left out.
  const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' &&
                                std::strchr(argv[0], '"') == nullptr
                            ? argv[0]
                            : "marwick3d";
  // The program name is quoted when it holds a blank, as Windows writes it.
  if (std::strchr(program, ' ') != nullptr) {
    o.commandLine = std::string("\"") + program + "\"";
  } else {
    o.commandLine = program;
  }

  const char* pictureOption = nullptr;  // the first of --size/--seconds/--seed, if any
  const char* modeArgument = nullptr;   // the first switch or host option, if any
  const char* listArgument = nullptr;   // --install-xscreensaver or --uninstall-xscreensaver
  const char* systemArgument = nullptr;  // --x11 or --wayland
  const char* runArgument = nullptr;     // --background, --idle-daemon or --stop
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool twoDashes = std::strncmp(arg, "--", 2) == 0 && arg[2] != '\0';
    const bool oneDash = !twoDashes && arg[0] == '-' && arg[1] != '\0';
    std::string name = twoDashes ? arg + 2 : (oneDash ? arg + 1 : "");
    const char* inlineValue = nullptr;
    std::string valueStorage;
    if (twoDashes) {
      const std::size_t eq = name.find('=');
      if (eq != std::string::npos) {
        valueStorage = name.substr(eq + 1);
        name.resize(eq);
        inlineValue = valueStorage.c_str();
      }
    }
    const Option option = (twoDashes || oneDash) ? Lookup(name.c_str(), twoDashes) : Option::None;
    if (option == Option::None) {
      if (twoDashes) {
        o.error = std::string("unknown option '") + arg + "'";
        return o;
      }
      AppendArgument(o.commandLine, arg);  // Windows-style switch or its number
      if (modeArgument == nullptr) modeArgument = arg;
      continue;
    }

    const bool takesValue = option == Option::WindowId || option == Option::Visual ||
                            option == Option::Delay || option == Option::At ||
                            option == Option::Snapshot || option == Option::Size ||
                            option == Option::Seconds || option == Option::Seed ||
                            option == Option::RenderScale || option == Option::MaxFps;
    if (modeArgument == nullptr &&
        (option == Option::Root || option == Option::WindowId || option == Option::Window)) {
      modeArgument = arg;
    }
    if (pictureOption == nullptr &&
        (option == Option::Size || option == Option::Seconds || option == Option::Seed)) {
      pictureOption = arg;
    }
    const char* value = inlineValue;
    if (takesValue && value == nullptr) {
      if (i + 1 >= argc) {
        o.error = std::string("option '") + arg + "' needs a value";
        return o;
      }
      value = argv[++i];
    } else if (!takesValue && inlineValue != nullptr && option != Option::InstallWayland) {
      o.error = std::string("option '--") + name + "' takes no value";
      return o;
    }

    switch (option) {
      case Option::Root: o.root = true; break;
      case Option::Window: o.ownWindow = true; break;
      case Option::Fps: o.fps = true; break;
      case Option::Help: o.help = true; break;
      case Option::Version: o.version = true; break;
      case Option::InstallXscreensaver:
      case Option::UninstallXscreensaver:
      case Option::InstallWayland:
        if (!OnlyOneOf(listArgument, arg, o.error)) return o;
        if (option == Option::InstallXscreensaver) {
          o.installXscreensaver = true;
        } else if (option == Option::UninstallXscreensaver) {
          o.uninstallXscreensaver = true;
        } else {
          o.installWayland = true;
          o.waylandIdleTool = inlineValue != nullptr ? inlineValue : "";
        }
        break;
      case Option::X11:
      case Option::Wayland:
        if (!OnlyOneOf(systemArgument, arg, o.error)) return o;
        o.windowSystem = option == Option::X11 ? WindowSystemChoice::X11 : WindowSystemChoice::Wayland;
        break;
      case Option::Background:
      case Option::IdleDaemon:
      case Option::Stop:
        if (!OnlyOneOf(runArgument, arg, o.error)) return o;
        if (option == Option::Background) o.background = true;
        else if (option == Option::IdleDaemon) o.idleDaemon = true;
        else o.stop = true;
        break;
      case Option::Visual: o.visual = value; break;
      case Option::WindowId:
        if (!ParseWindowId(value, o.windowId)) {
          o.error = std::string("'") + value + "' is not a window id";
          return o;
        }
        break;
      case Option::Delay:
        if (!ParseNonNegativeInt(value, o.delayMicroseconds)) {
          o.error = std::string("'") + value + "' is not a delay in microseconds";
          return o;
        }
        break;
      case Option::At:
        if (!platform::ParseLocalTime(value, o.at)) {
          o.error = std::string("'") + value + "' is not a local time (YYYY-MM-DD HH:MM:SS)";
          return o;
        }
        o.hasAt = true;
        break;
      case Option::Snapshot:
        if (*value == '\0' || std::strncmp(value, "--", 2) == 0) {
          o.error = "option '--snapshot' needs a file name";
          return o;
        }
        o.snapshot = true;
        o.snapshotRequest.path = value;
        break;
      case Option::Size:
        if (!ParseSize(value, o.snapshotRequest.width, o.snapshotRequest.height)) {
          o.error = std::string("'") + value + "' is not a size WxH (1 to " +
                    std::to_string(SnapshotRequest::kMaxSide) + " pixels a side)";
          return o;
        }
        break;
      case Option::Seconds:
        if (!ParseSeconds(value, o.snapshotRequest.seconds)) {
          o.error = std::string("'") + value + "' is not a number of seconds (0 to 86400)";
          return o;
        }
        break;
      case Option::Seed:
        if (!ParseSeed(value, o.snapshotRequest.seed)) {
          o.error = std::string("'") + value + "' is not a seed (0 to 4294967295)";
          return o;
        }
        o.seeded = true;
        break;
      case Option::RenderScale:
        if (!ParseRenderScale(value, &o.renderScale)) {
          o.error = std::string("'") + value + "' is not a render scale (auto, or 0.5 to 1)";
          return o;
        }
        o.hasRenderScale = true;
        break;
      case Option::MaxFps:
        if (!ParseMaxFps(value, o.maxFps)) {
          o.error = std::string("'") + value + "' is not a limit for --max-fps (0 for no limit, " +
                    "or 1 to " + std::to_string(kFrameRateLimitMax) + " frames a second)";
          return o;
        }
        break;
      case Option::None: break;
    }
  }

  if (pictureOption != nullptr && !o.snapshot) {
    o.error = std::string("option '") + pictureOption + "' needs --snapshot FILE";
    return o;
  }
  if (o.snapshot && o.hasRenderScale) {
    o.error = "--snapshot always draws at full size; it does not go with --render-scale";
    return o;
  }
  if (o.snapshot && o.maxFps >= 0) {
    o.error = "--snapshot steps the scene in frames of its own; it does not go with --max-fps";
    return o;
  }
  if (o.snapshot && modeArgument != nullptr) {
    o.error = std::string("--snapshot makes a picture without a screen; it does not go with '") +
              modeArgument + "'";
    return o;
  }

  if (runArgument != nullptr && (modeArgument != nullptr || o.snapshot)) {
    o.error = std::string("'") + runArgument + "' is a run of its own; it does not go with '" +
              (modeArgument != nullptr ? modeArgument : "--snapshot") + "'";
    return o;
  }
  if (o.windowSystem == WindowSystemChoice::Wayland && (o.root || o.windowId != 0)) {
    o.error = std::string("'") + (o.root ? "-root" : "-window-id") +
              "' draws into an X11 window; it does not go with '--wayland'";
    return o;
  }

  if (listArgument != nullptr &&
      (modeArgument != nullptr || o.snapshot || o.hasAt || runArgument != nullptr ||
       systemArgument != nullptr)) {
    o.error = std::string("'") + listArgument + "' edits a configuration file and runs " +
              "nothing; it takes no other switch";
    return o;
  }

  if (o.windowId == 0 && xscreensaverWindow != nullptr && *xscreensaverWindow != '\0') {
    // A stale or garbled variable is ignored rather than fatal: the switches still decide.
    if (!ParseWindowId(xscreensaverWindow, o.windowId)) {
      o.notice = std::string("XSCREENSAVER_WINDOW='") + xscreensaverWindow +
                 "' is not a window id; it is ignored";
    }
  }
  return o;
}

LaunchDecision DecideLaunch(const LaunchOptions& options) {
  LaunchDecision d;
  d.delayMicroseconds = options.delayMicroseconds;
  d.fps = options.fps;
  d.maxFps = options.maxFps;
  bool foundSwitch = false;
  d.mode = ParseCommandLine(options.commandLine.c_str(), d.hostWindow, &foundSwitch);
  if (foundSwitch) return d;
  if (options.background) {
    d.mode = Saver;  // on the background layer: nothing but a stop signal ends it
  } else if (options.root || options.windowId != 0) {
    d.mode = Saver;
    d.hosted = true;
    d.hostWindow = options.windowId;  // 0 with -root: the root window
  } else if (options.ownWindow) {
    d.mode = Test;
  }
  return d;
}

std::string LaunchUsage() {
  std::string text = platform::HostUsageText();
  text +=
      "\n"
      "  --at \"YYYY-MM-DD HH:MM:SS\"\n"
      "                    start the clock at this local time (any mode)\n"
      "  --render-scale auto|0.5..1\n"
      "                    the size the garden is drawn at, of each side, before it is\n"
      "                    scaled up to the screen (the time stays sharp). auto (the\n"
      "                    default): on a software renderer (llvmpipe, softpipe, swrast)\n"
      "                    chosen from 0.5 to 1 to hold the frame rate limit (30 with\n"
      "                    none), 1 on any other; a number fixes it, 1 turns it off\n"
      "  --max-fps N       draw at most N frames a second (1 to 240), 0 for no limit;\n"
      "                    without it, the configuration dialog's Frame rate limit\n"
      "                    (30 unless changed). -delay pauses on top of it\n"
      "\n"
      "A picture without a screen:\n"
      "  --snapshot FILE.png [--size WxH] [--at TIME] [--seconds S] [--seed N]\n"
      "                    load the scene, run it S seconds (default 0) in 40 ms frames,\n"
      "                    write one WxH frame (default 1280x720) as PNG. --at defaults\n"
      "                    to now, the seed to the time; the same values give the same\n"
      "                    picture\n"
      "\n";
  text += platform::HostRegistrationUsageText();
  text +=
      "  --help            this text\n"
      "  --version         the version\n"
      "\n"
      "Exit status: 0 after a normal run, 1 when the run could not start or the picture\n"
      "could not be made or written (the reason is shown), 2 for a usage error.\n";
  return text;
}
