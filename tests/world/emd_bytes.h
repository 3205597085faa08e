// Builds EMD and ESA files byte by byte for the loader's tests (independent of the loader).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "world/vec3.h"

struct EmdBytes {
  std::vector<std::uint8_t> b;
  EmdBytes& Append(const void* data, std::size_t n) {
    if (n == 0) return *this;  // memcpy may not see a null pointer, even for no bytes
    const std::size_t at = b.size();
    b.resize(at + n);
    std::memcpy(b.data() + at, data, n);
    return *this;
  }
  template <typename T>
  EmdBytes& Put(T v) {
    return Append(&v, sizeof v);
  }
  EmdBytes& I32(std::int32_t v) { return Put(v); }
  EmdBytes& F(float v) { return Put(v); }
  EmdBytes& V(Vec3 v) { return F(v.x).F(v.y).F(v.z); }
  EmdBytes& Str(const std::string& s) {
    return Append(s.c_str(), s.size() + 1);
  }
  EmdBytes& Header(const char* magic, std::uint16_t version, std::uint16_t materials) {
    return Append(magic, 4).Put(version).Put(materials).Put<std::uint16_t>(0);
  }
  EmdBytes& Material(const std::string& texture, std::int32_t wrapU = 1, std::int32_t wrapV = 1) {
    for (int i = 0; i < 9; ++i) F(0.5f);
    return F(30).I32(wrapU).I32(wrapV).Str(texture).Str("");
  }
};

// A cube of side 2 centred at `centre`, scaled by `size` / 2: 8 vertices with their three face
// normals each (x, y, z order) and one uv pair; 12 triangles in one group of `material`.
inline EmdBytes CubeModel(const std::string& texture = "grass1e_1.jpg", Vec3 centre = {},
                          float size = 2) {
  EmdBytes e;
  e.Header("emd", 0x0300, 1).Material(texture);
  e.I32(0);  // no bones
  e.I32(1).Str("Box01").I32(8);
  for (int i = 0; i < 8; ++i) {
    const Vec3 s{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
    e.V(centre + s * (size / 2)).I32(0);  // no weights
    e.I32(3).V({s.x, 0, 0}).V({0, s.y, 0}).V({0, 0, s.z});
    e.I32(1).I32(1).F(0.25f * static_cast<float>(i & 3)).F(0.5f);
  }
  // Faces by axis a and sign: the four vertices with that sign on that axis.
  std::vector<std::int32_t> tris, normals;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = 0; sign < 2; ++sign) {
      std::vector<int> quad;
      for (int i = 0; i < 8; ++i) {
        if (((i >> axis) & 1) == sign) quad.push_back(i);
      }
      for (int t : {quad[0], quad[1], quad[3], quad[0], quad[3], quad[2]}) {
        tris.push_back(t);
        normals.push_back(axis);
      }
    }
  }
  e.I32(1).I32(0).I32(12);
  for (std::int32_t v : tris) e.I32(v);
  for (std::int32_t n : normals) e.I32(n);
  e.I32(1);  // one uv index block: every corner uses pair 0
  for (int i = 0; i < 36; ++i) e.I32(0);
  return e;
}
