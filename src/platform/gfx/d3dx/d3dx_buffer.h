// ID3DXBuffer: a reference-counted block of bytes handed out by the D3DX-shaped helpers
// (assembled shader tokens, error texts, constant declarations).
//
// Ownership: a buffer is created with one reference; the receiver calls Release() when done.
// The bytes stay valid and writable until the last Release.
#pragma once

#include "platform/gfx/d3d8types.h"

class ID3DXBuffer {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;  // destroyed through Release only
};
using LPD3DXBUFFER = ID3DXBuffer*;

// A zero-filled buffer of `size` bytes in *out (E_OUTOFMEMORY / D3DERR_INVALIDCALL on failure).
HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* out);
