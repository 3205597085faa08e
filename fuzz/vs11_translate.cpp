// Feeds arbitrary token streams to the vs.1.1 -> ARB_vertex_program translation: it must
// refuse or translate, never read past the given count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/vs11_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<DWORD> tokens(size / sizeof(DWORD));
    if (!tokens.empty()) std::memcpy(tokens.data(), data, tokens.size() * sizeof(DWORD));
    std::string error;
    std::string text = TranslateVs11ToArbVp(tokens.data(), tokens.size(), &error);
    if (text.empty() == error.empty()) __builtin_trap();
    Vs11DefinedConstants(tokens.data(), tokens.size());
    return 0;
}
