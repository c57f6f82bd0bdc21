/*
 * Turns the JSON files of a content folder into game objects, either as prototypes kept per
 * template or as the objects of a scene. A file is parsed by rawFile, its chain of bases is merged
 * as plain JSON, and buildNode then creates objects and components from the merged tree. Refs are
 * collected along the way and bound in finish, once the whole tree exists; component validation
 * follows, and a live scene is awakened last. Parsed files, merged templates and prototypes are
 * cached until a reload sets them aside, and they come back if the new content fails. Errors
 * travel as exceptions, so the lists that track work in progress are unwound on each failure path.
 */
#include "engine/content/library.h"

#include "engine/content/content_json.h"
#include "engine/content/registry.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace engine {

// What one build gathers for finish and for its caller. Parents are added before their children,
// so the first object of a template build is its root. In a prototype build the objects belong to
// this struct until they are stored, so a throw midway frees them.
struct Library::Built {
    std::vector<GameObject*> objects;               // file order
    std::vector<std::unique_ptr<GameObject>> owned; // prototypes only
    struct Entry {
        // Not owned: the component belongs to its object after attach, so the pointer is good
        // while that object lives.
        Component* component;
        std::string file;
        std::string jsonPath;
    };
    std::vector<Entry> components;
};

// Sounds already named, provided texts and the resolved folder path are not part of this, so they
// carry on through a reload.
struct Library::Loaded {
    std::vector<std::string> sceneNames;
    bool sceneNamesLoaded = false;
    int startScene = 0;
    std::map<std::string, Json> files;
    std::map<std::string, std::vector<std::unique_ptr<GameObject>>> prototypes;
    std::map<std::string, ResolvedTemplate> resolved;
    std::vector<NamedFile> filesNamed;
    std::set<std::string> filesSeen;
};

Library::Library(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}
Library::~Library() = default;

namespace {
// Judges the text alone, without touching the disk. A part must equal ".." to be refused: "a/../b"
// fails, while "a..b/c" passes. Symlinks are left to checkInside.
bool safeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

// A sound that the mixer could not read shows at load, not as silence in the middle of a
// match: its first bytes must say what its name says. Empty when the file is fine.
std::string soundFileProblem(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    if (ext != ".wav" && ext != ".ogg") return "";
    char head[36] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    // Cut to the bytes really read, so a short or unreadable file gives a short string. The size
    // tests below come first because compare throws when its start lies beyond the end.
    std::string h(head, static_cast<std::size_t>(in.gcount()));
    if (ext == ".wav" && (h.size() < 12 || h.compare(0, 4, "RIFF") != 0 || h.compare(8, 4, "WAVE") != 0))
        return "a WAV file (RIFF/WAVE)";
    // An Ogg page whose first packet is a Vorbis identification header.
    if (ext == ".ogg" &&
        (h.size() < 35 || h.compare(0, 4, "OggS") != 0 || h.compare(28, 7, "\x01vorbis") != 0))
        return "an Ogg Vorbis file";
    // The sizes asked for above are the end of the last field compared: 8 + 4 = 12 for WAV, 28 + 7
    // = 35 for Ogg. Offset 28 is where the first packet starts after a 27-byte page header and a
    // segment table of one entry.
    return "";
}
} // namespace

std::filesystem::path Library::checkAsset(const std::string& relative, LoadContext& ctx) const {
    if (!safeRelative(relative))
        ctx.fail("expected a path relative to the content folder without \"..\", got \"" + relative + "\"");
    std::filesystem::path full = dir_ / relative;
    // Provided text need not exist on disk, so it skips the disk checks and is not listed among
    // the named files.
    if (provided_.count(relative)) return full;
    // A file is looked at on disk once; the many objects that name the same sprite or sound
    // then cost nothing more (the files do not change during a run).
    if (!filesSeen_.count(relative)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec))
            ctx.fail("file \"" + relative + "\" not found under content/");
        checkInside(relative, &ctx); // a symlink may still lead out of the folder
        if (std::string kind = soundFileProblem(full); !kind.empty())
            ctx.fail("file \"" + relative + "\" is not " + kind);
        // Marked as seen after the checks have passed, so a file that failed is examined again the
        // next time it is named.
        filesSeen_.insert(relative);
        filesNamed_.push_back({relative, ctx.file(), ctx.jsonPath()});
    }
    // A clip file is read into the scene's objects: a change to it cannot reach them.
    if (recordingSources_ && full.extension() == ".json" && !relative.starts_with("templates/"))
        recordingSources_->insert(relative);
    // A scene only checked is not played yet: its sounds are decoded ahead once it loads.
    if (auto ext = full.extension();
        !checkingOnly_ && (ext == ".wav" || ext == ".ogg") && soundsSeen_.insert(relative).second)
        soundsNamed_.push_back(relative);
    return full;
}

