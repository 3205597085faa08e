// The clock scene's sound: the looped music stream and the looped ambient 3D effect, started
// once the scene is loaded (ClockScene::StartSound) and stopped at shutdown (StopSound).
//
//   SceneSoundResources res = FindSceneSoundResources(settings.Music != 0, settings.SFX != 0);
//   SceneSoundIndices idx = StartSceneSound(audio, settings, window, res, log);
//   ...
//   StopSceneSound(audio, settings);
//
// The work is split from the resource lookup so that it runs the same on any bytes.
#pragma once
#include "audio/audio_system.h"
#include "platform/os/types.h"
#include "settings/saver_settings.h"
#include "diagnostics/run_log.h"

// The music ("SOUND" 468, Ogg Vorbis) and the effect ("WAVE" 475, RIFF WAVE).
constexpr int kMusicResourceId = 468;
constexpr const char* kMusicResourceType = "SOUND";
constexpr int kEffectResourceId = 475;
constexpr const char* kEffectResourceType = "WAVE";

// Flags the effect is loaded with: positioned, and the furthest channel gives way.
constexpr DWORD kEffectSampleFlags = BASS_SAMPLE_3D | BASS_SAMPLE_OVER_DIST;  // 0x30008

struct SceneSoundResources {
  const void* music = nullptr;  // null (size 0) when absent, empty or not asked for
  DWORD musicSize = 0;
  const void* effect = nullptr;
  DWORD effectSize = 0;
};

// The list indices of the music stream and the effect sample; -1 when none was created.
struct SceneSoundIndices {
  int music = -1;
  int effect = -1;
};

// Looks up only the resources asked for; the bytes live as long as the process.
SceneSoundResources FindSceneSoundResources(bool music, bool effect);

// With Music or SFX on: opens the audio system at MusicVolume, then starts the music (Music
// on) and the effect (SFX on) from whichever bytes are present, both looped; the effect at
// the default position, heard from 10 units outward with no maximum, all round. Writes the
// run-log line in every case. A missing sound simply does not play.
SceneSoundIndices StartSceneSound(AudioSystem& audio, const SaverSettings& settings, HWND window,
                                  const SceneSoundResources& resources, RunLog& log);

// With Music or SFX on: closes the audio system.
void StopSceneSound(AudioSystem& audio, const SaverSettings& settings);
