#include "scene/clock_scene_saver.h"

HRESULT ClockSceneSaver::FrameMove(IDirect3DDevice8* d, float ms) { return SaverShell::FrameMove(d, ms); }
