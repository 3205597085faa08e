// Windows draws with the system's Direct3D: the scene is drawn at full size into the back
// buffer and no picture is kept apart, so a cut's fade draws the old shot again.
#include "platform/gfx/gfx_scene_picture.h"

void BeginScenePicture(IDirect3DDevice8*) {}
void EndScenePicture(IDirect3DDevice8*) {}
HRESULT CopyScenePicture(IDirect3DDevice8*, IDirect3DTexture8*) { return D3DERR_NOTAVAILABLE; }
float CurrentRenderScale(IDirect3DDevice8*) { return 1.0f; }
void MarkFrameStart(IDirect3DDevice8*) {}
