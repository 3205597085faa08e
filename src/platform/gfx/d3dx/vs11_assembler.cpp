#include "platform/gfx/d3dx/vs11_assembler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/gfx/d3dx/vs11_tokens.h"

namespace {

using namespace vs11;

struct Operand {
    DWORD type = kTemp;
    DWORD num = 0;
    bool relative = false;
    bool negate = false;
    DWORD mask = 0xF;            // destination
    DWORD swizzle = kSwizzleIdentity;  // source
    bool hasSuffix = false;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool ParseUnsigned(std::string_view s, DWORD* value) {
    s = Trim(s);
    if (s.empty() || s.size() > 6) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    auto result = std::from_chars(s.data(), s.data() + s.size(), *value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

int ComponentIndex(char c) {
    switch (c) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

const char* RegisterName(DWORD type) {
    switch (type) {
        case kTemp: return "r";
        case kInput: return "v";
        case kConst: return "c";
        case kAddress: return "a";
        case kAttrOut: return "oD";
        case kTexCrdOut: return "oT";
        default: return "o";
    }
}

class Assembler {
public:
    explicit Assembler(Vs11Assembly* out) : out_(out) {}

    void Run(std::string_view text);

private:
    void Error(const std::string& message) {
        out_->errors += "line " + std::to_string(line_) + ": " + message + "\n";
    }
    void Line(std::string_view line);
    void Instruction(const std::string& mnemonic, std::string_view rest);
    void Def(std::string_view rest);
    bool ParseRegister(std::string_view text, bool destination, Operand* op);
    bool CheckDestination(DWORD opcode, const Operand& d);
    bool CheckSources(DWORD opcode, const Operand& d, const std::vector<Operand>& sources);

    Vs11Assembly* out_;
    std::vector<DWORD> tokens_;
    int line_ = 0;
    bool haveVersion_ = false;
    bool reportedNoVersion_ = false;
    bool reportedSlots_ = false;
    int slots_ = 0;
    DWORD oPosMask_ = 0;
};

std::vector<std::string_view> SplitOperands(std::string_view rest) {
    std::vector<std::string_view> parts;
    rest = Trim(rest);
    if (rest.empty()) return parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ',') {
            parts.push_back(Trim(rest.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

bool Assembler::ParseRegister(std::string_view text, bool destination, Operand* op) {
    std::string_view s = Trim(text);
    const std::string original(s);
    if (s.empty()) {
        Error("missing operand");
        return false;
    }
    if (s.front() == '-') {
        if (destination) {
            Error("a destination cannot be negated: '" + original + "'");
            return false;
        }
        op->negate = true;
        s = Trim(s.substr(1));
    }
    // Split off the suffix after the register (a '.' outside brackets).
    std::size_t close = s.find(']');
    std::size_t dot = s.find('.', close == std::string_view::npos ? 0 : close);
    std::string_view reg = Trim(s.substr(0, dot));
    std::string suffix = dot == std::string_view::npos ? std::string() : Lower(Trim(s.substr(dot + 1)));
    const std::string name = Lower(reg);

    auto numbered = [&](const char* prefix, DWORD type, DWORD count) -> int {
        std::size_t n = std::strlen(prefix);
        if (name.size() <= n || name.compare(0, n, prefix) != 0) return 0;
        DWORD num = 0;
        if (!ParseUnsigned(std::string_view(name).substr(n), &num)) return 0;
        if (num >= count) {
            Error("register '" + std::string(reg) + "' does not exist in vs.1.1");
            return -1;
        }
        op->type = type;
        op->num = num;
        return 1;
    };

    int found = 0;
    if (!name.empty() && name[0] == 'c' && name.find('[') != std::string::npos) {
        // c[a0.x + n], c[n + a0.x], c[a0.x], c[n]
        std::size_t open = name.find('[');
        if (Trim(std::string_view(name).substr(1, open - 1)).size() != 0 || name.back() != ']') {
            Error("bad constant reference '" + std::string(reg) + "'");
            return false;
        }
        std::string inner = name.substr(open + 1, name.size() - open - 2);
        if (inner.find('-') != std::string::npos) {
            Error("constant offsets are added to a0.x, not subtracted: '" + std::string(reg) + "'");
            return false;
        }
        DWORD offset = 0;
        bool relative = false;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= inner.size(); ++i) {
            if (i != inner.size() && inner[i] != '+') continue;
            std::string term(Trim(std::string_view(inner).substr(start, i - start)));
            start = i + 1;
            DWORD value = 0;
            if (term == "a0.x" && !relative) {
                relative = true;
            } else if (term == "a0") {
                Error("relative addressing uses a0.x: '" + std::string(reg) + "'");
                return false;
            } else if (ParseUnsigned(term, &value) && offset == 0) {
                offset = value;
            } else {
                Error("bad constant reference '" + std::string(reg) + "'");
                return false;
            }
        }
        if (offset >= kConstCount) {
            Error("constant offset " + std::to_string(offset) + " is outside c0-c95");
            return false;
        }
        op->type = kConst;
        op->num = offset;
        op->relative = relative;
        found = 1;
    } else if (name == "a0") {
        op->type = kAddress;
        op->num = 0;
        found = 1;
    } else if (name == "opos" || name == "ofog" || name == "opts") {
        op->type = kRastOut;
        op->num = name == "opos" ? kOPos : (name == "ofog" ? kOFog : kOPts);
        found = 1;
    } else {
        const struct { const char* prefix; DWORD type; DWORD count; } kinds[] = {
            {"od", kAttrOut, 2}, {"ot", kTexCrdOut, kTexCoordOutCount}, {"r", kTemp, kTempCount},
            {"v", kInput, kInputCount}, {"c", kConst, kConstCount},
        };
        for (const auto& k : kinds) {
            found = numbered(k.prefix, k.type, k.count);
            if (found != 0) break;
        }
        if (found < 0) return false;
    }
    if (found == 0) {
        Error("unknown register '" + std::string(reg) + "'");
        return false;
    }

    if (dot != std::string_view::npos) {
        op->hasSuffix = true;
        if (suffix.empty() || suffix.size() > 4) {
            Error("bad " + std::string(destination ? "write mask" : "swizzle") + " '." + suffix + "'");
            return false;
        }
        int comps[4];
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            comps[i] = ComponentIndex(suffix[i]);
            if (comps[i] < 0) {
                Error("bad " + std::string(destination ? "write mask" : "swizzle") + " '." + suffix + "'");
                return false;
            }
        }
        if (destination) {
            DWORD mask = 0;
            for (std::size_t i = 0; i < suffix.size(); ++i) {
                if (i > 0 && comps[i] <= comps[i - 1]) {
                    Error("write mask '." + suffix + "' must list components in xyzw order, each once");
                    return false;
                }
                mask |= 1u << comps[i];
            }
            op->mask = mask;
        } else {
            DWORD swizzle = 0;
            for (unsigned i = 0; i < 4; ++i) {
                int c = comps[std::min<std::size_t>(i, suffix.size() - 1)];
                swizzle |= static_cast<DWORD>(c) << (2 * i);
            }
            op->swizzle = swizzle;
        }
    }
    return true;
}

bool Assembler::CheckDestination(DWORD opcode, const Operand& d) {
    if (d.type == kInput) {
        Error("input registers (v#) are read-only");
        return false;
    }
    if (d.type == kConst) {
        Error("constant registers (c#) are read-only; set them with def or SetVertexShaderConstant");
        return false;
    }
    if (d.type == kAddress && (opcode != kMov || d.mask != 0x1)) {
        Error("the address register is written only by 'mov a0.x, src'");
        return false;
    }
    if (d.type == kRastOut && d.num != kOPos && d.hasSuffix && (d.mask & (d.mask - 1)) != 0) {
        Error("oFog and oPts take a single component");
        return false;
    }
    switch (opcode) {
        case kFrc:
            if (d.mask != 0x1 && d.mask != 0x2 && d.mask != 0x3) {
                Error("frc writes only .x, .y or .xy in vs.1.1");
                return false;
            }
            break;
        case kM3x2:
            if (d.mask != 0x3) {
                Error("m3x2 needs the write mask .xy");
                return false;
            }
            break;
        case kM3x3:
        case kM4x3:
            if (d.mask != 0x7) {
                Error(std::string(Vs11Mnemonic(opcode)) + " needs the write mask .xyz");
                return false;
            }
            break;
        case kM3x4:
        case kM4x4:
            if (d.mask != 0xF) {
                Error(std::string(Vs11Mnemonic(opcode)) + " writes all four components");
                return false;
            }
            break;
        default:
            break;
    }
    return true;
}

bool Assembler::CheckSources(DWORD opcode, const Operand& d, const std::vector<Operand>& sources) {
    int constants = 0;
    int inputs = 0;
    const Operand* firstConst = nullptr;
    const Operand* firstInput = nullptr;
    for (const Operand& s : sources) {
        if (s.type == kAddress) {
            Error("a0 is read only inside c[a0.x + n]");
            return false;
        }
        if (s.type == kRastOut || s.type == kAttrOut || s.type == kTexCrdOut) {
            Error("output registers cannot be read");
            return false;
        }
        if (s.type == kConst && (!firstConst || firstConst->num != s.num || firstConst->relative != s.relative)) {
            if (!firstConst) firstConst = &s;
            ++constants;
        }
        if (s.type == kInput && (!firstInput || firstInput->num != s.num)) {
            if (!firstInput) firstInput = &s;
            ++inputs;
        }
    }
    if (constants > 1) {
        Error("an instruction can read only one constant register");
        return false;
    }
    if (inputs > 1) {
        Error("an instruction can read only one input register");
        return false;
    }
    if (opcode >= kM4x4 && opcode <= kM3x2) {
        const Operand& m = sources[1];
        DWORD rows = (opcode == kM4x4 || opcode == kM3x4) ? 4 : (opcode == kM3x2 ? 2 : 3);
        DWORD limit = m.type == kConst ? kConstCount : (m.type == kTemp ? kTempCount : kInputCount);
        if (m.num + rows > limit) {
            Error(std::string(Vs11Mnemonic(opcode)) + " reads " + std::to_string(rows) + " registers from " +
                  RegisterName(m.type) + std::to_string(m.num) + ", past the last one");
            return false;
        }
        if (m.negate || m.swizzle != kSwizzleIdentity) {
            Error("the matrix operand of " + std::string(Vs11Mnemonic(opcode)) + " takes no swizzle or negation");
            return false;
        }
        bool overlaps = (sources[0].type == d.type && sources[0].num == d.num) ||
                        (m.type == d.type && d.num >= m.num && d.num < m.num + rows);
        if (overlaps) {
            Error("the destination of " + std::string(Vs11Mnemonic(opcode)) + " must differ from its sources");
            return false;
        }
    }
    return true;
}

void Assembler::Def(std::string_view rest) {
    std::vector<std::string_view> parts = SplitOperands(rest);
    if (parts.size() != 5) {
        Error("def takes a constant register and four numbers");
        return;
    }
    Operand d;
    if (!ParseRegister(parts[0], true, &d)) return;
    if (d.type != kConst || d.relative || d.hasSuffix) {
        Error("def defines a constant register c#");
        return;
    }
    float values[4];
    for (int i = 0; i < 4; ++i) {
        std::string_view v = parts[static_cast<std::size_t>(i) + 1];
        if (!v.empty() && (v.back() == 'f' || v.back() == 'F')) v.remove_suffix(1);
        std::string_view digits = v;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), values[i]);
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
            Error("bad number '" + std::string(parts[static_cast<std::size_t>(i) + 1]) + "' in def");
            return;
        }
    }
    tokens_.push_back(kDef);
    tokens_.push_back(MakeDest(kConst, d.num, 0xF));
    for (float f : values) {
        DWORD bits;
        std::memcpy(&bits, &f, sizeof bits);
        tokens_.push_back(bits);
    }
}

void Assembler::Instruction(const std::string& mnemonic, std::string_view rest) {
    DWORD opcode = Vs11OpcodeFromMnemonic(mnemonic.c_str());
    if (opcode == kInvalidOpcode) {
        if (mnemonic.rfind("dcl", 0) == 0) {
            Error("'" + mnemonic + "' is not part of vs.1.1: the declaration is given to CreateVertexShader");
        } else {
            Error("unknown instruction '" + mnemonic + "'");
        }
        return;
    }
    std::vector<std::string_view> parts = SplitOperands(rest);
    const std::size_t expected = opcode == kNop ? 0 : static_cast<std::size_t>(Vs11SourceCount(opcode)) + 1;
    if (parts.size() != expected) {
        Error(mnemonic + " takes " + std::to_string(expected) + " operand" + (expected == 1 ? "" : "s") + ", found " +
              std::to_string(parts.size()));
        return;
    }
    slots_ += Vs11SlotCost(opcode);
    if (slots_ > kMaxInstructionSlots && !reportedSlots_) {
        reportedSlots_ = true;
        Error("the program needs more than " + std::to_string(kMaxInstructionSlots) + " instruction slots");
    }
    if (opcode == kNop) {
        tokens_.push_back(kNop);
        return;
    }
    Operand d;
    if (!ParseRegister(parts[0], true, &d)) return;
    if (d.relative) {
        Error("constant registers are read-only");
        return;
    }
    std::vector<Operand> sources(parts.size() - 1);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!ParseRegister(parts[i], false, &sources[i - 1])) return;
    }
    if (!CheckDestination(opcode, d) || !CheckSources(opcode, d, sources)) return;
    if (d.type == kRastOut && d.num == kOPos) oPosMask_ |= d.mask;
    tokens_.push_back(opcode);
    tokens_.push_back(MakeDest(d.type, d.num, d.mask));
    for (const Operand& s : sources) tokens_.push_back(MakeSource(s.type, s.num, s.swizzle, s.negate, s.relative));
}

void Assembler::Line(std::string_view line) {
    line = Trim(line);
    if (line.empty()) return;
    std::size_t end = 0;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '.' || line[end] == '_')) {
        ++end;
    }
    const std::string word = Lower(line.substr(0, end));
    std::string_view rest = line.substr(end);
    if (word.empty()) {
        Error("unexpected '" + std::string(line.substr(0, 1)) + "'");
        return;
    }
    if (word.rfind("vs", 0) == 0 && (word.size() == 2 || word[2] == '.' || word[2] == '_')) {
        if (haveVersion_) {
            Error("the version is given twice");
        } else if (!tokens_.empty()) {
            Error("the version must come first");
        } else if (word == "vs.1.1" || word == "vs_1_1") {
            tokens_.push_back(kVersion11);
        } else if (word == "vs.1.0" || word == "vs_1_0") {
            tokens_.push_back(kVersion10);
        } else {
            Error("unsupported version '" + word + "' (this assembler takes vs.1.1)");
        }
        haveVersion_ = true;
        if (!Trim(rest).empty()) Error("unexpected text after the version");
        return;
    }
    if (!haveVersion_) {
        if (!reportedNoVersion_) Error("the program must begin with vs.1.1");
        reportedNoVersion_ = true;
        return;
    }
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front()))) {
        Error("unexpected '" + std::string(rest.substr(0, 1)) + "' after '" + word + "'");
        return;
    }
    if (word == "def") {
        Def(rest);
    } else {
        Instruction(word, rest);
    }
}

