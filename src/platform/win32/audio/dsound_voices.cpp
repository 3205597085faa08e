// What plays on the DirectSound device: a sample's channel is a buffer holding a copy of the
// whole sample; a stream is a looping ring buffer the refill keeps ahead of the play cursor.
#include <algorithm>
#include <cstring>

#include "platform/win32/audio/dsound_sound_device.h"

namespace dsound_backend {
namespace {

// Writes `size` bytes at `at` (wrapping round the buffer's end); null bytes write silence.
bool Fill(IDirectSoundBuffer* buffer, DWORD at, const void* bytes, DWORD size) {
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstSize = 0, secondSize = 0;
  HRESULT hr = buffer->Lock(at, size, &first, &firstSize, &second, &secondSize, 0);
  if (hr == DSERR_BUFFERLOST) {
    buffer->Restore();
    hr = buffer->Lock(at, size, &first, &firstSize, &second, &secondSize, 0);
  }
  if (FAILED(hr)) return false;
  const auto* from = static_cast<const unsigned char*>(bytes);
  if (bytes != nullptr) {
    std::memcpy(first, from, firstSize);
    if (second != nullptr) std::memcpy(second, from + firstSize, secondSize);
  } else {
    std::memset(first, 0, firstSize);
    if (second != nullptr) std::memset(second, 0, secondSize);
  }
  buffer->Unlock(first, firstSize, second, secondSize);
  return true;
}

// Fills the ring from writeAt up to the play cursor (or the whole ring); after the end,
// silence, and once a whole ring of silence is queued the stream has played out.
void RefillRing(SoundStream& st, bool whole) {
  DsVoice& v = Ds(st.voice);
  DWORD play = 0, write = 0;
  if (!whole && FAILED(v.buffer->GetCurrentPosition(&play, &write))) return;
  DWORD room = whole ? v.ringBytes : (play + v.ringBytes - v.writeAt) % v.ringBytes;
  const DWORD frameBytes = static_cast<DWORD>(st.pcm->channels()) * 2;
  room -= room % frameBytes;
  while (room > 0) {
    const DWORD frames =
        std::min<DWORD>(room / frameBytes, static_cast<DWORD>(kStreamBufferFrames));
    const DWORD got = st.exhausted ? 0 : static_cast<DWORD>(DecodeStreamLocked(st, frames));
    const DWORD bytes = (got > 0 ? got : frames) * frameBytes;
    if (!Fill(v.buffer, v.writeAt, got > 0 ? st.scratch.data() : nullptr, bytes)) return;
    if (got == 0) v.silenceWritten += bytes;
    v.writeAt = (v.writeAt + bytes) % v.ringBytes;
    room -= bytes;
  }
  if (st.exhausted && v.silenceWritten >= v.ringBytes) {
    v.buffer->Stop();
    st.wantPlay = false;
  }
}

void ReleaseVoice(DsVoice& v) {
  if (v.buffer != nullptr) v.buffer->Stop();
  if (v.buffer3D != nullptr) v.buffer3D->Release();
  if (v.buffer != nullptr) v.buffer->Release();
  v.buffer3D = nullptr;
  v.buffer = nullptr;
}

}  // namespace

int DirectSoundDevice::CreateVoice(const SoundTable& t, int channels, int rate, DWORD bytes,
                                   bool is3D, DsVoice& out) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS |
                 (is3D ? DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE : 0);
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &format;
  if (is3D) desc.guid3DAlgorithm = DS3DALG_DEFAULT;
  if (FAILED(device->CreateSoundBuffer(&desc, &out.buffer, nullptr))) {
    out.buffer = nullptr;
    return is3D ? BASS_ERROR_NO3D : BASS_ERROR_FORMAT;
  }
  if (is3D && FAILED(out.buffer->QueryInterface(IID_IDirectSound3DBuffer,
                                                reinterpret_cast<void**>(&out.buffer3D)))) {
    out.buffer3D = nullptr;
    ReleaseVoice(out);
    return BASS_ERROR_NO3D;
  }
  out.buffer->SetVolume(VolumeToHundredthsDb(t.volume));
  return BASS_OK;
}

