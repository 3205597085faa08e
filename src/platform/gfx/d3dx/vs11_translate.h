// Translation of a vs.1.1 token stream (what D3DXAssembleShader produces and
// IDirect3DDevice8::CreateVertexShader takes) into an ARB_vertex_program the GL backend loads
// with glProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, ...).
//
// Contract with the device (what the backend binds):
//   c0..c95   -> program.env[0..95]. SetVertexShaderConstant(reg, data, count) writes
//                glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, reg + i, data + 4 * i).
//                Env parameters are shared by all programs, as Direct3D's constant registers
//                are shared by all shaders, so constants survive a shader switch.
//                A constant the program defines with `def` is baked into the program as a
//                literal for direct reads; relative reads (c[a0.x + n]) always read the env
//                array, so a device that wants def values visible there must also write them
//                (Vs11DefinedConstants lists them).
//   v0..v15   -> vertex.attrib[0..15]: the declaration's register n is generic attribute n
//                (glVertexAttribPointer(n, ...)). Attribute 0 is the provoking position
//                attribute in GL, so a declaration should feed v0.
//   oPos      -> result.position (clip space, Direct3D conventions: the backend keeps its
//                own depth-range and y handling around it, e.g. glClipControl).
//   oD0, oD1  -> result.color.primary, result.color.secondary
//   oT0..oT7  -> result.texcoord[0..7]
//   oFog      -> result.fogcoord (x),  oPts -> result.pointsize (x)
//   r0..r11   -> TEMP r0..r11;  a0.x -> ADDRESS a0, loaded round-to-nearest as vs.1.1 does.
//                The program keeps a0.x + 32 in the address register so that every
//                c[a0.x + n] (n = 0..95) fits ARB's offsets of -64..63 on one PARAM array.
//                Relative reads outside c0..c95 are undefined in GL (Direct3D returns zeros).
//
// Instruction semantics follow vs.1.1: scalar sources (rcp, rsq, exp, expp, log, logp) read
// the w component of the swizzled source; frc writes the fractional part; m4x4 and friends
// expand to dot products with consecutive constant (or temporary) registers; log/logp take the
// absolute value; mov to a0.x rounds to the nearest integer.
//
// Usage:
//   std::string error;
//   std::string text = TranslateVs11ToArbVp(tokens, &error);
//   if (text.empty()) { log error; fail CreateVertexShader with D3DERR_INVALIDCALL }
//
// `tokens` must end with the end token; the reader never goes past it, and a stream without one
// is refused only if `tokenCount` says where it stops (use the overload with a count when the
// tokens come from an untrusted place).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/types.h"

// Returns the program text ("!!ARBvp1.0 ... END"), or an empty string with *error set
// (error may be null). The first overload trusts the stream to end with 0x0000FFFF.
std::string TranslateVs11ToArbVp(const DWORD* tokens, std::string* error);
std::string TranslateVs11ToArbVp(const DWORD* tokens, std::size_t tokenCount, std::string* error);

// Number of DWORDs of a token stream up to and including its end token, reading at most
// `limit` tokens; 0 when no end token is found within the limit or the stream is malformed.
std::size_t Vs11TokenStreamLength(const DWORD* tokens, std::size_t limit);

// A constant register the program sets with `def`.
struct Vs11DefinedConstant {
    DWORD reg;         // constant register number (0..95)
    float value[4];    // x, y, z, w
};
std::vector<Vs11DefinedConstant> Vs11DefinedConstants(const DWORD* tokens, std::size_t tokenCount);
