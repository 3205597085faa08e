/* Preloaded into the saver by tests and benchmarks: counts the frames it shows and the frames
 * it draws. Every eglSwapBuffers adds one to an 8-byte counter at the start of the file named
 * by MARWICK_SWAP_COUNT, every glClear (each drawn frame clears its scene) to a second one
 * after it (read them with: od -An -tu8 -N8 FILE; od -An -tu8 -j8 -N8 FILE).
 *   cc -shared -fPIC -o count_swaps.so count_swaps.c -ldl */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

static uint64_t counts[2]; /* swaps, clears */
static int fd = -2;

static void Count(int which) {
  if (fd == -2) {
    const char* path = getenv("MARWICK_SWAP_COUNT");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  }
  ++counts[which];
  if (fd >= 0 && pwrite(fd, counts, sizeof counts, 0) != (ssize_t)sizeof counts) fd = -1;
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean (*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
  const EGLBoolean result = real(display, surface);
  Count(0);
  return result;
}

void glClear(unsigned mask) {
  static void (*real)(unsigned);
  if (!real) real = (void (*)(unsigned))dlsym(RTLD_NEXT, "glClear");
  real(mask);
  Count(1);
}
