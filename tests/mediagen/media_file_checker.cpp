#include "media_file_checker.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace checker {
namespace {

class Cursor {
 public:
  Cursor(const std::vector<std::uint8_t>& bytes, const char* format) : b_(bytes), format_(format) {}
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(std::string(format_) + ": " + what + " at byte " + std::to_string(at_));
  }
  void Need(std::size_t n) const {
    if (n > b_.size() - at_) Fail("read past the end");
  }
  std::uint8_t U8() {
    Need(1);
    return b_[at_++];
  }
  std::uint16_t U16() {
    Need(2);
    const auto v = static_cast<std::uint16_t>(b_[at_] | (b_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  std::int32_t I32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b_[at_ + static_cast<std::size_t>(i)];
    at_ += 4;
    return static_cast<std::int32_t>(v);
  }
  float F32() {
    const std::int32_t bits = I32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  V3 Vec() {
    V3 v;
    v.x = F32();
    v.y = F32();
    v.z = F32();
    return v;
  }
  std::string Str() {
    std::string s;
    for (;;) {
      const std::uint8_t c = U8();
      if (c == 0) return s;
      s.push_back(static_cast<char>(c));
    }
  }
  std::int32_t Count(std::int32_t limit) {
    const std::int32_t n = I32();
    if (n < 0 || n > limit) Fail("count " + std::to_string(n) + " outside 0.." + std::to_string(limit));
    return n;
  }
  void End() const {
    if (at_ != b_.size()) Fail(std::to_string(b_.size() - at_) + " bytes after the end");
  }

 private:
  const std::vector<std::uint8_t>& b_;
  const char* format_;
  std::size_t at_ = 0;
};

std::vector<Weight> Weights(Cursor& c, std::size_t n) {
  std::vector<Weight> w(n);
  for (Weight& x : w) {
    x.bone = c.I32();
    x.weight = c.F32();
    x.vector = c.Vec();
  }
  return w;
}

std::vector<std::array<std::int32_t, 3>> Triples(Cursor& c, std::size_t n) {
  std::vector<std::array<std::int32_t, 3>> t(n);
  for (auto& x : t)
    for (auto& i : x) i = c.I32();
  return t;
}

}  // namespace

Emd ReadEmd(const std::vector<std::uint8_t>& bytes) {
  Cursor c(bytes, "EMD");
  if (c.U8() != 'e' || c.U8() != 'm' || c.U8() != 'd' || c.U8() != 0) c.Fail("magic");
  if (c.U16() != 0x0300) c.Fail("version");
  const std::uint16_t materials = c.U16();
  c.U16();
  Emd emd;
  for (int m = 0; m < materials; ++m) {
    for (int i = 0; i < 10; ++i) c.F32();
    c.I32();
    c.I32();
    emd.textures.push_back(c.Str());
    if (emd.textures.back().size() > 127) c.Fail("texture name too long");
    c.Str();
  }
  const std::int32_t bones = c.Count(1000);
  for (int b = 0; b < bones; ++b) {
    std::string name = c.Str();
    if (name.size() > 63) c.Fail("bone name too long");
    emd.bones.emplace_back(std::move(name), c.I32());
  }
  const std::int32_t meshes = c.Count(9950);
  bool first = true;
  for (int m = 0; m < meshes; ++m) {
    Mesh mesh;
    mesh.name = c.Str();
    if (mesh.name.size() > 63) c.Fail("mesh name too long");
    const std::int32_t vertices = c.Count(1 << 20);
    for (int v = 0; v < vertices; ++v) {
      Vertex vx;
      vx.position = c.Vec();
      vx.weights = Weights(c, static_cast<std::size_t>(c.Count(64)));
      for (const Weight& w : vx.weights)
        if (w.bone < 0 || w.bone >= bones) c.Fail("weight bone out of range");
      const std::int32_t normals = c.Count(64);
      for (int n = 0; n < normals; ++n) {
        vx.normals.push_back(c.Vec());
        vx.normalWeights.push_back(Weights(c, vx.weights.size()));
      }
      const std::int32_t sets = c.Count(8);
      for (int s = 0; s < sets; ++s) {
        std::vector<std::array<float, 2>> set(static_cast<std::size_t>(c.Count(64)));
        for (auto& uv : set) uv = {c.F32(), c.F32()};
        vx.uvSets.push_back(std::move(set));
      }
      const V3 p = vx.position;
      if (first) emd.min = emd.max = p;
      first = false;
      emd.min = {std::min(emd.min.x, p.x), std::min(emd.min.y, p.y), std::min(emd.min.z, p.z)};
      emd.max = {std::max(emd.max.x, p.x), std::max(emd.max.y, p.y), std::max(emd.max.z, p.z)};
      mesh.vertices.push_back(std::move(vx));
    }
    const std::int32_t groups = c.Count(10000);
    for (int g = 0; g < groups; ++g) {
      Group group;
      group.material = c.I32();
      if (group.material < -1 || group.material >= materials) c.Fail("material out of range");
      const std::int32_t faces = c.Count(1 << 20);
      group.vertices = Triples(c, static_cast<std::size_t>(faces));
      group.normals = Triples(c, static_cast<std::size_t>(faces));
      const std::int32_t blocks = c.Count(8);
      for (int k = 0; k < blocks; ++k) group.uvs.push_back(Triples(c, static_cast<std::size_t>(faces)));
      for (std::size_t f = 0; f < group.vertices.size(); ++f)
        for (int k = 0; k < 3; ++k) {
          const std::int32_t vi = group.vertices[f][static_cast<std::size_t>(k)];
          if (vi < 0 || vi >= vertices) c.Fail("vertex index out of range");
          const Vertex& vx = mesh.vertices[static_cast<std::size_t>(vi)];
          const std::int32_t ni = group.normals[f][static_cast<std::size_t>(k)];
          if (ni < 0 || static_cast<std::size_t>(ni) >= vx.normals.size()) c.Fail("normal index out of range");
          if (group.uvs.size() < std::min<std::size_t>(vx.uvSets.size(), 2)) c.Fail("uv blocks missing");
          for (std::size_t s = 0; s < std::min(group.uvs.size(), vx.uvSets.size()); ++s) {
            const std::int32_t ti = group.uvs[s][f][static_cast<std::size_t>(k)];
            if (ti < 0 || static_cast<std::size_t>(ti) >= vx.uvSets[s].size()) c.Fail("uv index out of range");
          }
        }
      mesh.groups.push_back(std::move(group));
    }
    emd.meshes.push_back(std::move(mesh));
  }
  c.End();
  return emd;
}

Esa ReadEsa(const std::vector<std::uint8_t>& bytes, int boneCount) {
  Cursor c(bytes, "ESA");
  if (c.U8() != 'e' || c.U8() != 's' || c.U8() != 'a' || c.U8() != 0) c.Fail("magic");
  if (c.U16() != 0x0300) c.Fail("version");
  Esa esa;
  esa.length = c.I32();
  esa.interval = c.I32();
  for (int b = 0; b < boneCount; ++b) {
    Esa::Bone bone;
    const std::int32_t positions = c.Count(10000);
    for (int k = 0; k < positions; ++k) {
      const std::int32_t t = c.I32();
      bone.positions.emplace_back(t, c.Vec());
    }
    const std::int32_t rotations = c.Count(10000);
    for (int k = 0; k < rotations; ++k) {
      const std::int32_t t = c.I32();
      bone.rotations.emplace_back(t, std::array<float, 4>{c.F32(), c.F32(), c.F32(), c.F32()});
    }
    esa.bones.push_back(std::move(bone));
  }
  c.End();
  return esa;
}

Eld ReadEld(const std::vector<std::uint8_t>& bytes) {
  Cursor c(bytes, "ELD");
  Eld eld;
  const std::int32_t n = c.Count(49);
  for (int i = 0; i < n; ++i) eld.layers.push_back(c.Str());
  eld.sizeX = c.F32();
  eld.sizeZ = c.F32();
  eld.countX = c.Count(4096);
  eld.countZ = c.Count(4096);
  for (int i = 0; i < eld.countX * eld.countZ; ++i) {
    eld.pointLayer.push_back(c.I32());
    if (eld.pointLayer.back() < 1 || eld.pointLayer.back() > n) c.Fail("point layer out of range");
    eld.points.push_back(c.Vec());
  }
  c.End();
  return eld;
}

Emp ReadEmp(const std::vector<std::uint8_t>& bytes) {
  Cursor c(bytes, "EMP");
  Emp emp;
  const std::int32_t models = c.Count(50);
  for (int i = 0; i < models; ++i) {
    std::string model = c.Str();
    emp.models.emplace_back(std::move(model), c.Str());
  }
  const std::int32_t objects = c.Count(200);
  for (int i = 0; i < objects; ++i) {
    Emp::Object o{};
    o.position = c.Vec();
    o.height = c.F32();
    for (float& f : o.rotation) f = c.F32();
    o.fogStart = c.F32();
    o.fogEnd = c.F32();
    o.maxDistance = c.F32();
    o.phase = c.F32();
    c.I32();
    o.fixedHeight = c.I32();
    o.speed = c.F32();
    o.routeOffset = c.Vec();
    o.routeTrack = c.I32();
    o.startSegment = c.I32();
    o.filmable = c.I32();
    o.sphereMap = c.I32();
    o.model = c.I32();
    if (o.model < 0 || o.model >= models) c.Fail("object model out of range");
    emp.objects.push_back(o);
  }
  c.End();
  return emp;
}

Evd ReadEvd(const std::vector<std::uint8_t>& bytes) {
  Cursor c(bytes, "EVD");
  Evd evd;
  const std::int32_t tracks = c.Count(50);
  for (int t = 0; t < tracks; ++t) {
    Evd::Track track{};
    const int points = c.I32() & 0xFFFF;
    if (points > 150) c.Fail("more than 150 points");
    track.closed = c.U8();
    track.objectPath = c.U8();
    track.third = c.U8();
    for (int p = 0; p < points; ++p) {
      Evd::Point pt{};
      pt.position = c.Vec();
      pt.hasTarget = c.U8() == 1;
      if (pt.hasTarget) pt.target = c.Vec();
      pt.speed = c.F32();
      pt.hold = c.F32();
      track.points.push_back(pt);
    }
    evd.tracks.push_back(std::move(track));
  }
  c.End();
  return evd;
}

std::vector<std::int32_t> ReadEgr(const std::vector<std::uint8_t>& bytes, int side) {
  Cursor c(bytes, "EGR");
  std::vector<std::int32_t> cells;
  for (int i = 0; i < side * side; ++i) cells.push_back(c.I32());
  c.End();
  return cells;
}

}  // namespace checker
