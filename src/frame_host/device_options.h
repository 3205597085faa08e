// What a device is created with on the selected adapter for a back-buffer format: the
// adapter's depth format when it matches (else D16), the wanted multisampling when offered
// (else none), and hardware vertex processing when the adapter can do vs.1.1 itself. A window
// and a picture without a screen make the same choices.
#pragma once
#include "frame_host/adapter_list.h"
#include "platform/gfx/d3d8.h"

struct DeviceOptions {
  D3DFORMAT depthFormat;
  D3DMULTISAMPLE_TYPE multisample;
  DWORD behaviour;  // D3DCREATE_HARDWARE_ or _SOFTWARE_VERTEXPROCESSING
};

DeviceOptions ChooseDeviceOptions(IDirect3D8* d3d, const AdapterRecord& record,
                                  D3DFORMAT backFormat, D3DMULTISAMPLE_TYPE wanted);
