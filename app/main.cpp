// termfield: plays the game in a window, or runs its scenes headless for tests and tools.
#include "app/autoplay/autoplay.h"
#include "app/content_location.h"
#include "app/options.h"
#include "demos/register_demos.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/window_backend.h"
#include "engine/content/dump.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/platform/achievements.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include "game/register_game.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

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

// Output files go into folders that exist: a typo in a folder name is reported before the
// run, not silently made into a new folder after it.
bool outputFolderExists(const std::string& file, const char* what, std::string& error) {
    if (file.empty()) return true;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    error =
        std::string("cannot write the ") + what + " to " + file + ": there is no folder " + folder.string();
    return false;
}

// Every component type the shipped scenes name: the game's and the engine demos'.
void registerComponents() {
    game::registerGameComponents();
    demos::registerDemoComponents();
}

// --check: builds every template and every scene (without running them) and reports each
// problem found, so modders and CI see all of them in one go.
int check(const std::string& contentDir) {
    engine::Library library(contentDir);
    engine::Runtime::Services services;
    services.settings = std::make_unique<engine::Settings>(); // nothing is stored
    services.achievements = std::make_unique<engine::OfflineAchievements>();
    engine::Runtime rt(std::move(services));
    engine::setUpRuntime(rt);
    registerComponents();
    std::set<std::string> problems;
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (const engine::ContentError& e) {
            // A broken base fails every template made from it; it is reported once.
            if (problems.insert(e.what()).second)
                engine::log::error(std::string("content error: ") + e.what());
        }
    };
    std::vector<std::string> templates = library.templateNames();
    for (const auto& name : templates)
        attempt([&] { library.prototype(name); });
    std::size_t scenes = 0;
    attempt([&] {
        library.attachTo(rt);
        scenes = library.sceneNames().size();
    });
    for (std::size_t i = 0; i < scenes; ++i)
        attempt([&] { library.checkScene(rt, static_cast<int>(i)); });
    if (!problems.empty()) {
        engine::log::error(std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s") +
                           " in " + contentDir);
        return kContentError;
    }
    std::cout << "termfield: " << contentDir << ": " << scenes << " scenes and " << templates.size()
              << " templates are sound\n";
    return 0;
}

// The content folder to use: --content, else the one found from the program's own place.
std::string contentFolder(const app::Options& o, std::string& error) {
    if (!o.contentDir.empty()) return o.contentDir;
    return app::findContent(app::runningProgram(), error).string();
}

int run(const app::Options& o, std::chrono::steady_clock::time_point started) {
    std::string early;
    if (!outputFolderExists(o.dumpFile, "dump", early) ||
        !outputFolderExists(o.screenshotFile, "screenshot", early)) {
        engine::log::error(early);
        return 1;
    }
    std::string contentDir = contentFolder(o, early);
    if (contentDir.empty()) {
        engine::log::error(early);
        return 1;
    }
    engine::Library library(contentDir);

    engine::Runtime::Services services;
    services.settings = std::make_unique<engine::Settings>(engine::Settings::defaultFile());
    if (o.noAchievements)
        services.achievements = std::make_unique<engine::OfflineAchievements>();
    else
        services.achievements =
            std::make_unique<engine::LocalAchievements>(engine::LocalAchievements::defaultFile());
    const std::uint32_t seed =
        o.seedGiven ? o.seed
        : o.headless
            ? 1u
            : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    services.seed = seed;
    engine::Runtime rt(std::move(services));
    engine::setUpRuntime(rt);
    registerComponents();
    rt.input().touchMode = o.touch;
    rt.frameStats().setEnabled(o.stats);
    rt.frameStats().setProgramStart(started);

    library.attachTo(rt);
    library.checkAll(); // broken content stops here, before any frame runs

    // The window starts as the player left it in the settings, unless the command line says.
    rt.display().fullscreen = o.fullscreen.value_or(rt.settings().getInt("fullScreen") != 0);

    std::unique_ptr<engine::Backend> backend;
    std::optional<engine::InputScript> script;
    if (!o.inputFile.empty()) script = engine::InputScript::load(o.inputFile);
    // A headless run that wants a screenshot draws into a hidden window, on the same fixed
    // steps and scripted input as any headless run.
    if (o.headless && o.screenshotFile.empty()) {
        backend = std::make_unique<engine::HeadlessBackend>(o.dt, std::move(script));
    } else {
        engine::WindowOptions w;
        w.fullscreen = rt.display().fullscreen;
        w.touch = o.touch;
        w.hiddenWindow = o.headless;
        w.showStats = o.stats;
        if (o.headless) w.fixedDelta = o.dt;
        w.script = std::move(script);
        std::string error;
        backend = engine::makeWindowBackend(std::move(w), library, error);
        if (!backend) {
            engine::log::error(error);
            return 1;
        }
    }

    std::string error;
    int scene = pickScene(rt, library, o.scene, error);
    if (scene < 0) {
        engine::log::error(error);
        return kUsageError;
    }
    rt.loadSceneNow(scene);

    // The bot answers after the backend's input (a window's mouse, a script) and overrules it.
    std::optional<app::Autoplay> bot;
    if (auto strategy = app::parseStrategy(o.autoplay)) bot.emplace(*strategy, seed);

    for (long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        if (rt.quitRequested() || !backend->open()) break;
        rt.frameStats().beginFrame();
        backend->pollInput(rt);
        if (bot) bot->drive(rt);
        rt.frame(backend->frameDelta());
        backend->present(rt);
        rt.frameStats().endFrame();
    }
    if (o.stats) std::cout << rt.frameStats().report() << std::flush;

    int status = 0;
    if (!o.screenshotFile.empty() && !backend->screenshot(rt, o.screenshotFile, error)) {
        engine::log::error("screenshot: " + error);
        status = 1;
    }
    if (!o.dumpFile.empty()) {
        std::ofstream out(o.dumpFile);
        out << engine::dumpScene(*rt.scene(), rt.time()).dump(1) << "\n";
        if (!out) {
            engine::log::error("could not write the dump to " + o.dumpFile);
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    engine::log::setProgram("termfield");
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        engine::log::error(error);
        std::cerr << app::usage();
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
        if (options->check) {
            std::string dir = contentFolder(*options, error);
            if (dir.empty()) {
                engine::log::error(error);
                return 1;
            }
            return check(dir);
        }
        return run(*options, started);
    } catch (const engine::ContentError& e) {
        engine::log::error(std::string("content error: ") + e.what());
        return kContentError;
    } catch (const engine::InputScriptError& e) {
        engine::log::error(std::string("input script: ") + e.what());
        return kUsageError;
    }
}
