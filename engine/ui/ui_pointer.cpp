/*
 * Turns pointer input into slider drags and binding clicks by searching the canvas's element list
 * from last drawn to first, so the first target that holds the point is the topmost. step() and
 * focusTargets() read the same kept CanvasWalk and use the same search, so keyboard focus agrees
 * with what a press would hit. The drag and the hover outlive a frame as object handles, resolved
 * again at each use.
 */
#include "engine/ui/ui_pointer.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/ui/button_binding.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/slider.h"

#include <algorithm>

namespace engine {

namespace {

void dragTo(Slider& slider, Vec3 pointerWorld) {
    float width = std::abs(slider.size.x);
    // A zero width leaves the value alone and keeps the division below defined.
    if (width <= 0) return;
    float local = slider.gameObject().toLocal(pointerWorld).x;
    // The area is centred on the object, hence the half added: with width 3 and local x 0.75, t is
    // 0.75, so a range of 10 to 20 gives 17.5. Past either end the value stays at its limit.
    float t = std::clamp(local / width + 0.5f, 0.0f, 1.0f);
    slider.setValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

// The pressed object, or its nearest ancestor, that carries bindings; none past the first Group.
GameObject* boundObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        if (o->getComponent<ButtonBinding>()) return o;
        // Stops a press inside a panel from clicking a binding further out. The binding test comes
        // first, so a Group's own object can still be the one that clicks.
        if (o->getComponent<Group>()) break;
    }
    return nullptr;
}

} // namespace

UiPointer& UiPointer::of(Scene& scene) {
    if (auto* existing = scene.system<UiPointer>()) return *existing;
    return scene.addSystem<UiPointer>(scene);
}

void UiPointer::step(const Input& input) {
    // An ongoing drag is settled before the hit test, since it doesn't depend on what lies under
    // the pointer now.
    GameObject* held = dragging();
    Slider* slider = held ? held->getComponent<Slider>() : nullptr;
    if (slider && input.held() && held->activeInHierarchy() && slider->interactable)
        dragTo(*slider, input.pointerWorld);
    else
        dragging_ = {};

    const std::vector<CanvasElement>& elements = canvas_.elements(scene_);
    const CanvasElement* top = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (isPointerTarget(*it) && containsPoint(*it, input.pointerWorld)) {
            top = &*it;
            break;
        }
    // A drag keeps the pointer on the UI even when it slides off the slider.
    over_ = top != nullptr || dragging() != nullptr;
    hovered_ = top ? top->component->gameObject().handle() : ObjectHandle{};
    // Hover and over_ are already set, so a target that isn't interactable still covers what lies
    // below it.
    if (!top || !input.pressed() || !top->interactable) return;

    if (top->kind == CanvasKind::Slider) {
        auto* pressed = static_cast<Slider*>(top->component);
        if (!pressed->interactable) return;
        dragging_ = pressed->gameObject().handle();
        dragTo(*pressed, input.pointerWorld);
        return;
    }
    // Every binding on the object clicks, in component order: a control may call operations on
    // different targets (the shop row's refresh and the button's own press feedback).
    if (GameObject* bound = boundObject(&top->component->gameObject()))
        for (auto& c : bound->components())
            if (auto* binding = dynamic_cast<ButtonBinding*>(c.get())) binding->click();
}

std::vector<UiPointer::FocusTarget> UiPointer::focusTargets() {
    const std::vector<CanvasElement>& elements = canvas_.elements(scene_);
    auto reached = [&](const CanvasElement& e) -> GameObject* {
        if (!isPointerTarget(e) || !e.interactable || e.alpha <= 0.01f) return nullptr;
        if (e.kind == CanvasKind::Slider) return &e.component->gameObject();
        return boundObject(&e.component->gameObject());
    };
    std::vector<FocusTarget> out;
    for (const CanvasElement& e : elements) {
        GameObject* bound = reached(e);
        if (!bound) continue;
        bool seen = false;
        // A button's image and label can lead to one object, which is listed once. A covered
        // element adds nothing, so a later one may still list it.
        for (const auto& t : out)
            seen = seen || t.object == bound;
        if (seen) continue;
        Vec3 centre = e.component->gameObject().position();
        // Only what a press at its centre would reach: an open panel covers what lies beneath.
        const CanvasElement* top = nullptr;
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (isPointerTarget(*it) && containsPoint(*it, centre)) {
                top = &*it;
                break;
            }
        // Compares the controls, not the elements: a label over its own button's image doesn't
        // hide the button.
        if (!top || reached(*top) != bound) continue;
        Vec2 area = elementArea(e);
        Vec3 scale = e.component->gameObject().lossyScale();
        out.push_back({bound,
                       centre,
                       {std::abs(area.x * scale.x), std::abs(area.y * scale.y)},
                       e.kind == CanvasKind::Slider});
    }
    return out;
}

void UiPointer::click(GameObject& object) {
    for (auto& c : object.components())
        if (auto* binding = dynamic_cast<ButtonBinding*>(c.get())) binding->click();
}

bool pointerOverUi() {
    Runtime* rt = Runtime::current();
    Scene* scene = rt ? rt->scene() : nullptr;
    UiPointer* ui = scene ? scene->system<UiPointer>() : nullptr;
    return ui && ui->pointerOverUi();
}

} // namespace engine
