// Test hooks that walk a device through loss the way a full-screen Direct3D 8 device loses
// focus, so the callers' Reset paths run on the real (GL) device as well as on the recording
// one:
//   SimulateDeviceLost(device);      // TestCooperativeLevel and Present: D3DERR_DEVICELOST;
//                                    // Reset fails with D3DERR_DEVICELOST; draws do nothing
//   SimulateDeviceRegained(device);  // TestCooperativeLevel: D3DERR_DEVICENOTRESET
//   device->Reset(&params);          // back to D3D_OK; states return to their defaults;
//                                    // managed textures and buffers keep their contents
#pragma once

#include "platform/gfx/d3d8.h"

void SimulateDeviceLost(IDirect3DDevice8* device);
void SimulateDeviceRegained(IDirect3DDevice8* device);
