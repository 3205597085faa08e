#pragma once
// Writer of EMD model files (version 0x0300): materials, bones, meshes with skin weights,
// per-vertex normal and uv lists, and triangle groups by material.
//
// The records mirror the file one to one; WriteEmd checks every index and length the loader
// trusts (vertex, normal, uv and material indices, skin weight counts, name lengths) and
// throws std::invalid_argument naming the offending mesh when one is outside its list, so a
// generator bug never reaches the archive.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_writer.h"

namespace mediagen::formats {

struct EmdMaterialRecord {
  Vec3f ambient{0.6f, 0.6f, 0.6f};
  Vec3f diffuse{1, 1, 1};
  Vec3f specular{0.3f, 0.3f, 0.3f};
  float power = 50.0f;
  std::int32_t wrapU = 1;  // non-zero = repeat along u, 0 = mirror
  std::int32_t wrapV = 1;
  std::string textureName;        // file in the archive folder "Texture\", empty = none
  std::string secondTextureName;  // stored, never loaded
};

struct EmdBoneRecord {
  std::string name;
  std::int32_t parent = -1;
};

// One bone influence: the vector is the vertex position (or, for a normal, the normal) in
// that bone's space.
struct EmdSkinWeight {
  std::int32_t bone = 0;
  float weight = 1.0f;
  Vec3f vector;
};

struct EmdUv {
  float u = 0, v = 0;
};

struct EmdNormalRecord {
  Vec3f normal;
  std::vector<EmdSkinWeight> weights;  // exactly as many as the vertex has
};

struct EmdVertexRecord {
  Vec3f position;
  std::vector<EmdSkinWeight> weights;
  std::vector<EmdNormalRecord> normals;
  std::vector<std::vector<EmdUv>> uvSets;
};

using EmdTriangle = std::array<std::int32_t, 3>;

struct EmdFaceGroupRecord {
  std::int32_t material = -1;
  std::vector<EmdTriangle> vertexIndices;
  std::vector<EmdTriangle> normalIndices;              // per corner, into that vertex's normals
  std::vector<std::vector<EmdTriangle>> uvIndexSets;   // block k indexes uv set k of the vertex
};

struct EmdMeshRecord {
  std::string name;
  std::vector<EmdVertexRecord> vertices;
  std::vector<EmdFaceGroupRecord> groups;
};

struct EmdFile {
  std::vector<EmdMaterialRecord> materials;
  std::vector<EmdBoneRecord> bones;
  std::vector<EmdMeshRecord> meshes;
};

// Name buffers of the reader: mesh and bone names below 64 bytes, texture names below 128.
inline constexpr std::size_t kEmdNameLimit = 63;
inline constexpr std::size_t kEmdTextureNameLimit = 127;

std::vector<std::uint8_t> WriteEmd(const EmdFile& file);

}  // namespace mediagen::formats
