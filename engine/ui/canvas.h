// The world-space UI canvas: the scene root named "Canvas". Everything under it is drawn
// after the world in hierarchy order (later siblings on top), the root's children in layers
// by their Group's sortingOrder first, and the pointer is tested in the reverse of that order. Drawing and
// pointer both read the list made here, so the element the player sees on top is the element that takes the
// click.
//
// The list is kept between frames (CanvasWalk). The canvas is walked again only when its own
// tree changed in shape (structureVersion) or another root became the canvas; when objects
// under it were only activated or deactivated (treeVersion: pooled damage numbers in a
// fight), the kept list of the whole tree is filtered again instead. The canvas root is found
// through the scene's name index each frame, so enemies and bullets coming and going in the
// world, roots among them, cost it nothing. Group fields are read every time, so a fading
// menu needs no walk either.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object_handle.h"
#include "engine/ui/group_chain.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

inline constexpr const char* kCanvasName = "Canvas";

// What a canvas element's component is, decided once when the canvas is walked.
enum class CanvasKind : std::uint8_t { Image, Text, Slider, Group, Sprite, Particles };

struct CanvasElement {
    Component* component; // Image, Text, Slider, Sprite, ParticleEmitter or Group
    CanvasKind kind = CanvasKind::Image;
    float alpha = 1;               // product of the Group alphas above it, its own object's included
    bool raycastable = true;       // every Group above it (its own included) blocks raycasts
    bool interactable = true;      // every Group above it is interactable
    int group = GroupChain::kNone; // the node of the nearest Group above it (its own included)
};

// The first active root named "Canvas", or null.
GameObject* canvasRoot(const Scene& scene);

// Every UI element under a scene's canvas on active objects, in draw order. Within one object
// the components keep their order on it.
class CanvasWalk {
public:
    // The elements, with alpha and flags as the Groups say now. Valid until the next call.
    const std::vector<CanvasElement>& elements(const Scene& scene);
    // How many times the list was made anew (a walk, or a filter after activity changed).
    std::uint64_t walks() const { return walks_; }

private:
    void walk(const Scene& scene, GameObject* root);
    void filter(GameObject* root);

    std::vector<CanvasElement> all_;      // the whole tree's, inactive objects' included
    std::vector<CanvasElement> elements_; // those on active objects
    GroupChain groups_;
    const Scene* scene_ = nullptr;
    ObjectHandle root_; // the canvas root walked last (none: there was none)
    std::uint64_t treeVersion_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t walks_ = 0;
};

// Whether the element is a pointer target at all (raycastTarget, a Slider, a blocking Group
// with an area), regardless of where the pointer is.
bool isPointerTarget(const CanvasElement& element);

// The element's area in its object's local space: its size (Text: box).
Vec2 elementArea(const CanvasElement& element);

// Whether a world point lies inside the element's area: its size (Text: box) centred on its
// object, in the object's local space, so scale and rotation count.
bool containsPoint(const CanvasElement& element, Vec3 world);

} // namespace engine
