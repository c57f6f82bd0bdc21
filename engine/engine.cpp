/*
 * Registers the engine's component types and gives a scene its standard systems. setUpRuntime()
 * joins the two: it registers the types at once and hands the runtime installStandardSystems() as
 * the function that prepares scenes.
 */
#include "engine/engine.h"

#include "engine/content/registry.h"
#include "engine/core/runtime.h"
#include "engine/media/animation_playback.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/particle_simulation.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween.h"
#include "engine/ui/button_binding.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/press_router.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

void registerEngineComponents() {
    ComponentRegistry::add<Sprite>();
    ComponentRegistry::add<Camera>();
    ComponentRegistry::add<Animator>();
    ComponentRegistry::add<ParticleEmitter>();
    ComponentRegistry::add<AudioSource>();
    ComponentRegistry::add<Text>();
    ComponentRegistry::add<Image>();
    ComponentRegistry::add<Slider>();
    ComponentRegistry::add<Group>();
    ComponentRegistry::add<ButtonBinding>();
    ComponentRegistry::add<BoxCollider>();
    ComponentRegistry::add<CircleCollider>();
    ComponentRegistry::add<RigidBody>();
}

// The order of the calls matters where one system reads what another has worked out, so a new
// system that depends on one of these belongs after it. Three of them also take the scene in their
// constructor; the rest are built without it.
void installStandardSystems(Scene& scene) {
    scene.addSystem<UiPointer>(scene);
    scene.addSystem<PressRouter>(scene); // after the canvas pointer: it reads where the pointer is
    scene.addSystem<PhysicsWorld>(scene);
    scene.addSystem<Tweens>();
    scene.addSystem<AnimationPlayback>();
    scene.addSystem<ParticleSimulation>();
}

void setUpRuntime(Runtime& runtime) {
    registerEngineComponents();
    // The function is passed on, not called: no scene is touched here.
    runtime.setScenePreparer(installStandardSystems);
}

} // namespace engine
