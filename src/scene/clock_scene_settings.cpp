// The clock scene's own setting in the configuration and the store: UseBumpWater.
#include "scene/clock_scene_saver.h"
#include "settings/registry_store.h"

void ClockSceneSaver::ReadAppSettings() { ReadUseBumpWater(useBumpWater_); }

void ClockSceneSaver::WriteAppSettings() { WriteUseBumpWater(useBumpWater_); }

void ClockSceneSaver::ResetAppSettings() { useBumpWater_ = useBumpWaterDefault_; }
