// Field reflection. Each component lists its fields once:
//
//   void fields(engine::Fields& f) override { f("coin", coin)("creatPrice", creatPrice); }
//
// and that one list loads the field from content JSON, copies it when a template is
// instantiated, points refs at the new copies after a copy, and writes it into state dumps.
// The value types a field may have are those with a FieldTraits specialisation below.
#pragma once

#include "engine/content/asset.h"
#include "engine/content/content_error.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/watched.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class Library;

struct ObjectHandleHash {
    std::size_t operator()(ObjectHandle h) const {
        std::uint64_t key = (std::uint64_t(h.slot) << 32) ^ h.generation;
        // Where size_t is 32 bits (the browser build) both halves still count.
        if constexpr (sizeof(std::size_t) < sizeof key)
            return static_cast<std::size_t>(key ^ (key >> 32));
        else
            return static_cast<std::size_t>(key);
    }
};
using RemapTable = std::unordered_map<ObjectHandle, ObjectHandle, ObjectHandleHash>;

// Where a load is, for error messages and for refs that resolve once the tree exists.
class LoadContext {
public:
    LoadContext(std::string file, Library* library) : file_(std::move(file)), library_(library) {}

    const std::string& file() const { return file_; }
    // Errors of a part merged in from a base template name the file it was written in.
    void setFile(std::string file) { file_ = std::move(file); }
    Library* library() const { return library_; }
    std::string jsonPath() const;
    void push(const std::string& key) { path_.push_back(key); }
    void push(std::size_t index) { path_.push_back(std::to_string(index)); }
    void pop() { path_.pop_back(); }
    [[noreturn]] void fail(const std::string& expected) const {
        throw ContentError(file_, jsonPath(), expected);
    }

    // A ref written as a path; resolved after the tree is built.
    struct PendingRef {
        ObjectHandle* slot;
        std::string path;
        std::string jsonPath;
        const char* needsComponent; // type the target must carry, or null
        GameObject* scope;          // root the path is relative to (null: scene roots)
    };
    std::vector<PendingRef>& pendingRefs() { return refs_; }
    GameObject* scope() const { return scope_; }
    void setScope(GameObject* scope) { scope_ = scope; }

private:
    std::string file_;
    Library* library_;
    std::vector<std::string> path_;
    std::vector<PendingRef> refs_;
    GameObject* scope_ = nullptr;
};

// Names of an enum's values in content, e.g.
//   template <> struct EnumNames<FillMethod> { static constexpr std::pair<const char*, FillMethod> values[] =
//   ...; };
template <class E> struct EnumNames;

template <class T, class = void> struct FieldTraits;

class Fields {
public:
    enum class Mode { Load, Dump, Collect, Remap, Refs };
    // Called with every ref a component's fields hold, lists and maps included.
    using RefVisitor = std::function<void(const char* field, ObjectHandle handle)>;

    static Fields loader(const Json& object, LoadContext& ctx) { return Fields(Mode::Load, &object, &ctx); }
    static Fields dumper(Json& out) { return Fields(Mode::Dump, &out); }
    static Fields remapper(const RemapTable& table) {
        Fields f(Mode::Remap);
        f.remap_ = &table;
        return f;
    }
    static Fields collector() { return Fields(Mode::Collect); }
    static Fields refVisitor(const RefVisitor& visit) {
        Fields f(Mode::Refs);
        f.visit_ = &visit;
        return f;
    }

    template <class T> Fields& operator()(const char* name, T& value) {
        switch (mode_) {
        case Mode::Load:
            seen_.push_back(name);
            if (auto it = in_->find(name); it != in_->end()) {
                ctx_->push(name);
                FieldTraits<T>::load(*it, value, *ctx_);
                ctx_->pop();
            }
            break;
        case Mode::Dump:
            (*out_)[name] = FieldTraits<T>::dump(value);
            break;
        case Mode::Remap:
            FieldTraits<T>::remap(value, *remap_);
            break;
        case Mode::Refs:
            visitRefs(name, value);
            break;
        case Mode::Collect:
            collected_.push_back({&value, [](void* dst, const void* src) {
                                      *static_cast<T*>(dst) = *static_cast<const T*>(src);
                                  }});
            break;
        }
        return *this;
    }

