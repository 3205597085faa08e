// Streams of the sound table: a decoder over the caller's file image feeding the device's
// buffers. A thread of ours refills them every few milliseconds, so whoever calls the table
// (the frame loop) never waits for decoding. Looping continues decoding from the first frame
// inside the same buffer, so the loop point has no gap.
#include "platform/audio/sound_table.h"

std::size_t DecodeStreamLocked(SoundStream& st, std::size_t frames) {
  const std::size_t width = static_cast<std::size_t>(st.pcm->channels());
  std::size_t done = 0;
  bool rewoundEmpty = false;
  while (done < frames) {
    const std::size_t n = st.pcm->Read(st.scratch.data() + done * width, frames - done);
    if (n > 0) {
      done += n;
      rewoundEmpty = false;
      continue;
    }
    if (!st.voice.loop || rewoundEmpty || !st.pcm->Rewind()) {
      st.exhausted = true;
      return done;
    }
    rewoundEmpty = true;  // a second empty read right after the rewind ends the stream
  }
  st.exhausted = false;
  return done;
}

void SoundTable::StartRefillThread() {
  std::lock_guard<std::mutex> lock(mutex);
  refillStop_ = false;
  refillThread_ = std::thread([this] {
    std::unique_lock<std::mutex> pass(mutex);
    while (!refillStop_) {
      for (auto& [handle, st] : streams) {
        if (st.wantPlay) device_->RefillStream(*this, st);
      }
      // Woken early by BASS_Start and BASS_Free.
      refillWake_.wait_for(pass, device_->RefillPeriod());
    }
  });
}

void SoundTable::StopRefillThread() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    refillStop_ = true;
  }
  refillWake_.notify_all();
  if (refillThread_.joinable()) refillThread_.join();
}

HSTREAM SoundTable::StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length,
                                     DWORD flags) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  if (!mem) return SoundFail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0) return SoundFail(BASS_ERROR_ILLPARAM);
  std::string why;
  SoundStream st;
  st.pcm = OpenPcmSource(static_cast<const unsigned char*>(file) + offset, length, &why);
  if (!st.pcm) return SoundFail(BASS_ERROR_FILEFORM);
  st.voice.is3D = (flags & BASS_SAMPLE_3D) != 0;
  if (st.voice.is3D && st.pcm->channels() != 1)
    return SoundFail(BASS_ERROR_FORMAT);  // only mono is positioned
  st.voice.loop = (flags & BASS_SAMPLE_LOOP) != 0;
  st.scratch.resize(kStreamBufferFrames * static_cast<std::size_t>(st.pcm->channels()));
  const int error = device_->CreateStream(*this, st);
  if (error != BASS_OK) return SoundFail(error);
  device_->PushSpatial(*this, st.voice);
  const HSTREAM handle = NewHandleLocked(kKindStream);
  streams.emplace(handle, std::move(st));
  SoundSucceed();
  return handle;
}

void SoundTable::StreamFree(HSTREAM handle) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = streams.find(handle);
  if (it == streams.end()) {
    SoundFail(BASS_ERROR_HANDLE);
    return;
  }
  device_->DestroyVoice(it->second.voice);
  streams.erase(it);
  SoundSucceed();
}
