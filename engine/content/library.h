// The content folder: scene list, scene files and templates, loaded and checked.
//
// A file holds object nodes:
//   { "name": "pepper_2", "tag": "plant", "active": true, "position": [x, y, z],
//     "scale": [x, y, z] or s, "rotation": degrees, "base": "crops/_crop",
//     "components": [ { "type": "Plant", "level": 2, ... } ], "children": [ ... ] }
// "base" names a template whose tree this node starts from: keys of the node replace the
// base's, a component entry merges into the base's entry of the same type (or is added),
// a child merges into the base's child of the same name (or is added).
// Templates live in templates/<name>.json (one root node); a template whose file name starts
// with "_" is a skeleton for others to base on, checked through the templates made from it;
// scenes in scenes/<name>.json, {"objects": [...], "hideCursor": bool, "pauseOnFocusLoss": bool};
// scenes.json lists scene names by build index, {"scenes": [...], "start": "name"}.
//
// Refs are written as paths: in a scene "Canvas/ProgressBar" from the scene's roots; inside a
// template (or a node with a "base") relative to its root, "." for the root itself, and
// "/Canvas/x" from the scene's roots.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/game_object.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Runtime;

class Library {
public:
    explicit Library(std::filesystem::path contentDir);
    ~Library();

    const std::filesystem::path& dir() const { return dir_; }

    // Scene names by build index, from scenes.json.
    const std::vector<std::string>& sceneNames();
    // The scene a plain start opens: scenes.json's "start" (a name), else build index 0.
    int startScene();
    // Builds scene `index` into an empty scene (objects, refs, checks, then Awake/OnEnable).
    void buildScene(Scene& scene, int index);
    // With `awaken` false the objects are built and checked but none of their components runs.
    void buildSceneFile(Scene& scene, const std::string& relativeFile, bool awaken = true);
    // Builds scene `index` into a scratch scene, checking every object, ref and component, and
    // throws it away without running anything: the content check of --check.
    void checkScene(Runtime& runtime, int index);
    // Wires this library into a runtime: scene list and scene factory.
    void attachTo(Runtime& runtime);

    // The prototype of a template, built on first use; throws ContentError when broken.
    const GameObject& prototype(const std::string& name);
    TemplateRef ref(const std::string& name) { return TemplateRef(name, this); }
    // Loads every template and scene once, so broken content fails at start, not mid-match.
    void checkAll();

    // Reads the content folder afresh: every template is built again and every scene checked
    // (in scratch scenes of `runtime`), as at start. When that succeeds the new content
    // replaces the old and generation() moves on, so copies made from now on follow the new
    // templates (objects already in a scene stay as they are); when it fails the ContentError
    // is thrown and the old content stays in use, untouched.
    void reload(Runtime& runtime);
    // Changes with every reload: what a TemplateRef remembered of an older one is stale.
    std::uint64_t generation() const { return generation_; }
    // The content files the last scene built into a live scene was made from: its scene
    // file, the templates its nodes base on, and the clip files it reads. Sprites and sounds
    // are not among them: a new picture or sound reaches objects already in the scene.
    const std::set<std::string>& sceneSources() const { return sceneSources_; }
    // Every template name under templates/, skeletons included, in a stable order.
    std::vector<std::string> templateNames() const;

    // Text that stands in for the content file `relative` (a scene, template or clip) without
    // it being on disk; loaded and checked like the file. The fuzzers feed content this way.
    void provide(const std::string& relative, std::string text);

    // A content-relative file path, checked: relative, no "..", exists under the folder.
    std::filesystem::path checkAsset(const std::string& relative, LoadContext& ctx) const;
    std::filesystem::path resolve(const Asset& asset) const { return dir_ / asset.path; }
    // Every sound file (.wav, .ogg) that the content loaded so far names, in the order first
    // named: the sound player decodes them ahead, so no clip stalls a frame when first played.
    const std::vector<std::string>& soundsNamed() const { return soundsNamed_; }
    // Every file (picture, sound, clip) the content loaded so far names, with where it was
    // first named, in that order: --check decodes each.
    struct NamedFile {
        std::string relative;          // under the content folder
        std::string namedIn, jsonPath; // the content file and place that first named it
    };
    const std::vector<NamedFile>& filesNamed() const { return filesNamed_; }

private:
    struct Built;
    struct Loaded; // what a reload replaces, kept aside until the new content has loaded
    Loaded takeLoaded();
    void restoreLoaded(Loaded&& old);
    const Json& rawFile(const std::string& relative, LoadContext* requester);
    struct ResolvedTemplate {
        Json tree;                      // the template's root node with its bases merged in
        std::vector<std::string> chain; // the names of those bases
    };
    static constexpr int kDeepestBase = 256;
    // The node with its chain of bases merged in; `chain` gets the names of those bases.
    Json resolveBase(const Json& node, LoadContext& ctx, int depth, std::vector<std::string>& chain);
    Json resolveNode(const Json& node, const std::string& nodeFile, LoadContext& ctx, int depth,
                     std::vector<std::string>& chain);
    const ResolvedTemplate& resolvedTemplate(const std::string& name, LoadContext& ctx, int depth);
    // Fails when the real place of a content file (symlinks followed) is outside the folder.
    void checkInside(const std::string& relative, LoadContext* ctx) const;
    GameObject* buildNode(const Json& node, LoadContext& ctx, Scene* scene, GameObject* parent, Built& out);
    void loadComponent(GameObject& object, const Json& entry, LoadContext& ctx, Built& out);
    void finish(LoadContext& ctx, Scene* scene, Built& out, bool validate = true);
    static std::string templateFile(const std::string& name, LoadContext* ctx);

    std::filesystem::path dir_;
    std::vector<std::string> sceneNames_;
    bool sceneNamesLoaded_ = false;
    int startScene_ = 0;
    std::map<std::string, Json> files_;
    std::map<std::string, std::string> provided_; // file texts that stand in for files
    std::map<std::string, std::vector<std::unique_ptr<GameObject>>> prototypes_;
    std::vector<std::string> building_; // templates being built, to catch base cycles
    std::map<std::string, ResolvedTemplate> resolved_;
    std::vector<std::string> resolving_; // templates whose bases are being merged, outermost first
    // Templates whose trees are being built, outermost first: a child based on one of them
    // would contain itself without end.
    std::vector<std::string> expanding_;
    mutable std::vector<std::string> soundsNamed_;
    mutable std::set<std::string> soundsSeen_;
    mutable std::vector<NamedFile> filesNamed_;
    bool checkingOnly_ = false;               // building a scene only to check it (checkScene)
    mutable std::set<std::string> filesSeen_; // named files found sound on disk
    mutable std::filesystem::path realDir_;   // the folder with its symlinks resolved
    std::uint64_t generation_ = 1;
    std::set<std::string> sceneSources_;
    std::set<std::string>* recordingSources_ = nullptr; // while a live scene is built
};

} // namespace engine
