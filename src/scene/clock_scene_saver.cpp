#include "scene/clock_scene_saver.h"

ClockSceneSaver::ClockSceneSaver() { logSwitch_ = 0; }

void ClockSceneSaver::InitDefaults() { useBumpWater_ = useBumpWaterDefault_; }
