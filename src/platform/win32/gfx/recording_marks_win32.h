// The scene labels its passes for the recording device of the Linux tests. Windows' own
// Direct3D 8 records nothing, so a label has nowhere to go.
#pragma once

#include "platform/gfx/d3d8.h"

inline void MarkRecording(IDirect3DDevice8*, const char*) {}
