// The frame update: local time and date, hands, date replanting, the look of the hour, the
// sun, light 0, the butterflies, the camera director, and the frame's view and frustum.
#include <cmath>
#include <cstring>

#include "environment/date_glyphs.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/os/clock.h"
#include "scene/clock_scene.h"
#include "scene/clock_text.h"
#include "scene/time_of_day.h"
#include "scene/view_matrix.h"

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Fixed views of the three glides in front of the dial: (track, yaw, pitch).
struct FixedView {
  int track;
  float yaw, pitch;
};
constexpr FixedView kFixedViews[] = {{17, 269.96f, -20.12f}, {18, 269.57f, -0.97f},
                                     {19, 268.95f, -14.87f}};

}  // namespace

HRESULT ClockScene::Update(IDirect3DDevice8* device, const FrameClock& clock, FrameView& view) {
  const HRESULT result = MoveOn(device, clock.elapsedMs);
  view = frameView;  // also when nothing moved: the camera the load or the last update left
  return result;
}

HRESULT ClockScene::MoveOn(IDirect3DDevice8* device, float elapsedMs) {
  if (device == nullptr) return E_FAIL;
  const HRESULT level = device->TestCooperativeLevel();
  if (level == D3DERR_DEVICELOST) return S_OK;
  if (level == D3DERR_DEVICENOTRESET) return level;  // the frame host restarts its clock
  if (FAILED(level)) return level;

  const float units = elapsedMs * 0.01f;
  const ClockText clock = ReadClockText();
  const int hh = TwoDigits(clock.time), mm = TwoDigits(clock.time + 3),
            ss = TwoDigits(clock.time + 6);

  const int h12 = hh > 12 ? hh - 12 : hh;
  secondAngle = static_cast<float>(-6 * ss);
  minuteAngle = static_cast<float>(-6 * mm);
  hourAngle = static_cast<float>((h12 * 3600 + mm * 60 + ss) / -120);

  // The date banner: only what changed is replanted, each with its own rebuild.
  bool replanted = false;
  auto replantDigit = [&](char now, char planted, int column) {
    if (now == planted) return;
    grassField.PlantDigit(device, now - '0', column, kBannerRow, false);
    replanted = true;
  };
  replantDigit(clock.date[3], plantedDate[3], kDayTensColumn);
  replantDigit(clock.date[4], plantedDate[4], kDayUnitsColumn);
  if (clock.date[0] != plantedDate[0] || clock.date[1] != plantedDate[1]) {
    grassField.PlantMonth(device, TwoDigits(clock.date), false);
    replanted = true;
  }
  for (int i = 0; i < 4; ++i) replantDigit(clock.year[i], plantedYear[i], kYearColumns[i]);
  if (replanted) {
    std::memcpy(plantedDate, clock.date, sizeof plantedDate);
    std::memcpy(plantedYear, clock.year, sizeof plantedYear);
  }

  hour24 = hh;
  minute = mm;
  second = ss;

  // The look of the hour; the butterflies (map objects 2..9) are out only when it says so.
  const TimeOfDay look = TimeOfDayAt(hour24, minute);
  for (int k = 2; k <= 9 && k < objectMap.objectCount; ++k) {
    objectMap.objects[k].active = (look.activeObjects >> k) & 1u;
  }
  skySetIndex = look.skySetIndex;
  skyBlend = look.skyBlend;
  lightLevel = look.lightLevel;
  lightDiffuse = 0.2f;

  // The fade stands still for the first 0.2 s of every hold cycle.
  cycleTimer += units;
  if (cycleTimer > cycleLimit) {
    cycleTimer = 0;
    cycleLimit = 30.0f + 10.0f * static_cast<float>(random.Next()) / 32767.0f;
  }
  if (cycleTimer > 2.0f && !shotFade.fadingIn && shotFade.alpha > 0) shotFade.Update(units);

  SunAnglesAt(hour24, minute, second, sun.angleA, sun.angleB);

  D3DLIGHT8 light{};
  device->GetLight(0, &light);
  light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = lightDiffuse;
  light.Ambient.r = light.Ambient.g = light.Ambient.b = lightLevel;
  const float a = sun.angleA * kDegrees, b = sun.angleB * kDegrees;
  light.Direction = {-std::cos(a) * std::cos(b), -std::sin(b), -std::sin(a) * std::cos(b)};
  device->SetLight(0, &light);

  objectMap.Advance(units);
  sceneTime += units * 0.1f;

  DirectorStep(device, units);
  for (const FixedView& view : kFixedViews) {
    if (trackSet.currentTrack == view.track) {
      yaw = view.yaw;
      pitch = view.pitch;
    }
  }

  PlaceCamera(device);
  return S_OK;
}

void ClockScene::PlaceCamera(IDirect3DDevice8* device) {
  const D3DMATRIX view = ViewFromCamera(eye, yaw, pitch);
  device->SetTransform(D3DTS_VIEW, &view);
  // The projection is the one RestoreDeviceState gave the device.
  frameView = MakeFrameView(view, SceneProjection(), eye, sceneTime);
}
