// The JPEG decoder as the 32-bit Windows build compiles it: stb_image without its SSE2 paths
// (i686 code has none), under another name, so one test program holds both builds' pixels.
#define STBI_NO_SIMD
#define DecodeJpeg DecodeJpegPlainC
#include "platform/gfx/d3dx/jpeg_decoder.cpp"
