// A headless device of the recording backend for tests of the system's drawing code. It
// initialises the process-wide texture and vertex-buffer tables on itself and resets them
// when it goes, so no test sees another's slots.
//
//   RecordingDevice dev;                    // 640 x 480
//   ... code under test draws ...
//   EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 2u);
#pragma once
#include <functional>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_recording.h"

struct RecordingDevice {
  // `configure` may change what the recording backend reports (formats, budgets, caps)
  // before the object and the device are made.
  explicit RecordingDevice(UINT width = 640, UINT height = 480,
                           const std::function<void(RecordingControl&)>& configure = {});
  ~RecordingDevice();
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  RecordingControl rec;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
};