void Assembler::Run(std::string_view text) {
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    // Blank out comments, keeping line breaks so line numbers stay true.
    std::string clean(text);
    int blockStartLine = 0;
    bool inBlock = false;
    int lineNo = 1;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == '\n') {
            ++lineNo;
            continue;
        }
        if (inBlock) {
            if (clean[i] == '*' && i + 1 < clean.size() && clean[i + 1] == '/') {
                clean[i] = clean[i + 1] = ' ';
                ++i;
                inBlock = false;
            } else {
                clean[i] = ' ';
            }
        } else if (clean[i] == ';' || (clean[i] == '/' && i + 1 < clean.size() && clean[i + 1] == '/')) {
            while (i < clean.size() && clean[i] != '\n') clean[i++] = ' ';
            --i;
        } else if (clean[i] == '/' && i + 1 < clean.size() && clean[i + 1] == '*') {
            clean[i] = clean[i + 1] = ' ';
            ++i;
            inBlock = true;
            blockStartLine = lineNo;
        }
    }
    std::size_t start = 0;
    line_ = 0;
    while (start <= clean.size()) {
        std::size_t end = clean.find('\n', start);
        if (end == std::string::npos) end = clean.size();
        ++line_;
        Line(std::string_view(clean).substr(start, end - start));
        start = end + 1;
    }
    if (inBlock) {
        line_ = blockStartLine;
        Error("comment '/*' is never closed");
    }
    if (!haveVersion_ && out_->errors.empty()) {
        line_ = 1;
        Error("the program must begin with vs.1.1");
    }
    if (out_->errors.empty() && (oPosMask_ & 0xF) != 0xF) {
        Error("the program must write all four components of oPos");
    }
    out_->instructionSlots = slots_;
    if (out_->errors.empty()) {
        tokens_.push_back(kEndToken);
        out_->tokens = std::move(tokens_);
    }
}

}  // namespace

bool AssembleVs11(std::string_view text, Vs11Assembly* out) {
    *out = Vs11Assembly{};
    Assembler assembler(out);
    assembler.Run(text);
    return out->errors.empty();
}
