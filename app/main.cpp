// termfield: plays the game in a window, or runs its scenes headless for tests and tools.
#include "app/autoplay/autoplay.h"
#include "app/content_location.h"
#include "app/invariants/invariants.h"
#include "app/options.h"
#include "app/reload_note.h"
#include "demos/register_demos.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/headless/input_recorder.h"
#include "engine/backend/sdl/asset_decoder.h"
#include "engine/backend/sdl/window_backend.h"
#include "engine/content/content_reload.h"
#include "engine/content/dump.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/platform/achievements.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/folder_watch.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include "game/frontend/language_ctrl.h"
#include "game/frontend/locale_language.h"
#include "game/frontend/options.h"
#include "game/menus/first_hints.h"
#include "game/register_game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

constexpr int kUsageError = 2;
constexpr int kContentError = 2;
constexpr int kInvariantBroken = 3;
constexpr long kFramesAfterOutcome = 60; // --until-over: the outcome panel's first second

int pickScene(engine::Runtime& rt, engine::Library& library, const std::string& wanted, std::string& error) {
    if (wanted.empty()) return library.startScene();
    int index = rt.sceneIndex(wanted);
    if (index >= 0) return index;
    bool digits = !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos;
    if (digits && wanted.size() < 6 && std::stoi(wanted) < rt.sceneCount()) return std::stoi(wanted);
    error = "no scene \"" + engine::printable(wanted) + "\"; the scenes are:"; // may come from a file
    for (int i = 0; i < rt.sceneCount(); ++i)
        error += " " + std::to_string(i) + "=" + library.sceneNames()[i];
    return -1;
}

// Output files go into folders that exist: a typo in a folder name is reported before the
// run, not silently made into a new folder after it. What stands at the name must be a file
// to replace (or nothing, or a symlink to one): a device or a folder there is refused before
// anyone plays, not overwritten after.
bool outputWritable(const std::string& file, const char* what, std::string& error) {
    if (file.empty()) return true;
    std::string why;
    auto target = engine::files::replaceTarget(file, why);
    if (!target) {
        error = std::string("cannot write the ") + what + " to " + file + ": " + why;
        return false;
    }
    std::filesystem::path folder = target->parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    error =
        std::string("cannot write the ") + what + " to " + file + ": there is no folder " + folder.string();
    return false;
}

// Ctrl+C or a polite kill while recording ends the run between frames, so the recording is
// finished and moved into place rather than left behind half written.
std::atomic<bool> stopWanted{false};
extern "C" void wantStop(int) {
    stopWanted = true;
}

// How a run is made: the command line first, then what a replayed recording's header says.
struct RunSettings {
    std::uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string scene;
    bool touch = false;
    bool replaying = false; // the input is a recording (its header names its frame delta)
};

RunSettings settle(const app::Options& o, const engine::ScriptHeader* header) {
    RunSettings r;
    if (o.seedGiven)
        r.seed = o.seed;
    else if (header && header->seed)
        r.seed = *header->seed;
    else if (!o.headless)
        r.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    r.dt = !o.dtGiven && header && header->dt ? *header->dt : o.dt;
    r.scene = o.scene.empty() && header ? header->scene : o.scene;
    r.touch = o.touch || (header && header->touch.value_or(false));
    r.replaying = header && header->dt;
    return r;
}

// Opens the recording of this run, its header saying how to make the run again; null (with
// `error`) when the file cannot be written. Ctrl+C then ends the run between frames.
std::unique_ptr<engine::InputRecorder> startRecording(const std::string& file, const RunSettings& run,
                                                      const std::string& sceneName, engine::Runtime& rt,
                                                      std::string& error) {
    engine::ScriptHeader h;
    h.version = TERMFIELD_VERSION;
    h.seed = run.seed;
    h.scene = sceneName;
    h.dt = run.dt;
    h.touch = run.touch;
    h.today = rt.today();
    h.settings = rt.settings().values();
    // The language the run shows, stored or taken from the locale, so the replay shows it too.
    h.settings->emplace("isEnglish", rt.settings().getInt("isEnglish"));
    auto recorder = std::make_unique<engine::InputRecorder>(file, h);
    if (!recorder->ok()) {
        error = recorder->error();
        return nullptr;
    }
    std::signal(SIGINT, wantStop);
    std::signal(SIGTERM, wantStop);
    return recorder;
}

// Every component type the shipped scenes name: the game's and the engine demos'.
void registerComponents() {
    game::registerGameComponents();
    demos::registerDemoComponents();
}

