// Placeholder bodies while the fade is written.
#include "scene/shot_fade.h"

ShotFade::~ShotFade() { Release(); }
void ShotFade::Create(IDirect3DDevice8*, D3DFORMAT, D3DFORMAT) { valid = false; }
void ShotFade::Start() { alpha = fadingIn ? 0.0f : 255.0f; }
void ShotFade::Update(float) {}
void ShotFade::Draw(IDirect3DDevice8*) {}
void ShotFade::Release() {}
