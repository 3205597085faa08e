// D3DX maths against values worked out by hand in Direct3D's conventions (row vectors,
// left-handed, a * b applies a first).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/d3dx/d3dx_math.h"

namespace {

constexpr float kEps = 1e-5f;
const float kHalfPi = D3DX_PI / 2;

void ExpectVec(const D3DXVECTOR3& v, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps) {
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), eps) << "element _" << r + 1 << c + 1;
}

D3DXVECTOR3 Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &p, &m);
}

TEST(D3dxMath, rotations_turn_the_axes_the_left_handed_way) {
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, kHalfPi);
    D3DXMatrixRotationY(&ry, kHalfPi);
    D3DXMatrixRotationZ(&rz, kHalfPi);
    ExpectVec(Transform({0, 1, 0}, rx), 0, 0, 1);   // +y to +z
    ExpectVec(Transform({0, 0, 1}, rx), 0, -1, 0);
    ExpectVec(Transform({0, 0, 1}, ry), 1, 0, 0);   // +z to +x
    ExpectVec(Transform({1, 0, 0}, ry), 0, 0, -1);
    ExpectVec(Transform({1, 0, 0}, rz), 0, 1, 0);   // +x to +y
    // Rotation about an arbitrary axis agrees with the named ones.
    D3DXVECTOR3 yAxis(0, 3, 0);
    D3DXMATRIX axis;
    D3DXMatrixRotationAxis(&axis, &yAxis, 0.7f);
    D3DXMatrixRotationY(&ry, 0.7f);
    ExpectMatrixNear(axis, ry);
}

TEST(D3dxMath, products_apply_the_left_matrix_first) {
    D3DXMATRIX t, r, s;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixRotationY(&r, kHalfPi);
    D3DXMatrixScaling(&s, 2, 3, 4);
    ExpectVec(Transform({0, 0, 0}, t * r), 3, 2, -1);  // moved to (1,2,3), then turned
    ExpectVec(Transform({0, 0, 0}, r * t), 1, 2, 3);
    ExpectVec(Transform({1, 1, 1}, s * t), 3, 5, 7);
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &s, &t);
    EXPECT_EQ(out, s * t);
    // out may alias an input.
    D3DXMATRIX a = s;
    D3DXMatrixMultiply(&a, &a, &t);
    EXPECT_EQ(a, s * t);
    // Yaw, pitch and roll: roll about z first, then pitch about x, then yaw about y.
    D3DXMATRIX ypr, rx, rz;
    D3DXMatrixRotationYawPitchRoll(&ypr, kHalfPi, kHalfPi, kHalfPi);
    ExpectVec(Transform({1, 0, 0}, ypr), 1, 0, 0, 1e-5f);  // x -> y (roll) -> z (pitch) -> x (yaw)
    ExpectVec(Transform({0, 0, 1}, ypr), 0, -1, 0, 1e-5f);
}

TEST(D3dxMath, transpose_inverse_and_determinant) {
    D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), t;
    D3DXMatrixTranspose(&t, &m);
    EXPECT_EQ(t._12, 5.0f);
    EXPECT_EQ(t._41, 4.0f);
    EXPECT_EQ(t._44, 16.0f);

    D3DXMATRIX s, tr, inv, expected, is, it;
    D3DXMatrixScaling(&s, 2, 4, 8);
    D3DXMatrixTranslation(&tr, 1, 2, 3);
    D3DXMATRIX st = s * tr;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &st), nullptr);
    EXPECT_NEAR(det, 64.0f, 1e-4f);
    D3DXMatrixTranslation(&it, -1, -2, -3);
    D3DXMatrixScaling(&is, 0.5f, 0.25f, 0.125f);
    ExpectMatrixNear(inv, it * is);

    D3DXMATRIX general(2, -1, 0, 0.5f, 1, 3, -2, 0, 0, 1, 4, 1, 0.25f, 0, 1, 2), gi, identity;
    ASSERT_NE(D3DXMatrixInverse(&gi, nullptr, &general), nullptr);
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(general * gi, identity, 1e-5f);
    EXPECT_NEAR(D3DXMatrixDeterminant(&general), 54.25f, 1e-4f);  // by cofactor expansion

    // A singular matrix has no inverse; the output is left alone.
    D3DXMATRIX sentinel = identity;
    EXPECT_EQ(D3DXMatrixInverse(&sentinel, &det, &m), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&sentinel));
}

TEST(D3dxMath, points_take_translation_and_the_w_divide_normals_do_not) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 5, 6, 7);
    D3DXVECTOR3 v(1, 0, 0), out;
    D3DXVec3TransformNormal(&out, &v, &m);
    ExpectVec(out, 1, 0, 0);
    D3DXVec3TransformCoord(&out, &v, &m);
    ExpectVec(out, 6, 6, 7);
    m._44 = 2;  // w = 2 halves the point
    D3DXVec3TransformCoord(&out, &v, &m);
    ExpectVec(out, 3, 3, 3.5f);
}

