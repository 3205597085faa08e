// Two days of a running saver in little time: the whole scene on the headless device, driven
// through the shell's own frame step by a clock the test moves, in steps of one second, with
// every 60th step rendered. The days are pieced together from the hours where clocks go wrong
// (Europe/Berlin): midnight, the end of a month, New Year, 29 February, both daylight-saving
// changes, the wrap of the 32-bit millisecond counter and a one-hour step (a machine waking
// from suspend). After every step the hands and the planted date must match the local time
// and no state may leave its range; after the first hour, resident memory may grow by less
// than 1 MB.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/settings_store.h"
#include "scene/clock_scene.h"
#include "support/clock_scene_inside.h"
#include "shell/saver_shell.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Every 60th step is drawn (2880 frames, about a minute on Mesa's software renderer). Under
// AddressSanitizer a step costs many times more, so that build draws every 600th step, and
// since freed memory is held back in its quarantine there, it does not judge memory growth.
// MARWICK_SOAK_RENDER_EVERY=N draws every Nth step instead.
constexpr int kRenderEvery = kSanitized ? 600 : 60;

int RenderEvery() {
  const char* asked = std::getenv("MARWICK_SOAK_RENDER_EVERY");
  const int every = asked != nullptr ? std::atoi(asked) : 0;
  return every > 0 ? every : kRenderEvery;
}

// The scene with its drawing made conditional, so every step goes through FrameStep (the
// counter, the frame update, the cuts) while only some of them are drawn.
class SoakSaver : public ClockScene {
 public:
  bool renderThisStep = false;
  int rendered = 0;
  bool Draw(IDirect3DDevice8* device, const FrameView& view) override {
    if (!renderThisStep) return false;
    ++rendered;
    return ClockScene::Draw(device, view);
  }
};

// One piece of the two days: a start in Berlin's local time and how long it runs.
struct Leg {
  const char* what;
  int year, month, day, hour;
  int hours;
};

