// vs.1.1 assembler: the token encoding of every instruction, register and modifier, and the
// errors (with their line numbers) for text a vs.1.1 program cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/d3dx_shader.h"
#include "platform/gfx/d3dx/vs11_assembler.h"

namespace {

// Tokens of the instructions between the version token and the trailing "mov oPos, v0".
std::vector<DWORD> Body(const std::string& lines) {
    Vs11Assembly a;
    EXPECT_TRUE(AssembleVs11("vs.1.1\n" + lines + "\nmov oPos, v0\n", &a)) << a.errors;
    if (a.tokens.size() < 5) return {};
    EXPECT_EQ(a.tokens.front(), 0xFFFE0101u);
    EXPECT_EQ(a.tokens.back(), 0x0000FFFFu);
    return std::vector<DWORD>(a.tokens.begin() + 1, a.tokens.end() - 4);
}

std::string Errors(const std::string& text) {
    Vs11Assembly a;
    EXPECT_FALSE(AssembleVs11(text, &a)) << text;
    EXPECT_TRUE(a.tokens.empty());
    return a.errors;
}

TEST(Vs11Assembler, registers_masks_swizzles_and_negation_encode_as_documented) {
    struct Case { const char* line; std::vector<DWORD> tokens; };
    const Case cases[] = {
        {"mov r0, v0", {0x1, 0x800F0000, 0x90E40000}},
        {"mov r11.xw, -c95", {0x1, 0x80090000 | 11, 0xA1E40000 | 95}},
        {"mov r1.y, r2.x", {0x1, 0x80020001, 0x80000002}},
        {"mov r1, r2.xy", {0x1, 0x800F0001, 0x80540002}},   // x y y y
        {"mov r1, r2.wzyx", {0x1, 0x800F0001, 0x801B0002}},
        {"mov r1, r2.bgra", {0x1, 0x800F0001, 0x80C60002}},  // z y x w
        {"mov r1.rgb, v15.w", {0x1, 0x80070001, 0x90FF000F}},
        {"mov oD0, v1", {0x1, 0xD00F0000, 0x90E40001}},
        {"mov oD1.xyz, v1", {0x1, 0xD0070001, 0x90E40001}},
        {"mov oT7.xy, v7", {0x1, 0xE0030007, 0x90E40007}},
        {"mov oFog.x, r0.z", {0x1, 0xC0010001, 0x80AA0000}},
        {"mov oPts.x, c1.w", {0x1, 0xC0010002, 0xA0FF0001}},
        {"mov a0.x, r0.y", {0x1, 0xB0010000, 0x80550000}},
        {"mov r0, c[a0.x + 5]", {0x1, 0x800F0000, 0xA0E42005}},
        {"mov r0, -c[ 7 + a0.x ].x", {0x1, 0x800F0000, 0xA1002007}},
        {"mov r0, c[a0.x]", {0x1, 0x800F0000, 0xA0E42000}},
        {"MOV R0, V0", {0x1, 0x800F0000, 0x90E40000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Body(c.line), c.tokens) << c.line;
    }
}

TEST(Vs11Assembler, every_instruction_has_its_opcode_and_operand_count) {
    struct Case { const char* line; DWORD opcode; std::size_t sources; };
    const Case cases[] = {
        {"nop", 0, 0},
        {"mov r0, v0", 1, 1}, {"add r0, v0, r1", 2, 2}, {"sub r0, v0, r1", 3, 2}, {"mad r0, v0, c1, r1", 4, 3},
        {"mul r0, v0, r1", 5, 2}, {"rcp r0.x, r1.w", 6, 1}, {"rsq r0.x, r1.w", 7, 1}, {"dp3 r0.x, v0, c0", 8, 2},
        {"dp4 r0.x, v0, c0", 9, 2}, {"min r0, v0, r1", 10, 2}, {"max r0, v0, r1", 11, 2}, {"slt r0, v0, r1", 12, 2},
        {"sge r0, v0, r1", 13, 2}, {"exp r0, r1.x", 14, 1}, {"log r0, r1.x", 15, 1}, {"lit r0, r1", 16, 1},
        {"dst r0, r1, r2", 17, 2}, {"frc r0.xy, r1", 19, 1}, {"m4x4 r0, v0, c4", 20, 2},
        {"m4x3 r0.xyz, v0, c4", 21, 2}, {"m3x4 r0, v0, c4", 22, 2}, {"m3x3 r0.xyz, v0, c4", 23, 2},
        {"m3x2 r0.xy, v0, c4", 24, 2}, {"expp r0, r1.x", 78, 1}, {"logp r0, r1.x", 79, 1},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> t = Body(c.line);
        ASSERT_EQ(t.size(), c.opcode == 0 ? 1u : 2u + c.sources) << c.line;
        EXPECT_EQ(t[0], c.opcode) << c.line;
    }
}

TEST(Vs11Assembler, def_stores_the_constant_bit_patterns) {
    EXPECT_EQ(Body("def c5, 1.0, -2.5, 0.5f, 3"),
              (std::vector<DWORD>{0x51, 0xA00F0005, 0x3F800000, 0xC0200000, 0x3F000000, 0x40400000}));
    EXPECT_EQ(Body("def c0, -0.16161616, 1e-3, .25, +2")[2], 0xBE257EB5u);
}

TEST(Vs11Assembler, comments_blank_lines_and_version_spellings) {
    Vs11Assembly a;
    ASSERT_TRUE(AssembleVs11("; leading comment\n\n  vs_1_1 // the version\n/* a block\n   over lines */ "
                             "m4x4 oPos, v0, c4 ; transform\r\nmov oT0.xy, v7 /* inline */\n",
                             &a))
        << a.errors;
    EXPECT_EQ(a.tokens.size(), 1u + 4u + 3u + 1u);
    EXPECT_EQ(a.instructionSlots, 5);
    ASSERT_TRUE(AssembleVs11("vs.1.0\nmov oPos, v0", &a)) << a.errors;
    EXPECT_EQ(a.tokens[0], 0xFFFE0100u);
    // Text ends at a NUL, as a length that counts the terminator would include one.
    ASSERT_TRUE(AssembleVs11(std::string_view("vs.1.1\nmov oPos, v0\n\0garbage", 28), &a)) << a.errors;
}

TEST(Vs11Assembler, bad_text_is_refused_with_the_line_and_the_reason) {
    struct Case { const char* body; const char* message; };  // body starts on line 2
    const Case cases[] = {
        {"foo r0, r1", "line 2: unknown instruction 'foo'"},
        {"mov r12, v0", "line 2: register 'r12' does not exist in vs.1.1"},
        {"mov r0, v16", "register 'v16' does not exist"},
        {"mov r0, c96", "register 'c96' does not exist"},
        {"mov oT8, v0", "register 'oT8' does not exist"},
        {"mov oD2, v0", "register 'oD2' does not exist"},
        {"mov r0, q1", "unknown register 'q1'"},
        {"add r0, c0, c1", "only one constant register"},
        {"mad r0, c0, v0, c1", "only one constant register"},
        {"add r0, v0, v1", "only one input register"},
        {"mov v0, r0", "input registers (v#) are read-only"},
        {"mov c0, r0", "constant registers (c#) are read-only"},
        {"mov r0, oPos", "output registers cannot be read"},
        {"mov r0, a0.x", "a0 is read only inside"},
        {"mov a0, r0.x", "written only by 'mov a0.x, src'"},
        {"add a0.x, r0, r1", "written only by 'mov a0.x, src'"},
        {"mov r0.yx, r1", "xyzw order"},
        {"mov r0.xx, r1", "xyzw order"},
        {"mov r0, r1.q", "bad swizzle '.q'"},
        {"mov r0, r1.xyzwx", "bad swizzle"},
        {"mov -r0, r1", "cannot be negated"},
        {"mov oFog.xy, r0", "single component"},
        {"frc r0, r1", "frc writes only .x, .y or .xy"},
        {"m4x4 r0.xyz, v0, c0", "m4x4 writes all four components"},
        {"m3x3 r0, v0, c0", "m3x3 needs the write mask .xyz"},
        {"m3x2 r0.xyz, v0, c0", "m3x2 needs the write mask .xy"},
        {"m4x4 r0, r0, c0", "must differ from its sources"},
        {"m3x3 r1.xyz, v0, r0", "must differ from its sources"},
        {"m4x4 r0, v0, c93", "past the last one"},
        {"m4x4 r0, v0, c4.x", "takes no swizzle or negation"},
        {"add r0, r1", "add takes 3 operands, found 2"},
        {"mov r0, v0, v1", "mov takes 2 operands, found 3"},
        {"mov r0,", "missing operand"},
        {"dcl_position v0", "'dcl_position' is not part of vs.1.1"},
        {"mov r0, c[a0.x - 1]", "not subtracted"},
        {"mov r0, c[a0 + 1]", "relative addressing uses a0.x"},
        {"mov r0, c[a0.x + 96]", "outside c0-c95"},
        {"def c0, 1, 2, 3", "def takes a constant register and four numbers"},
        {"def c0, 1, x, 2, 3", "bad number 'x' in def"},
        {"def r0, 1, 2, 3, 4", "def defines a constant register"},
        {"vs.1.1", "the version is given twice"},
        {"+mov r0, v0", "unexpected '+'"},
    };
    for (const Case& c : cases) {
        std::string errors = Errors(std::string("vs.1.1\n") + c.body + "\nmov oPos, v0\n");
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.body << " gave: " << errors;
    }
}

TEST(Vs11Assembler, program_level_rules_are_checked) {
    EXPECT_EQ(Errors("mov oPos, v0\n"), "line 1: the program must begin with vs.1.1\n");
    EXPECT_NE(Errors("\nvs.2.0\nmov oPos, v0").find("line 2: unsupported version 'vs.2.0'"), std::string::npos);
    EXPECT_NE(Errors("vs.1.1\nmov oPos.xyz, v0\n").find("must write all four components of oPos"), std::string::npos);
    EXPECT_NE(Errors("vs.1.1\n/* open\nmov oPos, v0\n").find("line 2: comment '/*' is never closed"), std::string::npos);
    // Every bad line is reported, in order.
    EXPECT_EQ(Errors("vs.1.1\nmov r0, r99\nmov oPos, v0\nbad\n"),
              "line 2: register 'r99' does not exist in vs.1.1\nline 4: unknown instruction 'bad'\n");
    // 128 slots fit; one more does not (m4x4 costs four).
    std::string text = "vs.1.1\n";
    for (int i = 0; i < 31; ++i) text += "m4x4 oPos, v0, c0\n";
    Vs11Assembly a;
    ASSERT_TRUE(AssembleVs11(text + "mov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\n", &a)) << a.errors;
    EXPECT_EQ(a.instructionSlots, 128);
    EXPECT_NE(Errors(text + "m4x4 r0, v0, c0\nmov r1, v0\n").find("line 34: the program needs more than 128"),
              std::string::npos);
}

TEST(D3DXAssembleShader, hands_out_tokens_errors_and_def_declarations_in_buffers) {
    const char good[] = "vs.1.1\ndef c3, 1, 2, 3, 4\nmov oPos, v0\n";
    LPD3DXBUFFER code = nullptr, errors = nullptr, constants = nullptr;
    ASSERT_EQ(D3DXAssembleShader(good, sizeof good - 1, 0, &constants, &code, &errors), D3D_OK);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(errors, nullptr);
    const DWORD* t = static_cast<const DWORD*>(code->GetBufferPointer());
    ASSERT_EQ(code->GetBufferSize(), 11 * sizeof(DWORD));
    EXPECT_EQ(t[0], 0xFFFE0101u);
    EXPECT_EQ(t[10], 0x0000FFFFu);
    ASSERT_NE(constants, nullptr);
    ASSERT_EQ(constants->GetBufferSize(), 5 * sizeof(DWORD));
    const DWORD* decl = static_cast<const DWORD*>(constants->GetBufferPointer());
    EXPECT_EQ(decl[0], 0x82000003u);  // constant block: register 3, one register
    EXPECT_EQ(decl[4], 0x40800000u);  // 4.0
    EXPECT_EQ(code->AddRef(), 2u);
    EXPECT_EQ(code->Release(), 1u);
    code->Release();
    constants->Release();

    const char bad[] = "vs.1.1\nmov oPos, v0\nmul r0, c0, c1\n";
    code = reinterpret_cast<LPD3DXBUFFER>(1);
    ASSERT_EQ(D3DXAssembleShader(bad, sizeof bad - 1, 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_STREQ(static_cast<const char*>(errors->GetBufferPointer()),
                 "line 3: an instruction can read only one constant register\n");
    errors->Release();

    EXPECT_EQ(D3DXAssembleShader(nullptr, 0, 0, nullptr, &code, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXAssembleShader(good, sizeof good - 1, 0, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
