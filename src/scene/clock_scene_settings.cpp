// The clock scene's own setting in the configuration and the store: UseBumpWater.
#include "scene/clock_scene.h"
#include "settings/defaults_table.h"
#include "settings/registry_store.h"

void ClockScene::InitDefaults(const DefaultsTable& table) {
  useBumpWaterDefault_ = table.ReadDefaultInt("UseBumpWater") != 0;
  useBumpWater_ = useBumpWaterDefault_;
}

void ClockScene::ReadAppSettings() { ReadUseBumpWater(useBumpWater_); }

void ClockScene::WriteAppSettings() { WriteUseBumpWater(useBumpWater_); }

void ClockScene::ResetAppSettings() { useBumpWater_ = useBumpWaterDefault_; }
