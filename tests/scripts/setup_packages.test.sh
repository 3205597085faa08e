#!/usr/bin/env bash
# scripts/setup.sh decides what is missing the way dpkg answers on a machine with a foreign
# architecture (the Wine set-up adds i386): a package is there when its native (or
# architecture-independent) build is installed, whatever the other architecture's state, and
# only then is apt left alone. dpkg, dpkg-query, apt-get and sudo are stand-ins on PATH that
# answer from a table, so the test needs no package database of its own.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d /tmp/marwick-setup.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAIL=0
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; FAIL=1; }

mkdir "$WORK/bin"
cat >"$WORK/bin/dpkg" <<'SH'
#!/usr/bin/env bash
[[ $1 == --print-architecture ]] && { echo amd64; exit 0; }
echo "dpkg stand-in: unexpected $*" >&2; exit 2
SH
# dpkg-query -W -f=FORMAT NAME[:ARCH]: one line of FORMAT per known instance of NAME (all of
# its architectures unless one is named), as the real one does; exit 1 when none is known.
cat >"$WORK/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
[[ $1 == -W ]] || { echo "dpkg-query stand-in: unexpected $*" >&2; exit 2; }
format=${2#-f=}; want=$3; name=${want%%:*}; arch=; [[ $want == *:* ]] && arch=${want#*:}
found=0
while IFS='|' read -r p a s; do
  [[ $p == "$name" && ( -z $arch || $a == "$arch" ) ]] || continue
  line=${format//'${Package}'/$p}; line=${line//'${Architecture}'/$a}; line=${line//'${Status}'/$s}
  printf "${line//%/%%}"
  found=1
done <"$DPKG_TABLE"
((found)) || { echo "dpkg-query: no packages found matching $want" >&2; exit 1; }
SH
cat >"$WORK/bin/apt-get" <<'SH'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
SH
cat >"$WORK/bin/sudo" <<'SH'
#!/usr/bin/env bash
exec "$@"
SH
chmod +x "$WORK/bin/"*

# name | what dpkg knows (package,architecture,status;...) | the list setup.sh is given |
# what apt must install (empty: apt must not run at all)
cases=(
  "both architectures installed|libgl1-mesa-dri,amd64,install ok installed;libgl1-mesa-dri,i386,install ok installed|libgl1-mesa-dri|"
  "only the foreign one installed|libgl1-mesa-dri,amd64,deinstall ok config-files;libgl1-mesa-dri,i386,install ok installed|libgl1-mesa-dri|libgl1-mesa-dri"
  "native installed, foreign half removed|libc6,amd64,install ok installed;libc6,i386,deinstall ok config-files|libc6|"
  "architecture-independent|tzdata,all,install ok installed|tzdata|"
  "a foreign package asked for by name|wine32,i386,install ok installed|wine32:i386|"
  "a foreign package missing|wine32,amd64,install ok installed|wine32:i386|wine32:i386"
  "unknown to dpkg||cmake|cmake"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name table list want <<<"$c"
  tr ';,' '\n|' <<<"$table" | grep -v '^$' >"$WORK/table"
  echo "$list" >"$WORK/list"
  : >"$WORK/apt.log"
  out=$(PATH="$WORK/bin:$PATH" DPKG_TABLE="$WORK/table" APT_LOG="$WORK/apt.log" \
        bash "$ROOT/scripts/setup.sh" "$WORK/list" 2>&1); code=$?
  installs=$(sed -n 's/^install .* --no-install-recommends //p' "$WORK/apt.log")
  if [[ $code -ne 0 ]]; then bad "$name: setup.sh failed ($code): $out"
  elif [[ -z $want && -s $WORK/apt.log ]]; then bad "$name: apt ran: $(tr '\n' ';' <"$WORK/apt.log")"
  elif [[ -n $want && $installs != "$want" ]]; then bad "$name: installed '$installs', not '$want'"
  elif [[ -n $want ]]; then ok "$name: installs $want"
  else ok "$name: no apt run"; fi
done
exit $FAIL
