// Scene loading: every file of the garden from the scene archive, the date planted in the
// flower bed, the camera on its first shot. Each file is optional: a missing one leaves its
// object empty and the rest of the scene loads.
#include <cstdio>
#include <cstring>

#include "environment/date_glyphs.h"
#include "media/media_file.h"
#include "media/resource_view.h"
#include "diagnostics/run_log.h"
#include "gpu_tables/texture_table.h"
#include "platform/os/clock.h"
#include "scene/clock_scene.h"
#include "scene/clock_text.h"
#include "scene/view_matrix.h"

namespace {

struct PlacementXz {
  float x, z;
};
// Entries 1..15 around the dial: the hours 1..9, then the digit pairs of 10, 11 and 12.
constexpr PlacementXz kPlacementXz[ClockScene::kPlacements] = {
    {-52.0f, -105.0f}, {-90.0f, -70.2f}, {-107.1f, -26.2f}, {-92.5f, 19.3f}, {-52.2f, 51.7f},
    {0.0f, 65.13f},    {52.2f, 51.7f},   {90.5f, 19.3f},    {107.1f, -26.2f}, {92.5f, -70.2f},
    {74.5f, -70.2f},   {56.0f, -105.0f}, {38.0f, -105.0f},  {9.0f, -115.0f},  {-9.0f, -115.0f}};

// Loads one model of the clock: fitted to `height`, its textures loaded.
void LoadClockModel(ResourceView& archive, EmdModel& model, const char* entry,
                    const char* displayName, float height) {
  MediaFile file(archive, entry);
  if (!file || model.Load(displayName, file.data(), file.size()) != S_OK) return;
  model.FitToHeight(height);
  model.LoadTextures();
}

TextureRef LoadSceneTexture(ResourceView& archive, const char* fileName) {
  char entry[64];
  std::snprintf(entry, sizeof entry, "Texture\\%s", fileName);
  MediaFile file(archive, entry);
  if (!file) return TextureRef{};
  return g_textureTable.LoadFromMemory(file.data(), file.size(), fileName, "Texture\\");
}

void Log(const SceneContext& context, const char* text) {
  if (context.log != nullptr) context.log->Write(text);
}

}  // namespace

