// Small vector and colour types shared by every engine layer.
#pragma once

#include <climits>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-6f ? *this * (1.0f / l) : Vec3{};
    }
    Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

// The unit vector from `from` towards `to`, or zero when the two are at most `minDistance`
// apart (a hit or an aim from exactly on top has no direction).
inline Vec3 towards(Vec3 from, Vec3 to, float minDistance = 0.00001f) {
    Vec3 d = to - from;
    float length = d.length();
    return length <= minDistance ? Vec3{} : d * (1.0f / length);
}

// Rotates a 2D direction about the z axis by an angle in degrees.
inline Vec3 rotateZ(Vec3 v, float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// a + b, stopping at the integer limits instead of wrapping (purses and counters).
inline int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace engine
