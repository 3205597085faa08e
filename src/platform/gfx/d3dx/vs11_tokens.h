// The binary form of a version 1.x vertex shader: a stream of 32-bit tokens.
//
// Layout (the documented Direct3D 8 shader token format):
//   version token          0xFFFE0000 | (major << 8) | minor      (vs.1.1 -> 0xFFFE0101)
//   instructions           one instruction token, then its parameter tokens
//   end token              0x0000FFFF
//
// Instruction token: bits 0-15 opcode, bit 31 clear. vs.1.x puts no length in it; the
// number of parameters follows from the opcode (Vs11ParameterCount).
// Parameter token: bit 31 set.
//   bits 0-10   register number
//   bit 13      relative addressing (c[a0.x + n]); source parameters only
//   bits 16-19  write mask (destination): x = bit 16 .. w = bit 19
//   bits 16-23  swizzle (source): 2 bits per component, component 0 in bits 16-17
//   bits 24-27  source modifier (0 none, 1 negate)
//   bits 28-30  register type (Vs11RegisterType)
// def: the opcode token, a destination token (a constant register), four float bit patterns.
// A comment block: low 16 bits 0xFFFE, bits 16-30 the number of DWORDs that follow.
#pragma once

#include <cstdint>

#include "platform/os/types.h"

namespace vs11 {

constexpr DWORD kVersion11 = 0xFFFE0101u;
constexpr DWORD kVersion10 = 0xFFFE0100u;
constexpr DWORD kEndToken = 0x0000FFFFu;
constexpr DWORD kCommentOpcode = 0xFFFEu;

enum Opcode : DWORD {
    kNop = 0,
    kMov = 1,
    kAdd = 2,
    kSub = 3,
    kMad = 4,
    kMul = 5,
    kRcp = 6,
    kRsq = 7,
    kDp3 = 8,
    kDp4 = 9,
    kMin = 10,
    kMax = 11,
    kSlt = 12,
    kSge = 13,
    kExp = 14,
    kLog = 15,
    kLit = 16,
    kDst = 17,
    kFrc = 19,
    kM4x4 = 20,
    kM4x3 = 21,
    kM3x4 = 22,
    kM3x3 = 23,
    kM3x2 = 24,
    kExpp = 78,
    kLogp = 79,
    kDef = 81,
};

enum RegisterType : DWORD {
    kTemp = 0,      // r0-r11
    kInput = 1,     // v0-v15
    kConst = 2,     // c0-c95
    kAddress = 3,   // a0
    kRastOut = 4,   // oPos 0, oFog 1, oPts 2
    kAttrOut = 5,   // oD0 0, oD1 1
    kTexCrdOut = 6, // oT0-oT7
};

enum RastOut : DWORD { kOPos = 0, kOFog = 1, kOPts = 2 };

constexpr DWORD kParamBit = 0x80000000u;
constexpr DWORD kRegNumMask = 0x000007FFu;
constexpr DWORD kRelativeBit = 0x00002000u;
constexpr unsigned kMaskShift = 16;
constexpr DWORD kMaskAll = 0x000F0000u;
constexpr unsigned kSwizzleShift = 16;
constexpr DWORD kSwizzleMask = 0x00FF0000u;
constexpr DWORD kSwizzleIdentity = 0xE4u;  // x y z w
constexpr unsigned kSrcModShift = 24;
constexpr DWORD kSrcModMask = 0x0F000000u;
constexpr DWORD kSrcModNegate = 1;
constexpr unsigned kRegTypeShift = 28;
constexpr DWORD kRegTypeMask = 0x70000000u;

// Register limits of vs.1.1.
constexpr DWORD kTempCount = 12;
constexpr DWORD kInputCount = 16;
constexpr DWORD kConstCount = 96;
constexpr DWORD kTexCoordOutCount = 8;
constexpr int kMaxInstructionSlots = 128;

constexpr DWORD RegType(DWORD token) { return (token & kRegTypeMask) >> kRegTypeShift; }
constexpr DWORD RegNum(DWORD token) { return token & kRegNumMask; }
constexpr DWORD WriteMask(DWORD token) { return (token & kMaskAll) >> kMaskShift; }
constexpr DWORD Swizzle(DWORD token) { return (token & kSwizzleMask) >> kSwizzleShift; }
// Which source component (0..3) feeds result component i.
constexpr DWORD SwizzleComponent(DWORD token, unsigned i) { return (Swizzle(token) >> (2 * i)) & 3u; }
constexpr bool IsNegated(DWORD token) { return ((token & kSrcModMask) >> kSrcModShift) == kSrcModNegate; }
constexpr bool IsRelative(DWORD token) { return (token & kRelativeBit) != 0; }

constexpr DWORD MakeDest(DWORD type, DWORD num, DWORD mask) {
    return kParamBit | ((type << kRegTypeShift) & kRegTypeMask) | ((mask & 0xFu) << kMaskShift) |
           (num & kRegNumMask);
}
constexpr DWORD MakeSource(DWORD type, DWORD num, DWORD swizzle, bool negate, bool relative) {
    return kParamBit | ((type << kRegTypeShift) & kRegTypeMask) |
           ((swizzle & 0xFFu) << kSwizzleShift) | (negate ? (kSrcModNegate << kSrcModShift) : 0u) |
           (relative ? kRelativeBit : 0u) | (num & kRegNumMask);
}

// Number of source parameters of an opcode (each instruction also has one destination);
// -1 for opcodes a vs.1.1 program cannot hold.
int Vs11SourceCount(DWORD opcode);

// Instruction slots an opcode costs against the 128-slot limit (macros cost more than one).
int Vs11SlotCost(DWORD opcode);

// The assembler mnemonic of an opcode ("mov", "m4x4", ...), or nullptr.
const char* Vs11Mnemonic(DWORD opcode);

// The opcode of a lower-case mnemonic, or kInvalidOpcode. def is not in this table.
constexpr DWORD kInvalidOpcode = 0xFFFFFFFFu;
DWORD Vs11OpcodeFromMnemonic(const char* lowerCaseName);

}  // namespace vs11