// Forgets the parsed form of the file as well as the merged trees; otherwise rawFile would go on
// answering with the old JSON.
void Library::provide(const std::string& relative, std::string text) {
    files_.erase(relative);
    resolved_.clear(); // any template's merged tree may include this file
    provided_[relative] = std::move(text);
}

// The reference points into a map, whose entries stay put while other files are added, so callers
// may hold it through nested loads. It ends when provide erases that entry or a reload drops the
// files. With a requester, a missing file is reported at the place that named it; without one,
// against the file itself.
const Json& Library::rawFile(const std::string& relative, LoadContext* requester) {
    if (auto it = files_.find(relative); it != files_.end()) return it->second;
    std::string text;
    if (auto it = provided_.find(relative); it != provided_.end()) {
        text = it->second;
    } else {
        std::ifstream in(dir_ / relative, std::ios::binary);
        if (!in) {
            if (requester) requester->fail("file \"" + relative + "\" not found under content/");
            throw ContentError((dir_ / relative).string(), "", "file not found");
        }
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    // The right side runs first, so text that fails to parse leaves no empty entry behind in the
    // cache.
    return files_[relative] = parseContentJson(text, (dir_ / relative).string());
}

// Maps "crops/_crop" to "templates/crops/_crop.json". Without a context the error is thrown
// directly, naming the templates folder.
std::string Library::templateFile(const std::string& name, LoadContext* ctx) {
    if (!safeRelative(name)) {
        std::string msg = "expected a template name without \"..\", got \"" + name + "\"";
        if (ctx) ctx->fail(msg);
        throw ContentError("templates", "", msg);
    }
    return "templates/" + name + ".json";
}

// Reads the list once and keeps it; the position in the list is the build index. Each listed scene
// file must exist, but its objects are not looked at here.
const std::vector<std::string>& Library::sceneNames() {
    if (sceneNamesLoaded_) return sceneNames_;
    const Json& j = rawFile("scenes.json", nullptr);
    LoadContext ctx((dir_ / "scenes.json").string(), this);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        ctx.fail("expected {\"scenes\": [\"title\", \"game\", ...]}");
    ctx.push("scenes");
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        ctx.push(i);
        const Json& n = j["scenes"][i];
        if (!n.is_string() || !safeRelative(n.get<std::string>())) ctx.fail("expected a scene name");
        checkAsset("scenes/" + n.get<std::string>() + ".json", ctx);
        sceneNames_.push_back(n.get<std::string>());
        ctx.pop();
    }
    ctx.pop();
    if (j.contains("start")) {
        ctx.push("start");
        const Json& s = j["start"];
        auto it = s.is_string() ? std::find(sceneNames_.begin(), sceneNames_.end(), s.get<std::string>())
                                : sceneNames_.end();
        if (it == sceneNames_.end()) ctx.fail("expected the name of one of the listed scenes");
        // With scenes ["title", "game"] and start "game" this gives 1. Without a "start" key the
        // value stays 0.
        startScene_ = static_cast<int>(it - sceneNames_.begin());
    }
    sceneNamesLoaded_ = true;
    return sceneNames_;
}

int Library::startScene() {
    // The start index is filled in as a side effect of reading the scene list, so the list has to
    // be loaded first.
    sceneNames();
    return startScene_;
}

void Library::attachTo(Runtime& runtime) {
    // The factory captures this library by pointer, so the library must outlive the runtime's use
    // of it. The scene list is read here, so a broken one throws before the factory is set.
    runtime.setSceneFactory([this](Scene& scene, int index) { buildScene(scene, index); }, sceneNames());
}

// ---- base merging -------------------------------------------------------------------------

