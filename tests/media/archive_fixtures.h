// Helpers of the archive tests: views over in-memory archives and one-call extraction.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "media/archive_reader.h"
#include "media/resource_view.h"

inline ResourceView ViewOf(const std::vector<std::uint8_t>& bytes) {
  return ResourceView{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
}

// The entry's bytes, or nothing when ExtractFile fails (checking the failure contract).
inline std::optional<std::vector<std::uint8_t>> Extract(const std::vector<std::uint8_t>& archive,
                                                        const char* name,
                                                        const char* password = nullptr) {
  ResourceView view = ViewOf(archive);
  unsigned char* data = reinterpret_cast<unsigned char*>(1);
  DWORD size = 12345;
  int ok = ExtractFile(&data, &size, name, view, password);
  if (ok != 1) {
    if (data != nullptr || size != 0) return std::vector<std::uint8_t>{0xBA, 0xD0};  // contract broken
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(data, data + size);
  std::free(data);
  return bytes;
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Text-like data with repeats at many distances: exercises every match form.
inline std::vector<std::uint8_t> StructuredBytes(std::size_t n, std::uint32_t seed) {
  static const char* kWords[] = {"garden ", "clock ", "numeral ", "hour ", "minute ",
                                 "butterfly ", "grass ", "sky ", "moon ", "sun\n"};
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v;
  v.reserve(n);
  while (v.size() < n) {
    std::uint32_t r = rng() % 100;
    if (r < 70) {
      const char* w = kWords[rng() % 10];
      while (*w && v.size() < n) v.push_back(static_cast<std::uint8_t>(*w++));
    } else if (r < 90 && v.size() > 300) {
      std::size_t dist = 1 + rng() % std::min<std::size_t>(v.size(), 200000);
      std::size_t len = 2 + rng() % 300;
      for (std::size_t i = 0; i < len && v.size() < n; ++i) v.push_back(v[v.size() - dist]);
    } else {
      v.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  return v;
}

// 16-bit stereo sine-like samples: data the multimedia mode is made for.
inline std::vector<std::uint8_t> AudioBytes(std::size_t n, int channels, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  double phase[4] = {0, 1, 2, 3};
  for (std::size_t i = 0; i < n; ++i) {
    int c = static_cast<int>(i % static_cast<std::size_t>(channels));
    phase[c] += 0.01 * (c + 1);
    v[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(phase[c]) + static_cast<int>(rng() % 5));
  }
  return v;
}
