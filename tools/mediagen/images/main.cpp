// mediagen_images OUTDIR [--only GROUP]...
// Paints every picture of the product into OUTDIR: archive entries under OUTDIR/453/ and
// OUTDIR/452/, the executable's own picture resources directly in OUTDIR. Deterministic:
// the same build writes the same bytes. GROUP (for quick iteration) is one of sky, ground,
// grass, sprites, spheremap, models, digits, loading, dialog.
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "painters.h"

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s OUTDIR [--only GROUP]...\n", argv[0]);
    return 2;
  }
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
      return 2;
    }
  }
  using namespace mediagen;
  const std::vector<std::pair<std::string, std::function<void(MediaOutput&)>>> groups = {
      {"sky", [](MediaOutput& o) { PaintSkyBoxes(o, 512); }},
      {"ground", PaintGroundLayers},
      {"grass", PaintGrassTufts},
      {"sprites", PaintSunMoonAndFlare},
      {"spheremap", PaintSphereMap},
      {"models", PaintModelTextures},
      {"digits", PaintReadoutDigits},
      {"loading", PaintLoadingScreen},
      {"dialog", PaintDialogPicturesAndIcon},
  };
  try {
    MediaOutput out(argv[1]);
    for (const auto& [name, paint] : groups) {
      if (only.empty() || only.count(name)) paint(out);
    }
    std::printf("mediagen_images: %zu files in %s\n", out.written().size(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen_images: %s\n", e.what());
    return 1;
  }
  return 0;
}
