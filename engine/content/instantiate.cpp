/*
 * Copies an object tree in three passes: create every copy with its fields, remap refs once all
 * copies exist, then awaken them together. The instantiate overloads differ only in where the
 * original comes from and whether a world position is set. Field values travel through
 * Fields::copy, so what a component leaves out of its list stays as makeBlank made it.
 */
#include "engine/content/instantiate.h"

#include "engine/content/fields.h"

namespace engine {

namespace {

GameObject* copyTree(Scene& scene, const GameObject& original, GameObject* parent,
                     const Vec3* worldPosition) {
    // Parents come before their children, so front() is the new root.
    std::vector<GameObject*> made;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    RemapTable table;

    // Pre-order walk; each copy is created quietly so nothing wakes before refs are remapped.
    struct Item {
        const GameObject* from;
        GameObject* parent;
    };
    std::vector<Item> stack{{&original, parent}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const GameObject& from = *it.from;
        GameObject& to = scene.createQuiet(&from == &original ? from.name + "(Clone)" : from.name, it.parent);
        to.tag = from.tag;
        to.templateName = from.templateName;
        to.localPosition = from.localPosition;
        to.localScale = from.localScale;
        to.localRotation = from.localRotation;
        if (!from.activeSelf()) to.setActive(false);
        for (auto& c : from.components()) {
            auto copy = c->makeBlank();
            Fields::copy(*c, *copy);
            to.attach(std::move(copy));
        }
        table[from.handle()] = to.handle();
        made.push_back(&to);
        auto kids = from.children();
        // Pushed last to first, so they pop first to last and are created in the original child
        // order.
        for (auto k = kids.rbegin(); k != kids.rend(); ++k)
            stack.push_back({*k, &to});
    }
    // This needs the full table: a ref may point to an object that was copied later than its
    // holder.
    Fields remap = Fields::remapper(table);
    for (GameObject* o : made)
        for (auto& c : o->components())
            c->fields(remap);
    // Set before awaken so that Awake already sees the final position.
    if (worldPosition) made.front()->setPosition(*worldPosition);
    scene.awaken(made);
    return made.front();
}

} // namespace

GameObject* instantiate(Scene& scene, const GameObject& original, GameObject* parent) {
    return copyTree(scene, original, parent, nullptr);
}

GameObject* instantiate(Scene& scene, const GameObject& original, Vec3 worldPosition, GameObject* parent) {
    return copyTree(scene, original, parent, &worldPosition);
}

GameObject* instantiate(Scene& scene, const TemplateRef& tmpl, GameObject* parent) {
    const GameObject* proto = tmpl.get();
    return proto ? copyTree(scene, *proto, parent, nullptr) : nullptr;
}

GameObject* instantiate(Scene& scene, const TemplateRef& tmpl, Vec3 worldPosition, GameObject* parent) {
    const GameObject* proto = tmpl.get();
    return proto ? copyTree(scene, *proto, parent, &worldPosition) : nullptr;
}

} // namespace engine
