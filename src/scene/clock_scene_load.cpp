#include "scene/clock_scene_saver.h"

HRESULT ClockSceneSaver::LoadScene(IDirect3DDevice8*) { return S_OK; }
