// Placeholder bodies while the director is written.
#include "scene/clock_scene_saver.h"

void ClockSceneSaver::DirectorStep(IDirect3DDevice8*, float) {}
void ClockSceneSaver::RebuildShotSchedule() { shotSchedule.Rebuild(trackSet, objectMap, random); }
void ClockSceneSaver::StartShot(const ShotEntry&) {}
void ClockSceneSaver::BeginTransition(IDirect3DDevice8*) {}
void ClockSceneSaver::AdvanceShot() {}
