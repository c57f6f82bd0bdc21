/*
 * Compares a fresh snapshot of the content folder with the one in use and has the library read
 * everything again only if they differ. What describes the running scene is gathered before that
 * read, since the read may replace it. The new snapshot is adopted only once the read has
 * succeeded, and then the scene either goes on or is loaded anew.
 */
#include "engine/content/content_reload.h"

#include "engine/content/content_error.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace engine {

namespace {
bool isMedia(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // Lower case makes "A.PNG" count as a picture; the unsigned char parameter keeps negative
    // values, which std::tolower does not accept, away from it.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg" || ext == ".png" || ext == ".wav" || ext == ".ogg";
}
} // namespace

ContentReload::ContentReload(Library& library)
    : library_(library), inUse_(FolderSnapshot::take(library.dir())) {}

ReloadOutcome ContentReload::reload(Runtime& runtime) {
    ReloadOutcome out;
    const auto started = std::chrono::steady_clock::now();
    auto took = [&] {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        return " in " + std::to_string(ms.count()) + " ms";
    };
    // Taken before the library reads, so a file saved during the read differs from this snapshot
    // and is found by the next reload.
    FolderSnapshot now = FolderSnapshot::take(library_.dir());
    out.changed = now.changedSince(inUse_);
    if (out.changed.empty()) {
        log::info("content reload: no file changed");
        return out;
    }
    // Remembered by name because an index may mean another scene in the new list. It stays empty
    // when no listed scene is running, which rules out a restart below.
    std::string scene;
    if (int index = runtime.currentSceneIndex(); index >= 0 && index < runtime.sceneCount())
        scene = library_.sceneNames()[static_cast<std::size_t>(index)];
    // A copy of the old set: the question is what the running scene was built from, not what the
    // new content would use.
    const std::set<std::string> sources = library_.sceneSources();
    try {
        library_.reload(runtime);
    } catch (const ContentError& e) {
        // The snapshot stays: the next reload compares with the content still in use.
        out.kind = ReloadOutcome::Kind::Failed;
        out.error = e.what();
        log::error(std::string("content error: ") + e.what() + " (the game goes on with the content it had)");
        return out;
    }
    inUse_ = std::move(now);
    for (const auto& f : out.changed)
        if (isMedia(f)) out.media.push_back(f);
    library_.attachTo(runtime); // the scene list may have changed
    bool restart = std::any_of(out.changed.begin(), out.changed.end(),
                               [&](const std::string& f) { return sources.count(f) != 0; });
    const std::string files =
        std::to_string(out.changed.size()) + " file" + (out.changed.size() == 1 ? "" : "s");
    if (!restart || scene.empty()) {
        out.kind = ReloadOutcome::Kind::Applied;
        log::info("content reloaded: " + files + " changed; new objects follow them (read" + took() + ")");
        return out;
    }
    // Looked up only after attachTo, so the index belongs to the new list; a scene no longer found
    // there gives way to the start scene.
    int index = runtime.sceneIndex(scene);
    if (index < 0) index = library_.startScene();
    out.kind = ReloadOutcome::Kind::SceneRestarted;
    runtime.loadSceneNow(index);
    log::info("content reloaded: " + files + " changed, among them what scene \"" + scene +
              "\" is made of; it starts again (read and started" + took() + ")");
    return out;
}

} // namespace engine