    Mode mode() const { return mode_; }
    // Refs mode: whether the fields walked so far include a ref or a list of refs, even one
    // that is empty now.
    bool hasRefFields() const { return refFields_; }
    const std::vector<const char*>& seen() const { return seen_; }

    // Copies every field of `from` into `to` (same type) through their field lists.
    static void copy(Component& from, Component& to);

private:
    template <class T> struct IsRef : std::false_type {};
    template <class T> struct IsRef<Ref<T>> : std::true_type {};
    template <class T> struct HoldsRefs : IsRef<T> {};
    template <class T> struct HoldsRefs<std::vector<T>> : HoldsRefs<T> {};
    template <class T> struct HoldsRefs<std::map<std::string, T>> : HoldsRefs<T> {};
    template <class T> void visitRefs(const char* name, T& value) {
        if constexpr (HoldsRefs<T>::value) {
            refFields_ = true;
            if constexpr (IsRef<T>::value)
                (*visit_)(name, value.handle());
            else
                for (auto& e : value)
                    visitRefs(name, elementOf(e));
        }
    }
    template <class E> static E& elementOf(E& e) { return e; }
    template <class K, class E> static E& elementOf(std::pair<K, E>& e) { return e.second; }

    explicit Fields(Mode m, const Json* in = nullptr, LoadContext* ctx = nullptr)
        : mode_(m), in_(in), ctx_(ctx) {}
    Fields(Mode m, Json* out) : mode_(m), out_(out) {}

    struct Slot {
        void* ptr;
        void (*assign)(void*, const void*);
    };
    Mode mode_;
    const Json* in_ = nullptr;
    LoadContext* ctx_ = nullptr;
    Json* out_ = nullptr;
    const RemapTable* remap_ = nullptr;
    const RefVisitor* visit_ = nullptr;
    bool refFields_ = false;
    std::vector<const char*> seen_;
    std::vector<Slot> collected_;
};

// ---- traits for plain values -------------------------------------------------------------

template <class T> struct PlainTraits {
    static void remap(T&, const RemapTable&) {}
};

template <> struct FieldTraits<bool> : PlainTraits<bool> {
    static void load(const Json& j, bool& v, LoadContext& c) {
        if (!j.is_boolean()) c.fail("expected true or false");
        v = j.get<bool>();
    }
    static Json dump(const bool& v) { return v; }
};

template <> struct FieldTraits<int> : PlainTraits<int> {
    static void load(const Json& j, int& v, LoadContext& c) {
        if (!j.is_number_integer()) c.fail("expected an integer");
        // Whole numbers above the signed 64-bit range are stored unsigned; read signed they
        // would wrap round to small (even negative) values.
        auto x = j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX ? std::int64_t{INT32_MAX} + 1
                                                                              : j.get<std::int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) c.fail("expected an integer that fits 32 bits");
        v = static_cast<int>(x);
    }
    static Json dump(const int& v) { return v; }
};

template <> struct FieldTraits<float> : PlainTraits<float> {
    static void load(const Json& j, float& v, LoadContext& c) {
        if (!j.is_number()) c.fail("expected a number");
        v = j.get<float>();
    }
    static Json dump(const float& v) { return v; }
};

template <> struct FieldTraits<std::string> : PlainTraits<std::string> {
    static void load(const Json& j, std::string& v, LoadContext& c) {
        if (!j.is_string()) c.fail("expected a string");
        v = j.get<std::string>();
    }
    static Json dump(const std::string& v) { return v; }
};

