vs.1.1
def c90, 0.5, 1.5, -2, 4
mov r0, v0
add r1, r0, c0
sub r2, r1, -v0.yzxw
mul r3, r2, c90
mad r4, r3, c1.x, r2
dp3 r5.x, r4, c2
dp4 r5.y, r4, c3
min r6, r5, c4
max r7, r6, v1
slt r8, r7, c5
sge r9, r8, v2
rcp r10.x, r9.w
rsq r10.y, r9.z
exp r10.z, r9.x
expp r11, r9.y
log r11.x, r9.x
logp r11.y, r9.y
lit r0, r11
dst r1, r0, r11
frc r2.xy, r1
mov a0.x, r2.x
mov r3, c[a0.x + 70]
mov r4, c[a0.x + 3]
m4x4 oPos, r0, c4
m4x3 r5.xyz, r1, c10
m3x4 r6, r1, c20
m3x3 r7.xyz, r1, r8
m3x2 oT0.xy, v7, c30
mov oD0, r5
mov oD1, r6
mov oT7, r7
mov oFog.x, r3.z
mov oPts.x, r4.w
nop