// --check: builds every template and every scene (without running them), decodes every
// picture and sound they name, and reports each problem found, so modders and CI see all of
// them in one go.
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
    // Every picture and sound named on the way is decoded as the game will decode it.
    engine::AssetDecoder decoder;
    if (!decoder.soundsUnchecked().empty())
        engine::log::warning("sounds are not decoded: " + decoder.soundsUnchecked());
    for (const auto& named : library.filesNamed())
        if (std::string why = decoder.problem(library.dir() / named.relative); !why.empty())
            attempt([&] {
                throw engine::ContentError(named.namedIn, named.jsonPath,
                                           "file \"" + named.relative + "\" " + why);
            });
    if (!problems.empty()) {
        engine::log::error(std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s") +
                           " in " + contentDir);
        return kContentError;
    }
    std::cout << "termfield: " << contentDir << ": " << scenes << " scenes and " << templates.size()
              << " templates are sound\n";
    return 0;
}

// The content folder to use: --content, else the one found from the program's own place;
// empty (with `error`) when there is none, which is a missing install, not broken content.
std::string contentFolder(const app::Options& o, std::string& error) {
    if (!o.contentDir.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(o.contentDir, ec)) return o.contentDir;
        error = "cannot find the content: there is no folder " + engine::printable(o.contentDir);
        return {};
    }
    return app::findContent(app::runningProgram(), error).string();
}

