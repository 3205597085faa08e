#include "world/world_data.h"

namespace mediagen::world {

std::string GrassShaderText() {
  // Inputs: v0 = tuft vertex at four times world scale, v7 = its texture coordinates.
  // Constants as the grass pass sets them: c0 (0, 0.5, 1, 2), c1.x time in seconds, c4-c7 the
  // transposed world-view-projection, c8 the sine series, c10 the phase fix-up, c11-c13 the
  // wave weights per axis, c14/c15 phase per unit of x/y, c16 wave speeds, c17 (4, pi/2, pi,
  // 2 pi), c18 colour wave weights, c19 colour scale and bias.
  return R"(vs.1.1
; four wave phases from the position and the time
mul r0, c14, v0.x
mad r0, c15, v0.y, r0
mov r1, c1.x
mad r0, r1, c16, r0
; keep their fractional parts
expp r1.y, r0.x
mov r2.x, r1.y
expp r1.y, r0.y
mov r2.y, r1.y
expp r1.y, r0.z
mov r2.z, r1.y
expp r1.y, r0.w
mov r2.w, r1.y
; angles from -pi to pi
mul r2, r2, c10.x
sub r2, r2, c0.y
mul r0, r2, c17.w
; sine of each angle by its series to the ninth power
mul r5, r0, r0
mul r1, r5, r0
mul r6, r1, r5
mul r7, r6, r5
mul r8, r7, r5
mad r0, r1, c8.x, r0
mad r0, r6, c8.y, r0
mad r0, r7, c8.z, r0
mad r0, r8, c8.w, r0
; sway: the waves weighted per axis, growing with the square of the height in the tuft
dp4 r3.x, r0, c11
dp4 r3.y, r0, c12
dp4 r3.z, r0, c13
sub r4.x, c0.z, v7.y
mul r4.x, r4.x, r4.x
mul r3.xyz, r3.xyz, r4.x
add r2.xyz, v0.xyz, r3.xyz
mov r2.w, c0.z
m4x4 oPos, r2, c4
; colour: the bias, varied by the colour waves
dp4 r1.x, r0, c18
mov r9, c19
mad oD0, r9.xzxz, -r1.x, r9.y
mov oT0, v7
)";
}

}  // namespace mediagen::world
