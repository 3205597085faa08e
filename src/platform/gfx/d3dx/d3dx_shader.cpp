#include "platform/gfx/d3dx/d3dx_shader.h"

#include <cstring>
#include <string_view>

#include "platform/gfx/d3d8types.h"
#include "platform/gfx/d3dx/vs11_assembler.h"
#include "platform/gfx/d3dx/vs11_translate.h"

namespace {

HRESULT CopyToBuffer(const void* bytes, std::size_t size, LPD3DXBUFFER* out) {
    HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(size), out);
    if (FAILED(hr)) return hr;
    if (size > 0) std::memcpy((*out)->GetBufferPointer(), bytes, size);
    return S_OK;
}

// A declaration block that loads `count` constant registers from `reg` on: one token, then the
// values (the documented D3DVSD_CONST layout: token type 4 in bits 29-31, count in 25-28).
constexpr DWORD ConstDeclarationToken(DWORD reg, DWORD count) { return (4u << 29) | (count << 25) | reg; }

}  // namespace

HRESULT D3DXAssembleShader(const void* sourceText, UINT sourceLength, DWORD /*flags*/, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* compiledShader, LPD3DXBUFFER* compilationErrors) {
    if (constants) *constants = nullptr;
    if (compiledShader) *compiledShader = nullptr;
    if (compilationErrors) *compilationErrors = nullptr;
    if (sourceText == nullptr || compiledShader == nullptr) return D3DERR_INVALIDCALL;

    Vs11Assembly assembly;
    std::string_view text(static_cast<const char*>(sourceText), sourceLength);
    if (!AssembleVs11(text, &assembly)) {
        if (compilationErrors) CopyToBuffer(assembly.errors.c_str(), assembly.errors.size() + 1, compilationErrors);
        return D3DXERR_INVALIDDATA;
    }
    HRESULT hr = CopyToBuffer(assembly.tokens.data(), assembly.tokens.size() * sizeof(DWORD), compiledShader);
    if (FAILED(hr)) return hr;
    if (constants) {
        std::vector<Vs11DefinedConstant> defs = Vs11DefinedConstants(assembly.tokens.data(), assembly.tokens.size());
        if (!defs.empty()) {
            std::vector<DWORD> declaration;
            for (const Vs11DefinedConstant& d : defs) {
                declaration.push_back(ConstDeclarationToken(d.reg, 1));
                for (float v : d.value) {
                    DWORD bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    declaration.push_back(bits);
                }
            }
            hr = CopyToBuffer(declaration.data(), declaration.size() * sizeof(DWORD), constants);
            if (FAILED(hr)) {
                (*compiledShader)->Release();
                *compiledShader = nullptr;
                return hr;
            }
        }
    }
    return D3D_OK;
}