int run(const app::Options& o, std::chrono::steady_clock::time_point started) {
    std::string early;
    if (!outputWritable(o.dumpFile, "dump", early) ||
        !outputWritable(o.screenshotFile, "screenshot", early) ||
        !outputWritable(o.recordFile, "recording", early)) {
        engine::log::error(early);
        return 1;
    }
    std::string contentDir = contentFolder(o, early);
    if (contentDir.empty()) {
        engine::log::error(early);
        return 1;
    }
    engine::Library library(contentDir);

    std::optional<engine::InputScript> script;
    if (!o.inputFile.empty()) script = engine::InputScript::load(o.inputFile);
    const engine::ScriptHeader* header = script ? &script->header() : nullptr;
    if (header && !header->version.empty() && header->version != TERMFIELD_VERSION)
        engine::log::warning(engine::printable(o.inputFile) + " was recorded by version " +
                             engine::printable(header->version) + ", this is " + TERMFIELD_VERSION +
                             "; the replay may go differently");
    const RunSettings run = settle(o, header);

    engine::Runtime::Services services;
    // A recording brings the settings it was made with; its replay keeps them, and any
    // achievement it unlocks, in memory and stores nothing (a replayed win is not the player's).
    if (header && header->settings) {
        services.settings = std::make_unique<engine::Settings>();
        for (const auto& [key, value] : *header->settings)
            services.settings->setInt(key, value);
    } else {
        services.settings = std::make_unique<engine::Settings>(engine::Settings::defaultFile());
        // Until the player picks a language, the game speaks the system's; nothing is stored.
        services.settings->setDefault("isEnglish", game::environmentIsEnglish() ? 1 : 0);
    }
    if (o.noAchievements)
        services.achievements = std::make_unique<engine::OfflineAchievements>();
    else if (header && header->settings)
        services.achievements = std::make_unique<engine::LocalAchievements>(); // kept in memory
    else
        services.achievements =
            std::make_unique<engine::LocalAchievements>(engine::LocalAchievements::defaultFile());
    services.seed = run.seed;
    if (header && header->today) services.today = *header->today;
    engine::Runtime rt(std::move(services));
    engine::setUpRuntime(rt);
    registerComponents();
    rt.input().touchMode = run.touch;
    rt.frameStats().setEnabled(o.stats);
    rt.frameStats().setProgramStart(started);

    library.attachTo(rt);
    library.checkAll(); // every template: broken content stops here, before any frame runs
    // The window starts as the player left it in the settings, unless the command line says.
    rt.display().fullscreen = o.fullscreen.value_or(rt.settings().getInt("fullScreen") != 0);

    std::string error;
    int scene = pickScene(rt, library, run.scene, error);
    if (scene < 0) {
        engine::log::error(error);
        return kUsageError;
    }
    // Every other scene of the list too, with every file it names (the one the run starts in is
    // built next, before the first frame): a broken game scene would otherwise show only when
    // the player presses Start.
    for (int i = 0; i < static_cast<int>(library.sceneNames().size()); ++i)
        if (i != scene) library.checkScene(rt, i);

    // The recording starts before the window opens: a file that cannot be written stops the
    // run before anyone plays.
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!o.recordFile.empty()) {
        recorder = startRecording(o.recordFile, run, library.sceneNames()[scene], rt, error);
        if (!recorder) {
            engine::log::error(error);
            return 1;
        }
    }

    std::unique_ptr<engine::Backend> backend;
    // A headless run that wants a screenshot draws into a hidden window, on the same fixed
    // steps and scripted input as any headless run.
    if (o.headless && o.screenshotFile.empty()) {
        backend = std::make_unique<engine::HeadlessBackend>(run.dt, std::move(script));
    } else {
        engine::WindowOptions w;
        w.fullscreen = rt.display().fullscreen;
        w.touch = run.touch;
        w.hiddenWindow = o.headless;
        w.showStats = o.stats;
        // A recorded window run steps on the same fixed delta its replay will, paced to the
        // wall clock so it still plays at normal speed; a recording replayed in a window (to
        // watch it) steps the same way.
        const bool stepped = recorder || run.replaying;
        if (o.headless || stepped) w.fixedDelta = run.dt;
        w.paceFixedDelta = !o.headless;
        w.recorded = stepped;
        w.script = std::move(script);
        w.screenshotNote = [](const std::string& name) {
            return game::englishNow() ? "Screenshot saved: " + name : "截图已保存：" + name;
        };
        // A replay keeps the settings of its recording in memory: the window's place is the
        // player's all the same, so it is neither taken from them nor stored in them.
        if (!(header && header->settings)) w.remember = &rt.settings();
        w.fullscreenSetting = game::options::kFullScreen;
        backend = engine::makeWindowBackend(std::move(w), library, error);
        if (!backend) {
            engine::log::error(error);
            return 1;
        }
    }

    // What the first actions' hints have taught is the player's: the play of a bot, a script or
    // a headless run leaves it as it was.
    game::FirstHints::storesProgress = !o.headless && o.autoplay.empty() && o.inputFile.empty();
    rt.loadSceneNow(scene);

    // The bot answers after the backend's input (a window's mouse, a script) and overrules it.
    std::optional<app::Autoplay> bot;
    if (auto strategy = app::parseStrategy(o.autoplay))
        bot.emplace(*strategy, run.seed, app::parseDevice(o.autoplay));

    // F5 (or `key f5` in a script) reads the content again; --watch does when a file changes.
    engine::ContentReload reload(library);
    std::optional<engine::FolderWatch> watch;
    if (o.watch) {
        watch.emplace(contentDir);
        engine::log::info("watching " + contentDir + " for changes");
    }

    int status = 0;
    app::Invariants invariants;
    std::string outcome;
    long overAt = -1;
    long frame = 0;
    for (; !o.frames || frame < *o.frames; ++frame) {
        if (rt.quitRequested() || !backend->open() || stopWanted) break;
        rt.frameStats().beginFrame();
        backend->pollInput(rt);
        if (!backend->open()) break; // closed, or the script's end: this frame does not run
        // A change seen by the watch is an F5 of the frame: a recording replays it there.
        if (watch && watch->changed()) rt.input().reloadPressed = true;
        if (bot) bot->drive(rt);
        if (recorder) recorder->capture(rt.input(), rt.display(), rt.time().unscaledTime);
        if (rt.input().reloadPressed) {
            engine::ReloadOutcome outcome = reload.reload(rt);
            backend->contentReloaded(outcome.media);
            backend->showNote(app::reloadNote(outcome, game::englishNow()),
                              outcome.kind == engine::ReloadOutcome::Kind::Failed);
        }
        rt.frame(backend->frameDelta());
        backend->present(rt);
        rt.frameStats().endFrame();
        if (o.invariants && rt.scene()) {
            app::Broken broken = invariants.check(*rt.scene());
            for (const auto& b : broken)
                engine::log::error("seed " + std::to_string(run.seed) + ", frame " +
                                   std::to_string(frame + 1) + ": invariant broken: " + b);
            if (!broken.empty()) {
                status = kInvariantBroken;
                ++frame;
                break;
            }
        }
        if ((o.untilOver || o.invariants) && overAt < 0 && rt.scene()) {
            outcome = o.invariants ? invariants.outcome() : app::outcome(*rt.scene());
            if (!outcome.empty()) overAt = frame + 1;
        }
        if (o.untilOver && overAt >= 0 && frame + 1 >= overAt + kFramesAfterOutcome) {
            ++frame;
            break;
        }
    }
    if (o.stats) std::cout << rt.frameStats().report() << std::flush;
    if (o.invariants && status == 0)
        std::cout << "termfield: seed " << run.seed << ": invariants held for " << frame << " frames; "
                  << (overAt >= 0 ? "the match was " + outcome + " at frame " + std::to_string(overAt)
                                  : std::string("the match goes on"))
                  << "\n";

    // A run stopped by a broken invariant is recorded up to that frame, so its replay stops there too.
    if (recorder && !recorder->finish(rt.time().unscaledTime)) {
        engine::log::error(recorder->error());
        if (status == 0) status = 1;
    }
    if (!o.screenshotFile.empty() && !backend->screenshot(rt, o.screenshotFile, error)) {
        engine::log::error("screenshot: " + error);
        status = 1;
    }
    if (!o.dumpFile.empty()) {
        std::string why;
        if (!engine::files::replaceFile(o.dumpFile, engine::dumpScene(*rt.scene(), rt.time()).dump(1) + "\n",
                                        why)) {
            engine::log::error("could not write the dump to " + o.dumpFile + ": " + why);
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
