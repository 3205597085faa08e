// The clock scene's private state, for tests and the benchmark that set a scene up and read
// what it did: Inside(scene).skySetIndex, Inside(scene).shotSchedule.count = 1, ...
// The scene names this struct its friend; nothing in the product uses it.
#pragma once
#include "scene/clock_scene.h"

struct ClockSceneInside {
  // A const scene is looked at the same way: the tests that take one only read.
  explicit ClockSceneInside(const ClockScene& constScene)
      : ClockSceneInside(const_cast<ClockScene&>(constScene), 0) {}

  SceneRandom& random;
  CameraTrackSet& trackSet;
  TerrainMap& terrain;
  EmdModel (&numeralModels)[ClockScene::kNumeralModels];
  NumeralPlacement (&numeralPlacements)[ClockScene::kPlacements];
  EmdModel &secondHand, &minuteHand, &hourHand, &rod;
  Vec3 (&handPivots)[3];
  GrassField& grassField;
  TextureRef& sphereMap;
  ObjectMap& objectMap;
  LensFlare& sun;
  SkyBox& skyBox;
  ShotFade& shotFade;
  ShotSchedule& shotSchedule;
  Vec3& eye;
  float &yaw, &pitch;
  Vec3& savedEye;
  float& savedDistance;
  std::int32_t& savedSegment;
  int& cutCount;
  int &hour24, &minute, &second;
  float &secondAngle, &minuteAngle, &hourAngle;
  char (&plantedDate)[9];
  char (&plantedYear)[4];
  int &skySetIndex, &skyBlend;
  float &lightLevel, &lightDiffuse, &sceneTime, &cycleTimer, &cycleLimit;
  FrameView& frameView;
  std::uint32_t& passMask;

 private:
  ClockSceneInside(ClockScene& s, int)
      : random(s.random), trackSet(s.trackSet), terrain(s.terrain),
        numeralModels(s.numeralModels), numeralPlacements(s.numeralPlacements),
        secondHand(s.secondHand), minuteHand(s.minuteHand), hourHand(s.hourHand), rod(s.rod),
        handPivots(s.handPivots), grassField(s.grassField), sphereMap(s.sphereMap),
        objectMap(s.objectMap), sun(s.sun), skyBox(s.skyBox), shotFade(s.shotFade),
        shotSchedule(s.shotSchedule), eye(s.eye), yaw(s.yaw), pitch(s.pitch),
        savedEye(s.savedEye), savedDistance(s.savedDistance), savedSegment(s.savedSegment),
        cutCount(s.cutCount), hour24(s.hour24), minute(s.minute), second(s.second),
        secondAngle(s.secondAngle), minuteAngle(s.minuteAngle), hourAngle(s.hourAngle),
        plantedDate(s.plantedDate), plantedYear(s.plantedYear), skySetIndex(s.skySetIndex),
        skyBlend(s.skyBlend), lightLevel(s.lightLevel), lightDiffuse(s.lightDiffuse),
        sceneTime(s.sceneTime), cycleTimer(s.cycleTimer), cycleLimit(s.cycleLimit),
        frameView(s.frameView), passMask(s.passMask) {}
};

inline ClockSceneInside Inside(const ClockScene& scene) { return ClockSceneInside(scene); }
