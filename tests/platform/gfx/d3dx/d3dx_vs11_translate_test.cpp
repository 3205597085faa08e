// Translation of vs.1.1 tokens into ARB_vertex_program text: each instruction's ARB form,
// the register bindings the device relies on, and refusal of malformed token streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/d3dx/vs11_assembler.h"
#include "platform/gfx/d3dx/vs11_translate.h"

namespace {

std::string Translate(const std::string& body) {
    Vs11Assembly a;
    EXPECT_TRUE(AssembleVs11("vs.1.1\n" + body + "\nmov oPos, v0\n", &a)) << a.errors;
    std::string error;
    std::string text = TranslateVs11ToArbVp(a.tokens.data(), a.tokens.size(), &error);
    EXPECT_FALSE(text.empty()) << error;
    return text;
}

// The instruction lines only (between the declarations and the final oPos move).
std::string Instructions(const std::string& body) {
    std::string text = Translate(body);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("!!", 0) == 0 || line.rfind("PARAM", 0) == 0 || line.rfind("TEMP", 0) == 0 ||
            line.rfind("ADDRESS", 0) == 0 || line == "END" || line == "MOV result.position, vertex.attrib[0];") {
            continue;
        }
        out += line + "\n";
    }
    return out;
}

TEST(Vs11Translate, each_instruction_becomes_its_arb_form) {
    struct Case { const char* vs; const char* arb; };
    const Case cases[] = {
        {"mov r0, -v3.yzxw", "MOV r0, -vertex.attrib[3].yzxw;\n"},
        {"add r1.xz, r0, c7", "ADD r1.xz, r0, c[7];\n"},
        {"sub r1, v1, r0.x", "SUB r1, vertex.attrib[1], r0.xxxx;\n"},
        {"mul r1, v1, c2.xyzz", "MUL r1, vertex.attrib[1], c[2].xyzz;\n"},
        {"mad r1, v1, c2, r0", "MAD r1, vertex.attrib[1], c[2], r0;\n"},
        {"dp3 r1.w, v1, c2", "DP3 r1.w, vertex.attrib[1], c[2];\n"},
        {"dp4 r1.x, v1, c2", "DP4 r1.x, vertex.attrib[1], c[2];\n"},
        {"min r1, v1, c2", "MIN r1, vertex.attrib[1], c[2];\n"},
        {"max r1, v1, c2", "MAX r1, vertex.attrib[1], c[2];\n"},
        {"slt r1, v1, c2", "SLT r1, vertex.attrib[1], c[2];\n"},
        {"sge r1, v1, c2", "SGE r1, vertex.attrib[1], c[2];\n"},
        {"lit r1, v1", "LIT r1, vertex.attrib[1];\n"},
        {"dst r1, v1, r0", "DST r1, vertex.attrib[1], r0;\n"},
        {"frc r1.xy, v1", "FRC r1.xy, vertex.attrib[1];\n"},
        // Scalar sources read the w of the swizzled source.
        {"rcp r1.x, c2.y", "RCP r1.x, c[2].y;\n"},
        {"rsq r1, v1", "RSQ r1, vertex.attrib[1].w;\n"},
        {"exp r1, -v1.z", "EX2 r1, -vertex.attrib[1].z;\n"},
        {"expp r1, v1.x", "EXP r1, vertex.attrib[1].x;\n"},
        {"logp r1, v1.x", "LOG r1, vertex.attrib[1].x;\n"},
        {"log r1.y, v1.x", "ABS s0.x, vertex.attrib[1].x;\nLG2 r1.y, s0.x;\n"},
        {"m4x4 r1, v1, c4", "DP4 r1.x, vertex.attrib[1], c[4];\nDP4 r1.y, vertex.attrib[1], c[5];\n"
                            "DP4 r1.z, vertex.attrib[1], c[6];\nDP4 r1.w, vertex.attrib[1], c[7];\n"},
        {"m4x3 r1.xyz, v1, c4", "DP4 r1.x, vertex.attrib[1], c[4];\nDP4 r1.y, vertex.attrib[1], c[5];\n"
                                "DP4 r1.z, vertex.attrib[1], c[6];\n"},
        {"m3x4 r1, v1, c4", "DP3 r1.x, vertex.attrib[1], c[4];\nDP3 r1.y, vertex.attrib[1], c[5];\n"
                            "DP3 r1.z, vertex.attrib[1], c[6];\nDP3 r1.w, vertex.attrib[1], c[7];\n"},
        {"m3x3 r1.xyz, -v1, r4", "DP3 r1.x, -vertex.attrib[1], r4;\nDP3 r1.y, -vertex.attrib[1], r5;\n"
                                 "DP3 r1.z, -vertex.attrib[1], r6;\n"},
        {"m3x2 oT0.xy, v7, c10", "DP3 result.texcoord[0].x, vertex.attrib[7], c[10];\n"
                                 "DP3 result.texcoord[0].y, vertex.attrib[7], c[11];\n"},
        {"mov oD0, v5", "MOV result.color.primary, vertex.attrib[5];\n"},
        {"mov oD1.w, v5", "MOV result.color.secondary.w, vertex.attrib[5];\n"},
        {"mov oT7.xy, v5", "MOV result.texcoord[7].xy, vertex.attrib[5];\n"},
        {"mov oFog, v5.z", "MOV result.fogcoord.x, vertex.attrib[5].zzzz;\n"},
        {"mov oPts.x, v5.w", "MOV result.pointsize.x, vertex.attrib[5].wwww;\n"},
        // a0.x is rounded to nearest and biased by 32 so that c[a0.x + 0..95] fits ARB's offsets.
        {"mov a0.x, v1.y\nmov r1, c[a0.x + 70]\nmov r2, -c[a0.x + 2].w\nmov r3, c[a0.x + 32]",
         "MOV s0.x, vertex.attrib[1].y;\nADD s0.x, s0.x, bias.x;\nARL a0.x, s0.x;\n"
         "MOV r1, c[a0.x + 38];\nMOV r2, -c[a0.x - 30].wwww;\nMOV r3, c[a0.x];\n"},
        {"nop", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Instructions(c.vs), c.arb) << c.vs;
    }
}