std::int64_t BerlinInstant(const Leg& leg) {
  std::tm tm{};
  tm.tm_year = leg.year - 1900;
  tm.tm_mon = leg.month - 1;
  tm.tm_mday = leg.day;
  tm.tm_hour = leg.hour;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// Makes timeGetTime read `tick` now (whatever the machine's own counter says).
void SetTick(DWORD tick) {
  platform::SetTickOffset(0);
  platform::SetTickOffset(tick - timeGetTime());
}

// Resident memory once the allocator has handed its free memory back, so that what is
// measured is what the program holds, not where the allocator happens to stand.
std::size_t ResidentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

class SceneSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedTz_ = tz != nullptr ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    char pattern[] = "/tmp/marwick-soak-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    platform::SetSettingsStoreFolderForTesting(folder_);
  }
  void TearDown() override {
    if (shell_) shell_->Shutdown();
    shell_.reset();
    saver_.reset();
    platform::ClearLocalTimeOverride();
    platform::SetTickOffset(0);
    platform::SetSettingsStoreFolderForTesting("");
    std::filesystem::remove_all(folder_);
    if (hadTz_) {
      setenv("TZ", savedTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // The hands and the planted date against the local time of `instant`, read from the C
  // library's own calendar.
  void ExpectClockShows(std::int64_t instant, const char* where) {
    const std::time_t t = static_cast<std::time_t>(instant);
    std::tm local{};
    localtime_r(&t, &local);
    const int hh = local.tm_hour, mm = local.tm_min, ss = local.tm_sec;
    const ClockSceneInside s(*saver_);
    ASSERT_EQ(s.hour24 * 3600 + s.minute * 60 + s.second, hh * 3600 + mm * 60 + ss) << where;
    ASSERT_FLOAT_EQ(Wrap360(s.secondAngle), Wrap360(-6.0f * static_cast<float>(ss))) << where;
    ASSERT_FLOAT_EQ(Wrap360(s.minuteAngle), Wrap360(-6.0f * static_cast<float>(mm))) << where;
    const float hourTurn = static_cast<float>((hh % 12) * 3600 + mm * 60 + ss) / 120.0f;
    const float hourError = std::fabs(Wrap360(s.hourAngle) - Wrap360(-hourTurn));
    // The hand moves in whole degrees, one every two minutes.
    ASSERT_LT(std::fmin(hourError, 360.0f - hourError), 1.0f) << where;
    char date[40], year[20];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100);
    std::snprintf(year, sizeof year, "%04d", local.tm_year + 1900);
    ASSERT_EQ(std::string(s.plantedDate, 8), date) << where;
    ASSERT_EQ(std::string(s.plantedYear, 4), year) << where;
  }

  // Butterflies on their routes, the camera in its schedule, nothing gone to infinity.
  void ExpectStatesInRange(const char* where) {
    const ClockSceneInside s(*saver_);
    const CameraTrackSet& tracks = s.trackSet;
    for (int k = 0; k < s.objectMap.objectCount; ++k) {
      const MapObject& o = s.objectMap.objects[k];
      if (o.routeTrack < 0) continue;
      ASSERT_LT(o.routeTrack, tracks.trackCount) << where << ", object " << k;
      const CameraTrack& route = tracks.tracks[o.routeTrack];
      ASSERT_GE(o.currentSegment, 0) << where << ", object " << k;
      ASSERT_LT(o.currentSegment * 3, std::max<int>(route.pointCount, 1))
          << where << ", object " << k;
      ASSERT_TRUE(std::isfinite(o.distance) && o.distance >= 0) << where << ", object " << k;
      ASSERT_TRUE(Finite(o.routePosition)) << where << ", object " << k;
      // A route point lies within the land (plus the height butterflies fly at).
      ASSERT_LE(std::fabs(o.routePosition.x), s.terrain.sizeX) << where << ", object " << k;
      ASSERT_LE(std::fabs(o.routePosition.z), s.terrain.sizeZ) << where << ", object " << k;
    }
    ASSERT_TRUE(s.shotSchedule.HasCurrent()) << where;
    ASSERT_GE(tracks.currentTrack, 0) << where;
    ASSERT_LT(tracks.currentTrack, tracks.trackCount) << where;
    ASSERT_TRUE(Finite(s.eye) && std::isfinite(s.yaw) && std::isfinite(s.pitch)) << where;
    ASSERT_TRUE(std::isfinite(s.sceneTime) && s.cycleTimer <= s.cycleLimit) << where;
    ASSERT_GE(s.skySetIndex, 0) << where;
    ASSERT_LT(s.skySetIndex, 4) << where;
  }

  std::unique_ptr<SoakSaver> saver_;
  std::unique_ptr<SaverShell> shell_;
  std::string folder_, savedTz_;
  bool hadTz_ = false;
};

}  // namespace

