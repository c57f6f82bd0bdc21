/*
 * Turns tutorial pages by cross-fading neighbouring groups, and holds a UI object at its place
 * among its siblings. For a turn, container finds the holder, pages lists its children, and turn
 * picks the fades from their alphas alone; no current page number is kept.
 */
#include "game/menus/teacher_ctrl.h"

#include "engine/content/validator.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"

namespace game {

// An object named in content wins over the fallback; the result is null only when there is neither
// a name nor a parent.
engine::GameObject* TeacherCtrl::container() const {
    if (engine::GameObject* named = pageStack.get()) return named;
    auto* parent = gameObject().parent();
    return parent ? parent->child(0) : nullptr;
}

std::vector<engine::GameObject*> TeacherCtrl::pages() const {
    auto* stack = container();
    return stack ? stack->children() : std::vector<engine::GameObject*>{};
}

void TeacherCtrl::validate(engine::Validator& v) const {
    v.require(container() != nullptr,
              "a page turner needs \"pages\", the object that holds the pages (or a parent whose child 0 "
              "holds them)");
    // Without a container pages() is empty, so this loop adds nothing to the error above.
    for (auto* page : pages())
        v.require(page->getComponent<engine::Group>() != nullptr,
                  "tutorial page \"" + page->name + "\" needs a Group (its alpha is its visibility)");
}

void TeacherCtrl::turn(int step) {
    std::vector<engine::GameObject*> list = pages();
    // Every alpha is read before any fade starts, so one call moves a shown page one step.
    std::vector<bool> shown;
    for (auto* page : list) {
        auto* g = page->getComponent<engine::Group>();
        shown.push_back(g && g->alpha == 1.0f);
    }
    const int n = static_cast<int>(list.size());
    // The bounds keep i + step inside the list: with 3 pages, forward visits 0 and 1, back visits
    // 1 and 2. The last page thus has no next and the first no previous. n is signed so that an
    // empty list gives -1 and no pass, not a huge count.
    for (int i = step > 0 ? 0 : 1; i < (step > 0 ? n - 1 : n); ++i) {
        if (!shown[i]) continue;
        // Real time: the pages are read while the game stands paused as well.
        engine::tween::fadeGroup(*list[i], 0, kFade).realTime();
        engine::tween::fadeGroup(*list[i + step], 1, kFade).realTime();
    }
}

// With 5 siblings, lastNum 2 means index 3. Other values, the default 0 among them, leave the
// order alone.
void childrenPos::Update() {
    auto* parent = gameObject().parent();
    if (!parent) return;
    if (lastNum == 1)
        gameObject().setAsLastSibling();
    else if (lastNum == 2)
        gameObject().setSiblingIndex(static_cast<int>(parent->childCount()) - 2);
}

} // namespace game
