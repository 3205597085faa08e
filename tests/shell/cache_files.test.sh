#!/usr/bin/env bash
# The texture cache cannot be turned against its user: links planted at the names a writer
# might use are never written through, a cache folder that is a link or that others may write
# in is not used (one line says so) and nothing in or behind it is removed, and a pipe in
# place of a cache file does not hold up the start. Runs the picture run (no display).
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
cache=$XDG_CACHE_HOME/marwick3d
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

# snap [PREPARE]: one small picture; PREPARE runs in the shell that then becomes the saver
# (so $$ there is the saver's process id). Status in $code, output in $out.
snap() {
  out=$(timeout 180 bash -c "$1"'
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW "$0" --snapshot "$1" \
          --size 64x48 --at "2009-03-05 13:30:00" --seed 1' "$bin" "$work/p.png" 2>&1)
  code=$?
}
victim_text="the user's own words"
echo "$victim_text" >"$work/victim.copy"
victim_intact() { cmp -s "$work/victim" "$work/victim.copy"; }
echo "$victim_text" >"$work/victim"

# A cold start fills the cache; its names are the ones an attacker would aim at.
snap ""
mapfile -t names < <(cd "$cache" 2>/dev/null && ls -- *.tex 2>/dev/null)
if [[ $code -eq 0 && ${#names[@]} -gt 10 ]]; then
  ok "a cold start fills the cache (${#names[@]} files)"
else
  bad "cold start: status $code, ${#names[@]} files: $out"
  exit 1
fi
[[ $(stat -c %a "$cache") == 700 ]] && ok "the folder is private" ||
  bad "the cache folder has mode $(stat -c %a "$cache")"

# Links at "<name>.<pid>.part" for the saver's own pid, on a cold cache: soft and hard.
rm -f "$cache"/*.tex
plant='for n in '"${names[*]}"'; do ln -s "'"$work"'/victim" "'"$cache"'/$n.$$.part"; done;'
snap "$plant"
left=$(find "$cache" -name '*.part' | wc -l)
if [[ $code -eq 0 ]] && victim_intact && [[ $(find "$cache" -name '*.tex' -type f | wc -l) -eq ${#names[@]} ]]; then
  ok "links at the temporary names are not written through ($left planted links left alone)"
else
  bad "planted links: status $code, victim now starts $(head -c 8 "$work/victim" | tr -c '[:print:]' .): $out"
fi
echo "$victim_text" >"$work/victim"
rm -f "$cache"/*.part "$cache"/*.tex
plant='for n in '"${names[*]}"'; do ln "'"$work"'/victim" "'"$cache"'/$n.$$.part"; done;'
snap "$plant"
victim_intact && [[ $code -eq 0 ]] && ok "hard links at the temporary names are not written through" ||
  bad "planted hard links: status $code, victim changed: $out"
echo "$victim_text" >"$work/victim"

# A folder anyone may write in (a shared XDG_CACHE_HOME): not used, and said once.
rm -rf "$cache"
mkdir -m 0777 "$cache"
chmod 0777 "$cache"
for n in "${names[@]}"; do ln -s "$work/victim" "$cache/$n"; done
snap ""
said=$(grep -c 'texture cache .* is not used: other users may write in it' <<<"$out")
if [[ $code -eq 0 && $said -eq 1 ]] && victim_intact && [[ -z $(find "$cache" -type f) ]]; then
  ok "a folder others may write in is not used (one line: $(grep 'not used' <<<"$out"))"
else
  bad "0777 cache folder: status $code, said $said times, files $(find "$cache" -type f | wc -l): $out"
fi
echo "$victim_text" >"$work/victim"

# The cache folder a link to a folder of the user's: nothing there is removed or added.
rm -rf "$cache"
mkdir -p "$work/papers"
echo '\documentclass{article}' >"$work/papers/thesis.tex"
ln -s "$work/papers" "$cache"
snap ""
if [[ $code -eq 0 && -s $work/papers/thesis.tex && $(ls -A "$work/papers") == thesis.tex ]] &&
   grep -q 'is not used: it is a link' <<<"$out"; then
  ok "a cache folder that is a link is not used; the user's files there stay"
else
  bad "linked cache folder: status $code, papers holds $(ls -A "$work/papers" | wc -l) entries: $out"
fi
rm "$cache"

# A pipe in place of a cache file: refused at once, made again, the run ends.
snap ""
rm -f "$cache/${names[0]}"
mkfifo "$cache/${names[0]}"
snap ""
if [[ $code -eq 0 && -f $cache/${names[0]} ]]; then
  ok "a pipe in the cache does not hold up the start; the file is made again"
else
  bad "pipe in the cache: status $code (124: it waited on the pipe): $out"
fi
exit $fail