TEST_F(SceneSoak, forty_eight_hours_through_every_calendar_edge) {
  // Berlin's clocks really change here (a zone without the rules would prove nothing).
  ASSERT_EQ(BerlinInstant({"", 2028, 3, 26, 3, 0}) - BerlinInstant({"", 2028, 3, 26, 1, 0}),
            3600)
      << "TZ=Europe/Berlin has no daylight-saving rules here: is tzdata installed?";

  constexpr Leg kLegs[] = {
      {"an ordinary day, the counter wrapping and a one-hour step", 2027, 6, 14, 8, 18},
      {"midnight, the end of a month and of the year", 2027, 12, 31, 21, 6},
      {"into 29 February", 2028, 2, 28, 21, 6},
      {"out of 29 February", 2028, 2, 29, 21, 6},
      {"spring forward (02:00 -> 03:00)", 2028, 3, 25, 23, 6},
      {"fall back (03:00 -> 02:00)", 2028, 10, 28, 23, 6},
  };
  // The counter wraps five hours in; the machine sleeps for an hour at hour 12.
  constexpr std::int64_t kWrapAfter = 5 * 3600;
  constexpr std::int64_t kSuspendAt = 12 * 3600;

  const std::int64_t start = BerlinInstant(kLegs[0]);
  platform::SetInstantOverride(start);
  DWORD tick = static_cast<DWORD>(0x100000000ull - static_cast<std::uint64_t>(kWrapAfter) * 1000u);
  SetTick(tick);

  saver_ = std::make_unique<SoakSaver>();
  saver_->SetRandomSeed(48);
  shell_ = std::make_unique<SaverShell>(*saver_);
  if (shell_->StartHeadless(160, 120) != 0) GTEST_SKIP() << "no OpenGL without a screen";
  FrameHost& frames = shell_->frameHost();
  ASSERT_EQ(saver_->Load(frames.device(), shell_->SceneContextNow()), S_OK);
  // Each cut renders the whole scene once more into the fade's 1024 x 1024 target; on
  // Mesa's software renderer that alone makes two simulated days last over half an hour
  // (a hundred cuts an hour), against a quarter of a minute without it. The soak cuts
  // without the cross-fade, a path the scene has anyway, unless asked to keep it
  // (MARWICK_SOAK_WITH_FADE=1); the fade itself is tested with the scene's other tests.
  if (std::getenv("MARWICK_SOAK_WITH_FADE") == nullptr) Inside(*saver_).shotFade.Release();
  frames.RestartClock();  // what the run loop does before its first pass
  ASSERT_EQ(frames.FrameStep(), S_OK);  // the first frame after loading
  ExpectClockShows(start, "after loading");

  std::int64_t simulatedSeconds = 0, steps = 0;
  std::size_t baseline = 0, lastFloor = 0;
  bool wrapped = false, slept = false;
  char where[160];
  for (const Leg& leg : kLegs) {
    std::int64_t instant = BerlinInstant(leg);
    if (&leg != &kLegs[0]) {
      // The wall clock jumps to the next edge; the counter runs on as it does.
      platform::SetInstantOverride(instant);
      tick += 1000;
      SetTick(tick);
      saver_->renderThisStep = true;
      ASSERT_EQ(frames.FrameStep(), S_OK);
      std::snprintf(where, sizeof where, "after the jump to %s", leg.what);
      ExpectClockShows(instant, where);
      ExpectStatesInRange(where);
      ++steps;
    }
    const std::int64_t legEnd = instant + std::int64_t{leg.hours} * 3600;
    while (instant < legEnd) {
      std::int64_t step = 1;
      if (&leg == &kLegs[0] && simulatedSeconds == kSuspendAt) step = 3600;
      instant += step;
      simulatedSeconds += step;
      platform::AdvanceLocalTimeOverride(static_cast<DWORD>(step * 1000));
      const DWORD before = tick;
      tick += static_cast<DWORD>(step * 1000);
      wrapped = wrapped || tick < before;
      slept = slept || step > 1;
      SetTick(tick);
      saver_->renderThisStep = ++steps % RenderEvery() == 0 || step > 1;
      ASSERT_EQ(frames.FrameStep(), S_OK) << leg.what << ", second " << simulatedSeconds;
      std::snprintf(where, sizeof where, "%s, %lld s in", leg.what,
                    static_cast<long long>(simulatedSeconds));
      ExpectClockShows(instant, where);
      ExpectStatesInRange(where);
      // The floor of resident memory in hours 1-3 against the floor in the last three: what
      // the program keeps for good moves the floor; the driver's coming and going does not.
      if (simulatedSeconds % 600 == 0 && simulatedSeconds > 3600) {
        const std::size_t now = ResidentBytes();
        if (simulatedSeconds <= 3 * 3600) baseline = baseline == 0 ? now : std::min(baseline, now);
        if (simulatedSeconds > 45 * 3600) lastFloor = lastFloor == 0 ? now : std::min(lastFloor, now);
      }
    }
  }
  const long long growthKiB =
      (static_cast<long long>(lastFloor) - static_cast<long long>(baseline)) / 1024;
  std::printf("soak: %d frames rendered of %lld steps, %.1f simulated hours, resident memory "
              "in hours 1-3 %zu KiB, growth by the last three hours %lld KiB%s\n",
              saver_->rendered, static_cast<long long>(steps),
              static_cast<double>(simulatedSeconds) / 3600.0, baseline / 1024, growthKiB,
              kSanitized ? " (not judged under AddressSanitizer)" : "");
  EXPECT_TRUE(wrapped && slept);
  EXPECT_EQ(simulatedSeconds, 48 * 3600);
  if (!kSanitized) {
    EXPECT_LT(growthKiB, 1024) << "resident memory grows while it runs";
  }
}
