// termfield: plays the game in a window, or runs its scenes headless for tests and tools.
#include "app/options.h"
#include "demos/register_demos.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/window_backend.h"
#include "engine/content/dump.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/platform/achievements.h"
#include "engine/platform/settings.h"

#include "game/register_game.h"

#include <chrono>
#include <fstream>
#include <iostream>

namespace {

constexpr int kUsageError = 2;
constexpr int kContentError = 2;

int pickScene(engine::Runtime& rt, engine::Library& library, const std::string& wanted, std::string& error) {
    if (wanted.empty()) return library.startScene();
    int index = rt.sceneIndex(wanted);
    if (index >= 0) return index;
    bool digits = !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos;
    if (digits && wanted.size() < 6 && std::stoi(wanted) < rt.sceneCount()) return std::stoi(wanted);
    error = "no scene \"" + wanted + "\"; the scenes are:";
    for (int i = 0; i < rt.sceneCount(); ++i)
        error += " " + std::to_string(i) + "=" + library.sceneNames()[i];
    return -1;
}

int run(const app::Options& o, std::chrono::steady_clock::time_point started) {
    engine::Library library(o.contentDir.empty() ? TERMFIELD_CONTENT_DIR : o.contentDir);

    engine::Runtime::Services services;
    services.settings = std::make_unique<engine::Settings>(engine::Settings::defaultFile());
    if (o.noAchievements)
        services.achievements = std::make_unique<engine::OfflineAchievements>();
    else
        services.achievements =
            std::make_unique<engine::LocalAchievements>(engine::LocalAchievements::defaultFile());
    services.seed =
        o.seedGiven ? o.seed
        : o.headless
            ? 1u
            : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Runtime rt(std::move(services));
    engine::setUpRuntime(rt);
    game::registerGameComponents();
    demos::registerDemoComponents();
    rt.input().touchMode = o.touch;
    rt.frameStats().setEnabled(o.stats);
    rt.frameStats().setProgramStart(started);

    library.attachTo(rt);
    library.checkAll(); // broken content stops here, before any frame runs

    std::unique_ptr<engine::Backend> backend;
    std::optional<engine::InputScript> script;
    if (!o.inputFile.empty()) script = engine::InputScript::load(o.inputFile);
    // A headless run that wants a screenshot draws into a hidden window, on the same fixed
    // steps and scripted input as any headless run.
    if (o.headless && o.screenshotFile.empty()) {
        backend = std::make_unique<engine::HeadlessBackend>(o.dt, std::move(script));
    } else {
        engine::WindowOptions w;
        w.fullscreen = o.fullscreen.value_or(false);
        w.touch = o.touch;
        w.hiddenWindow = o.headless;
        w.showStats = o.stats;
        if (o.headless) w.fixedDelta = o.dt;
        w.script = std::move(script);
        std::string error;
        backend = engine::makeWindowBackend(std::move(w), library, error);
        if (!backend) {
            std::cerr << "termfield: " << error << "\n";
            return 1;
        }
    }

    std::string error;
    int scene = pickScene(rt, library, o.scene, error);
    if (scene < 0) {
        std::cerr << "termfield: " << error << "\n";
        return kUsageError;
    }
    rt.loadSceneNow(scene);

    for (long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        if (rt.quitRequested() || !backend->open()) break;
        rt.frameStats().beginFrame();
        backend->pollInput(rt);
        rt.frame(backend->frameDelta());
        backend->present(rt);
        rt.frameStats().endFrame();
    }
    if (o.stats) std::cout << rt.frameStats().report() << std::flush;

    int status = 0;
    if (!o.screenshotFile.empty() && !backend->screenshot(rt, o.screenshotFile, error)) {
        std::cerr << "termfield: screenshot: " << error << "\n";
        status = 1;
    }
    if (!o.dumpFile.empty()) {
        std::ofstream out(o.dumpFile);
        out << engine::dumpScene(*rt.scene(), rt.time()).dump(1) << "\n";
        if (!out) {
            std::cerr << "termfield: could not write the dump to " << o.dumpFile << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "termfield: " << error << "\n" << app::usage();
        return kUsageError;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "termfield " << TERMFIELD_VERSION << "\n";
        return 0;
    }
    try {
        return run(*options, started);
    } catch (const engine::ContentError& e) {
        std::cerr << "termfield: content error: " << e.what() << "\n";
        return kContentError;
    } catch (const engine::InputScriptError& e) {
        std::cerr << "termfield: input script: " << e.what() << "\n";
        return kUsageError;
    }
}
