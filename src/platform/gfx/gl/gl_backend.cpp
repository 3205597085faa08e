// The OpenGL backend (being built): not available yet.
#include "platform/gfx/adapter_profile.h"
#include "platform/gfx/gfx_backend.h"

bool ProbeGlAdapter(const Direct3DDesc&, AdapterProfile*) { return false; }
std::unique_ptr<GfxBackendImpl> MakeGlBackend() { return nullptr; }
