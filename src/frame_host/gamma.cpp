#include "frame_host/gamma.h"

void BuildGammaRamp(std::uint8_t g, D3DGAMMARAMP& ramp) {
  for (int i = 0; i < 256; ++i) {
    WORD value;
    if (g <= 100) {
      const int k = 256 - 2 * (100 - g);
      value = static_cast<WORD>(k * i);  // truncated to 16 bits, as the ramp holds them
    } else {
      const int k = static_cast<int>(256 - (g - 100) * 1.5);
      value = static_cast<WORD>(65355 - k * (255 - i));
    }
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
  }
}

void ApplyGamma(IDirect3DDevice8* device, std::uint8_t g) {
  if (device == nullptr) return;
  D3DGAMMARAMP ramp{};
  device->GetGammaRamp(&ramp);
  BuildGammaRamp(g, ramp);
  device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
}

void ApplyLinearGamma(IDirect3DDevice8* device) {
  if (device == nullptr) return;
  D3DGAMMARAMP ramp{};
  device->GetGammaRamp(&ramp);
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(256 * i);
  }
  device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
}
