// Direct3D 8 on Windows is the system's own: mingw-w64's d3d8.h, Direct3DCreate8 from
// d3d8.dll. What our Linux declarations add for pixel conversion comes along.
#pragma once

#include "platform/win32/win32_sdk.h"

#include <d3d8.h>

#include "platform/gfx/d3d8_helpers.h"

// SetGammaRamp's flags, which mingw-w64's d3d8.h leaves out (the documented values).
#ifndef D3DSGR_NO_CALIBRATION
#define D3DSGR_NO_CALIBRATION 0x00000000L
#define D3DSGR_CALIBRATE 0x00000001L
#endif
