#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>

namespace engine {

// A 4x4 float matrix acting on column vectors (p' = M * p), stored column-major
// so that data() can go straight to a graphics API. (row, col) indexes it.
struct Matrix4x4 {
    std::array<float, 16> m{}; // m[col * 4 + row]

    constexpr Matrix4x4() = default;

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 zero() { return {}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetColumn(int col, Vector4 v);
    void SetRow(int row, Vector4 v);

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Projection with a vertical field of view in degrees. View space looks down
    // -z; clip-space z runs -1 (near) to 1 (far).
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of an object at from looking at to, with up hint.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Singular matrices invert to zero; this says whether inverse() is meaningful.
    float determinant() const;

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform (ignores the projective row); faster and what transforms use.
    // Inline: the renderer runs it for every vertex of every frame.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Per-axis length of the basis columns (ignores skew and sign).
    Vector3 lossyScale() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const = default;
};

} // namespace engine