namespace {
// The string at `key` of a node, or `fallback` when the node has none there (or something else
// than a string, which the build of that node reports in its place).
std::string stringAt(const Json& node, const char* key, const std::string& fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Lays `over` on top of `base` in place. Components pair up by type and children by name; any
// other key is replaced whole, so a position [1, 2, 3] is not mixed with the base's numbers. Lists
// are paired only when both sides hold an array; otherwise the new value simply takes the place of
// the old.
void mergeInto(Json& base, const Json& over, const std::string& overFile) {
    for (auto& [key, value] : over.items()) {
        if (key == "components" && value.is_array() && base.contains(key) && base[key].is_array()) {
            Json& list = base[key];
            // A base entry that has taken one override is not offered to the next. With two
            // entries of the same type on each side, the first pairs with the first and the second
            // with the second.
            std::set<std::size_t> used;
            for (auto entry : value) {
                // The entry is a copy, so it can be marked. The mark is merged like any other
                // field, so errors in a merged component name the overriding file rather than the
                // base's.
                if (entry.is_object()) entry["$file"] = overFile;
                bool merged = false;
                // The two different fallbacks below keep two entries that both lack a type from
                // being taken for a match.
                for (std::size_t i = 0; entry.is_object() && i < list.size() && !merged; ++i) {
                    if (used.count(i) || !list[i].is_object() ||
                        stringAt(list[i], "type", "") != stringAt(entry, "type", "?"))
                        continue;
                    for (auto& [k, v] : entry.items())
                        list[i][k] = v;
                    used.insert(i);
                    merged = true;
                }
                if (!merged) list.push_back(entry);
            }
        } else if (key == "children" && value.is_array() && base.contains(key) && base[key].is_array()) {
            Json& list = base[key];
            for (auto& child : value) {
                bool merged = false;
                for (auto& existing : list) {
                    if (child.is_object() && existing.is_object() && child.contains("name") &&
                        child["name"].is_string() && stringAt(existing, "name", "") == child["name"]) {
                        // Recursion applies the same rules at each depth, so an override can reach
                        // a grandchild by repeating the names on the way down. A child without a
                        // name cannot be paired and is added.
                        mergeInto(existing, child, overFile);
                        merged = true;
                        break;
                    }
                }
                if (!merged) list.push_back(child);
            }
        } else {
            base[key] = value;
        }
    }
}

// Marks every component entry of a tree with the file it was written in, for error messages.
void markFile(Json& node, const std::string& file) {
    // Marks already present are kept, because entries that came from a deeper base carry that
    // base's file. Malformed nodes are passed over here and reported when they are built.
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && !c.contains("$file")) c["$file"] = file;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& c : *it)
            markFile(c, file);
}
} // namespace

Json Library::resolveBase(const Json& node, LoadContext& ctx, int depth, std::vector<std::string>& chain) {
    return resolveNode(node, ctx.file(), ctx, depth, chain);
}

// Merges the base of this one node; a "base" on a child stays in the tree until buildNode reaches
// that child. The chain lists the nearest base first: a node based on "a", itself based on "b",
// gets "a", "b".
Json Library::resolveNode(const Json& node, const std::string& nodeFile, LoadContext& ctx, int depth,
                          std::vector<std::string>& chain) {
    if (!node.is_object()) ctx.fail("expected an object node {\"name\": ..., \"components\": [...]}");
    auto it = node.find("base");
    if (it == node.end()) return node;
    if (!it->is_string()) {
        ctx.push("base");
        ctx.fail("expected a template name");
    }
    const ResolvedTemplate& base = resolvedTemplate(it->get<std::string>(), ctx, depth);
    chain.push_back(it->get<std::string>());
    chain.insert(chain.end(), base.chain.begin(), base.chain.end());
    // A copy, since the cached tree is shared by the other nodes that base on the same template.
    Json merged = base.tree;
    Json over = node;
    over.erase("base");
    mergeInto(merged, over, nodeFile);
    return merged;
}

