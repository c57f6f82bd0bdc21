/*
 * Turns the outcome of a content reload into one English or Chinese message, picking the wording
 * by the outcome's kind and adding the changed-file count or the error text.
 */
#include "app/reload_note.h"

namespace app {

std::string reloadNote(const engine::ReloadOutcome& outcome, bool english) {
    using Kind = engine::ReloadOutcome::Kind;
    const std::string n = std::to_string(outcome.changed.size());
    // Only the English wording needs this: 1 gives "1 file", 2 gives "2 files".
    const bool one = outcome.changed.size() == 1;
    switch (outcome.kind) {
    case Kind::Unchanged:
        return english ? "Content reloaded: no file has changed." : "内容已重新读取：没有文件改动。";
    case Kind::Applied:
        return english ? "Content reloaded: " + n + (one ? " file" : " files") +
                             " changed. New objects use the new templates."
                       : "内容已重新读取：改动了 " + n + " 个文件。新出现的物体按新模板生成。";
    case Kind::SceneRestarted:
        return english
                   ? "Content reloaded: " + n + (one ? " file" : " files") +
                         " changed, and the running scene is made of them, so it has started again."
                   : "内容已重新读取：改动了 " + n + " 个文件，当前场景由这些文件构成，所以场景已重新开始。";
    case Kind::Failed:
        // The parentheses let the error follow either heading; without them the + would join it to
        // the Chinese one alone.
        return (english ? "Content error; the game goes on with the content it had:\n"
                        : "内容有误，游戏仍用原来的内容：\n") +
               outcome.error;
    }
    return {};
}

} // namespace app
