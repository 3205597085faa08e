#include "platform/gfx/d3dx/vs11_tokens.h"

namespace vs11 {

namespace {

struct OpcodeInfo {
    DWORD opcode;
    const char* mnemonic;
    int sources;
    int slots;
};

// Slot costs of the macros are the instructions they expand to on vs.1.1 hardware.
constexpr OpcodeInfo kOpcodes[] = {
    {kNop, "nop", 0, 1},   {kMov, "mov", 1, 1},   {kAdd, "add", 2, 1},    {kSub, "sub", 2, 1},
    {kMad, "mad", 3, 1},   {kMul, "mul", 2, 1},   {kRcp, "rcp", 1, 1},    {kRsq, "rsq", 1, 1},
    {kDp3, "dp3", 2, 1},   {kDp4, "dp4", 2, 1},   {kMin, "min", 2, 1},    {kMax, "max", 2, 1},
    {kSlt, "slt", 2, 1},   {kSge, "sge", 2, 1},   {kExp, "exp", 1, 10},   {kLog, "log", 1, 10},
    {kLit, "lit", 1, 3},   {kDst, "dst", 2, 1},   {kFrc, "frc", 1, 3},    {kM4x4, "m4x4", 2, 4},
    {kM4x3, "m4x3", 2, 3}, {kM3x4, "m3x4", 2, 4}, {kM3x3, "m3x3", 2, 3}, {kM3x2, "m3x2", 2, 2},
    {kExpp, "expp", 1, 1}, {kLogp, "logp", 1, 1},
};

const OpcodeInfo* Find(DWORD opcode) {
    for (const OpcodeInfo& info : kOpcodes) {
        if (info.opcode == opcode) return &info;
    }
    return nullptr;
}

}  // namespace

int Vs11SourceCount(DWORD opcode) {
    const OpcodeInfo* info = Find(opcode);
    return info ? info->sources : -1;
}

int Vs11SlotCost(DWORD opcode) {
    const OpcodeInfo* info = Find(opcode);
    return info ? info->slots : 0;
}

const char* Vs11Mnemonic(DWORD opcode) {
    const OpcodeInfo* info = Find(opcode);
    return info ? info->mnemonic : nullptr;
}

DWORD Vs11OpcodeFromMnemonic(const char* lowerCaseName) {
    for (const OpcodeInfo& info : kOpcodes) {
        const char* a = info.mnemonic;
        const char* b = lowerCaseName;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == '\0' && *b == '\0') return info.opcode;
    }
    return kInvalidOpcode;
}

}  // namespace vs11