// Each template's tree with its bases merged in is made once and kept, so a long chain of
// bases, or many templates on one deep base, costs one merge per template rather than one per
// template and level.
const Library::ResolvedTemplate& Library::resolvedTemplate(const std::string& name, LoadContext& ctx,
                                                           int depth) {
    if (auto done = resolved_.find(name); done != resolved_.end()) return done->second;
    ctx.push("base");
    // A name still being merged further out means the bases lead back to it. Without this test the
    // recursion would run on until the depth limit and give a less helpful message.
    if (std::find(resolving_.begin(), resolving_.end(), name) != resolving_.end())
        ctx.fail("expected a chain of base templates without a cycle (\"" + name + "\" bases on itself)");
    // The first base is looked up at depth 0, so depth 255 is the 256th and the last allowed. A
    // base found in the cache returns before this test.
    if (depth >= kDeepestBase)
        ctx.fail("expected a chain of at most " + std::to_string(kDeepestBase) + " base templates");
    std::string file = templateFile(name, &ctx);
    // Done before reading, so a link that leads out of the folder is refused without opening its
    // target.
    checkInside(file, &ctx);
    const Json& raw = rawFile(file, &ctx);
    ctx.pop();
    resolving_.push_back(name);
    ResolvedTemplate made;
    try {
        made.tree = resolveNode(raw, (dir_ / file).string(), ctx, depth + 1, made.chain);
    } catch (...) {
        // Without this, a later attempt at the same template after a failure would be reported as
        // a cycle.
        resolving_.pop_back();
        throw;
    }
    resolving_.pop_back();
    markFile(made.tree, (dir_ / file).string());
    return resolved_[name] = std::move(made);
}

void Library::checkInside(const std::string& relative, LoadContext* ctx) const {
    if (provided_.count(relative)) return;
    std::error_code ec;
    auto real = std::filesystem::weakly_canonical(dir_ / relative, ec);
    if (realDir_.empty()) realDir_ = std::filesystem::weakly_canonical(dir_, ec);
    auto rel = real.lexically_relative(realDir_);
    if (!rel.empty() && *rel.begin() != "..") return;
    std::string msg = "file \"" + relative + "\" lies outside the content folder";
    if (ctx) ctx->fail(msg);
    throw ContentError((dir_ / relative).string(), "", msg);
}

// ---- building -----------------------------------------------------------------------------

namespace {
// Takes `names` onto the list of templates being expanded for the life of the scope.
struct Expanding {
    std::vector<std::string>& list;
    std::size_t before;
    Expanding(std::vector<std::string>& l, const std::vector<std::string>& names)
        : list(l), before(l.size()) {
        list.insert(list.end(), names.begin(), names.end());
    }
    // Cuts the list back to its old length, also during an exception. This drops whatever was
    // added since, so these scopes must end in the reverse order of their start.
    ~Expanding() { list.resize(before); }
};

// Keys outside this set fail the build, so a misspelt one is not silently ignored. A new node key
// must be added here and to the message in buildNode.
const std::set<std::string> kNodeKeys = {"name",     "tag",        "active",   "position", "scale",
                                         "rotation", "components", "children", "base"};
} // namespace

