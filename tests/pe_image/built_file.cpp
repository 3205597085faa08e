#include "built_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

BuiltFile LoadBuiltFile(const char* variable, const char* fallback) {
  BuiltFile f;
  const char* env = std::getenv(variable);
  f.path = env && *env ? env : fallback;
  std::error_code ec;
  f.found = std::filesystem::is_regular_file(f.path, ec);
  if (!f.found) return f;
  std::ifstream in(f.path, std::ios::binary);
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f.read = ReadPeImage(f.bytes.data(), f.bytes.size(), &f.image, &f.error);
  return f;
}