int DirectSoundDevice::CreateSample(SoundSample& sample, std::vector<std::int16_t>&& pcm,
                                    int rate) {
  auto data = std::make_unique<DsSample>();
  data->pcm = std::move(pcm);
  data->rate = rate;
  sample.device = std::move(data);
  return BASS_OK;
}

void DirectSoundDevice::DestroySample(SoundSample& sample) { sample.device.reset(); }

int DirectSoundDevice::CreateChannel(const SoundTable& t, const SoundSample& sample,
                                     SoundChannel& ch) {
  const auto& data = static_cast<const DsSample&>(*sample.device);
  auto v = std::make_unique<DsVoice>();
  const DWORD bytes = static_cast<DWORD>(data.pcm.size() * sizeof(std::int16_t));
  const int error = CreateVoice(t, sample.channels, data.rate, bytes, ch.voice.is3D, *v);
  if (error != BASS_OK) return error;
  if (!Fill(v->buffer, 0, data.pcm.data(), bytes)) {
    ReleaseVoice(*v);
    return BASS_ERROR_MEM;
  }
  ch.voice.device = std::move(v);
  return BASS_OK;
}

int DirectSoundDevice::CreateStream(const SoundTable& t, SoundStream& st) {
  auto v = std::make_unique<DsVoice>();
  v->ringBytes = static_cast<DWORD>(kStreamBufferFrames * kStreamBufferCount) *
                 static_cast<DWORD>(st.pcm->channels()) * 2;
  const int error =
      CreateVoice(t, st.pcm->channels(), st.pcm->sampleRate(), v->ringBytes, st.voice.is3D, *v);
  if (error != BASS_OK) return error;
  st.voice.device = std::move(v);
  RestartStream(st);  // the ring starts full
  return BASS_OK;
}

void DirectSoundDevice::DestroyVoice(SoundVoice& v) {
  ReleaseVoice(Ds(v));
  v.device.reset();
}

bool DirectSoundDevice::IsPlaying(const SoundVoice& v) {
  DWORD status = 0;
  const DsVoice& d = Ds(v);
  return d.buffer != nullptr && SUCCEEDED(d.buffer->GetStatus(&status)) &&
         (status & DSBSTATUS_PLAYING) != 0;
}

void DirectSoundDevice::Play(SoundVoice& v) {
  Ds(v).buffer->Play(0, 0, v.loop ? DSBPLAY_LOOPING : 0);
}

void DirectSoundDevice::Rewind(SoundVoice& v) { Ds(v).buffer->SetCurrentPosition(0); }
void DirectSoundDevice::Pause(SoundVoice& v) { Ds(v).buffer->Stop(); }

void DirectSoundDevice::Halt(SoundVoice& v) {
  Ds(v).buffer->Stop();
  Ds(v).buffer->SetCurrentPosition(0);
}

void DirectSoundDevice::LoopChanged(SoundVoice& v) {
  // Playing again with the new flag changes a playing buffer's looping in place.
  if (IsPlaying(v)) Play(v);
}

void DirectSoundDevice::RestartStream(SoundStream& st) {
  DsVoice& v = Ds(st.voice);
  v.buffer->Stop();
  v.silenceWritten = 0;
  v.writeAt = 0;
  v.buffer->SetCurrentPosition(0);
  RefillRing(st, true);
}

void DirectSoundDevice::ResumeStream(SoundTable& /*t*/, SoundStream& st) {
  Ds(st.voice).buffer->Play(0, 0, DSBPLAY_LOOPING);  // the ring always loops
}

void DirectSoundDevice::RefillStream(SoundTable& t, SoundStream& st) {
  if (!t.outputStopped) RefillRing(st, false);
}

}  // namespace dsound_backend