// Builds a node, then its components, then its children by recursion. With a scene the object is
// created in it; with a null scene it becomes a prototype object owned by `out`. Nothing is
// awakened here, and refs are merely noted for finish.
GameObject* Library::buildNode(const Json& raw, LoadContext& ctx, Scene* scene, GameObject* parent,
                               Built& out) {
    bool hasBase = raw.is_object() && raw.contains("base");
    std::vector<std::string> chain;
    Json node = resolveBase(raw, ctx, 0, chain);
    // A base that is already being expanded further out would nest without end, for example a
    // template "a" with a child based on "a". Siblings may share a base, because each node's names
    // leave the list when that node is done.
    for (const auto& name : chain)
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
            ctx.push("base");
            ctx.fail("expected templates without a cycle of bases: \"" + name + "\" would contain itself");
        }
    Expanding expanding(expanding_, chain);
    // Prototypes that get built while a live scene loads have no scene and add nothing here.
    if (recordingSources_ && scene)
        for (const auto& name : chain)
            recordingSources_->insert(templateFile(name, &ctx));
    for (auto& [key, value] : node.items())
        if (!kNodeKeys.count(key)) {
            ctx.push(key);
            ctx.fail(
                "expected one of name, tag, active, position, scale, rotation, components, children, base");
        }
    auto str = [&](const char* key, std::string fallback) {
        if (!node.contains(key)) return fallback;
        ctx.push(key);
        std::string v;
        FieldTraits<std::string>::load(node[key], v, ctx);
        ctx.pop();
        return v;
    };
    std::string name = str("name", "GameObject");
    GameObject* object;
    if (scene) {
        object = &scene->createQuiet(name, parent);
    } else {
        out.owned.push_back(std::make_unique<GameObject>(name));
        object = out.owned.back().get();
        if (parent) object->setParent(parent);
    }
    out.objects.push_back(object);
    object->tag = str("tag", "");
    if (node.contains("active")) {
        ctx.push("active");
        bool active = true;
        FieldTraits<bool>::load(node["active"], active, ctx);
        object->active_ = active;
        ctx.pop();
    }
    if (node.contains("position")) {
        ctx.push("position");
        Vec3 position;
        FieldTraits<Vec3>::load(node["position"], position, ctx);
        object->localPosition = position;
        ctx.pop();
    }
    if (node.contains("scale")) {
        ctx.push("scale");
        if (node["scale"].is_number()) {
            float s = node["scale"].get<float>();
            object->localScale = {s, s, s};
        } else {
            Vec3 scale;
            FieldTraits<Vec3>::load(node["scale"], scale, ctx);
            // A scale of [2, 3] becomes (2, 3, 1), and a plain 2 becomes (2, 2, 2).
            if (node["scale"].size() == 2) scale.z = 1;
            object->localScale = scale;
        }
        ctx.pop();
    }
    if (node.contains("rotation")) {
        ctx.push("rotation");
        float rotation = 0;
        FieldTraits<float>::load(node["rotation"], rotation, ctx);
        object->localRotation = rotation;
        ctx.pop();
    }

    // Saved because a based node may sit inside another one; its following siblings need the outer
    // scope back. A node without a base keeps the scope around it, which at the top of a scene is
    // none, so its refs start at the scene's roots.
    GameObject* savedScope = ctx.scope();
    if (hasBase) ctx.setScope(object); // refs written in a template are relative to its root

    if (node.contains("components")) {
        ctx.push("components");
        if (!node["components"].is_array()) ctx.fail("expected a list of components");
        for (std::size_t i = 0; i < node["components"].size(); ++i) {
            ctx.push(i);
            loadComponent(*object, node["components"][i], ctx, out);
            ctx.pop();
        }
        ctx.pop();
    }
    if (node.contains("children")) {
        ctx.push("children");
        if (!node["children"].is_array()) ctx.fail("expected a list of child objects");
        for (std::size_t i = 0; i < node["children"].size(); ++i) {
            ctx.push(i);
            buildNode(node["children"][i], ctx, scene, object, out);
            ctx.pop();
        }
        ctx.pop();
    }
    ctx.setScope(savedScope);
    return object;
}

// Creates the component by its type name, lets it read its own fields, and then refuses leftover
// keys. A key counts as known when fields() visited it during this load, so a field that a
// component visits only under some condition is an unknown key the rest of the time.
void Library::loadComponent(GameObject& object, const Json& entry, LoadContext& ctx, Built& out) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        ctx.fail("expected a component {\"type\": \"Name\", ...fields}");
    std::string type = entry["type"].get<std::string>();
    std::string file = stringAt(entry, "$file", ctx.file());
    auto component = ComponentRegistry::create(type);
    if (!component) {
        ctx.push("type");
        ctx.fail("unknown component type \"" + type + "\"");
    }
    std::string outer = ctx.file();
    // Entries of one merged tree can come from different files. The context points at the entry's
    // own file while its fields load and is set back afterwards for the entries that follow.
    ctx.setFile(file);
    Fields loader = Fields::loader(entry, ctx);
    component->fields(loader);
    for (auto& [key, value] : entry.items()) {
        if (key == "type" || key == "$file") continue;
        bool known = false;
        for (const char* s : loader.seen())
            if (key == s) known = true;
        if (!known) {
            ctx.push(key);
            ctx.fail("unknown field \"" + key + "\" of " + type);
        }
    }
    ctx.setFile(outer);
    // The raw pointer must be taken before the next line moves the component into its object.
    out.components.push_back({component.get(), file, ctx.jsonPath()});
    object.attach(std::move(component));
}

