// Component types by name, one line each, and the public operations that content may bind
// to controls ("MenuCtrl.OpenMenu") or to animation events, which pass a whole number
// ("AttackSense.HitPause", 3).
//
//   engine::ComponentRegistry::add<game::MouseCtrl>(10);
//   engine::ComponentRegistry::method<game::MenuCtrl>("OpenMenu", &game::MenuCtrl::OpenMenu);
//   engine::ComponentRegistry::method<game::AttackSense>("HitPause", &game::AttackSense::HitPause);
#pragma once

#include "engine/core/component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using Method = std::function<void(Component&)>;
    using IntMethod = std::function<void(Component&, int)>;

    template <class T> static void add(int executionOrder = 0) {
        types()[T::kTypeName] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        setExecutionOrder(T::kTypeName, executionOrder);
        // A type that declares neither Stay moment inherits the base class's: the physics
        // then skips it on every step that a contact goes on.
        using Moment = void (Component::*)(GameObject&);
        constexpr bool stay = !std::is_same_v<decltype(&T::OnTriggerStay), Moment> ||
                              !std::is_same_v<decltype(&T::OnCollisionStay), Moment>;
        setHandlesStay(T::kTypeName, stay);
        // Likewise a type that declares no Update (nor inherits one) never joins the scene's
        // update list.
        setHandlesUpdate(T::kTypeName, !std::is_same_v<decltype(&T::Update), void (Component::*)()>);
    }
    template <class T> static void method(const std::string& name, void (T::*fn)()) {
        methods()[std::string(T::kTypeName) + "." + name] = [fn](Component& c) {
            (static_cast<T&>(c).*fn)();
        };
    }

    template <class T> static void method(const std::string& name, void (T::*fn)(int)) {
        intMethods()[std::string(T::kTypeName) + "." + name] = [fn](Component& c, int argument) {
            (static_cast<T&>(c).*fn)(argument);
        };
    }

    static std::unique_ptr<Component> create(const std::string& type);
    static bool has(const std::string& type) { return types().count(type) != 0; }
    // "Type.Method" -> the bound call, or null when nothing of that name is registered.
    static const Method* findMethod(const std::string& typeDotMethod);
    // The same for operations that take a whole number.
    static const IntMethod* findIntMethod(const std::string& typeDotMethod);

private:
    static std::map<std::string, Factory>& types();
    static std::map<std::string, Method>& methods();
    static std::map<std::string, IntMethod>& intMethods();
};

} // namespace engine
