// A solid object of the scene read from an EMD file: named meshes of vertices with normals,
// texture coordinates and skin weights, triangle groups by material, and bones. Each mesh
// becomes one vertex buffer of ModelVertex entries (format 594, stride 56) and each group one
// 16-bit index buffer, both in the vertex-buffer table. The model keeps its placement
// (scale, rotation, position) and, for animated models, the bone keys.
//
//   EmdModel digit;
//   digit.Load("Models\\3.EMD", bytes, size);   // caller keeps and frees the bytes
//   digit.FitToHeight(3.0f);
//   digit.LoadTextures();
//   digit.RotateX(27.5f);
//   each frame: digit.Render(device, frustumPlanes);
//
// A file outside the format is refused with E_FAIL (0x80004005) and the model stays empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "world/vec3.h"

struct SkinWeight {
  std::int32_t bone;
  float weight;
  Vec3 vector;  // the vertex (or normal) in that bone's space
};

struct EmdNormal {
  Vec3 rest;      // from the file
  Vec3 skinned;   // written by Animate
  Vec3 side;      // written by Animate
  std::vector<SkinWeight> weights;
};

struct UvPair {
  float u, v;
};

// One buffer entry's choice of normal and texture coordinates at a vertex; -1 = none.
struct CornerKey {
  std::int32_t normal, uv0, uv1;
  bool operator==(const CornerKey&) const = default;
};

struct EmdVertex {
  Vec3 position;
  std::vector<SkinWeight> weights;
  std::vector<EmdNormal> normals;
  std::vector<std::vector<UvPair>> uvSets;
  std::vector<CornerKey> corners;
};

struct IndexTriple {
  std::int32_t i[3];
};

struct EmdFaceGroup {
  std::int32_t faceCount = 0;
  std::vector<IndexTriple> vertexIndices;
  std::vector<IndexTriple> normalIndices;
  std::vector<std::vector<IndexTriple>> uvIndexSets;
  int indexBuffer = -1;                   // vertex-buffer table index slot
  std::vector<IndexTriple> cornerIndices;  // per corner: position in its vertex's corners
  bool transparent = false;
  std::int32_t material = -1;
};

struct EmdMesh {
  char name[64] = {};
  std::vector<EmdVertex> vertices;
  std::vector<EmdFaceGroup> groups;
  std::int32_t cornerTotal = 0;
  std::vector<std::int32_t> vertexBase;
  int vertexBuffer = -1;  // vertex-buffer table slot
  float radius = 0;
  Vec3 boundsMax, boundsMin, centre;
};

struct EmdMaterial {
  TextureRef texture;
  TextureRef secondTexture;  // kept, never loaded
  std::int32_t wrapU = 1, wrapV = 1;  // non-zero = wrap, 0 = mirror
  D3DMATERIAL8 material{};
};

struct PositionKey {
  std::int32_t time;
  Vec3 position;
};

struct RotationKey {
  std::int32_t time;
  float x, y, z, w;  // quaternion
};

struct EmdBone {
  char name[64] = {};
  std::int32_t parent = -1;
  std::vector<PositionKey> positionKeys;
  std::vector<RotationKey> rotationKeys;
  D3DXMATRIX current;
};

// Buffer entry of a model vertex: the 44 bytes format 594 declares, then a side vector.
struct ModelVertex {
  float x, y, z;
  float nx, ny, nz;
  D3DCOLOR color;
  float u0, v0;
  float u1, v1;
  float sx, sy, sz;
};
static_assert(sizeof(ModelVertex) == 56, "a model vertex is 56 bytes");

enum RotationOrder : std::uint8_t { XYZ = 0, XZY = 1, YXZ = 2, YZX = 3, ZXY = 4, ZYX = 5 };

class EmdModel {
 public:
  static constexpr int kMaxMeshes = 9950;

  EmdModel();

  // data null: the file is read from disk. 0 on success, E_FAIL otherwise.
  HRESULT Load(const char* fileName, const std::uint8_t* data, std::size_t size);
  // The first texture of every material, from folder "Texture\" of the scene archive.
  void LoadTextures();
  HRESULT ComputeBounds();
  void UpdateScaleMatrix();
  void UpdateWorldMatrix();
  void SetScale(float sx, float sy, float sz);
  float FitToWidth(float size);
  float FitToHeight(float size);
  float FitToDepth(float size);
  void SetPosition(float x, float y, float z);
  void Move(float dx, float dy, float dz);
  void SetRotation(const D3DXMATRIX& m);
  void RotateX(float degrees);
  void RotateY(float degrees);
  void RotateZ(float degrees);
  void SetAngles(float ax, float ay, float az);

  // Bone animation: keys from an ESA file, then Animate re-skins the vertex buffers.
  HRESULT LoadAnimation(const char* fileName, const std::uint8_t* data, std::size_t size);
  void Animate(float ticks);

  // Draws with the current world matrix: meshes outside the frustum (planes a, b, c, d with
  // inside a*x + b*y + c*z + d >= 0) are skipped; opaque groups, then transparent ones.
  void Render(IDirect3DDevice8* device, const float (*frustumPlanes)[4]);

  std::int32_t meshCount = 0;
  std::vector<EmdMesh> meshes;
  std::uint16_t materialCount = 0;
  std::vector<EmdMaterial> materials;
  std::int32_t animationLength = 0, keyInterval = 0;
  bool hasAnimation = false;
  std::int32_t boneCount = 0;
  std::vector<EmdBone> bones;
  Vec3 position;
  Vec3 angles;
  D3DXMATRIX rotation;
  D3DXMATRIX scaleMatrix;
  D3DXMATRIX world;
  std::int32_t alphaRef = 0;
  std::uint8_t rotationOrder = XYZ;
  Vec3 boundsMax, boundsMin;
  Vec3 scale{1, 1, 1};
  float animationTime = 0;

 private:
  void Clear();
  float FitUniform(float size, float extent);
  bool BuildBuffers(EmdMesh& mesh);
};
