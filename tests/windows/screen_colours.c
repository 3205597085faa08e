/* What part of a screen rectangle is which colour, for the Windows tests under Wine:
 *   screen_colours X Y W H
 * prints the fractions of pixels that are near black, sky (blue above red and green),
 * grass (green above red and blue) and pale (the clock's cream and white numerals), e.g.
 *   black 0.02 sky 0.31 grass 0.44 pale 0.03
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 5) {
    fputs("usage: screen_colours X Y W H\n", stderr);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) return 2;
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  const unsigned w = (unsigned)atoi(argv[3]), h = (unsigned)atoi(argv[4]);
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
  if (image == NULL) return 2;
  unsigned long black = 0, sky = 0, grass = 0, pale = 0;
  for (unsigned j = 0; j < h; ++j) {
    for (unsigned i = 0; i < w; ++i) {
      const unsigned long p = XGetPixel(image, (int)i, (int)j);
      const int r = (int)((p >> 16) & 0xFF), g = (int)((p >> 8) & 0xFF), b = (int)(p & 0xFF);
      if (r < 16 && g < 16 && b < 16) ++black;
      else if (b > r + 20 && b >= g) ++sky;
      else if (g > r + 10 && g > b + 10) ++grass;
      else if (r > 170 && g > 170 && b > 120) ++pale;
    }
  }
  const double n = (double)w * h;
  printf("black %.3f sky %.3f grass %.3f pale %.3f\n", black / n, sky / n, grass / n, pale / n);
  XDestroyImage(image);
  XCloseDisplay(d);
  return 0;
}
