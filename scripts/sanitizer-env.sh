# Sourced by the scripts that run sanitizer builds (and by hand before running ctest in
# build-asan): the options every run of an ASan + UBSan binary gets.
#   source scripts/sanitizer-env.sh
_marwick_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# intercept_tls_get_addr=0: the runtime of GCC 12 (and LLVM up to 16) takes any dynamic TLS
# block that happens to start 16 bytes into a page for a pre-2.25 glibc block with a header
# and reads a bogus range from the bytes before it; the leak checker then scans that range
# at exit and dies ("Tracer caught signal 11"). The GL driver's threads make such blocks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$_marwick_root/tests/sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
unset _marwick_root