// Binds the collected refs first and validates second, so a component's validate sees its refs
// filled in. Running after the whole tree is built lets a ref point at an object written later in
// the file. The slots are written through pointers, so the objects holding them must still be
// alive.
void Library::finish(LoadContext& ctx, Scene* scene, Built& out, bool validate) {
    for (auto& ref : ctx.pendingRefs()) {
        GameObject* target = nullptr;
        const std::string& p = ref.path;
        auto fromRoots = [&](const std::string& path) -> GameObject* {
            if (!scene) return nullptr;
            // For "Canvas/ProgressBar" the root looked for is "Canvas" and the rest is searched
            // below it. Without a slash the whole path is the root's name. When several roots
            // share a name, the next one is tried if the child is not found under the first.
            std::size_t slash = path.find('/');
            std::string first = path.substr(0, slash);
            for (GameObject* r : scene->roots())
                if (r->name == first) {
                    if (slash == std::string::npos) return r;
                    if (GameObject* hit = r->findChild(path.substr(slash + 1))) return hit;
                }
            return nullptr;
        };
        if (p[0] == '/') {
            if (!scene)
                throw ContentError(
                    ctx.file(), ref.jsonPath,
                    "expected a path relative to the template root (\"/\" paths are for scenes)");
            target = fromRoots(p.substr(1));
        } else if (ref.scope) {
            target = p == "." ? ref.scope : ref.scope->findChild(p);
        } else {
            target = fromRoots(p);
        }
        if (!target) throw ContentError(ctx.file(), ref.jsonPath, "no object at path \"" + p + "\"");
        if (ref.needsComponent && !target->componentByType(ref.needsComponent))
            throw ContentError(ctx.file(), ref.jsonPath,
                               "object \"" + p + "\" must carry a " + std::string(ref.needsComponent));
        *ref.slot = target->handle();
    }
    ctx.pendingRefs().clear();
    // Skeletons stop here: their refs have been bound, but their components are not validated.
    if (!validate) return;
    for (auto& e : out.components) {
        Validator v(e.file, e.jsonPath);
        e.component->validate(v);
    }
}

// Returns the cached root or builds the whole template. The prototype is stored after its refs and
// checks have passed, so a broken template is not cached and fails again on the next request. The
// reference lasts until a reload replaces the prototypes.
const GameObject& Library::prototype(const std::string& name) {
    if (auto it = prototypes_.find(name); it != prototypes_.end()) return *it->second.front();
    // Validation of a component may ask for further prototypes. A request that leads back to a
    // template still being built would recurse without end, so it is refused.
    for (auto& b : building_)
        if (b == name)
            throw ContentError(templateFile(name, nullptr), "",
                               "expected templates without a cycle of bases");
    std::string file = templateFile(name, nullptr);
    checkInside(file, nullptr);
    const Json& raw = rawFile(file, nullptr);
    LoadContext ctx((dir_ / file).string(), this);
    building_.push_back(name);
    Built built;
    try {
        GameObject* root;
        {
            // The chain buildNode collects holds the names of the bases but not the template's
            // own, so that is added here. The scope closes before finish: if checking "a" builds a
            // "b" with a child based on "a", that is not a cycle.
            Expanding expanding(expanding_, {name}); // its own tree only, not what its checks build
            root = buildNode(raw, ctx, nullptr, nullptr, built);
        }
        // The root is the scope of every relative ref in the template.
        for (auto& r : ctx.pendingRefs())
            if (!r.scope) r.scope = root;
        // The last part of the name decides: "crops/_crop" is a skeleton, "_old/crop" is not.
        bool skeleton = std::filesystem::path(name).filename().string().starts_with("_");
        finish(ctx, nullptr, built, !skeleton);
    } catch (...) {
        building_.pop_back();
        throw;
    }
    building_.pop_back();
    auto& stored = prototypes_[name];
    // Moving the list moves the owning pointers, not the objects, so handles and component
    // pointers made during the build remain good.
    stored = std::move(built.owned);
    for (auto& o : stored)
        o->templateName = name;
    return *stored.front();
}

// Nodes are built first, then finish binds and checks them, and awakening comes last so that no
// component runs with an unbound ref. Scene flags are written as they are read, so a failure can
// leave the scene partly filled.
void Library::buildSceneFile(Scene& scene, const std::string& relative, bool awaken) {
    const Json& j = rawFile(relative, nullptr);
    LoadContext ctx((dir_ / relative).string(), this);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        ctx.fail("expected a scene {\"objects\": [...]}");
    for (auto& [key, value] : j.items()) {
        ctx.push(key);
        if (key == "hideCursor")
            FieldTraits<bool>::load(value, scene.hideCursor, ctx);
        else if (key == "pauseOnFocusLoss")
            FieldTraits<bool>::load(value, scene.pauseOnFocusLoss, ctx);
        else if (key != "objects")
            ctx.fail("expected one of objects, hideCursor, pauseOnFocusLoss");
        ctx.pop();
    }
    Built built;
    ctx.push("objects");
    for (std::size_t i = 0; i < j["objects"].size(); ++i) {
        ctx.push(i);
        buildNode(j["objects"][i], ctx, &scene, nullptr, built);
        ctx.pop();
    }
    ctx.pop();
    finish(ctx, &scene, built);
    if (awaken) scene.awaken(built.objects);
}

