// The user's gamma setting as a ramp, applied through the device (which applies it when
// presenting; the display's own gamma is never touched).
#pragma once
#include <cstdint>

#include "platform/gfx/d3d8.h"

// g in percent, 100 = unchanged. Up to 100 the ramp darkens linearly (k * i with
// k = 256 - 2 * (100 - g)); above 100 it lifts the blacks towards a top of 65355.
void BuildGammaRamp(std::uint8_t g, D3DGAMMARAMP& ramp);
// Reads the device's ramp, overwrites all three channels and sets it calibrated.
void ApplyGamma(IDirect3DDevice8* device, std::uint8_t g);
// The linear ramp 256 * i the shutdown leaves behind.
void ApplyLinearGamma(IDirect3DDevice8* device);
