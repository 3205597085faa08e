// What plays on the OpenAL device: a sample is one OpenAL buffer, each of its channels a
// source on it; a stream is a source with a small queue of buffers the refill keeps full.
#include "platform/audio/openal_sound_device.h"

namespace openal_backend {

namespace {
// A stereo sound keeps its left and right as they are, rather than being panned; a library
// without the extension plays it panned.
void KeepStereoUnpanned(const OpenAlApi& al, ALuint source) {
  al.alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  al.alGetError();
}

void UnqueueProcessed(const OpenAlApi& al, AlVoice& v) {
  ALint processed = 0;
  al.alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    al.alSourceUnqueueBuffers(v.source, 1, &buffer);
    v.freeBuffers.push_back(buffer);
  }
}
}  // namespace

int OpenAlDevice::CreateSample(SoundSample& sample, std::vector<std::int16_t>&& pcm, int rate) {
  auto data = std::make_unique<AlSample>();
  al.alGetError();
  al.alGenBuffers(1, &data->buffer);
  if (al.alGetError() != AL_NO_ERROR) return BASS_ERROR_MEM;
  al.alBufferData(data->buffer, sample.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                  pcm.data(), static_cast<ALsizei>(pcm.size() * 2), rate);
  if (al.alGetError() != AL_NO_ERROR) {
    al.alDeleteBuffers(1, &data->buffer);
    return BASS_ERROR_MEM;
  }
  sample.device = std::move(data);
  return BASS_OK;
}

void OpenAlDevice::DestroySample(SoundSample& sample) {
  al.alDeleteBuffers(1, &static_cast<AlSample&>(*sample.device).buffer);
  sample.device.reset();
}

int OpenAlDevice::CreateChannel(const SoundTable& /*t*/, const SoundSample& sample,
                                SoundChannel& ch) {
  auto v = std::make_unique<AlVoice>();
  al.alGetError();
  al.alGenSources(1, &v->source);
  if (al.alGetError() != AL_NO_ERROR) return BASS_ERROR_MEM;
  al.alSourcei(v->source, AL_BUFFER,
               static_cast<ALint>(static_cast<const AlSample&>(*sample.device).buffer));
  al.alSourcei(v->source, AL_LOOPING, ch.voice.loop ? AL_TRUE : AL_FALSE);
  if (sample.channels == 2) KeepStereoUnpanned(al, v->source);
  ch.voice.device = std::move(v);
  return BASS_OK;
}

int OpenAlDevice::CreateStream(const SoundTable& /*t*/, SoundStream& st) {
  auto v = std::make_unique<AlVoice>();
  v->format = st.pcm->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  v->buffers.resize(kStreamBufferCount);
  al.alGetError();
  al.alGenSources(1, &v->source);
  if (al.alGetError() != AL_NO_ERROR) return BASS_ERROR_MEM;
  al.alGenBuffers(static_cast<ALsizei>(kStreamBufferCount), v->buffers.data());
  if (al.alGetError() != AL_NO_ERROR) {
    al.alDeleteSources(1, &v->source);
    return BASS_ERROR_MEM;
  }
  v->freeBuffers = v->buffers;
  if (st.pcm->channels() == 2) KeepStereoUnpanned(al, v->source);
  st.voice.device = std::move(v);
  return BASS_OK;
}

void OpenAlDevice::DestroyVoice(SoundVoice& voice) {
  AlVoice& v = Al(voice);
  al.alSourceStop(v.source);
  al.alSourcei(v.source, AL_BUFFER, 0);  // detaches every queued buffer
  al.alDeleteSources(1, &v.source);
  if (!v.buffers.empty()) al.alDeleteBuffers(static_cast<ALsizei>(v.buffers.size()), v.buffers.data());
  voice.device.reset();
}

ALint OpenAlDevice::SourceState(const SoundVoice& v) const {
  ALint state = 0;
  al.alGetSourcei(Al(v).source, AL_SOURCE_STATE, &state);
  return state;
}

bool OpenAlDevice::IsPlaying(const SoundVoice& v) { return SourceState(v) == AL_PLAYING; }

void OpenAlDevice::Play(SoundVoice& v) {
  if (SourceState(v) != AL_PLAYING) al.alSourcePlay(Al(v).source);
}

void OpenAlDevice::Rewind(SoundVoice& v) { al.alSourceRewind(Al(v).source); }
void OpenAlDevice::Pause(SoundVoice& v) { al.alSourcePause(Al(v).source); }
void OpenAlDevice::Halt(SoundVoice& v) { al.alSourceStop(Al(v).source); }

void OpenAlDevice::LoopChanged(SoundVoice& v) {
  al.alSourcei(Al(v).source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::RestartStream(SoundStream& st) {
  AlVoice& v = Al(st.voice);
  al.alSourceStop(v.source);  // every queued buffer is processed now
  UnqueueProcessed(al, v);
}

void OpenAlDevice::ResumeStream(SoundTable& t, SoundStream& st) {
  RefillStream(t, st);  // queues the first buffers and starts the source
}

void OpenAlDevice::RefillStream(SoundTable& t, SoundStream& st) {
  if (!st.wantPlay) return;
  AlVoice& v = Al(st.voice);
  UnqueueProcessed(al, v);
  const std::size_t width = static_cast<std::size_t>(st.pcm->channels());
  while (!v.freeBuffers.empty()) {
    const std::size_t frames = DecodeStreamLocked(st, kStreamBufferFrames);
    if (frames == 0) break;
    const ALuint buffer = v.freeBuffers.back();
    v.freeBuffers.pop_back();
    al.alBufferData(buffer, v.format, st.scratch.data(),
                    static_cast<ALsizei>(frames * width * 2), st.pcm->sampleRate());
    al.alSourceQueueBuffers(v.source, 1, &buffer);
  }
  if (st.voice.pausedByStop || t.outputStopped) return;
  ALint queued = 0;
  al.alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
  if (SourceState(st.voice) == AL_PLAYING) return;
  if (queued > 0) {
    al.alSourcePlay(v.source);  // first start, or back from an underrun
  } else if (st.exhausted) {
    st.wantPlay = false;  // played to the end
  }
}

}  // namespace openal_backend
