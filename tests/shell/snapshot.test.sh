#!/usr/bin/env bash
# --snapshot without a display: the same time, seconds, seed and size give the same file byte
# for byte; the picture has the asked size and follows --at and --seconds; a file that
# cannot be written and bad values end with a message and a non-zero status.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # the default settings, whatever this user chose
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

snap() {  # snap OUTFILE ARGS...: runs one snapshot, leaves its status in $code, text in $out
  local file=$1; shift
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW timeout 120 \
        "$bin" --snapshot "$file" "$@" 2>&1)
  code=$?
}

# PNG signature and the IHDR's width and height: "W H", or nothing for a file that is no PNG.
png_size() {
  local head
  head=$(od -An -v -tx1 -N24 "$1" 2>/dev/null | tr -d ' \n')
  [[ ${head:0:16} == 89504e470d0a1a0a && ${head:24:8} == 49484452 ]] || return 0
  echo "$((16#${head:32:8})) $((16#${head:40:8}))"
}

common=(--size 320x200 --at "2009-03-05 13:30:00" --seed 42)
snap "$work/a.png" "${common[@]}" --seconds 2
if [[ $code -eq 0 && -s $work/a.png ]] && grep -q "wrote $work/a.png" <<<"$out"; then
  ok "a snapshot is written"
else
  bad "first snapshot: exit $code, output: $out"
fi
[[ $(png_size "$work/a.png") == "320 200" ]] && ok "PNG of the asked size" ||
  bad "PNG header: '$(png_size "$work/a.png")' (want 320 200)"

# A picture run changes nothing but its picture: a fresh account gets no settings file, and
# a user's file stays as it was.
[[ ! -e $XDG_CONFIG_HOME ]] && ok "no settings file is made" ||
  bad "the picture run made $(find "$XDG_CONFIG_HOME" | tr '\n' ' ')"

snap "$work/b.png" "${common[@]}" --seconds 2
cmp -s "$work/a.png" "$work/b.png" && ok "same arguments, same bytes" ||
  bad "two runs with the same arguments differ (exit $code)"

mkdir -p "$XDG_CONFIG_HOME/marwick3d"
printf 'marwick3d-settings 1\n[Software\\Orvex Studio\\Marwick 3D Screensaver]\n"GmCntrl"=dword:00000096\n' \
  >"$XDG_CONFIG_HOME/marwick3d/settings"
cp -p "$XDG_CONFIG_HOME/marwick3d/settings" "$work/settings.before"
snap "$work/bright.png" "${common[@]}" --seconds 2
if [[ $code -eq 0 ]] && ! cmp -s "$work/a.png" "$work/bright.png" &&
   cmp -s "$XDG_CONFIG_HOME/marwick3d/settings" "$work/settings.before" &&
   [[ $(ls -A "$XDG_CONFIG_HOME/marwick3d") == settings ]]; then
  ok "the user's settings are followed (gamma 150%) and left as they were"
else
  bad "with the user's settings: exit $code, $(ls -A "$XDG_CONFIG_HOME/marwick3d" | tr '\n' ' ')"
fi
rm -r "$XDG_CONFIG_HOME"

# The picture follows what was asked: another hour, another moment, another seed.
snap "$work/night.png" --size 320x200 --at "2009-03-05 01:30:00" --seed 42 --seconds 2
[[ $code -eq 0 ]] && ! cmp -s "$work/a.png" "$work/night.png" && ok "--at changes the picture" ||
  bad "--at 01:30 gave the 13:30 picture (exit $code)"
snap "$work/later.png" "${common[@]}" --seconds 4
[[ $code -eq 0 ]] && ! cmp -s "$work/a.png" "$work/later.png" && ok "--seconds moves the scene" ||
  bad "--seconds 4 gave the --seconds 2 picture (exit $code)"

# Files that cannot be written: a clear message, status 1, no crash.
for target in "$work/no/such/folder/x.png" "$work" /dev/full; do
  [[ $target == /dev/full && ! -e /dev/full ]] && continue
  snap "$target" --size 64x48 --at "2009-03-05 13:30:00" --seed 1
  if [[ $code -eq 1 ]] && grep -q "^marwick3d: cannot write $target" <<<"$out"; then
    ok "unwritable $target: status 1"
  else
    bad "unwritable $target: exit $code, output: $out"
  fi
done

# Values out of range are usage errors (status 2), before anything is drawn.
for args in "--size 0x0" "--size 640" "--size 99999x10" "--seconds -1" "--seconds nan" \
            "--seed -1" "--seed 4294967296"; do
  # shellcheck disable=SC2086
  snap "$work/bad.png" $args
  [[ $code -eq 2 && ! -e $work/bad.png ]] && ok "bad value '$args': status 2" ||
    bad "bad value '$args': exit $code, output: $out"
done
snap "$work/bad.png" --at "2009-02-30 10:00:00"
[[ $code -eq 2 ]] && ok "an impossible --at: status 2" || bad "--at 30 February: exit $code"
exit $fail
