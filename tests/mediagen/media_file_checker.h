#pragma once
// An independent reader of the world's file formats for the tests: it parses bytes exactly as
// the scene's loaders lay them out, checks every count and index against its list, and
// throws std::runtime_error("<format>: <what> at byte N") on anything outside the format or
// on bytes left over after the end. It shares no code with the writers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace checker {

struct V3 {
  float x = 0, y = 0, z = 0;
};

struct Weight {
  std::int32_t bone;
  float weight;
  V3 vector;
};

struct Vertex {
  V3 position;
  std::vector<Weight> weights;
  std::vector<V3> normals;
  std::vector<std::vector<Weight>> normalWeights;
  std::vector<std::vector<std::array<float, 2>>> uvSets;
};

struct Group {
  std::int32_t material;
  std::vector<std::array<std::int32_t, 3>> vertices, normals;
  std::vector<std::vector<std::array<std::int32_t, 3>>> uvs;
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<Group> groups;
};

struct Emd {
  std::vector<std::string> textures;
  std::vector<std::pair<std::string, std::int32_t>> bones;
  std::vector<Mesh> meshes;
  V3 min, max;  // bounds over every vertex position
};
Emd ReadEmd(const std::vector<std::uint8_t>& bytes);

struct Esa {
  std::int32_t length, interval;
  struct Bone {
    std::vector<std::pair<std::int32_t, V3>> positions;
    std::vector<std::pair<std::int32_t, std::array<float, 4>>> rotations;
  };
  std::vector<Bone> bones;
};
Esa ReadEsa(const std::vector<std::uint8_t>& bytes, int boneCount);

struct Eld {
  std::vector<std::string> layers;
  float sizeX, sizeZ;
  std::int32_t countX, countZ;
  std::vector<std::int32_t> pointLayer;
  std::vector<V3> points;
};
Eld ReadEld(const std::vector<std::uint8_t>& bytes);

struct Emp {
  std::vector<std::pair<std::string, std::string>> models;
  struct Object {
    V3 position;
    float height;
    std::array<float, 16> rotation;
    float fogStart, fogEnd, maxDistance, phase;
    std::int32_t fixedHeight;
    float speed;
    V3 routeOffset;
    std::int32_t routeTrack, startSegment, filmable, sphereMap, model;
  };
  std::vector<Object> objects;
};
Emp ReadEmp(const std::vector<std::uint8_t>& bytes);

struct Evd {
  struct Point {
    V3 position;
    bool hasTarget;
    V3 target;
    float speed, hold;
  };
  struct Track {
    int closed, objectPath, third;
    std::vector<Point> points;
  };
  std::vector<Track> tracks;
};
Evd ReadEvd(const std::vector<std::uint8_t>& bytes);

std::vector<std::int32_t> ReadEgr(const std::vector<std::uint8_t>& bytes, int side);

}  // namespace checker
