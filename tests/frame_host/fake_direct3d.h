// An IDirect3D8 whose adapters, modes and format answers a test sets directly, for the
// enumeration rules (the recording device answers with one fixed adapter).
#pragma once
#include <algorithm>
#include <vector>

#include "platform/gfx/d3d8.h"

struct FakeAdapter {
  std::vector<D3DDISPLAYMODE> modes;
  std::vector<D3DFORMAT> usableFormats;      // CheckDeviceType answers OK for these
  std::vector<D3DFORMAT> depthFormats;       // depth formats supported with any usable format
  std::vector<int> multisampleTypes{0};      // supported multisample types
  D3DCAPS8 caps{};
};

class FakeDirect3D final : public IDirect3D8 {
 public:
  std::vector<FakeAdapter> adapters;
  D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }  // owned by the test
  UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
    *id = D3DADAPTER_IDENTIFIER8{};
    id->DeviceId = a + 1;
    return D3D_OK;
  }
  UINT GetAdapterModeCount(UINT a) override { return static_cast<UINT>(adapters[a].modes.size()); }
  HRESULT EnumAdapterModes(UINT a, UINT m, D3DDISPLAYMODE* out) override {
    *out = adapters[a].modes[m];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* mode) override {
    *mode = desktop;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT a, D3DDEVTYPE, D3DFORMAT display, D3DFORMAT, BOOL) override {
    return Has(adapters[a].usableFormats, display) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                            D3DFORMAT check) override {
    if (usage == D3DUSAGE_DEPTHSTENCIL) {
      return Has(adapters[a].depthFormats, check) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
  }
  HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE, D3DFORMAT, BOOL,
                                     D3DMULTISAMPLE_TYPE type) override {
    const auto& types = adapters[a].multisampleTypes;
    return std::find(types.begin(), types.end(), static_cast<int>(type)) != types.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                 D3DFORMAT depth) override {
    return Has(adapters[a].depthFormats, depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE, D3DCAPS8* caps) override {
    *caps = adapters[a].caps;
    return D3D_OK;
  }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                       IDirect3DDevice8**) override {
    return D3DERR_NOTAVAILABLE;
  }

 private:
  static bool Has(const std::vector<D3DFORMAT>& v, D3DFORMAT f) {
    return std::find(v.begin(), v.end(), f) != v.end();
  }
  ULONG refs_ = 1;
};
