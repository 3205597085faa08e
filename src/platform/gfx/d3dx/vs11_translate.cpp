#include "platform/gfx/d3dx/vs11_translate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "platform/gfx/d3dx/vs11_tokens.h"

namespace {

using namespace vs11;

struct Instr {
    DWORD opcode = kNop;
    DWORD dest = 0;
    DWORD src[3] = {0, 0, 0};
    int sourceCount = 0;
    float def[4] = {0, 0, 0, 0};
};

struct Program {
    std::vector<Instr> instructions;
    std::size_t length = 0;  // DWORDs including the end token
};

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = "vs.1.1 tokens: " + why;
    return false;
}

bool ValidDest(DWORD t) {
    if (!(t & kParamBit) || WriteMask(t) == 0 || IsRelative(t)) return false;
    DWORD n = RegNum(t);
    switch (RegType(t)) {
        case kTemp: return n < kTempCount;
        case kAddress: return n == 0 && WriteMask(t) == 0x1;
        case kRastOut: return n <= kOPts;
        case kAttrOut: return n < 2;
        case kTexCrdOut: return n < kTexCoordOutCount;
        default: return false;
    }
}

bool ValidSource(DWORD t) {
    if (!(t & kParamBit)) return false;
    DWORD mod = (t & kSrcModMask) >> kSrcModShift;
    if (mod > kSrcModNegate) return false;
    DWORD n = RegNum(t);
    switch (RegType(t)) {
        case kTemp: return n < kTempCount && !IsRelative(t);
        case kInput: return n < kInputCount && !IsRelative(t);
        case kConst: return n < kConstCount;
        default: return false;
    }
}

bool Parse(const DWORD* tokens, std::size_t limit, Program* program, std::string* error) {
    if (tokens == nullptr || limit == 0) return Fail(error, "no tokens");
    if (tokens[0] != kVersion11 && tokens[0] != kVersion10) return Fail(error, "not a vs.1.0 or vs.1.1 version token");
    std::size_t i = 1;
    auto need = [&](std::size_t count) { return count <= limit - i; };
    while (true) {
        if (!need(1)) return Fail(error, "no end token");
        DWORD token = tokens[i];
        if (token == kEndToken) {
            program->length = i + 1;
            return true;
        }
        if ((token & 0xFFFFu) == kCommentOpcode && !(token & kParamBit)) {
            std::size_t words = (token >> 16) & 0x7FFFu;
            if (!need(1 + words)) return Fail(error, "comment runs past the end");
            i += 1 + words;
            continue;
        }
        if (token & 0xFFFF0000u) return Fail(error, "bad instruction token at " + std::to_string(i));
        Instr in;
        in.opcode = token;
        ++i;
        if (in.opcode == kDef) {
            if (!need(5)) return Fail(error, "def runs past the end");
            DWORD d = tokens[i];
            if (!(d & kParamBit) || RegType(d) != kConst || RegNum(d) >= kConstCount) {
                return Fail(error, "def of something other than a constant register");
            }
            in.dest = d;
            for (int k = 0; k < 4; ++k) std::memcpy(&in.def[k], &tokens[i + 1 + static_cast<std::size_t>(k)], sizeof(float));
            i += 5;
            program->instructions.push_back(in);
            continue;
        }
        int sources = Vs11SourceCount(in.opcode);
        if (sources < 0) return Fail(error, "opcode " + std::to_string(in.opcode) + " is not a vs.1.1 instruction");
        if (in.opcode == kNop) continue;
        if (!need(1 + static_cast<std::size_t>(sources))) return Fail(error, "instruction runs past the end");
        in.dest = tokens[i++];
        if (!ValidDest(in.dest)) return Fail(error, "bad destination register at " + std::to_string(i - 1));
        if (RegType(in.dest) == kAddress && in.opcode != kMov) return Fail(error, "a0 written by something other than mov");
        in.sourceCount = sources;
        for (int k = 0; k < sources; ++k) {
            in.src[k] = tokens[i++];
            if (!ValidSource(in.src[k])) return Fail(error, "bad source register at " + std::to_string(i - 1));
        }
        if (in.opcode >= kM4x4 && in.opcode <= kM3x2) {
            DWORD rows = (in.opcode == kM4x4 || in.opcode == kM3x4) ? 4 : (in.opcode == kM3x2 ? 2 : 3);
            DWORD m = in.src[1];
            DWORD count = RegType(m) == kConst ? kConstCount : (RegType(m) == kTemp ? kTempCount : kInputCount);
            if (RegNum(m) + rows > count) return Fail(error, "matrix operand runs past the register file");
        }
        program->instructions.push_back(in);
    }
}

const char kComponents[] = "xyzw";
constexpr int kAddressBias = 32;

class Writer {
public:
    explicit Writer(const Program& p) : program_(p) {
        for (const Instr& in : p.instructions) {
            if (in.opcode == kDef) defined_[RegNum(in.dest)] = true;
        }
    }

