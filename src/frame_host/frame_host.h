// FrameHost: the device and the frames. It owns the adapter list, the present parameters and
// the device; sets the device up (on a window, or headless for pictures), shows the loading
// screen, draws the time and frames-per-second read-out, and runs the loop's one frame step:
// loss check, scene update, scene draw, read-out, present.
//
//   FrameHost host(scene, settings, log);
//   host.adapters().Init(&log);
//   host.SetUpDevice(window, windowed);   // state, gamma, loading screen
//   host.LoadDigitGlyphs();
//   host.RestartClock();
//   while (...) host.FrameStep();
//   host.Release();                       // gamma back, textures, scene objects, device
#pragma once
#include <cstdint>

#include "frame_host/adapter_list.h"
#include "frame_host/frame_pacer.h"
#include "frame_host/readout_layout.h"
#include "frame_host/readout_text.h"
#include "frame_host/scene.h"
#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "world/frame_view.h"

class RunLog;
struct SaverSettings;

class FrameHost {
 public:
  // The three outlive the host; the settings are read at each use.
  FrameHost(Scene& scene, const SaverSettings& settings, RunLog& log);
  ~FrameHost();  // a run that ended without Release still lets its device go
  FrameHost(const FrameHost&) = delete;
  FrameHost& operator=(const FrameHost&) = delete;

  AdapterList& adapters() { return adapters_; }

  // ---- set-up --------------------------------------------------------------------------
  // The device on `window` from the adapter choice and the settings, with the conservative
  // fallback: 0, 1 (desktop mode unreadable) or 2 (no device). `windowed` for the preview
  // and the test window, which are smaller than the screen.
  int SetUpDevice(HWND window, bool windowed);
  // A width x height device on no window, from `d3d` (the adapter list owns it from here):
  // tables, gamma, device state, loading screen and read-out digits, as a run prepares
  // them. 0, or 1 after a reason on stderr.
  int SetUpHeadless(IDirect3D8* d3d, std::uint32_t width, std::uint32_t height);
  // The still picture of the load; also makes the screen quad the read-out draws with.
  HRESULT DrawLoadingScreen(IDirect3DDevice8* device);
  void LoadDigitGlyphs();
  // What the scene may take from the host for its load and sound.
  SceneContext Context(HWND window) const;

  // ---- frames --------------------------------------------------------------------------
  // From now on: the time before this is no frame's.
  void RestartClock();
  // At most `maxFps` frames a second (0: no limit), and `pauseMs` at least between the end of
  // one frame and the start of the next.
  void SetFramePacing(std::uint32_t maxFps, int pauseMs) { pacer_.Set(maxFps, pauseMs); }
  // Milliseconds until the next frame step is due (0: now). The loop waits that long for
  // messages, so input is handled while it waits.
  std::uint32_t MsUntilNextFrame() const;
  // One timed and paced frame: E_FAIL without a device, the cooperative level's code while the device
  // is lost or was just reset, else S_OK.
  HRESULT FrameStep();
  // The two halves of a frame, for a picture made off-line: the scene moved on by
  // `elapsedMs`, then drawn with the read-out and presented.
  HRESULT UpdateScene(float elapsedMs);
  void DrawFrame();
  void DrawReadout(IDirect3DDevice8* device);
  // Timer 7: the frames of the last second become the frames-per-second figure.
  void TickFramesPerSecond() {
    framesPerSecond_ = framesThisSecond_;
    framesThisSecond_ = 0;
  }
  // Behind a dialog over the saver: the last finished frame on screen.
  void ShowLastFrame();
  // After a pause (a dialog): the next frame is drawn whole and its time starts now.
  void ResumeAfterPause();

  // ---- shutdown ------------------------------------------------------------------------
  // The linear gamma ramp back, the textures, the scene's device objects, the buffers, the
  // device and Direct3D, in that order.
  void Release();

  IDirect3DDevice8* device() const { return device_; }
  const D3DPRESENT_PARAMETERS& presentParams() const { return presentParams_; }
  const FrameView& frameView() const { return view_; }
  std::uint32_t framesPerSecond() const { return framesPerSecond_; }
  std::uint32_t framesThisSecond() const { return framesThisSecond_; }
  std::uint32_t frameParity() const { return frameParity_; }
  double lastFrameTime() const { return lastFrameTime_; }

 private:
  void SetUpTables(IDirect3D8* d3d, HWND window);
  HRESULT TimedFrame();

  Scene& scene_;
  const SaverSettings& settings_;
  RunLog& log_;

  AdapterList adapters_;
  D3DPRESENT_PARAMETERS presentParams_{};
  IDirect3DDevice8* device_ = nullptr;
  FrameView view_;            // the camera the last update left
  FramePacer pacer_;
  double lastFrameTime_ = 0;  // ms of timeGetTime; a double keeps every millisecond
  std::uint32_t framesThisSecond_ = 0;
  std::uint32_t framesPerSecond_ = 0;
  std::uint32_t frameParity_ = 1;
  ReadoutLayout readout_;
  TextureRef digitGlyphs_[kGlyphCount];
  int screenQuad_ = -1;  // vertex-buffer table slot of the overlay quad
};
