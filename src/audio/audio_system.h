// AudioSystem: the music and effect player of the saver (one per process). It wraps the audio
// function table (audio/audio_library.h) and keeps two ordered lists: samples (effects) and
// streams (music), each indexed from 0 in creation order.
//
//   AudioSystem audio;                    // available, volume 100, no entries
//   audio.SetVolumeToApply(75);           // before Init: the volume Init applies
//   audio.Init(mainWindow);               // loads the library, opens the output device
//   int music = audio.CreateStreamFromMemory(bytes, size, 0);
//   audio.PlayStream(music, true);        // looped, seamless
//   int fx = audio.LoadSampleFromMemory(wav, wavSize, BASS_SAMPLE_3D | BASS_SAMPLE_OVER_DIST);
//   audio.PlaySample(fx, true);
//   audio.SetSample3DAttributes(fx, 10.0f, 0.0f, 360, 360, 0);
//   ...
//   audio.Close();                        // restores the volume, frees all, unloads
//
// Ownership: the bytes given to the two creation operations are read in place (a stream while
// it plays) and must stay valid until Close; embedded resources do.
// Every operation on an index takes effect only when the index is inside its list and the
// entry is valid (its handle is not 0); any other index does nothing. No operation reports an
// error: without a library or a device the saver is simply silent.
// Threads: call from the main thread; streams are refilled on the back end's own thread, so
// nothing here waits for decoding.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/audio_function_table.h"
#include "platform/os/types.h"
#include "world/vec3.h"

class AudioSystem {
 public:
  struct SampleEntry {
    HSAMPLE sample = 0;
    const char* name = "Sample";
    HCHANNEL channel = 0;  // 0 until first played
    Vec3 position;
    Vec3 velocity;
    bool valid = false;  // sample != 0
  };
  struct StreamEntry {
    HSTREAM stream = 0;
    const char* name = "Stream";
    bool valid = false;  // stream != 0
  };

  AudioSystem() = default;
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Loads the library and opens the first output device at 44100 Hz with 3D. On success
  // starts output, remembers the device's output volume and applies volume(). A device that
  // lacks only 3D leaves available() set and has3D() cleared; any other failure clears
  // available(). Either way the 3D factors are set (distance and Doppler kept, roll-off 1).
  void Init(HWND window);
  // When available: remember v (0-100) as the volume and apply it to our own output gain.
  void SetVolume(std::uint8_t v);
  // The volume Init will apply, for a caller that decides it before the device exists.
  void SetVolumeToApply(std::uint8_t v) { volume_ = v; }

  // Append an entry (valid when the library gave a handle) and return its index, also when
  // the creation failed.
  int CreateStreamFromMemory(const void* data, DWORD length, DWORD flags);
  int LoadSampleFromMemory(const void* data, DWORD length, DWORD flags);

  void PlayStream(int index, bool loop);  // from the start
  // When the entry's channel is already active, nothing; otherwise takes a channel (one per
  // sample at most) and plays it from the start.
  void PlaySample(int index, bool loop);
  // Distances in world units (a maximum of 0: none), cone angles in degrees, outside volume
  // in percent; applied at once.
  void SetSample3DAttributes(int index, float minDistance, float maxDistance, int insideAngle,
                             int outsideAngle, int outsideVolume);
  void SetSamplePosition(int index, Vec3 position, Vec3 velocity);

  // When available: restores the saved output volume, stops and frees every sample and
  // stream, stops and frees the device, unloads the library, and clears available().
  // When not available: nothing.
  void Close();

  bool available() const { return available_ != 0; }
  bool has3D() const { return has3D_ != 0; }
  std::uint8_t volume() const { return volume_; }
  std::uint8_t savedOutputVolume() const { return savedOutputVolume_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  int streamCount() const { return static_cast<int>(streams_.size()); }
  // Entries by index; valid only for 0 <= index < count.
  const SampleEntry& sample(int index) const { return samples_[static_cast<std::size_t>(index)]; }
  const StreamEntry& stream(int index) const { return streams_[static_cast<std::size_t>(index)]; }

 private:
  SampleEntry* ValidSample(int index);
  StreamEntry* ValidStream(int index);

  std::int32_t available_ = 1;
  std::int32_t has3D_ = 1;
  std::uint8_t volume_ = 100;
  std::uint8_t savedOutputVolume_ = 100;
  bool deviceOpen_ = false;  // Init succeeded and Close has not run
  std::vector<SampleEntry> samples_;
  std::vector<StreamEntry> streams_;
};