    std::string Run();

private:
    std::string Dest(DWORD t, DWORD maskOverride = 0) {
        std::string name;
        DWORD n = RegNum(t);
        switch (RegType(t)) {
            case kTemp:
                name = "r" + std::to_string(n);
                temps_.insert(n);
                break;
            case kRastOut:
                name = n == kOPos ? "result.position" : (n == kOFog ? "result.fogcoord" : "result.pointsize");
                break;
            case kAttrOut:
                name = n == 0 ? "result.color.primary" : "result.color.secondary";
                break;
            default:
                name = "result.texcoord[" + std::to_string(n) + "]";
                break;
        }
        DWORD mask = maskOverride ? maskOverride : WriteMask(t);
        if (RegType(t) == kRastOut && n != kOPos) mask = 0x1;  // fog and point size are scalars
        return name + MaskSuffix(mask);
    }

    static std::string MaskSuffix(DWORD mask) {
        if (mask == 0xF) return "";
        std::string s = ".";
        for (unsigned c = 0; c < 4; ++c) {
            if (mask & (1u << c)) s += kComponents[c];
        }
        return s;
    }

    // The register a source names, `row` registers further on (for the matrix macros).
    std::string SourceRegister(DWORD t, DWORD row = 0) {
        DWORD n = RegNum(t) + row;
        switch (RegType(t)) {
            case kTemp:
                temps_.insert(n);
                return "r" + std::to_string(n);
            case kInput:
                return "vertex.attrib[" + std::to_string(n) + "]";
            default:
                if (IsRelative(t)) {
                    // ARB offsets run from -64 to 63, so the address register holds a0.x + 32
                    // and c[a0.x + n] becomes c[a0.x + (n - 32)].
                    usesAddress_ = true;
                    int offset = static_cast<int>(n) - kAddressBias;
                    if (offset == 0) return "c[a0.x]";
                    return "c[a0.x " + std::string(offset < 0 ? "- " : "+ ") + std::to_string(std::abs(offset)) + "]";
                }
                if (defined_[n]) return "d" + std::to_string(n);
                return "c[" + std::to_string(n) + "]";
        }
    }

    std::string Source(DWORD t, DWORD row = 0) {
        std::string s = IsNegated(t) ? "-" : "";
        s += SourceRegister(t, row);
        if (Swizzle(t) != kSwizzleIdentity) {
            s += '.';
            for (unsigned i = 0; i < 4; ++i) s += kComponents[SwizzleComponent(t, i)];
        }
        return s;
    }

    // One component of the swizzled source (vs.1.1 scalar operands use the fourth).
    std::string Scalar(DWORD t, unsigned position) {
        return (IsNegated(t) ? "-" : "") + SourceRegister(t) + "." + kComponents[SwizzleComponent(t, position)];
    }

    void Emit(const std::string& line) { body_ += line + ";\n"; }

    void Instruction(const Instr& in);
    void Matrix(const Instr& in);

    const Program& program_;
    bool defined_[kConstCount] = {};
    std::set<DWORD> temps_;
    int scratch_ = 0;
    bool usesAddress_ = false;
    bool usesBias_ = false;
    std::string body_;
};

void Writer::Matrix(const Instr& in) {
    const DWORD rows = (in.opcode == kM4x4 || in.opcode == kM3x4) ? 4 : (in.opcode == kM3x2 ? 2 : 3);
    const bool four = in.opcode == kM4x4 || in.opcode == kM4x3;
    const DWORD m = in.src[1];
    // Writing a register the remaining rows still read would change their input.
    const bool aliased = RegType(in.dest) == kTemp &&
                         ((RegType(in.src[0]) == kTemp && RegNum(in.src[0]) == RegNum(in.dest)) ||
                          (RegType(m) == kTemp && RegNum(in.dest) >= RegNum(m) && RegNum(in.dest) < RegNum(m) + rows));
    const DWORD mask = WriteMask(in.dest);
    for (DWORD row = 0; row < rows; ++row) {
        if (!(mask & (1u << row))) continue;
        std::string target = aliased ? std::string("s0.") + kComponents[row] : Dest(in.dest, 1u << row);
        if (aliased) scratch_ = std::max(scratch_, 1);
        Emit(std::string(four ? "DP4 " : "DP3 ") + target + ", " + Source(in.src[0]) + ", " + Source(m, row));
    }
    if (aliased) Emit("MOV " + Dest(in.dest, mask & ((1u << rows) - 1u)) + ", s0");
}

