// Assembler of vs.1.1 vertex-shader text into the token stream of vs11_tokens.h.
//
// Accepted text:
//   vs.1.1 (or vs.1.0, vs_1_1, vs_1_0) first, then one instruction per line:
//     def cN, x, y, z, w
//     mov add sub mul mad dp3 dp4 min max slt sge rcp rsq exp expp log logp lit dst frc nop
//     m4x4 m4x3 m3x4 m3x3 m3x2
//   registers v0-v15, r0-r11, c0-c95, c[a0.x + n], a0.x (mov only), oPos oD0 oD1 oT0-oT7
//   oFog oPts; source swizzles (.x .xy .xyz .xyzw, also rgba; short ones repeat their last
//   letter), destination write masks in xyzw order, the negation modifier -src;
//   comments after ; or // and /* ... */. Mnemonics and register names ignore case.
// The rules of vs.1.1 are checked: one constant and one input register per instruction, the
// masks frc and the matrix macros allow, 128 instruction slots, oPos written in full.
//
// Errors name the line: "line 7: unknown register 'r12'". All errors of the text are reported,
// one per line of the message, each line ending in '\n'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/types.h"

struct Vs11Assembly {
    std::vector<DWORD> tokens;  // version token .. end token; empty on failure
    std::string errors;         // empty on success
    int instructionSlots = 0;   // slots used (macros count what they expand to)
};

// Returns true on success. Text stops at its length or at the first NUL character.
bool AssembleVs11(std::string_view text, Vs11Assembly* out);
