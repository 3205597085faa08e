#include "scene/clock_scene_saver.h"

HRESULT ClockSceneSaver::Render(IDirect3DDevice8* d) { return SaverShell::Render(d); }
void ClockSceneSaver::SceneRender(IDirect3DDevice8*) {}
void ClockSceneSaver::CaptureScene(IDirect3DDevice8*) {}
HRESULT ClockSceneSaver::ReleaseDeviceObjects() { return S_OK; }