void Library::checkScene(Runtime& runtime, int index) {
    const auto& names = sceneNames();
    // An index outside the list, negative ones included, throws std::out_of_range.
    const std::string& name = names.at(static_cast<std::size_t>(index));
    Scene scratch(runtime, name);
    checkingOnly_ = true;
    try {
        buildSceneFile(scratch, "scenes/" + name + ".json", false);
    } catch (...) {
        // If the flag stayed set after a failure, sounds named by later scenes would not be queued
        // for decoding.
        checkingOnly_ = false;
        throw;
    }
    checkingOnly_ = false;
}

void Library::buildScene(Scene& scene, int index) {
    const auto& names = sceneNames();
    const std::string file = "scenes/" + names.at(static_cast<std::size_t>(index)) + ".json";
    std::set<std::string> sources{"scenes.json", file};
    // Points at a local set, so it has to be reset on both ways out or later builds would write to
    // a dead object.
    recordingSources_ = &sources;
    try {
        buildSceneFile(scene, file);
    } catch (...) {
        recordingSources_ = nullptr;
        throw;
    }
    recordingSources_ = nullptr;
    // Replaced after success, so a failed build leaves the sources of the last good scene in
    // place.
    sceneSources_ = std::move(sources);
}

std::vector<std::string> Library::templateNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    auto templates = dir_ / "templates";
    if (std::filesystem::is_directory(templates, ec))
        for (auto& e : std::filesystem::recursive_directory_iterator(templates, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            // Names use "/" on every platform, as in "crops/pepper", so they match the way content
            // files write them. The sort below is needed because directory iteration has no fixed
            // order.
            names.push_back(e.path().lexically_relative(templates).replace_extension("").generic_string());
        }
    std::sort(names.begin(), names.end());
    return names;
}

// Builds every template, skeletons included, and reads the scene list. The objects inside the
// scenes are covered by checkScene.
void Library::checkAll() {
    for (const auto& name : templateNames())
        prototype(name);
    sceneNames();
}

// Moves the loaded content out and leaves the library as if nothing had been read. The clears
// after the moves matter because a moved-from container is only promised to be valid, not empty.
Library::Loaded Library::takeLoaded() {
    Loaded old;
    old.sceneNames = std::move(sceneNames_);
    old.sceneNamesLoaded = std::exchange(sceneNamesLoaded_, false);
    old.startScene = std::exchange(startScene_, 0);
    old.files = std::move(files_);
    old.prototypes = std::move(prototypes_);
    old.resolved = std::move(resolved_);
    old.filesNamed = std::move(filesNamed_);
    old.filesSeen = std::move(filesSeen_);
    sceneNames_.clear();
    files_.clear();
    prototypes_.clear();
    resolved_.clear();
    filesNamed_.clear();
    filesSeen_.clear();
    return old;
}

// Overwrites whatever the failed load had put in place, so partly loaded new content is dropped.
void Library::restoreLoaded(Loaded&& old) {
    sceneNames_ = std::move(old.sceneNames);
    sceneNamesLoaded_ = old.sceneNamesLoaded;
    startScene_ = old.startScene;
    files_ = std::move(old.files);
    prototypes_ = std::move(old.prototypes);
    resolved_ = std::move(old.resolved);
    filesNamed_ = std::move(old.filesNamed);
    filesSeen_ = std::move(old.filesSeen);
}

// The old content is held in a local while the new is loaded, so both exist for a time. On success
// the old prototypes are destroyed on return, and references to them end there. The generation
// goes from 1 to 2 on success, and from 1 to 3 on failure, so that nothing remembered during the
// failed attempt is taken as current.
void Library::reload(Runtime& runtime) {
    Loaded old = takeLoaded();
    // A new generation at once: what a check below builds must not pass for the old content,
    // nor, should the reload fail, for the content kept.
    ++generation_;
    try {
        checkAll();
        // The list was filled by checkAll just before. Each scene is built in a scratch scene, so
        // the one being played is not touched.
        for (std::size_t i = 0; i < sceneNames_.size(); ++i)
            checkScene(runtime, static_cast<int>(i));
    } catch (...) {
        building_.clear();
        resolving_.clear();
        expanding_.clear();
        checkingOnly_ = false;
        restoreLoaded(std::move(old));
        ++generation_;
        throw;
    }
}

} // namespace engine
