# Sourced: how this machine runs 32-bit x86 programs, which Wine needs for the Windows tests.
# Not every machine of ours can: some kernels have no IA32 emulation ("Exec format error"
# for any i386 program). There the programs can still run under qemu-user, registered
# through binfmt_misc in a user and mount namespace of our own: the kernel gives such a
# namespace a binfmt_misc of its own, so the machine's own registrations are never touched.
#
#   source scripts/i386-programs.sh
#   i386_way              prints "native", "emulated" or "none: WHY NO EMULATION"
#   i386_emulated CMD...  runs CMD (and everything it starts) with i386 programs under qemu
#
# MARWICK_I386_PROBE=PROGRAM replaces the probe (a program that exits with status 42 where
# it runs), e.g. with one built for another machine to see the way a machine takes without
# 32-bit support. MARWICK_I386_WAY=native|emulated forces a way (to try the emulation on a
# machine that would not need it).

I386_QEMU_MIN=10  # qemu-user 7.2 (bookworm's own) hangs in wineboot; 10 (backports) runs it

# i386_write_probe FILE: the smallest static i386 program, no loader and no library (so no
# missing package can make it fail): exit(42) through int 0x80.
i386_write_probe() {
  # ELF header (52 bytes), one PT_LOAD program header (32), then the code (12).
  printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000' >"$1"
  printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000' >>"$1"
  printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000' >>"$1"
  printf '\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010' >>"$1"
  printf '\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000' >>"$1"
  printf '\273\052\000\000\000\270\001\000\000\000\315\200' >>"$1"
  chmod +x "$1"
}

# i386_probe: the program that tells whether 32-bit programs run (made once per shell).
i386_probe() {
  if [[ -n ${MARWICK_I386_PROBE:-} ]]; then
    echo "$MARWICK_I386_PROBE"
    return
  fi
  if [[ -z ${I386_PROBE_FILE:-} || ! -x $I386_PROBE_FILE ]]; then
    I386_PROBE_FILE=$(mktemp /tmp/marwick-i386-probe.XXXXXX)
    i386_write_probe "$I386_PROBE_FILE"
  fi
  echo "$I386_PROBE_FILE"
}

# i386_runs_natively: the kernel itself runs the probe.
i386_runs_natively() {
  local status=0
  "$(i386_probe)" 2>/dev/null || status=$?
  ((status == 42))
}

# i386_qemu: the qemu-user i386 emulator with its major version, "PATH MAJOR"; empty if none.
i386_qemu() {
  local q major
  q=$(command -v qemu-i386 || command -v qemu-i386-static) || return 1
  major=$("$q" --version 2>/dev/null | sed -n '1s/.*version \([0-9]*\).*/\1/p')
  [[ -n $major ]] && echo "$q $major"
}

# i386_private_binfmt: the kernel gives a user and mount namespace a binfmt_misc of its own.
i386_private_binfmt() {
  command -v unshare >/dev/null &&
    unshare --user --map-root-user --mount sh -c \
      'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc && test -w /proc/sys/fs/binfmt_misc/register' \
      2>/dev/null
}

# i386_why_no_private_binfmt: what stands in the way of a binfmt_misc of our own.
i386_why_no_private_binfmt() {
  if ! command -v unshare >/dev/null; then
    echo "unshare (util-linux) is not installed"
  elif [[ $(stat -c %d:%i / 2>/dev/null) != "$(stat -Lc %d:%i /proc/1/root 2>/dev/null)" ]] &&
       ! unshare --user true 2>/dev/null; then
    # The kernel refuses a chrooted process a user namespace.
    echo "in this chroot no user namespace can be made, so no binfmt_misc of our own"
  elif ! unshare --user true 2>/dev/null; then
    echo "no user namespace can be made here, so no binfmt_misc of our own"
  else
    echo "this kernel gives no binfmt_misc of its own to a user namespace"
  fi
}

# i386_emulated CMD...: CMD in a namespace of its own where the kernel hands i386 programs
# to qemu. F: the emulator is opened now, not looked up per program; P: a program's argv[0]
# stays its own (Wine's loader finds itself by it).
i386_emulated() {
  local qemu
  read -r qemu _ < <(i386_qemu) || { echo "i386_emulated: no qemu-i386" >&2; return 127; }
  unshare --user --map-root-user --mount bash -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 125
    magic="\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00"
    mask="\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff"
    printf "%s" ":marwick-i386:M::$magic:$mask:$0:FP" >/proc/sys/fs/binfmt_misc/register || exit 125
    exec "$@"' "$qemu" "$@"
}

# i386_runs_emulated: the probe runs under the emulation.
i386_runs_emulated() {
  local status=0
  i386_emulated "$(i386_probe)" 2>/dev/null || status=$?
  ((status == 42))
}

# i386_why_no_emulation: empty when the emulation can be used, else why not.
i386_why_no_emulation() {
  local qemu major
  i386_private_binfmt || {
    i386_why_no_private_binfmt
    return
  }
  read -r qemu major < <(i386_qemu) || {
    echo "qemu-user is not installed"
    return
  }
  ((major >= I386_QEMU_MIN)) || {
    echo "$qemu is version $major; Wine needs qemu-user $I386_QEMU_MIN or later"
    return
  }
  i386_runs_emulated || echo "the probe does not run under $qemu"
}

# i386_way: native, emulated, or "none: " and why the emulation cannot be had either.
i386_way() {
  local why
  case ${MARWICK_I386_WAY:-} in
    native) echo native; return ;;
    emulated) ;;
    *) if i386_runs_natively; then echo native; return; fi ;;
  esac
  why=$(i386_why_no_emulation)
  if [[ -z $why ]]; then
    echo emulated
  else
    echo "none: $why"
  fi
}
