/*
 * Holds the parts of field reflection that need no template parameter: copying between components,
 * the loaders for vectors, colours, assets, templates and refs, and the cached lookup behind
 * TemplateRef. The loaders test the shape of the JSON first and report through LoadContext::fail,
 * which throws, so the lines after a failed test do not run. Refs are only recorded here, to be
 * resolved once the tree exists.
 */
#include "engine/content/fields.h"

#include "engine/content/library.h"

namespace engine {

// Joins the pushed steps: "objects" then 3 gives "/objects/3". At the top it is empty, which
// ContentError shows as "/".
std::string LoadContext::jsonPath() const {
    std::string out;
    for (auto& p : path_)
        out += "/" + p;
    return out;
}

// Pairs the fields by position, and each assign casts both pointers to its own field's type. Both
// components must therefore list the same types in the same order; the double bound guards only
// against lists of different length.
void Fields::copy(Component& from, Component& to) {
    Fields a = collector(), b = collector();
    from.fields(a);
    to.fields(b);
    for (std::size_t i = 0; i < a.collected_.size() && i < b.collected_.size(); ++i)
        b.collected_[i].assign(b.collected_[i].ptr, a.collected_[i].ptr);
}

namespace {
// Both bounds are inclusive; one element that is not a number refuses the whole list.
bool numbers(const Json& j, std::size_t lo, std::size_t hi) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
} // namespace

void FieldTraits<Vec2>::load(const Json& j, Vec2& v, LoadContext& c) {
    if (!numbers(j, 2, 2)) c.fail("expected [x, y]");
    v = {j[0].get<float>(), j[1].get<float>()};
}

void FieldTraits<Vec3>::load(const Json& j, Vec3& v, LoadContext& c) {
    if (!numbers(j, 2, 3)) c.fail("expected [x, y] or [x, y, z]");
    v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

void FieldTraits<Color>::load(const Json& j, Color& v, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The two allowed lengths leave an even number of characters after '#', so s[i + 1] below
        // stays inside the string. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, and
        // alpha keeps its initial 1.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                ok = false;
            else
                ch[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) c.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    if (!numbers(j, 3, 4)) c.fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

void FieldTraits<Asset>::load(const Json& j, Asset& v, LoadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) c.fail("expected a file path under content/");
    v.path = j.get<std::string>();
    // Without a library there is nothing to check against, and the path is taken as written.
    if (c.library()) c.library()->checkAsset(v.path, c);
}

void FieldTraits<TemplateRef>::load(const Json& j, TemplateRef& v, LoadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    // The order matters: a const Json may not be indexed with a key it lacks, so contains() comes
    // before j["template"]. The size test refuses extra keys beside it.
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string() || j.size() != 1)
        c.fail("expected {\"template\": \"name\"} or null");
    std::string name = j["template"].get<std::string>();
    if (c.library()) {
        // Only check the file exists here: templates may name each other (or themselves).
        c.push("template");
        c.library()->checkAsset("templates/" + name + ".json", c);
        c.pop();
    }
    // With no library the ref keeps its name, but it converts to false and get() returns null.
    v = TemplateRef(name, c.library());
}

void loadRefPath(const Json& j, ObjectHandle& slot, LoadContext& c, const char* needsComponent) {
    if (j.is_null()) {
        slot = {};
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) c.fail("expected a path to an object, or null");
    // The slot's address is kept, so whatever holds it must not move before the path is resolved;
    // the list loader resizes its vector before loading the elements, which keeps these addresses
    // valid. The JSON path is saved now because the context moves on.
    c.pendingRefs().push_back({&slot, j.get<std::string>(), c.jsonPath(), needsComponent, c.scope()});
}

Json dumpRef(ObjectHandle h) {
    GameObject* o = h.resolve();
    return o ? Json(o->serial()) : Json(nullptr);
}

const GameObject* TemplateRef::get() const {
    if (!library_ || name_.empty()) return nullptr;
    // A pointer from an earlier generation is replaced here before it can be handed out, so
    // callers should ask again after a reload and not keep the result.
    if (!prototype_ || generation_ != library_->generation()) {
        prototype_ = &library_->prototype(name_);
        generation_ = library_->generation();
    }
    return prototype_;
}

} // namespace engine
