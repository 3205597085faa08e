#include "frame_host/device_options.h"

DeviceOptions ChooseDeviceOptions(IDirect3D8* d3d, const AdapterRecord& record,
                                  D3DFORMAT backFormat, D3DMULTISAMPLE_TYPE wanted) {
  DeviceOptions options{};
  options.depthFormat = d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, backFormat, backFormat,
                                                    record.depthFormat) == D3D_OK
                            ? record.depthFormat
                            : D3DFMT_D16;
  options.multisample =
      d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, backFormat, FALSE, wanted) == D3D_OK
          ? wanted
          : D3DMULTISAMPLE_NONE;
  const bool hardware = (record.caps.DevCaps & D3DDEVCAPS_TLVERTEXSYSTEMMEMORY) != 0 &&
                        record.caps.VertexShaderVersion >= 0xFFFE0100u;
  options.behaviour =
      hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  return options;
}
