#!/usr/bin/env bash
# The picture run and the file it replaces: a picture stopped while it is written leaves the
# old one whole and nothing beside it; a new picture keeps the old one's permissions; a name
# that cannot be written is refused with the system's reason before anything is loaded.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }
run=(env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW "$bin" --snapshot)
pics=$work/pictures
mkdir "$pics"
P=$pics/garden.png

out=$(timeout 180 "${run[@]}" "$P" --size 64x48 --seed 1 2>&1)
[[ $? -eq 0 && -s $P ]] || { bad "the first picture: $out"; exit 1; }
chmod 0640 "$P"
out=$(timeout 180 "${run[@]}" "$P" --size 80x60 --seed 2 2>&1)
code=$?
if [[ $code -eq 0 && $(stat -c %a "$P") == 640 && $(ls -A "$pics") == garden.png ]]; then
  ok "a new picture replaces the old one, keeps its permissions, leaves nothing beside it"
else
  bad "replacing: status $code, mode $(stat -c %a "$P"), folder: $(ls -A "$pics" | tr '\n' ' ') $out"
fi
cp -p "$P" "$work/before.png"

# A big picture, stopped (SIGTERM) the moment anything in its folder changes: that is when
# its file is being written.
(exec "${run[@]}" "$P" \
   --size 2048x2048 --seed 3 >"$work/big.out" 2>&1) &
pid=$!
state() { stat -c '%i %s %Y' "$P" 2>/dev/null; ls -A "$pics"; }
was=$(state)
stopped=0
for _ in $(seq 15000); do  # five minutes at most
  if [[ $(state) != "$was" ]]; then
    kill -TERM "$pid" && stopped=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
wait "$pid"
code=$?
if [[ $stopped -eq 1 && $code -eq 143 ]] && cmp -s "$P" "$work/before.png" &&
   [[ $(ls -A "$pics") == garden.png ]]; then
  ok "a picture stopped while it is written leaves the old one whole (status 143)"
elif [[ $stopped -eq 0 ]]; then
  bad "the big picture ended (status $code) before its folder was seen to change: $(cat "$work/big.out")"
else
  bad "stopped while writing: status $code, $(stat -c %s "$P") bytes (old: $(stat -c %s "$work/before.png")), folder: $(ls -A "$pics" | tr '\n' ' ')"
fi

# Names that cannot be written: the reason, before the scene is loaded (the cache folder,
# made at the load, is not there yet).
export XDG_CACHE_HOME=$work/unused-cache
long=$pics/$(printf 'x%.0s' $(seq 300)).png
out=$(timeout 180 "${run[@]}" "$long" --size 64x48 2>&1)
code=$?
if [[ $code -eq 1 ]] && grep -q "cannot write $long: File name too long" <<<"$out" &&
   [[ ! -e $XDG_CACHE_HOME ]]; then
  ok "a 300-character name is refused before loading: File name too long"
else
  bad "300-character name: status $code, cache made: $([[ -e $XDG_CACHE_HOME ]] && echo yes || echo no): $out"
fi
if [[ $(id -u) -ne 0 ]]; then
  mkdir -m 0555 "$work/closed"
  out=$(timeout 180 "${run[@]}" "$work/closed/x.png" --size 64x48 2>&1)
  code=$?
  [[ $code -eq 1 && ! -e $XDG_CACHE_HOME ]] && grep -q "cannot write $work/closed/x.png: Permission denied" <<<"$out" &&
    ok "a folder that may not be written in is refused before loading: Permission denied" ||
    bad "closed folder: status $code: $out"
else
  echo "ok   (a folder closed to writing is not tried: root may write anywhere)"
fi
exit $fail
