// Reloading the content folder while the game runs, for modders: F5, or a watched folder that
// changed. Templates are built again, so copies made from then on follow the new ones; the
// pictures and sounds that changed are named for the backend to read again. A change to what
// the running scene was built from (its scene file, a template its nodes base on, a clip it
// reads, the scene list) cannot reach objects already made: the scene starts again. Broken
// content is reported as --check reports it and the game goes on with what it had.
#pragma once

#include "engine/platform/folder_watch.h"

#include <string>
#include <vector>

namespace engine {

class Library;
class Runtime;

struct ReloadOutcome {
    enum class Kind {
        Unchanged,      // no file changed since the content in use was loaded
        Applied,        // the new content is in use; the scene goes on
        SceneRestarted, // the new content is in use and the scene started again
        Failed,         // the content is broken; the old content stays in use
    };
    Kind kind = Kind::Unchanged;
    std::vector<std::string> changed; // files changed since the content in use was loaded
    std::vector<std::string> media;   // of them, the pictures and sounds
    std::string error;                // Failed: file, JSON path and what was expected
};

class ContentReload {
public:
    // Takes the folder as it is now as the content in use (construct it right after loading).
    explicit ContentReload(Library& library);

    // Loads the content again if a file changed since the content in use was loaded; logs
    // what came of it. Call between frames.
    ReloadOutcome reload(Runtime& runtime);

private:
    Library& library_;
    FolderSnapshot inUse_; // the folder when the content in use was read
};

} // namespace engine
