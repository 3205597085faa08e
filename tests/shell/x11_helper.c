/* A small X11 client the process tests use for what xdotool cannot do:
 *   x11_helper window W H     create and map a top-level W x H window at (0, 0), print its
 *                             id, keep it until stdin closes or SIGTERM, then destroy it
 *   x11_helper monitors       split the screen into two RandR monitors (left and right
 *                             halves) that outlive this client
 *   x11_helper nomonitors     remove those two monitors again (the output's own returns)
 *   x11_helper close ID       ask window ID to close (WM_DELETE_WINDOW), as a window
 *                             manager's close button does
 *   x11_helper exists ID      exit 0 when window ID exists, 1 otherwise
 *   x11_helper focused        exit 0 when the input focus is in a viewable window of the
 *                             saver (WM_CLASS "Marwick 3D SS"): its input reaches it; 1 otherwise
 *   x11_helper painted ID     exit 0 when window ID (or "root") shows a picture: at least
 *                             four colours among 16 x 16 points spread over it, which no
 *                             plain background, stipple or black window has; 1 otherwise
 *   x11_helper cover          map an override-redirect window over the whole screen, print
 *                             its id, keep it until stdin closes or SIGTERM
 *   x11_helper dpms has|off|on  exit 0 when the server has DPMS; force the monitor off or on
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static volatile sig_atomic_t stop = 0;
static void on_term(int s) { (void)s; stop = 1; }
static int errors = 0;
static int on_error(Display* d, XErrorEvent* e) { (void)d; (void)e; ++errors; return 0; }

/* Maps `w` above its siblings, prints its id, and keeps it until stdin closes or SIGTERM. */
static int hold(Display* d, Window w) {
  XMapRaised(d, w);
  XSync(d, False);
  printf("%lu\n", (unsigned long)w);
  fflush(stdout);
  signal(SIGTERM, on_term);
  signal(SIGINT, on_term);
  char buf[64];
  while (!stop && read(0, buf, sizeof buf) > 0) {
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  return 0;
}

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL || argc < 2) return 2;
  XSetErrorHandler(on_error);
  Window root = DefaultRootWindow(d);
  if (strcmp(argv[1], "window") == 0 && argc == 4) {
    Window w = XCreateSimpleWindow(d, root, 0, 0, (unsigned)atoi(argv[2]), (unsigned)atoi(argv[3]),
                                   0, 0, WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, w, "Host window");
    return hold(d, w);
  }
  if (strcmp(argv[1], "cover") == 0) {
    /* An override-redirect window over the whole screen, above every other: what covers the
     * saver until it ends (stdin closed, SIGTERM). */
    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.override_redirect = True;
    a.background_pixel = WhitePixel(d, DefaultScreen(d));
    Window w = XCreateWindow(d, root, 0, 0, (unsigned)DisplayWidth(d, DefaultScreen(d)),
                             (unsigned)DisplayHeight(d, DefaultScreen(d)), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    return hold(d, w);
  }
  if (strcmp(argv[1], "dpms") == 0 && argc == 3) {
    /* has: exit 0 when the server can power its monitor down; off / on: force it. */
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(d, &eventBase, &errorBase) || !DPMSCapable(d)) return 1;
    if (strcmp(argv[2], "has") == 0) return 0;
    DPMSEnable(d);
    DPMSForceLevel(d, strcmp(argv[2], "off") == 0 ? DPMSModeOff : DPMSModeOn);
    XSync(d, False);
    return errors == 0 ? 0 : 1;
  }
  if (strcmp(argv[1], "monitors") == 0) {
    int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
    XRRScreenResources* res = XRRGetScreenResources(d, root);
    if (res == NULL || res->noutput < 1) return 3;
    XSetCloseDownMode(d, RetainPermanent);
    for (int i = 0; i < 2; ++i) {
      XRRMonitorInfo* m = XRRAllocateMonitor(d, i == 0 ? 1 : 0);
      m->name = XInternAtom(d, i == 0 ? "LEFT" : "RIGHT", False);
      m->primary = i == 0;
      m->x = i == 0 ? 0 : width / 2;
      m->y = 0;
      m->width = width / 2;
      m->height = height;
      m->mwidth = 300;
      m->mheight = 300;
      if (i == 0) m->outputs[0] = res->outputs[0]; /* replaces the output's own monitor */
      XRRSetMonitor(d, root, m);
      XRRFreeMonitors(m);
    }
    XSync(d, False);
    return errors == 0 ? 0 : 4;
  }
  if (strcmp(argv[1], "nomonitors") == 0) {
    XRRDeleteMonitor(d, root, XInternAtom(d, "LEFT", False));
    XRRDeleteMonitor(d, root, XInternAtom(d, "RIGHT", False));
    XSync(d, False);
    return errors == 0 ? 0 : 4;
  }
  if (strcmp(argv[1], "close") == 0 && argc == 3) {
    Window w = (Window)strtoul(argv[2], NULL, 0);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return errors == 0 ? 0 : 1;
  }
  if (strcmp(argv[1], "exists") == 0 && argc == 3) {
    XWindowAttributes a;
    Status ok = XGetWindowAttributes(d, (Window)strtoul(argv[2], NULL, 0), &a);
    XSync(d, False);
    return ok && errors == 0 ? 0 : 1;
  }
  if (strcmp(argv[1], "focused") == 0) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return 1;
    XWindowAttributes a;
    XClassHint hint = {NULL, NULL};
    int ours = XGetWindowAttributes(d, focus, &a) && a.map_state == IsViewable &&
               XGetClassHint(d, focus, &hint) &&
               ((hint.res_class != NULL && strcmp(hint.res_class, "Marwick 3D SS") == 0) ||
                (hint.res_name != NULL && strcmp(hint.res_name, "Marwick 3D SS") == 0));
    if (hint.res_name != NULL) XFree(hint.res_name);
    if (hint.res_class != NULL) XFree(hint.res_class);
    XSync(d, False);
    return ours && errors == 0 ? 0 : 1;
  }
  if (strcmp(argv[1], "painted") == 0 && argc == 3) {
    Window w = strcmp(argv[2], "root") == 0 ? root : (Window)strtoul(argv[2], NULL, 0);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || errors != 0 || a.map_state != IsViewable) return 1;
    XImage* image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    XSync(d, False);
    if (image == NULL || errors != 0) return 1;
    unsigned long seen[4];
    int kinds = 0;
    for (int i = 0; i < 16 && kinds < 4; ++i) {
      for (int j = 0; j < 16 && kinds < 4; ++j) {
        unsigned long p = XGetPixel(image, (2 * i + 1) * a.width / 32, (2 * j + 1) * a.height / 32);
        int known = 0;
        for (int k = 0; k < kinds; ++k) known |= seen[k] == p;
        if (!known) seen[kinds++] = p;
      }
    }
    XDestroyImage(image);
    return kinds >= 4 ? 0 : 1;
  }
  return 2;
}
