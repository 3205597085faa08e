#include "world/object_map.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "media/byte_reader.h"
#include "media/file_bytes.h"
#include "media/media_file.h"
#include "gpu_tables/texture_table.h"

namespace {
D3DCOLOR FogColour(float t) {
  return D3DCOLOR_ARGB(255, static_cast<unsigned>(6 * t + 9), static_cast<unsigned>(62 * t + 74),
                       static_cast<unsigned>(89 * t + 111));
}

bool ReadRecord(ByteReader& r, MapObject& o) {
  float m[16];
  std::int32_t unused;
  bool ok = r.Vec(o.position) && r.F32(o.height);
  for (float& f : m) ok = ok && r.F32(f);
  ok = ok && r.F32(o.fogStart) && r.F32(o.fogEnd) && r.F32(o.maxDistance) &&
       r.F32(o.animationPhase) && r.I32(unused) && r.I32(o.fixedHeight) &&
       r.F32(o.animationSpeed) && r.Vec(o.routeOffset) && r.I32(o.routeTrack) &&
       r.I32(o.startSegment) && r.I32(o.filmable) && r.I32(o.sphereMap) && r.I32(o.model);
  if (ok) {
    o.baseRotation = D3DXMATRIX(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                                m[11], m[12], m[13], m[14], m[15]);
  }
  return ok;
}

void CopyName(char (&field)[100], const char* text) {
  std::snprintf(field, sizeof field, "%s", text);
}
}  // namespace

ObjectMap::ObjectMap()
    : objects(std::make_unique<MapObject[]>(kMaxObjects)),
      models(std::make_unique<ModelSlot[]>(kMaxModels)) {}

HRESULT ObjectMap::Load(IDirect3DDevice8*, const char* fileName, const std::uint8_t* data,
                        std::size_t size) {
  std::vector<std::uint8_t> file;
  if (!BytesOrFile(fileName, data, size, file)) return E_FAIL;

  // Read the whole file first: names and records. Models load only once it is known good.
  ByteReader r(data, size);
  std::int32_t names = 0;
  if (!r.Count(names, 4) || names > kMaxModels) return E_FAIL;
  std::vector<std::pair<std::string, std::string>> entries(static_cast<std::size_t>(names));
  for (auto& [model, animation] : entries) {
    char a[100], b[100];
    if (!r.String(a, sizeof a) || !r.String(b, sizeof b)) return E_FAIL;
    model = a;
    animation = b;
  }
  std::int32_t count = 0;
  if (!r.Count(count, kRecordSize) || count > kMaxObjects) return E_FAIL;
  std::vector<MapObject> read(static_cast<std::size_t>(count));
  for (MapObject& o : read) {
    if (!ReadRecord(r, o)) return E_FAIL;
    if (o.model < 0 || o.model >= names) return E_FAIL;
    if (o.routeTrack < -1 || o.routeTrack >= CameraTrackSet::kMaxTracks) return E_FAIL;
  }

  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  modelCount = names;
  for (int i = 0; i < modelCount; ++i) {
    ModelSlot& slot = models[static_cast<std::size_t>(i)];
    CopyName(slot.modelFile, entries[static_cast<std::size_t>(i)].first.c_str());
    CopyName(slot.animationFile, entries[static_cast<std::size_t>(i)].second.c_str());
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", slot.folder, slot.modelFile);
    if (MediaFile model(archive, path); model) {
      slot.model.Load(path, model.data(), model.size());
      slot.model.LoadTextures();
    }
    std::snprintf(path, sizeof path, "%s%s", slot.animationFolder, slot.animationFile);
    if (MediaFile animation(archive, path); animation) {
      slot.model.LoadAnimation(path, animation.data(), animation.size());
    }
    slot.alphaRef = 50;
  }
  objectCount = count;
  for (int i = 0; i < objectCount; ++i) {
    objects[static_cast<std::size_t>(i)] = read[static_cast<std::size_t>(i)];
    objects[static_cast<std::size_t>(i)].active = true;
  }
  return S_OK;
}

