// An object's name or tag: reads as a std::string, and tells its object when it is written, so
// the scene's name and tag indexes stay current however the value is set.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class ObjectLabel {
public:
    enum class Kind { Name, Tag };

    ObjectLabel(GameObject& owner, Kind kind, std::string value = {})
        : owner_(owner), kind_(kind), value_(std::move(value)) {}
    ObjectLabel(const ObjectLabel&) = delete;

    ObjectLabel& operator=(std::string value);
    ObjectLabel& operator=(const char* value) { return *this = std::string(value); }
    ObjectLabel& operator=(const ObjectLabel& other) { return *this = other.value_; }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    // The string reads callers use most, so a label can stand where a string did.
    std::size_t find(std::string_view s, std::size_t from = 0) const { return value_.find(s, from); }
    std::string substr(std::size_t from, std::size_t n = std::string::npos) const {
        return value_.substr(from, n);
    }
    bool starts_with(std::string_view s) const { return value_.starts_with(s); }
    bool ends_with(std::string_view s) const { return value_.ends_with(s); }

    friend bool operator==(const ObjectLabel& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectLabel& a, const ObjectLabel& b) { return a.value_ == b.value_; }
    friend auto operator<=>(const ObjectLabel& a, std::string_view b) {
        // The order of string_view's own <=>, which older libc++ (the browser build's) lacks.
        return std::string_view(a.value_).compare(b) <=> 0;
    }
    friend std::string operator+(const ObjectLabel& a, std::string_view b) {
        return a.value_ + std::string(b);
    }
    friend std::string operator+(std::string_view a, const ObjectLabel& b) {
        return std::string(a) + b.value_;
    }
    friend std::string operator+(const ObjectLabel& a, char b) { return a.value_ + b; }
    friend std::string operator+(char a, const ObjectLabel& b) { return a + b.value_; }
    friend std::ostream& operator<<(std::ostream& os, const ObjectLabel& l) { return os << l.value_; }

private:
    GameObject& owner_;
    Kind kind_;
    std::string value_;
};

} // namespace engine
