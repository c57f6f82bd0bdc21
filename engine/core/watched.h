// A value that tells its owner when a write changes it, and otherwise reads like the plain
// value, so code written against a plain field mostly compiles unchanged:
//
//   object.localScale = {2, 2, 1};   float w = object.localScale.x;   Vec3 p = object.localPosition;
//
// It is written whole, through assignment (a Vec2 or Vec3 reads its axes as `.x`, `.y`,
// `.z`, which are read-only), so no write slips past the owner. A write of the value it
// already holds tells nobody. The owner provides `void watchedWritten()`, called after the
// new value is in place.
#pragma once

#include "engine/core/math.h"

#include <type_traits>

namespace engine {

// The axes a watched vector reads as members; plain values have none.
template <class T> struct WatchedAxes {
    explicit WatchedAxes(const T&) {}
};
template <> struct WatchedAxes<Vec2> {
    explicit WatchedAxes(const Vec2& v) : x(v.x), y(v.y) {}
    const float& x;
    const float& y;
};
template <> struct WatchedAxes<Vec3> {
    explicit WatchedAxes(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    const float& x;
    const float& y;
    const float& z;
};

template <class T, class Owner> class Watched : public WatchedAxes<T> {
public:
    explicit Watched(Owner& owner, T value = {}) : WatchedAxes<T>(value_), owner_(owner), value_(value) {}
    // Not copied with its owner: `auto v = object.localPosition` would keep a second value
    // nobody watches. Read it as a T instead.
    Watched(const Watched&) = delete;

    Watched& operator=(const T& value) {
        if (value == value_) return *this;
        value_ = value;
        owner_.watchedWritten();
        return *this;
    }
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    template <class D> Watched& operator+=(const D& d) { return *this = value_ + d; }
    template <class D> Watched& operator-=(const D& d) { return *this = value_ - d; }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

    // A vector's own operators are members, which never convert their left side.
    T operator+(const T& o) const requires(!std::is_arithmetic_v<T>) { return value_ + o; }
    T operator-(const T& o) const requires(!std::is_arithmetic_v<T>) { return value_ - o; }
    T operator*(float s) const requires(!std::is_arithmetic_v<T>) { return value_ * s; }

private:
    Owner& owner_;
    T value_;
};

} // namespace engine
