#include "synth_render.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace mediagen {
namespace {

// Runs a program with arguments (no shell), standard output and error discarded.
int Run(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

StereoBuffer RenderWithFluidSynth(const std::vector<std::uint8_t>& midi, const std::string& workDir, int sampleRate) {
  const std::string program = MEDIAGEN_FLUIDSYNTH;
  const std::string soundfont = MEDIAGEN_SOUNDFONT;
  if (!std::filesystem::exists(program)) throw std::runtime_error("FluidSynth not found (Debian package fluidsynth): " + program);
  if (!std::filesystem::exists(soundfont))
    throw std::runtime_error("soundfont not found (Debian package fluid-soundfont-gm): " + soundfont);
  std::filesystem::create_directories(workDir);
  const std::string midiPath = workDir + "/score.mid", rawPath = workDir + "/score.f32";
  {
    std::ofstream out(midiPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
    if (!out) throw std::runtime_error("cannot write " + midiPath);
  }
  const int rc = Run({program, "-n", "-i", "-q", "-r", std::to_string(sampleRate), "-g", "0.5", "-R", "1", "-C", "0",
                      "-o", "synth.cpu-cores=1", "-o", "synth.reverb.room-size=0.45", "-o", "synth.reverb.damp=0.4",
                      "-o", "synth.reverb.width=0.8", "-o", "synth.reverb.level=0.55", "-T", "raw", "-O", "float",
                      "-E", "little", "-F", rawPath, soundfont, midiPath});
  if (rc != 0) throw std::runtime_error("fluidsynth failed with status " + std::to_string(rc));
  std::ifstream in(rawPath, std::ios::binary);
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(midiPath);
  std::filesystem::remove(rawPath);
  if (raw.size() < 8 || raw.size() % 8 != 0) throw std::runtime_error("fluidsynth produced no usable samples");
  StereoBuffer buf;
  buf.sampleRate = sampleRate;
  const std::size_t frames = raw.size() / 8;
  buf.left.resize(frames);
  buf.right.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    std::memcpy(&buf.left[i], raw.data() + i * 8, 4);
    std::memcpy(&buf.right[i], raw.data() + i * 8 + 4, 4);
  }
  return buf;
}

}  // namespace mediagen