TEST(Vs11Translate, declarations_bind_env_constants_defs_temps_and_the_address) {
    const std::string text = Translate("def c3, 1, -0.5, 0.25, 3e+10\ndef c3, 1, 2, 3, 4\nmov r1, c3\n"
                                       "mov r2, c4\nmov a0.x, r1.x\nmov r7, c[a0.x + 3]");
    EXPECT_EQ(text.rfind("!!ARBvp1.0\n", 0), 0u);
    EXPECT_NE(text.find("PARAM c[96] = { program.env[0..95] };\n"), std::string::npos);
    // The last def of a register wins; direct reads of it use the literal.
    EXPECT_NE(text.find("PARAM d3 = { 1, 2, 3, 4 };\n"), std::string::npos);
    EXPECT_EQ(text.find("-0.5"), std::string::npos);
    EXPECT_NE(text.find("MOV r1, d3;\n"), std::string::npos);
    EXPECT_NE(text.find("MOV r2, c[4];\n"), std::string::npos);
    // A relative read of a def'd register reads the env array.
    EXPECT_NE(text.find("MOV r7, c[a0.x - 29];\n"), std::string::npos);
    EXPECT_NE(text.find("TEMP r1, r2, r7, s0;\n"), std::string::npos);
    EXPECT_NE(text.find("ADDRESS a0;\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "END\n");
}

TEST(Vs11Translate, a_matrix_macro_writing_its_own_source_goes_through_a_scratch_register) {
    // The assembler refuses this aliasing; a hand-made token stream may still carry it.
    const std::vector<DWORD> tokens = {0xFFFE0101, 20, 0x800F0000, 0x80E40000, 0xA0E40004,
                                       1, 0xC00F0000, 0x80E40000, 0x0000FFFF};
    std::string error;
    std::string text = TranslateVs11ToArbVp(tokens.data(), tokens.size(), &error);
    EXPECT_NE(text.find("DP4 s0.x, r0, c[4];\n"), std::string::npos) << text << error;
    EXPECT_NE(text.find("DP4 s0.w, r0, c[7];\nMOV r0, s0;\n"), std::string::npos) << text;
}

TEST(Vs11Translate, malformed_token_streams_are_refused) {
    struct Case { const char* what; std::vector<DWORD> tokens; const char* reason; };
    const Case cases[] = {
        {"empty", {}, "no tokens"},
        {"pixel shader version", {0xFFFF0101, 0xFFFF}, "version"},
        {"no end token", {0xFFFE0101, 1, 0x800F0000, 0x90E40000}, "no end token"},
        {"instruction cut short", {0xFFFE0101, 4, 0x800F0000, 0x90E40000}, "runs past the end"},
        {"unknown opcode", {0xFFFE0101, 18, 0x800F0000, 0x90E40000, 0x90E40000, 0x90E40000, 0xFFFF}, "not a vs.1.1"},
        {"parameter where an instruction belongs", {0xFFFE0101, 0x800F0000, 0xFFFF}, "bad instruction token"},
        {"write to an input", {0xFFFE0101, 1, 0x900F0000, 0x90E40000, 0xFFFF}, "bad destination"},
        {"temp r12", {0xFFFE0101, 1, 0x800F000C, 0x90E40000, 0xFFFF}, "bad destination"},
        {"empty write mask", {0xFFFE0101, 1, 0x80000000, 0x90E40000, 0xFFFF}, "bad destination"},
        {"constant c96", {0xFFFE0101, 1, 0x800F0000, 0xA0E40060, 0xFFFF}, "bad source"},
        {"relative temp", {0xFFFE0101, 1, 0x800F0000, 0x80E42000, 0xFFFF}, "bad source"},
        {"unknown source modifier", {0xFFFE0101, 1, 0x800F0000, 0x82E40000, 0xFFFF}, "bad source"},
        {"matrix past c95", {0xFFFE0101, 20, 0x800F0000, 0x90E40000, 0xA0E4005D, 0xFFFF}, "past the register file"},
        {"comment past the end", {0xFFFE0101, 0x0005FFFE, 0, 0xFFFF}, "comment runs past"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(TranslateVs11ToArbVp(c.tokens.data(), c.tokens.size(), &error), "") << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Vs11TokenStreamLength(c.tokens.data(), c.tokens.size()), 0u) << c.what;
    }
    // A comment block is skipped; the length counts up to the end token.
    const std::vector<DWORD> commented = {0xFFFE0101, 0x0002FFFE, 0x41424344, 0x45464748,
                                          1, 0xC00F0000, 0x90E40000, 0xFFFF, 0xDEADBEEF};
    EXPECT_EQ(Vs11TokenStreamLength(commented.data(), commented.size()), 8u);
    std::string error;
    EXPECT_NE(TranslateVs11ToArbVp(commented.data(), &error).find("MOV result.position, vertex.attrib[0];"),
              std::string::npos);
}

TEST(Vs11Translate, defined_constants_are_listed_for_the_device) {
    Vs11Assembly a;
    ASSERT_TRUE(AssembleVs11("vs.1.1\ndef c0, 0, 0.5, 1, 2\ndef c17, 4, 3, 2, 1\nmov oPos, v0", &a)) << a.errors;
    std::vector<Vs11DefinedConstant> defs = Vs11DefinedConstants(a.tokens.data(), a.tokens.size());
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].reg, 0u);
    EXPECT_EQ(defs[0].value[1], 0.5f);
    EXPECT_EQ(defs[1].reg, 17u);
    EXPECT_EQ(defs[1].value[0], 4.0f);
}

}  // namespace
