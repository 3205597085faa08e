vs.1.1
; a waving tuft: phases, a sine series, an offset that grows towards the top
mul r0, c14, v0.x
mad r0, c15, v0.y, r0
mov r1, c1.x
mad r0, r1, c16, r0
frc r2.xy, r0
frc r3.xy, r0.zwzw
mov r2.zw, r3.xyxy
mov r9, c0.y
mad r2, r2, c10.x, -r9
mul r2, r2, c17.w
mul r3, r2, r2
mul r4, r3, r2
mad r5, r4, c8.x, r2
mul r4, r4, r3
mad r5, r4, c8.y, r5
dp4 r6.x, r5, c11
dp4 r6.y, r5, c12
dp4 r6.z, r5, c13
add r7.x, c0.z, -v7.y
mul r7.x, r7.x, r7.x
mad r8.xyz, r6, r7.x, v0
mov r8.w, c0.z
m4x4 oPos, r8, c4
dp4 r9.x, r5, c18
mad oD0, c19.xzxz, -r9.x, c19.y
mov oT0.xy, v7
