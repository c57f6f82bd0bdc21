// The world-space UI canvas: the scene root named "Canvas". Everything under it is drawn
// after the world in hierarchy order (later siblings on top) and the pointer is tested in the
// reverse of that order. Drawing and pointer both read the one list made here, so the element
// the player sees on top is the element that takes the click.
#pragma once

#include "engine/core/math.h"

#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

inline constexpr const char* kCanvasName = "Canvas";

struct CanvasElement {
    Component* component;     // Image, Text, Slider, Sprite, ParticleEmitter or Group
    float alpha = 1;          // product of the Group alphas above it, its own object's included
    bool raycastable = true;  // every Group above it (its own included) blocks raycasts
    bool interactable = true; // every Group above it is interactable
};

// The first active root named "Canvas", or null.
GameObject* canvasRoot(const Scene& scene);

// Every UI element under the canvas on active objects, in draw order. Within one object the
// components keep their order on it.
std::vector<CanvasElement> canvasElements(const Scene& scene);

// Whether the element is a pointer target at all (raycastTarget, a Slider, a blocking Group
// with an area), regardless of where the pointer is.
bool isPointerTarget(const CanvasElement& element);

// Whether a world point lies inside the element's area: its size (Text: box) centred on its
// object, in the object's local space, so scale and rotation count.
bool containsPoint(const CanvasElement& element, Vec3 world);

} // namespace engine
