// D3DXAssembleShader: vs.1.1 text to the token stream CreateVertexShader takes.
//
//   LPD3DXBUFFER code = nullptr, errors = nullptr;
//   if (SUCCEEDED(D3DXAssembleShader(text, length, 0, nullptr, &code, &errors))) {
//       device->CreateVertexShader(declaration, (const DWORD*)code->GetBufferPointer(), &handle, 0);
//       code->Release();
//   }
//   if (errors) { /* (const char*)errors->GetBufferPointer(): "line N: ...\n" lines */ errors->Release(); }
//
// Returns D3D_OK, D3DERR_INVALIDCALL (no text or no output pointer) or D3DXERR_INVALIDDATA
// (the text does not assemble; *compiledShader is then null). Flags are accepted and ignored
// (they only steer debug information). When `constants` is given it receives the declaration
// tokens that load the def'd constants (D3DVSD_CONST blocks, to append before the declaration's
// end token), or null when the program defines none.
#pragma once

#include "platform/gfx/d3d8types.h"
#include "platform/gfx/d3dx/d3dx_buffer.h"
#include "platform/os/types.h"

// D3DX's "invalid data" result (0x88760B59).
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

HRESULT D3DXAssembleShader(const void* sourceText, UINT sourceLength, DWORD flags, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* compiledShader, LPD3DXBUFFER* compilationErrors);
