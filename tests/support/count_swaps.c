/* Preloaded into the saver by tests and benchmarks: counts the frames it shows. Every
 * eglSwapBuffers adds one to an 8-byte counter at the start of the file named by
 * MARWICK_SWAP_COUNT (read it with: od -An -tu8 -N8 FILE).
 *   cc -shared -fPIC -o count_swaps.so count_swaps.c -ldl */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

static uint64_t swaps;
static int fd = -2;

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean (*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
  const EGLBoolean result = real(display, surface);
  if (fd == -2) {
    const char* path = getenv("MARWICK_SWAP_COUNT");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  }
  ++swaps;
  if (fd >= 0 && pwrite(fd, &swaps, sizeof swaps, 0) != (ssize_t)sizeof swaps) fd = -1;
  return result;
}
