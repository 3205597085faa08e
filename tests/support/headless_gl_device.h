// A headless OpenGL device for tests that look at pixels: X8R8G8B8 back buffer, D24X8 depth,
// hardware vertex processing, with the process-wide texture and vertex-buffer tables on it.
//
//   if (!OpenHeadlessGlDevice(320, 240, &d3d_, &device_)) GTEST_SKIP() << "no OpenGL";
//   ASSERT_NE(device_, nullptr);
//   ...
//   CloseHeadlessGlDevice(d3d_, device_);   // in TearDown
#pragma once
#include <string>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_readback.h"

// False when the machine has no OpenGL (the test should skip). A device that cannot be made
// is a test failure and leaves *device null.
bool OpenHeadlessGlDevice(UINT width, UINT height, IDirect3D8** d3d, IDirect3DDevice8** device);
// Empties the tables and releases the device and the object; both become null.
void CloseHeadlessGlDevice(IDirect3D8*& d3d, IDirect3DDevice8*& device);

// Presents the frame, reads back the presented picture (a failed read-back is a test
// failure and gives an empty image) and keeps it as build/test-output/<png> to look at
// (a picture that cannot be written is a test failure too).
GfxImage PresentAndKeep(IDirect3DDevice8* device, const std::string& png);