void ObjectMap::Advance(float units) {
  // The objects borrow the camera's player; the camera's own state must survive that.
  struct PlayerState {
    std::int32_t track, segment;
    float distance, yaw, pitch, hold, speed;
    Vec3 position;
    std::uint8_t finished;
  } camera{};
  if (trackSet != nullptr) {
    const CameraTrackSet& s = *trackSet;
    camera = {s.currentTrack, s.segment, s.distance, s.yaw, s.pitch, s.holdRemaining, s.speed,
              s.position, s.finished};
  }
  for (int i = 0; i < objectCount; ++i) {
    MapObject& o = objects[static_cast<std::size_t>(i)];
    if (routesEnabled && o.routeTrack != -1 && trackSet != nullptr &&
        o.routeTrack < trackSet->trackCount) {
      CameraTrackSet& set = *trackSet;
      set.currentTrack = o.routeTrack;
      set.segment = o.currentSegment;
      set.distance = o.distance;
      set.yaw = o.yaw;
      set.pitch = o.pitch;
      set.holdRemaining = 0;
      set.targetMode = 0;
      set.turnRate = 10.5f;  // objects always face their direction of travel
      set.AdvanceTrack(units);
      set.turnRate = 0.125f;
      set.targetMode = 1;
      if (o.active && o.filmable != 0) o.active = set.finished == 0;
      o.yaw = set.yaw;
      o.pitch = set.pitch;
      o.routePosition = set.position;
      o.currentSegment = set.segment;
      o.distance = set.distance;
    }
    const EmdModel& m = models[static_cast<std::size_t>(o.model)].model;
    if (m.hasAnimation && m.animationLength > 0) {
      o.animationPhase += units * 100.0f * o.animationSpeed;
      const float length = static_cast<float>(m.animationLength);
      if (o.animationPhase > length) {
        // Back into (0, length] as repeated subtraction would, but in one step: with a huge
        // speed from a map file, subtracting would never get there.
        o.animationPhase = std::fmod(o.animationPhase, length);
        if (o.animationPhase == 0.0f) o.animationPhase = length;
      }
    }
    if (o.fixedHeight != 1) o.spinAngles = Vec3{};
  }
  if (trackSet != nullptr) {
    CameraTrackSet& s = *trackSet;
    s.currentTrack = camera.track;
    s.segment = camera.segment;
    s.distance = camera.distance;
    s.yaw = camera.yaw;
    s.pitch = camera.pitch;
    s.holdRemaining = camera.hold;
    s.speed = camera.speed;
    s.position = camera.position;
    s.finished = camera.finished;
  }
}

void ObjectMap::Draw(IDirect3DDevice8* d, const FrameView& frame, const TextureRef& sphereMap) {
  if (d == nullptr) return;
  const D3DMATRIX& view = frame.view;
  auto viewDepth = [&](Vec3 p) { return p.x * view._13 + p.y * view._23 + p.z * view._33 + view._43; };

  for (int i = 0; i < objectCount; ++i) {
    MapObject& o = objects[static_cast<std::size_t>(i)];
    if (!o.active) continue;
    ModelSlot& slot = models[static_cast<std::size_t>(o.model)];
    EmdModel& m = slot.model;
    m.FitToHeight(o.height);
    if (o.maxDistance != -1 && std::fabs(viewDepth(o.position)) > o.maxDistance) continue;

    if (o.fogStart != -1) {
      const float depth = viewDepth(o.position);
      if (depth <= o.fogEnd) {
        d->SetRenderState(D3DRS_FOGSTART, FloatBits(o.fogStart));
        d->SetRenderState(D3DRS_FOGEND, FloatBits(o.fogEnd));
        d->SetRenderState(D3DRS_FOGCOLOR, 0xFF094A6F);
      } else if (depth < 150) {
        const float t = (depth - o.fogEnd) / (150 - o.fogEnd);
        d->SetRenderState(D3DRS_FOGSTART, FloatBits((20 - (depth - o.fogEnd)) * t + o.fogStart));
        d->SetRenderState(D3DRS_FOGEND, FloatBits(depth));
        d->SetRenderState(D3DRS_FOGCOLOR, FogColour(t));
      }
    }

    const bool onRoute = routesEnabled && o.routeTrack != -1;
    if (onRoute) {
      const Vec3 p = o.routePosition - o.routeOffset;
      m.SetPosition(p.x, o.fixedHeight == 1 ? o.position.y : p.y, p.z);
      m.rotationOrder = ZYX;
      m.SetAngles(0, o.yaw, -o.pitch);
      const D3DXMATRIX heading = m.rotation;
      m.SetAngles(o.spinAngles.x, o.spinAngles.y, o.spinAngles.z);
      const D3DXMATRIX spin = m.rotation;
      m.SetRotation(o.baseRotation * heading * spin);
    } else {
      m.SetPosition(o.position.x, o.position.y, o.position.z);
      m.SetAngles(o.spinAngles.x, o.spinAngles.y, o.spinAngles.z);
      m.SetRotation(o.baseRotation * m.rotation);
    }
    m.animationTime = o.animationPhase;
    m.Animate(0);
    m.alphaRef = slot.alphaRef;

    if (o.sphereMap != 0) {
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
      d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
      const D3DXMATRIX texture(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
      d->SetTransform(D3DTS_TEXTURE1, &texture);
      d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
      d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
      g_textureTable.Bind(1, sphereMap);
    }
    m.Render(d, frame.frustumPlanes);
    if (o.sphereMap != 0) {
      d->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
      d->SetTexture(1, nullptr);
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
      d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    if (o.fogStart != -1) {
      d->SetRenderState(D3DRS_FOGSTART, FloatBits(20));
      d->SetRenderState(D3DRS_FOGEND, FloatBits(150));
      d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0F88C8);
    }
  }
}