// Between its steps the load gives up when a stop signal has come or a host took its window
// away: the run then ends without the rest of the scene.
HRESULT ClockScene::Load(IDirect3DDevice8* device, const SceneContext& context) {
  auto stop = [&context] { return context.shouldStop && context.shouldStop(); };
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  if (seedOverride_) {
    random.Seed(*seedOverride_);
  } else {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    random.Seed(static_cast<std::uint32_t>(((now.wDay * 24u + now.wHour) * 60u + now.wMinute) *
                                               60u +
                                           now.wSecond));
  }
  cycleTimer = 0;
  cycleLimit = 2.0f;

  if (MediaFile file(archive, "Data/Cam_Tracks.evd"); file) {
    trackSet.LoadTracks(device, "Data/Cam_Tracks.evd", file.data(), file.size());
    trackSet.PrepareTrack();
    trackSet.StartTrack(0, 0);
  }
  if (MediaFile file(archive, "Data/Land.eld"); file) {
    if (terrain.Load(device, "Data/Land.eld", file.data(), file.size()) == S_OK) {
      terrain.LoadTextures();
    }
  }

  if (stop()) return E_ABORT;
  for (int k = 0; k < kNumeralModels; ++k) {
    char entry[32], display[32];
    std::snprintf(entry, sizeof entry, "Models\\%d.emd", k);
    std::snprintf(display, sizeof display, "Models/%d.emd", k);
    EmdModel& numeral = numeralModels[k];
    MediaFile file(archive, entry);
    if (!file || numeral.Load(display, file.data(), file.size()) != S_OK) continue;
    numeral.FitToHeight(3.0f);
    numeral.LoadTextures();
    numeral.RotateX(27.5f);  // every numeral leans back with the dial
  }
  for (int i = 0; i < kPlacements; ++i) {
    NumeralPlacement& p = numeralPlacements[i];
    p = {kPlacementXz[i].x, 70.0f, kPlacementXz[i].z};
    terrain.HeightAt(p.x, p.y, p.z, 0);
    p.y += 2.0f;
    if (i == 9 || i == 12 || i == 13) p.y += 2.0f;  // entries 10, 13 and 14 sit on a rise
  }

  if (stop()) return E_ABORT;
  handPivots[0] = {0, 73.0f, 15.0f};
  handPivots[1] = {0, 71.0f, 15.0f};
  handPivots[2] = {0, 70.0f, 15.0f};
  secondAngle = minuteAngle = hourAngle = 0;
  LoadClockModel(archive, secondHand, "Models\\SecArrow.emd", "Models//SecArrow.emd", 0.6f);
  LoadClockModel(archive, minuteHand, "Models\\MinArrow.emd", "Models//MinArrow.emd", 0.15f);
  LoadClockModel(archive, hourHand, "Models\\HourArrow.emd", "Models//HourArrow.emd", 0.17f);
  LoadClockModel(archive, rod, "Models\\Rod.emd", "Models//Rod.emd", 14.5f);

  if (stop()) return E_ABORT;
  if (MediaFile file(archive, "Data/grass.egr"); file) {
    grassField.LoadCells(file.data(), file.size());
  } else {
    grassField.LoadCells(nullptr, 0, nullptr);  // every cell grows type-0 grass
  }
  const ClockText clock = ReadClockText();
  std::memcpy(plantedDate, clock.date, sizeof plantedDate);
  grassField.PlantMonth(device, TwoDigits(clock.date), true);
  std::memcpy(plantedYear, clock.year, sizeof plantedYear);
  grassField.PlantDigit(device, clock.date[3] - '0', kDayTensColumn, kBannerRow, true);
  grassField.PlantDigit(device, clock.date[4] - '0', kDayUnitsColumn, kBannerRow, true);
  for (int i = 0; i < 4; ++i) {
    grassField.PlantDigit(device, plantedYear[i] - '0', kYearColumns[i], kBannerRow, true);
  }
  grassField.Build(device);
  objectMap.trackSet = &trackSet;
  if (stop()) return E_ABORT;

  if (MediaFile file(archive, "Data/Map.emp"); file) {
    objectMap.Load(device, "Data/Map.emp", file.data(), file.size());
  }

  if (stop()) return E_ABORT;
  sun.CreateQuad(device);
  sun.LoadTextures();
  sun.angleA = -28.0f;
  sun.angleB = 25.0f;
  sun.distance = 100.0f;
  Log(context, "Sun Loaded.");

  if (stop()) return E_ABORT;
  skyBox.BuildGeometry(device);
  skyBox.setCount = SkyBox::kSets;
  skyBox.LoadTextures();
  Log(context, "SkyBox Loaded.");

  if (trackSet.trackCount > 0) trackSet.StartTrack(trackSet.currentTrack, 0);
  yaw = trackSet.yaw;
  pitch = trackSet.pitch;

  shotFade.Create(device, context.backBufferFormat, context.depthFormat);
  shotFade.fadingIn = false;
  shotFade.speed = 30.0f;
  shotFade.alpha = 0;
  objectMap.routesEnabled = false;

  trackSet.targetMode = 0;
  for (int i = 0; i < objectMap.objectCount; ++i) {
    MapObject& object = objectMap.objects[i];
    if (object.routeTrack == -1) continue;
    trackSet.StartTrack(object.routeTrack, object.startSegment);
    object.yaw = trackSet.yaw;
    object.pitch = trackSet.pitch;
    object.distance = 0;
    object.currentSegment = object.startSegment;
  }
  trackSet.targetMode = 1;

  RebuildShotSchedule();
  if (shotSchedule.count > 0) {
    const Vec3 keep = savedEye;  // the first shot leaves the saved eye alone
    StartShot(shotSchedule.entries[0]);
    savedEye = keep;
    eye = trackSet.position;  // the first frame's view before the director has run
  }

  objectMap.routesEnabled = true;
  savedDistance = 0;
  savedSegment = 0;

  if (stop()) return E_ABORT;
  for (int k = 0; k < GrassField::kTypes; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "grass0%i.tga", k);
    grassField.grassTextures[k].texture = LoadSceneTexture(archive, name);
  }
  sphereMap = LoadSceneTexture(archive, "spheremap2.bmp");
  Log(context, "Textures was Loaded.");
  Log(context, "");

  PlaceCamera(device);
  return S_OK;
}
