#!/usr/bin/env bash
# Installs the Debian package into a brand-new Debian 12 root and takes it out again:
#
#   sudo ./scripts/check-package.sh [PACKAGE.deb] [--keep]
#
# The root is a minimal bookworm made with debootstrap (the base system is cached as a
# tarball in $CHECK_PACKAGE_CACHE, default /var/cache/fresh-machine-check, so later checks
# start in seconds). In it: `apt-get install ./marwick3d_*.deb` (apt resolves the
# dependencies from the Debian mirror this machine uses), a picture drawn with
# `/usr/libexec/xscreensaver/marwick3d --snapshot`, then `apt-get remove marwick3d`, after
# which none of the package's files and folders may be left. One line per step; exit 0 when
# all passed. PACKAGE defaults to build/marwick3d_*.deb (scripts/package.sh makes it).
set -euo pipefail
root_dir=$(cd "$(dirname "$0")/.." && pwd)
deb=
keep=0
for arg in "$@"; do
  case $arg in
    --keep) keep=1 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) deb=$arg ;;
  esac
done
if [[ -z $deb ]]; then
  deb=$(ls "$root_dir"/build/marwick3d_*.deb 2>/dev/null | head -1) ||
    true
fi
[[ -n $deb && -f $deb ]] || { echo "check-package: no package; run ./scripts/package.sh first"; exit 2; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
[[ $(id -u) -eq 0 ]] || { echo "check-package: run as root (debootstrap and chroot)"; exit 2; }

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi
cache=${CHECK_PACKAGE_CACHE:-/var/cache/fresh-machine-check}
tarball=$cache/bookworm-minbase.tgz
mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | head -n 1 | awk '{print $2}')
[[ -n $mirror ]] || mirror=$(grep -hs '^deb ' /etc/apt/sources.list | head -n 1 | awk '{print $2}')
[[ -n $mirror ]] || { echo "check-package: no Debian mirror found in the apt sources"; exit 2; }
mkdir -p "$cache"
if [[ ! -s $tarball ]]; then
  echo "check-package: making the base system (once)"
  debootstrap --variant=minbase --make-tarball="$tarball" bookworm "$cache/work" "$mirror" \
    >"$cache/make-tarball.log" 2>&1 ||
    { echo "check-package: debootstrap failed, see $cache/make-tarball.log"; exit 1; }
  rm -rf "$cache/work"
fi

root=$(mktemp -d /tmp/marwick-package-check.XXXXXX)
cleaned=0
cleanup() {
  ((cleaned)) && return 0
  cleaned=1
  for m in dev proc; do umount -R "$root/$m" 2>/dev/null || umount -lR "$root/$m" 2>/dev/null || true; done
  if ((keep)); then echo "check-package: kept $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
trap 'cleanup; exit 143' INT TERM

debootstrap --variant=minbase --unpack-tarball="$tarball" bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { echo "check-package: debootstrap failed, see $root.log"; exit 1; }
rm -f "$root.log" "$root/etc/apt/sources.list"
cp -a /etc/apt/sources.list.d/. "$root/etc/apt/sources.list.d/" 2>/dev/null || true
[[ -f /etc/apt/sources.list ]] && cp /etc/apt/sources.list "$root/etc/apt/sources.list"
cp -a /etc/apt/apt.conf.d/. "$root/etc/apt/apt.conf.d/" 2>/dev/null || true
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
cp "$deb" "$root/root/"

cat >"$root/root/check.sh" <<'EOF'
#!/bin/bash
cd /root
export HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive
unset DISPLAY WAYLAND_DISPLAY
status=0
step() {  # step NAME COMMAND...: one line with the exit status; the log stays in the root
  local name=$1; shift
  local t0=$SECONDS
  "$@" >"/root/$name.log" 2>&1; local rc=$?
  echo "$name: exit $rc after $((SECONDS - t0)) s"
  ((rc == 0)) || { tail -n 15 "/root/$name.log" | sed 's/^/  | /'; status=1; }
  return $rc
}
step apt-update apt-get update
step install apt-get install -y ./marwick3d_*.deb || exit 1
echo "  installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' marwick3d)"
echo "  pulled in $(grep -c '^Setting up' /root/install.log) packages; sound library: $(dpkg-query -W -f='${Status}' libopenal1 2>/dev/null)"
dpkg -L marwick3d | sort >/root/files
step snapshot /usr/libexec/xscreensaver/marwick3d --snapshot /tmp/garden.png --size 320x180 \
  --at "2009-03-05 13:30:00" --seed 7
if [[ $(head -c 8 /tmp/garden.png 2>/dev/null | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]; then
  echo "  the picture is a PNG of $(stat -c %s /tmp/garden.png) bytes: $(tail -n 1 /root/snapshot.log)"
else echo "  no picture was written"; status=1; fi
step manual test -s /usr/share/man/man6/marwick3d.6.gz
step rar2 sh -c 'rar2 >/dev/null 2>&1; test $? -eq 2'
step remove apt-get remove -y marwick3d
state=$(dpkg-query -W -f='${db:Status-Abbrev}' marwick3d 2>/dev/null)
left=
while read -r path; do
  case $path in
    /.|/usr|/usr/bin|/usr/libexec|/usr/share|/usr/share/applications|/usr/share/doc|\
    /usr/share/icons|/usr/share/icons/hicolor|/usr/share/icons/hicolor/*x*|\
    /usr/share/icons/hicolor/*x*/apps|/usr/share/man|/usr/share/man/man1|/usr/share/man/man6)
      continue ;;  # folders of the base system or of other packages
  esac
  [[ -e $path || -L $path ]] && left+=" $path"
done </root/files
if [[ -z $left && ( -z $state || $state == un* || $state == pn* ) ]]; then
  echo "remove: nothing of the package is left ($(wc -l </root/files) paths checked, dpkg state '${state:-none}')"
else echo "remove: left behind:${left:- (none)}; dpkg state '$state'"; status=1; fi
exit $status
EOF
chmod +x "$root/root/check.sh"
status=0
chroot "$root" /root/check.sh || status=$?
if ((status == 0)); then echo "check-package: all passed"; else echo "check-package: FAILED"; fi
exit $status
