// Fuzz target: one input is the text of one content file. It is loaded three ways against the
// shipped content folder (whose templates, sprites and sounds it may name): as a scene, built
// with every ref and component check and woken up; as a template, built and then instantiated
// into a scene; and as an animation clip, whose tracks are then sampled and written back.
// Broken content must end in a ContentError; anything else (a crash, undefined behaviour, a
// leak, a hang) is a fault.
#include "demos/register_demos.h"

#include "engine/content/instantiate.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/media/animation_clip.h"
#include "engine/platform/achievements.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include "game/register_game.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct World {
    std::unique_ptr<engine::Runtime> runtime;

    World() {
        engine::log::setSink([](engine::log::Level, const std::string&) {}); // errors are expected
        engine::Runtime::Services services;
        services.settings = std::make_unique<engine::Settings>(); // nothing is stored
        services.achievements = std::make_unique<engine::OfflineAchievements>();
        runtime = std::make_unique<engine::Runtime>(std::move(services));
        engine::setUpRuntime(*runtime);
        game::registerGameComponents();
        demos::registerDemoComponents();
    }
};

// Runs one load; a content error is the expected answer to broken input.
template <class Step> void attempt(Step&& step) {
    try {
        step();
    } catch (const engine::ContentError&) {
    }
}

void asScene(engine::Runtime& rt, const std::string& text) {
    engine::Library library(TERMFIELD_CONTENT_DIR);
    library.provide("scenes/fuzz.json", text);
    attempt([&] { library.buildSceneFile(rt.newScene("fuzz"), "scenes/fuzz.json"); });
    rt.newScene("empty"); // the scene goes before the library its templates come from
}

void asTemplate(engine::Runtime& rt, const std::string& text) {
    engine::Library library(TERMFIELD_CONTENT_DIR);
    library.provide("templates/fuzz.json", text);
    engine::Scene& scene = rt.newScene("fuzz");
    attempt([&] {
        const engine::GameObject& proto = library.prototype("fuzz");
        engine::instantiate(scene, proto);
        engine::instantiate(scene, library.ref("fuzz"), engine::Vec3{1, 2, 0});
    });
    rt.newScene("empty");
}

void asClip(const std::string& text) {
    engine::Library library(TERMFIELD_CONTENT_DIR);
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return;
    engine::LoadContext ctx("animations/fuzz.json", &library);
    attempt([&] {
        engine::AnimationClip clip = engine::AnimationClip::parse(json, ctx);
        for (const auto& track : clip->tracks)
            for (float t : {-1.0f, 0.0f, clip.length() * 0.5f, clip.length(), clip.length() + 1}) {
                track.keyAt(t);
                track.numberAt(t);
            }
        // What a dump writes reads back as the same clip.
        engine::LoadContext again("animations/fuzz.json", &library);
        engine::AnimationClip reread = engine::AnimationClip::parse(clip.toJson(), again);
        if (reread.toJson() != clip.toJson()) std::abort();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    asScene(*world.runtime, text);
    asTemplate(*world.runtime, text);
    asClip(text);
    return 0;
}
