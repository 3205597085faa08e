#!/usr/bin/env bash
# The saver's sound as the whole process makes it, with no sound card: OpenAL Soft's wave-file
# back end (ALSOFT_DRIVERS=wave, a config file naming the output) writes what would be heard.
# On a virtual X display the full-screen saver runs for a second or so of sound per case and
# a key ends it; it must end promptly (no hang while closing the sound). Checks:
#   - Music on at MusicVolume 100 and at 30: the file holds the music, the quieter run at
#     about 30 % of the level of the louder.
#   - Music and SFX both off: no audio library is loaded, so no file is written.
# Until the shell runs the scene (the saver ends at once with "not available"), the cases
# are reported as skipped; without the embedded music the level cases are skipped too.
BIN=$1
source "$(dirname "$0")/../shell/xvfb_session.sh"
command -v od >/dev/null && command -v awk >/dev/null || skip "od or awk is not installed"
start_xvfb 800x600x24
note_skip() { echo "skip $1"; }

# run_case NAME MUSIC SFX VOLUME: settings in a fresh store (booleans 2 = on, 1 = off), the
# saver until about 1 s of sound is written (at most 30 s), or for 4 s once it takes input
# when silent, then a key. Sets case_dir and case_status: ran, unavailable, hung, or exited
# (ended by itself before the key, or with a status other than 0 after it; case_code).
run_case() {
  local name=$1 music=$2 sfx=$3 volume=$4 expect_sound=0
  [[ $music == 2 || $sfx == 2 ]] && expect_sound=1
  case_dir=$WORK/$name
  mkdir -p "$case_dir/config/marwick3d"
  printf 'marwick3d-settings 1\n[Software\\Orvex Studio\\Marwick 3D Screensaver]\n"Music"=dword:%08x\n"SFX"=dword:%08x\n"MusicVolume"=dword:%08x\n' \
    "$music" "$sfx" "$volume" >"$case_dir/config/marwick3d/settings"
  printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\ndither = false\n[wave]\nfile = %s\n' \
    "$case_dir/out.wav" >"$case_dir/alsoft.conf"
  XDG_CONFIG_HOME=$case_dir/config ALSOFT_CONF=$case_dir/alsoft.conf ALSOFT_DRIVERS=wave \
    ALSOFT_LOGLEVEL=3 "$BIN" /s >"$case_dir/app.log" 2>&1 &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
  # A slow (sanitizer) build on a busy machine may take long to load the scene.
  if [[ $expect_sound == 1 ]]; then
    poll_until "$WAIT_LIMIT" sound_written "$case_dir/out.wav"
  else
    wait_for_input && still_running "$SAVER_PID" 4
  fi
  if process_gone "$SAVER_PID"; then
    wait "$SAVER_PID"; case_code=$?
    if grep -q "not available" "$case_dir/app.log"; then case_status=unavailable; else case_status=exited; fi
    return
  fi
  wait_for_input
  xdotool key space
  if ! ended "$SAVER_PID"; then
    kill -9 "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null; case_status=hung; return
  fi
  case_code=$EXIT_CODE
  if [[ $case_code -eq 0 ]]; then case_status=ran; else case_status=exited; fi
}

sound_written() { [[ $(stat -c %s "$1" 2>/dev/null || echo 0) -gt 176400 ]]; }

# RMS of the left channel of a 16-bit stereo WAV written by the wave back end, from the first
# non-zero frame on (the music starts after the scene is loaded).
left_rms() {
  local file=$1 offset
  offset=$(grep -obUa 'data' "$file" | head -1 | cut -d: -f1)
  [[ -z $offset ]] && { echo 0; return; }
  od -An -v -t d2 -w4 -j $((offset + 8)) "$file" |
    awk '{ if (!started && $1 == 0) next; started = 1; s += $1 * $1; n++ }
         END { if (n == 0) print 0; else printf "%.1f\n", sqrt(s / n) }'
}

run_case loud 2 1 100
loud_status=$case_status
if [[ $loud_status == unavailable ]]; then
  note_skip "the saver does not run the scene in this build yet: sound cases not exercised"
  exit $FAIL
fi
[[ $loud_status == hung ]] && bad "Music on: the saver did not end after a key (hang in closing?)"
[[ $loud_status == exited ]] && bad "Music on: the saver ended with $case_code: $(head -c 300 "$case_dir/app.log")"
[[ $loud_status == ran ]] && ok "Music on: the saver ran and ended on a key"
# The music is embedded when the manifest the binary was built from lists it.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$(dirname "$BIN")/../CMakeCache.txt" 2>/dev/null)
music_embedded=0
grep -q '^SOUND[[:space:]]\+468[[:space:]]' "$source_dir/resources/manifest.txt" 2>/dev/null && music_embedded=1
if [[ $music_embedded -eq 0 ]]; then
  note_skip "no embedded music (SOUND 468): levels not compared"
elif [[ ! -s $case_dir/out.wav ]]; then
  bad "Music on: no wave file was written; the end of its log: $(grep -v '^ALSA' "$case_dir/app.log" | tail -5)"
else
  loud_rms=$(left_rms "$case_dir/out.wav")
  run_case quiet 2 1 30
  [[ $case_status == hung ]] && bad "MusicVolume 30: the saver did not end after a key"
  [[ $case_status == exited ]] && bad "MusicVolume 30: the saver ended with $case_code: $(head -c 300 "$case_dir/app.log")"
  quiet_rms=$(left_rms "$case_dir/out.wav")
  ratio=$(awk -v a="$quiet_rms" -v b="$loud_rms" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "nan" }')
  if awk -v r="$ratio" -v l="$loud_rms" 'BEGIN { exit !(l > 100 && r > 0.2 && r < 0.4) }'; then
    ok "MusicVolume 30 plays at $ratio of MusicVolume 100 (RMS $quiet_rms vs $loud_rms)"
  else
    bad "MusicVolume 30 vs 100: RMS $quiet_rms vs $loud_rms (ratio $ratio, want about 0.3)"
  fi
fi

run_case silent 1 1 100
[[ $case_status == hung ]] && bad "Music and SFX off: the saver did not end after a key"
[[ $case_status == exited ]] && bad "Music and SFX off: the saver ended with $case_code: $(head -c 300 "$case_dir/app.log")"
if [[ -e $case_dir/out.wav ]]; then
  bad "Music and SFX off: a wave file was written, so the audio library was loaded"
else
  ok "Music and SFX off: no audio library, no file"
fi
exit $FAIL