template <> struct FieldTraits<Vec2> : PlainTraits<Vec2> {
    static void load(const Json& j, Vec2& v, LoadContext& c);
    static Json dump(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <> struct FieldTraits<Vec3> : PlainTraits<Vec3> {
    static void load(const Json& j, Vec3& v, LoadContext& c);
    static Json dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels 0..1.
template <> struct FieldTraits<Color> : PlainTraits<Color> {
    static void load(const Json& j, Color& v, LoadContext& c);
    static Json dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// A file under content/ ("sprites/crops/pepper_1.svg"); must exist and stay inside content/.
template <> struct FieldTraits<Asset> : PlainTraits<Asset> {
    static void load(const Json& j, Asset& v, LoadContext& c);
    static Json dump(const Asset& v) { return v.empty() ? Json(nullptr) : Json(v.path); }
};

// {"template": "crops/pepper_3"} or null.
template <> struct FieldTraits<TemplateRef> : PlainTraits<TemplateRef> {
    static void load(const Json& j, TemplateRef& v, LoadContext& c);
    static Json dump(const TemplateRef& v) { return v ? Json(v.name()) : Json(nullptr); }
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainTraits<E> {
    static void load(const Json& j, E& v, LoadContext& c) {
        std::string options;
        if (j.is_string())
            for (auto& [name, value] : EnumNames<E>::values) {
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            }
        for (auto& [name, value] : EnumNames<E>::values)
            options += std::string(options.empty() ? "" : ", ") + '"' + name + '"';
        c.fail("expected one of " + options);
    }
    static Json dump(const E& v) {
        for (auto& [name, value] : EnumNames<E>::values)
            if (value == v) return name;
        return nullptr;
    }
};

// A watched field loads, dumps and copies as its plain value; every write tells its owner.
template <class T, class Owner> struct FieldTraits<Watched<T, Owner>> {
    static void load(const Json& j, Watched<T, Owner>& v, LoadContext& c) {
        T plain = v;
        FieldTraits<T>::load(j, plain, c);
        v = plain;
    }
    static Json dump(const Watched<T, Owner>& v) { return FieldTraits<T>::dump(v.get()); }
    static void remap(Watched<T, Owner>&, const RemapTable&) {}
};

// ---- refs ---------------------------------------------------------------------------------

void loadRefPath(const Json& j, ObjectHandle& slot, LoadContext& c, const char* needsComponent);
Json dumpRef(ObjectHandle h);
inline void remapHandle(ObjectHandle& h, const RemapTable& t) {
    if (auto it = t.find(h); it != t.end()) h = it->second;
}

// A ref is written as a path: "Canvas/ProgressBar" from the scene's roots, "/Canvas/x" from
// the scene's roots inside a template instance, "body/sprite" inside a template (relative to
// its root, "." for the root itself), or null.
template <class T> struct FieldTraits<Ref<T>> {
    static void load(const Json& j, Ref<T>& v, LoadContext& c) {
        const char* needs = nullptr;
        if constexpr (!std::is_same_v<T, GameObject>) needs = T::kTypeName;
        loadRefPath(j, v.handle(), c, needs);
    }
    static Json dump(const Ref<T>& v) { return dumpRef(v.handle()); }
    static void remap(Ref<T>& v, const RemapTable& t) { remapHandle(v.handle(), t); }
};

// ---- containers ---------------------------------------------------------------------------

template <class T> struct FieldTraits<std::vector<T>> {
    static void load(const Json& j, std::vector<T>& v, LoadContext& c) {
        if (!j.is_array()) c.fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            c.push(i);
            FieldTraits<T>::load(j[i], v[i], c);
            c.pop();
        }
    }
    static Json dump(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& e : v)
            out.push_back(FieldTraits<T>::dump(e));
        return out;
    }
    static void remap(std::vector<T>& v, const RemapTable& t) {
        for (auto& e : v)
            FieldTraits<T>::remap(e, t);
    }
};

template <class T> struct FieldTraits<std::map<std::string, T>> {
    static void load(const Json& j, std::map<std::string, T>& v, LoadContext& c) {
        if (!j.is_object()) c.fail("expected an object of named values");
        for (auto& [key, value] : j.items()) {
            c.push(key);
            FieldTraits<T>::load(value, v[key], c);
            c.pop();
        }
    }
    static Json dump(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (auto& [k, e] : v)
            out[k] = FieldTraits<T>::dump(e);
        return out;
    }
    static void remap(std::map<std::string, T>& v, const RemapTable& t) {
        for (auto& [k, e] : v)
            FieldTraits<T>::remap(e, t);
    }
};

} // namespace engine
