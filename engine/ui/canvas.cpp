#include "engine/ui/canvas.h"

#include "engine/core/scene.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <cmath>

namespace engine {

namespace {

bool isCanvasKind(Component* c) {
    return dynamic_cast<Image*>(c) || dynamic_cast<Text*>(c) || dynamic_cast<Slider*>(c) ||
           dynamic_cast<Group*>(c) || dynamic_cast<Sprite*>(c) || dynamic_cast<ParticleEmitter*>(c);
}

void collect(GameObject& object, int group, GroupChain& groups, std::vector<CanvasElement>& out) {
    if (!object.activeInHierarchy()) return; // its whole subtree is inactive as well
    if (auto* g = object.getComponent<Group>()) group = groups.add(*g, group);
    for (auto& c : object.components())
        if (isCanvasKind(c.get())) {
            CanvasElement e{c.get()};
            e.group = group;
            out.push_back(e);
        }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* child = object.child(i)) collect(*child, group, groups, out);
}

Vec2 areaOf(const Component* c) {
    if (auto* i = dynamic_cast<const Image*>(c)) return i->size;
    if (auto* t = dynamic_cast<const Text*>(c)) return t->box;
    if (auto* s = dynamic_cast<const Slider*>(c)) return s->size;
    if (auto* g = dynamic_cast<const Group*>(c)) return g->size;
    if (auto* s = dynamic_cast<const Sprite*>(c)) return s->size;
    return {};
}

} // namespace

GameObject* canvasRoot(const Scene& scene) {
    for (GameObject* root : scene.roots())
        if (root->name == kCanvasName && root->activeInHierarchy()) return root;
    return nullptr;
}

void CanvasWalk::walk(const Scene& scene) {
    ++walks_;
    scene_ = &scene;
    version_ = hierarchyVersion();
    elements_.clear();
    groups_.clear();
    GameObject* root = canvasRoot(scene);
    root_ = root;
    if (root) collect(*root, GroupChain::kNone, groups_, elements_);
}

const std::vector<CanvasElement>& CanvasWalk::elements(const Scene& scene) {
    if (&scene != scene_ || version_ != hierarchyVersion() || (root_ && root_->name != kCanvasName))
        walk(scene);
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
    Component* c = e.component;
    if (auto* i = dynamic_cast<Image*>(c)) return i->raycastTarget;
    if (auto* t = dynamic_cast<Text*>(c)) return t->raycastTarget;
    if (dynamic_cast<Slider*>(c)) return true;
    if (auto* g = dynamic_cast<Group*>(c)) return g->blocksRaycasts && g->size.x != 0 && g->size.y != 0;
    return false;
}

bool containsPoint(const CanvasElement& e, Vec3 world) {
    Vec2 area = areaOf(e.component);
    Vec3 local = e.component->gameObject().toLocal(world);
    return std::abs(local.x) <= std::abs(area.x) * 0.5f && std::abs(local.y) <= std::abs(area.y) * 0.5f;
}

} // namespace engine
