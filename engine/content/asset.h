// Content values that name things outside the field list: files under content/ and templates.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Library;

// A file under the content folder (a sprite or a sound), as a path relative to it.
struct Asset {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const Asset&) const = default;
};

// A template by name ("crops/pepper_3"). The template is built on first use and shared.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name, Library* library) : name_(std::move(name)), library_(library) {}
    const std::string& name() const { return name_; }
    // The template's root (a prototype outside every scene); null for none. The library keeps
    // each prototype until the content is reloaded, so the answer is remembered for as long
    // as the library's generation stays the same: rules and the bot ask for the same templates
    // many times a second, and after a reload they get the new ones.
    const GameObject* get() const;
    explicit operator bool() const { return !name_.empty() && library_; }
    bool operator==(const TemplateRef& o) const { return name_ == o.name_; }

private:
    std::string name_;
    Library* library_ = nullptr;
    mutable const GameObject* prototype_ = nullptr;
    mutable std::uint64_t generation_ = 0; // the library's generation prototype_ came from
};

} // namespace engine