TEST(D3dxMath, camera_and_projection_matrices) {
    D3DXMATRIX view;
    D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectVec(Transform({0, 0, 0}, view), 0, 0, 10);
    ExpectVec(Transform({1, 2, 0}, view), 1, 2, 10);
    D3DXVECTOR3 eye2(10, 0, 0);  // looking down -x, left-handed: +z world is to the right
    D3DXMatrixLookAtLH(&view, &eye2, &at, &up);
    ExpectVec(Transform({0, 0, 1}, view), 1, 0, 10);

    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, kHalfPi, 2.0f, 1.0f, 101.0f);
    EXPECT_NEAR(proj._11, 0.5f, kEps);
    EXPECT_NEAR(proj._22, 1.0f, kEps);
    EXPECT_EQ(proj._34, 1.0f);
    EXPECT_EQ(proj._44, 0.0f);
    ExpectVec(Transform({0, 0, 1}, proj), 0, 0, 0);     // near plane at depth 0
    ExpectVec(Transform({0, 0, 101}, proj), 0, 0, 1);   // far plane at depth 1
    ExpectVec(Transform({2, 1, 1}, proj), 1, 1, 0);     // edge of the view at the near plane
    D3DXMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, 4, 2, 1, 11);
    ExpectVec(Transform({2, 1, 6}, ortho), 1, 1, 0.5f);
}

TEST(D3dxMath, quaternion_rotation_matrix_and_back) {
    const float angles[] = {0.3f, 1.5f, 2.9f, 3.1f};
    for (float a : angles) {
        D3DXQUATERNION q{0, std::sin(a / 2), 0, std::cos(a / 2)};
        D3DXMATRIX fromQ, ry;
        D3DXMatrixRotationQuaternion(&fromQ, &q);
        D3DXMatrixRotationY(&ry, a);
        ExpectMatrixNear(fromQ, ry);
        D3DXQUATERNION back;
        D3DXQuaternionRotationMatrix(&back, &ry);
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, 1e-5f) << a;
    }
    // A general rotation round-trips through the non-trace branches too.
    D3DXMATRIX ypr;
    D3DXMatrixRotationYawPitchRoll(&ypr, 2.5f, -1.2f, 3.0f);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &ypr);
    D3DXMATRIX again;
    D3DXMatrixRotationQuaternion(&again, &q);
    ExpectMatrixNear(again, ypr);
}

TEST(D3dxMath, slerp_follows_the_shorter_arc_at_constant_speed) {
    D3DXVECTOR3 y(0, 1, 0);
    D3DXQUATERNION a, b, mid, q30, r;
    D3DXQuaternionIdentity(&a);
    D3DXQuaternionRotationAxis(&b, &y, kHalfPi);
    D3DXQuaternionRotationAxis(&q30, &y, kHalfPi / 3);
    D3DXQuaternionSlerp(&r, &a, &b, 1.0f / 3);
    EXPECT_NEAR(D3DXQuaternionDot(&r, &q30), 1.0f, 1e-6f);
    D3DXQuaternionSlerp(&r, &a, &b, 0);
    EXPECT_NEAR(r.w, 1.0f, kEps);
    D3DXQuaternionSlerp(&r, &a, &b, 1);
    EXPECT_NEAR(D3DXQuaternionDot(&r, &b), 1.0f, 1e-6f);
    // -b is the same rotation: the result is the same 30-degree turn, not a 330-degree one.
    D3DXQUATERNION negB{-b.x, -b.y, -b.z, -b.w};
    D3DXQuaternionSlerp(&r, &a, &negB, 1.0f / 3);
    EXPECT_NEAR(D3DXQuaternionDot(&r, &q30), 1.0f, 1e-6f);
    // Nearly equal rotations do not divide by a vanishing sine.
    D3DXQUATERNION c{0, 1e-6f, 0, 1};
    D3DXQuaternionSlerp(&mid, &a, &c, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w));
    EXPECT_NEAR(mid.y, 0.5e-6f, 1e-9f);
}

TEST(D3dxMath, vector_helpers) {
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), out;
    ExpectVec(*D3DXVec3Cross(&out, &x, &y), 0, 0, 1);
    D3DXVECTOR3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5);
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&v, &x), 3);
    ExpectVec(*D3DXVec3Normalize(&out, &v), 0.6f, 0.8f, 0);
    D3DXVECTOR3 zero;
    ExpectVec(*D3DXVec3Normalize(&out, &zero), 0, 0, 0);
    ExpectVec(*D3DXVec3Lerp(&out, &x, &v, 0.5f), 2, 2, 0);
    D3DXPLANE p{0, 2, 0, -4}, n;
    D3DXPlaneNormalize(&n, &p);
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&n, &v), 2);
}

}  // namespace
