#include "platform/gfx/adapter_profile.h"

#include <algorithm>

namespace {
template <typename T>
bool Contains(const std::vector<T>& v, T x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

bool AdapterProfile::HasDepthFormat(D3DFORMAT f) const { return Contains(depthFormats, f); }
bool AdapterProfile::HasTextureFormat(D3DFORMAT f) const { return Contains(textureFormats, f); }
bool AdapterProfile::HasDisplayFormat(D3DFORMAT f) const { return Contains(displayFormats, f); }
bool AdapterProfile::HasMultiSample(D3DMULTISAMPLE_TYPE t) const {
    return Contains(multiSampleTypes, t);
}

bool IsRenderTargetFormat(D3DFORMAT f) {
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 ||
           f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5;
}
