#include <cmath>

#include "platform/gfx/d3dx/d3dx_math.h"

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION{0, 0, 0, 1};
    return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    float length = std::sqrt(D3DXQuaternionDot(q, q));
    if (length == 0.0f) {
        *out = D3DXQUATERNION{0, 0, 0, 0};
    } else {
        *out = D3DXQUATERNION{q->x / length, q->y / length, q->z / length, q->w / length};
    }
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    float s = std::sin(angle / 2), c = std::cos(angle / 2);
    *out = D3DXQUATERNION{n.x * s, n.y * s, n.z * s, n.x == 0 && n.y == 0 && n.z == 0 ? 1.0f : c};
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    // The largest of w, x, y, z is found from the diagonal and the rest from the off-diagonal
    // sums, which keeps the division away from zero.
    float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;  // 4w
        q = {(m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s};
    } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
        float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2;  // 4x
        q = {0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s};
    } else if (m->_22 >= m->_33) {
        float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2;  // 4y
        q = {(m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s};
    } else {
        float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2;  // 4z
        q = {(m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s};
    }
    *out = q;
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
    float cosine = D3DXQuaternionDot(a, b);
    float sign = 1.0f;
    if (cosine < 0) {  // q and -q are the same rotation: take the shorter way
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t, wb = t;
    if (cosine < 0.9999f) {
        float angle = std::acos(cosine);
        float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    *out = D3DXQUATERNION{wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w};
    return out;
}
