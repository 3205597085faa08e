// Feeds arbitrary text to the vs.1.1 assembler. Whatever it accepts must translate for the GL
// backend, and its token stream must measure exactly its own length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/d3dx/vs11_assembler.h"
#include "platform/gfx/d3dx/vs11_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vs11Assembly assembly;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!AssembleVs11(text, &assembly)) {
        if (assembly.errors.empty() || !assembly.tokens.empty()) __builtin_trap();
        return 0;
    }
    if (Vs11TokenStreamLength(assembly.tokens.data(), assembly.tokens.size()) != assembly.tokens.size()) __builtin_trap();
    std::string error;
    if (TranslateVs11ToArbVp(assembly.tokens.data(), assembly.tokens.size(), &error).empty()) __builtin_trap();
    return 0;
}