void Writer::Instruction(const Instr& in) {
    const DWORD* s = in.src;
    switch (in.opcode) {
        case kDef:
            return;
        case kMov:
            if (RegType(in.dest) == kAddress) {
                // vs.1.1 rounds to the nearest integer; ARL floors, so add one half (and the
                // bias of the relative reads) first.
                usesAddress_ = true;
                usesBias_ = true;
                scratch_ = std::max(scratch_, 1);
                Emit("MOV s0.x, " + Scalar(s[0], 0));
                Emit("ADD s0.x, s0.x, bias.x");
                Emit("ARL a0.x, s0.x");
                return;
            }
            Emit("MOV " + Dest(in.dest) + ", " + Source(s[0]));
            return;
        case kAdd: Emit("ADD " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kSub: Emit("SUB " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kMul: Emit("MUL " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kMad:
            Emit("MAD " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1]) + ", " + Source(s[2]));
            return;
        case kDp3: Emit("DP3 " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kDp4: Emit("DP4 " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kMin: Emit("MIN " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kMax: Emit("MAX " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kSlt: Emit("SLT " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kSge: Emit("SGE " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kDst: Emit("DST " + Dest(in.dest) + ", " + Source(s[0]) + ", " + Source(s[1])); return;
        case kLit: Emit("LIT " + Dest(in.dest) + ", " + Source(s[0])); return;
        case kFrc: Emit("FRC " + Dest(in.dest) + ", " + Source(s[0])); return;
        case kRcp: Emit("RCP " + Dest(in.dest) + ", " + Scalar(s[0], 3)); return;
        case kRsq: Emit("RSQ " + Dest(in.dest) + ", " + Scalar(s[0], 3)); return;  // of |x|, as vs.1.1
        case kExp: Emit("EX2 " + Dest(in.dest) + ", " + Scalar(s[0], 3)); return;
        case kExpp: Emit("EXP " + Dest(in.dest) + ", " + Scalar(s[0], 3)); return;
        case kLogp: Emit("LOG " + Dest(in.dest) + ", " + Scalar(s[0], 3)); return;  // LOG takes |x|
        case kLog:
            scratch_ = std::max(scratch_, 1);
            Emit("ABS s0.x, " + Scalar(s[0], 3));
            Emit("LG2 " + Dest(in.dest) + ", s0.x");
            return;
        case kM4x4: case kM4x3: case kM3x4: case kM3x3: case kM3x2:
            Matrix(in);
            return;
        default:
            return;
    }
}

std::string FloatText(float v) {
    if (std::isnan(v)) v = 0.0f;
    if (std::isinf(v)) v = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

std::string Writer::Run() {
    for (const Instr& in : program_.instructions) Instruction(in);
    std::string text = "!!ARBvp1.0\n";
    text += "PARAM c[96] = { program.env[0..95] };\n";
    // A constant defined twice keeps its last value.
    const Instr* lastDef[kConstCount] = {};
    for (const Instr& in : program_.instructions) {
        if (in.opcode == kDef) lastDef[RegNum(in.dest)] = &in;
    }
    for (const Instr* in : lastDef) {
        if (in == nullptr) continue;
        text += "PARAM d" + std::to_string(RegNum(in->dest)) + " = { " + FloatText(in->def[0]) + ", " +
                FloatText(in->def[1]) + ", " + FloatText(in->def[2]) + ", " + FloatText(in->def[3]) + " };\n";
    }
    if (usesBias_) text += "PARAM bias = { 32.5, 0, 0, 0 };\n";
    if (!temps_.empty() || scratch_ > 0) {
        text += "TEMP";
        bool first = true;
        for (DWORD t : temps_) {
            text += (first ? " r" : ", r") + std::to_string(t);
            first = false;
        }
        for (int k = 0; k < scratch_; ++k) {
            text += (first ? " s" : ", s") + std::to_string(k);
            first = false;
        }
        text += ";\n";
    }
    if (usesAddress_) text += "ADDRESS a0;\n";
    text += body_;
    text += "END\n";
    return text;
}

}  // namespace

std::size_t Vs11TokenStreamLength(const DWORD* tokens, std::size_t limit) {
    Program program;
    if (!Parse(tokens, limit, &program, nullptr)) return 0;
    return program.length;
}

std::vector<Vs11DefinedConstant> Vs11DefinedConstants(const DWORD* tokens, std::size_t tokenCount) {
    std::vector<Vs11DefinedConstant> out;
    Program program;
    if (!Parse(tokens, tokenCount, &program, nullptr)) return out;
    for (const Instr& in : program.instructions) {
        if (in.opcode != kDef) continue;
        Vs11DefinedConstant d{RegNum(in.dest), {in.def[0], in.def[1], in.def[2], in.def[3]}};
        out.push_back(d);
    }
    return out;
}

std::string TranslateVs11ToArbVp(const DWORD* tokens, std::size_t tokenCount, std::string* error) {
    Program program;
    if (!Parse(tokens, tokenCount, &program, error)) return std::string();
    Writer writer(program);
    return writer.Run();
}

std::string TranslateVs11ToArbVp(const DWORD* tokens, std::string* error) {
    return TranslateVs11ToArbVp(tokens, std::numeric_limits<std::size_t>::max(), error);
}
