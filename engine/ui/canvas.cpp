#include "engine/ui/canvas.h"

#include "engine/core/scene.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

namespace engine {

namespace {

std::optional<CanvasKind> kindByCast(Component* c) {
    if (dynamic_cast<Image*>(c)) return CanvasKind::Image;
    if (dynamic_cast<Text*>(c)) return CanvasKind::Text;
    if (dynamic_cast<Slider*>(c)) return CanvasKind::Slider;
    if (dynamic_cast<Group*>(c)) return CanvasKind::Group;
    if (dynamic_cast<Sprite*>(c)) return CanvasKind::Sprite;
    if (dynamic_cast<ParticleEmitter*>(c)) return CanvasKind::Particles;
    return std::nullopt;
}

// The kind of each component type, decided by the casts once per type: the canvas is walked
// again whenever something under it comes or goes (damage numbers in a fight), and a walk
// then costs one type lookup per component. Few types ever reach the canvas.
std::optional<CanvasKind> kindOf(Component* c) {
    struct Known {
        const std::type_info* type;
        std::optional<CanvasKind> kind;
    };
    static std::vector<Known> known;
    const std::type_info& type = typeid(*c);
    // By address: one program holds one type_info per type (a type seen twice, from two
    // libraries, is merely cast once more), and name comparisons are what this avoids.
    for (const Known& k : known)
        if (k.type == &type) return k.kind;
    known.push_back({&type, kindByCast(c)});
    return known.back().kind;
}

// Every element of the tree, inactive subtrees included: which of them are shown is read
// afresh when only activity changed (pooled damage numbers coming and going).
void collect(GameObject& object, int group, GroupChain& groups, std::vector<CanvasElement>& out) {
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
    static const std::string name{kCanvasName};
    // Through the name index: the roots may be many (every enemy is one) and the canvases few.
    GameObject* found = nullptr;
    for (GameObject* o : scene.named(name))
        if (!o->parent() && o->activeInHierarchy()) {
            if (found) {
                // More than one active canvas: the first in root order counts.
                for (GameObject* root : scene.roots())
                    if (root->name == name && root->activeInHierarchy()) return root;
            }
            found = o;
        }
    return found;
}

void CanvasWalk::walk(const Scene& scene, GameObject* root) {
    scene_ = &scene;
    all_.clear();
    groups_.clear();
    root_ = root ? root->handle() : ObjectHandle{};
    structureVersion_ = root ? root->structureVersion() : 0;
    if (!root) return;
    // The root's own elements, then its children layer by layer (Group::sortingOrder), each
    // layer in sibling order.
    int group = GroupChain::kNone;
    if (auto* g = root->getComponent<Group>()) group = groups_.add(*g, group);
    for (auto& c : root->components())
        if (std::optional<CanvasKind> kind = kindOf(c.get())) {
            CanvasElement e{c.get(), *kind};
            e.group = group;
            all_.push_back(e);
        }
    std::vector<GameObject*> layered;
    layered.reserve(root->childCount());
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (GameObject* child = root->child(i)) layered.push_back(child);
    auto layer = [](const GameObject* o) {
        const Group* g = o->getComponent<Group>();
        return g ? g->sortingOrder : 0;
    };
    std::stable_sort(layered.begin(), layered.end(),
                     [&](const GameObject* a, const GameObject* b) { return layer(a) < layer(b); });
    for (GameObject* child : layered)
        collect(*child, group, groups_, all_);
}

void CanvasWalk::filter(GameObject* root) {
    ++walks_;
    treeVersion_ = root ? root->treeVersion() : 0;
    elements_.clear();
    for (const CanvasElement& e : all_)
        if (e.component->gameObject().activeInHierarchy()) elements_.push_back(e);
}

const std::vector<CanvasElement>& CanvasWalk::elements(const Scene& scene) {
    GameObject* root = canvasRoot(scene);
    ObjectHandle handle = root ? root->handle() : ObjectHandle{};
    bool listed = false;
    if (&scene != scene_ || handle != root_ || (root && root->structureVersion() != structureVersion_)) {
        walk(scene, root);
        filter(root);
        listed = true;
    } else if (root && root->treeVersion() != treeVersion_) {
        filter(root); // only objects (de)activated below the canvas
        listed = true;
    }
    if (groups_.refresh() || listed)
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

Vec2 elementArea(const CanvasElement& e) {
    return areaOf(e);
}

bool containsPoint(const CanvasElement& e, Vec3 world) {
    Vec2 area = areaOf(e);
    Vec3 local = e.component->gameObject().toLocal(world);
    // Half the size each way from the centre, edges included: a 3 by 1 area takes local x from
    // -1.5 to 1.5 and y from -0.5 to 0.5. A negative size counts by its magnitude.
    return std::abs(local.x) <= std::abs(area.x) * 0.5f && std::abs(local.y) <= std::abs(area.y) * 0.5f;
}

} // namespace engine
