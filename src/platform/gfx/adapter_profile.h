// What the one adapter of an object offers: modes, formats, capabilities. Each backend
// fills one (the recording backend from RecordingControl, the GL backend from the GL it finds)
// and the shared object and device answer every query from it.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"

struct AdapterProfile {
    std::string driver;
    std::string description;
    UINT adapterCount = 1;
    std::vector<D3DDISPLAYMODE> modes;  // ascending by size
    D3DDISPLAYMODE desktop{};
    std::vector<D3DFORMAT> displayFormats;  // formats a full-screen mode may have
    std::vector<D3DFORMAT> depthFormats;
    std::vector<D3DFORMAT> textureFormats;
    std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes;
    D3DCAPS8 caps{};
    std::size_t textureMemoryBytes = 0;  // 0 = unlimited

    bool HasDepthFormat(D3DFORMAT f) const;
    bool HasTextureFormat(D3DFORMAT f) const;
    bool HasDisplayFormat(D3DFORMAT f) const;
    bool HasMultiSample(D3DMULTISAMPLE_TYPE t) const;
};

// Colour formats a back buffer or render-target texture may have.
bool IsRenderTargetFormat(D3DFORMAT f);
