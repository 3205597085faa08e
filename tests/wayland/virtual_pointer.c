/* The Wayland process tests' pointer: one virtual pointer device (wlr-virtual-pointer), kept
 * for the helper's whole life and driven by commands, one per line on stdin. Each command is
 * answered with "ok" on stdout once the compositor has taken it (a round trip), so a test
 * knows its input has arrived before it looks for the effect.
 *
 *   move DX DY         one relative motion of DX, DY pixels
 *   moves N DX DY      N motions of DX, DY each (a pointer travelling)
 *   click left|right|middle
 *   scroll N           N wheel steps (negative: up)
 *
 * Exits 1 when the compositor offers no virtual pointers or no seat; 0 at the end of stdin. */
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  }
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "virtual_pointer: no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (seat == NULL || manager == NULL) {
    fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (wl_display_roundtrip(display) < 0) return 1;
  printf("ready\n");
  fflush(stdout);

  char line[256];
  while (fgets(line, sizeof line, stdin) != NULL) {
    int n = 0, dx = 0, dy = 0;
    char which[16] = "";
    if (sscanf(line, "moves %d %d %d", &n, &dx, &dy) == 3 ||
        (sscanf(line, "move %d %d", &dx, &dy) == 2 && (n = 1))) {
      for (int i = 0; i < n; ++i) {
        zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(dx),
                                       wl_fixed_from_int(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        /* One motion per round trip: the compositor sees a pointer travelling, not a jump. */
        if (wl_display_roundtrip(display) < 0) return 1;
      }
    } else if (sscanf(line, "click %15s", which) == 1) {
      const uint32_t button = strcmp(which, "right") == 0    ? BTN_RIGHT
                              : strcmp(which, "middle") == 0 ? BTN_MIDDLE
                                                             : BTN_LEFT;
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), button, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), button, WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (sscanf(line, "scroll %d", &n) == 1) {
      for (int i = 0; i < abs(n); ++i) {
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(n < 0 ? -15 : 15), n < 0 ? -1 : 1);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else {
      fprintf(stderr, "virtual_pointer: unknown command: %s", line);
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    printf("ok\n");
    fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
