// The parts of the siege workload both implementations share: the random source, the crop
// grid, the enemies' start and respawn places and the result line. The rules themselves are
// written twice, once on Box2D (siege_raw.cpp) and once as engine components (siege.cpp).
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace siege {

constexpr int kFrames = 3600;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCropColumns = 6, kCropRows = 5, kCrops = kCropColumns * kCropRows;
constexpr int kEnemies = 300;
constexpr float kRangeRadius = 3.0f;
constexpr int kFireCooldown = 30;
constexpr float kFanDegrees = 10.0f;
constexpr float kBulletRadius = 0.1f, kBulletSpeed = 8.0f;
constexpr int kBulletLife = 45, kBulletHits = 2;
constexpr float kEnemyRadius = 0.3f, kEnemyDamping = 2.0f, kEnemySpeed = 1.0f;
constexpr float kKnockSpeed = 3.0f;
constexpr int kKnockFrames = 18, kEnemyHealth = 5;
constexpr float kRespawnRadius = 12.0f, kStopDistance = 0.5f;
constexpr float kPi = 3.14159265358979f;

struct Point {
    float x = 0, y = 0;
};

class Lcg {
public:
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ / 4294967296.0;
    }

private:
    std::uint32_t s_ = 12345;
};

inline Point cropAt(int i) {
    return {static_cast<float>(i % kCropColumns) - 2.5f, static_cast<float>(i / kCropColumns) - 2.0f};
}

inline Point startAt(Lcg& rng) {
    float angle = static_cast<float>(2 * kPi * rng.next());
    float radius = static_cast<float>(8 + 6 * rng.next());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

inline Point respawnAt(Lcg& rng) {
    float angle = static_cast<float>(2 * kPi * rng.next());
    return {kRespawnRadius * std::cos(angle), kRespawnRadius * std::sin(angle)};
}

// Unit vector from a to b, +x when they coincide.
inline Point direction(Point from, Point to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) return {1, 0};
    return {dx / len, dy / len};
}

inline Point rotated(Point v, float degrees) {
    float r = degrees * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Velocity toward the nearest crop, or none within the stop distance.
inline Point walkVelocity(Point at) {
    int best = 0;
    float bestD2 = INFINITY;
    for (int i = 0; i < kCrops; ++i) {
        Point c = cropAt(i);
        float dx = c.x - at.x, dy = c.y - at.y;
        float d2 = dx * dx + dy * dy;
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i;
        }
    }
    if (std::sqrt(bestD2) < kStopDistance) return {};
    Point d = direction(at, cropAt(best));
    return {d.x * kEnemySpeed, d.y * kEnemySpeed};
}

struct Result {
    long fired = 0, hits = 0, kills = 0, pool = 0;
};

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

inline void print(const char* impl, double wallSeconds, const Result& r) {
    std::printf(
        "siege impl=%s frames=%d wall_s=%.4f ms_per_frame=%.4f fired=%ld hits=%ld kills=%ld pool=%ld\n", impl,
        kFrames, wallSeconds, wallSeconds * 1000.0 / kFrames, r.fired, r.hits, r.kills, r.pool);
}

} // namespace siege
