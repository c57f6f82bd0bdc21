/*
 * Flattens the canvas tree into a draw-ordered list and answers hit-test questions about its
 * entries. The list is rebuilt only when the scene, a version counter or the root's name no longer
 * matches the last walk, while Group alpha and flags are refreshed on each request through the
 * GroupChain. Entries hold raw component pointers, so a caller should fetch the list again instead
 * of keeping it across changes to the tree.
 */
#include "engine/ui/canvas.h"

#include "engine/core/scene.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {

std::optional<CanvasKind> kindOf(Component* c) {
    if (dynamic_cast<Image*>(c)) return CanvasKind::Image;
    if (dynamic_cast<Text*>(c)) return CanvasKind::Text;
    if (dynamic_cast<Slider*>(c)) return CanvasKind::Slider;
    if (dynamic_cast<Group*>(c)) return CanvasKind::Group;
    if (dynamic_cast<Sprite*>(c)) return CanvasKind::Sprite;
    if (dynamic_cast<ParticleEmitter*>(c)) return CanvasKind::Particles;
    return std::nullopt;
}

void collect(GameObject& object, int group, GroupChain& groups, std::vector<CanvasElement>& out) {
    if (!object.activeInHierarchy()) return; // its whole subtree is inactive as well
    // The index is passed by value, so a Group found here covers this object's components and its
    // descendants but not its siblings. Adding it before descending also puts each parent node
    // ahead of its children.
    if (auto* g = object.getComponent<Group>()) group = groups.add(*g, group);
    for (auto& c : object.components())
        if (std::optional<CanvasKind> kind = kindOf(c.get())) {
            CanvasElement e{c.get(), *kind};
            e.group = group;
            out.push_back(e);
        }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* child = object.child(i)) collect(*child, group, groups, out);
}

Vec2 areaOf(const CanvasElement& e) {
    switch (e.kind) {
    case CanvasKind::Image:
        return static_cast<const Image*>(e.component)->size;
    case CanvasKind::Text:
        return static_cast<const Text*>(e.component)->box;
    case CanvasKind::Slider:
        return static_cast<const Slider*>(e.component)->size;
    case CanvasKind::Group:
        return static_cast<const Group*>(e.component)->size;
    case CanvasKind::Sprite:
        return static_cast<const Sprite*>(e.component)->size;
    case CanvasKind::Particles:
        break;
    }
    return {};
}

} // namespace

GameObject* canvasRoot(const Scene& scene) {
    for (GameObject* root : scene.roots())
        if (root->name == kCanvasName && root->activeInHierarchy()) return root;
    return nullptr;
}

void CanvasWalk::walk(const Scene& scene, bool sameRoot) {
    ++walks_;
    scene_ = &scene;
    rootsVersion_ = rootsVersion();
    elements_.clear();
    groups_.clear();
    // Only the canvas's own tree changed: the same root, without searching the roots by name.
    GameObject* root = sameRoot ? root_ : canvasRoot(scene);
    root_ = root;
    treeVersion_ = root ? root->treeVersion() : 0;
    if (root) collect(*root, GroupChain::kNone, groups_, elements_);
}

const std::vector<CanvasElement>& CanvasWalk::elements(const Scene& scene) {
    // The roots first: while they stand, the cached root is alive.
    if (&scene != scene_ || rootsVersion_ != rootsVersion() || (root_ && root_->name != kCanvasName))
        walk(scene, false);
    else if (root_ && root_->treeVersion() != treeVersion_)
        walk(scene, true);
    // After a walk the cleared chain makes this true even if no Group exists, so new elements get
    // their values; otherwise unchanged Groups leave the stored ones valid.
    if (groups_.refresh())
        for (CanvasElement& e : elements_) {
            e.alpha = groups_.alpha(e.group);
            e.raycastable = groups_.raycastable(e.group);
            e.interactable = groups_.interactable(e.group);
        }
    return elements_;
}

bool isPointerTarget(const CanvasElement& e) {
    if (!e.raycastable) return false;
    switch (e.kind) {
    case CanvasKind::Image:
        return static_cast<const Image*>(e.component)->raycastTarget;
    case CanvasKind::Text:
        return static_cast<const Text*>(e.component)->raycastTarget;
    case CanvasKind::Slider:
        return true;
    case CanvasKind::Group: {
        const auto* g = static_cast<const Group*>(e.component);
        // A Group with a zero side is no target itself, though its flags still reach the elements
        // below it.
        return g->blocksRaycasts && g->size.x != 0 && g->size.y != 0;
    }
    case CanvasKind::Sprite:
    case CanvasKind::Particles:
        break;
    }
    return false;
}

bool containsPoint(const CanvasElement& e, Vec3 world) {
    Vec2 area = areaOf(e);
    Vec3 local = e.component->gameObject().toLocal(world);
    // Half the size each way from the centre, edges included: a 3 by 1 area takes local x from
    // -1.5 to 1.5 and y from -0.5 to 0.5. A negative size counts by its magnitude.
    return std::abs(local.x) <= std::abs(area.x) * 0.5f && std::abs(local.y) <= std::abs(area.y) * 0.5f;
}

} // namespace engine
