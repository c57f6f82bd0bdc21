#include "engine/backend/sdl/window_backend.h"

#include "engine/backend/headless/focus_pause.h"
#include "engine/backend/sdl/audio_player.h"
#include "engine/backend/sdl/event_translator.h"
#include "engine/backend/sdl/font_locator.h"
#include "engine/backend/sdl/image_cache.h"
#include "engine/backend/sdl/letterbox.h"
#include "engine/backend/sdl/note_overlay.h"
#include "engine/backend/sdl/scene_drawer.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/screenshot_note.h"
#include "engine/backend/sdl/sdl_start.h"
#include "engine/backend/sdl/stats_overlay.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/backend/sdl/window_placement.h"
#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// A page's program must hand control back to the browser between frames, or nothing is shown
// and no event arrives: the frame loop sleeps here (through Asyncify) until the browser's next
// animation frame, which also paces the game to the display.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_ASYNC_JS(void, waitForAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });
// clang-format on
#endif

constexpr float kDefaultRefresh = 60;

class WindowBackend final : public Backend {
public:
    WindowBackend(WindowOptions options, Library& library)
        : options_(std::move(options)), library_(library) {}
    ~WindowBackend() override;

    bool init(std::string& error);
    void pollInput(Runtime& runtime) override;
    float frameDelta() override;
    void present(Runtime& runtime) override;
    bool open() const override { return open_ && !(options_.script && options_.script->ended()); }
    bool screenshot(Runtime& runtime, const std::string& file, std::string& error) override;
    void contentReloaded(const std::vector<std::string>& media) override;
    void showNote(const std::string& text, bool error) override;

private:
    std::optional<WindowPlacement> placement() const;
    void notePlacement();
    void handle(const SDL_Event& e, Runtime& runtime);
    void toggleFullscreen(bool store = false);
    bool isFullscreen() const;
    // The scene (black without one), the statistics overlay and the reload note, in `box`.
    void drawFrame(Scene* scene, const Viewport& box);
    bool capture(Scene* scene, const std::string& file, std::string& error);
    void pace();
    void updatePointer(Runtime& runtime);
    Vec2 windowSize() const;
    Vec2 outputSize() const;

    WindowOptions options_;
    Library& library_;
    bool sdlStarted_ = false, imageStarted_ = false, ttfStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* shot_ = nullptr; // the frame at the window's size, for screenshots
    int shotW_ = 0, shotH_ = 0;
    std::unique_ptr<ImageCache> images_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<AudioPlayer> audio_;
    EventTranslator translator_;
    StatsOverlay overlay_;
    NoteOverlay note_;
    double now_ = 0;                          // unscaled seconds of the frame drawn, for the note
    std::optional<WindowPlacement> windowed_; // the window's place when last seen windowed
    int unsettled_ = 0;       // frames to wait after a change of mode before the place is taken again
    ScreenshotNote shotNote_; // names the picture F12 saved, in the window only
    bool open_ = true;
    bool cursorHidden_ = false;
    FocusPause focus_;
    bool screenshotWanted_ = false;
    float period_ = 1 / kDefaultRefresh;
    int windowedW_ = 0, windowedH_ = 0; // the window's size out of full screen
    bool vsync_ = false;                // the renderer waits for the display in its present
    std::uint64_t lastFrame_ = 0;       // performance counter at the start of the last frame
    std::uint64_t frameStart_ = 0;      // performance counter at the start of this frame
};

WindowBackend::~WindowBackend() {
    if (windowed_ && options_.remember) windowed_->write(*options_.remember);
    audio_.reset();
    drawer_.reset();
    texts_.reset();
    images_.reset();
    if (shot_) SDL_DestroyTexture(shot_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (imageStarted_) IMG_Quit();
    translator_.closePads();
    if (sdlStarted_) SDL_Quit();
}

bool WindowBackend::init(std::string& error) {
#if defined(__GLIBC__)
    // Decoded music and pictures come and go in blocks of megabytes. Left to itself, the C
    // library raises its threshold for mapping a block on its own to the largest block freed,
    // after which such blocks land in the heap and their memory stays with the program when
    // they are freed (the memory used grew at every change of season). A fixed threshold keeps
    // them mapped, so freeing one gives its memory back.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // One tap is one press: no mouse copies of touches, no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Headless screenshots still draw, so they need a display too (a virtual one will do).
    const char* instead = options_.hiddenWindow ? "; screenshots need a display, e.g. run under xvfb-run"
                                                : "; run with --headless";
    routeSdlLog();
    chooseDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError() + instead;
        return false;
    }
    sdlStarted_ = true;
    // Controllers are optional: without the subsystem the game plays by mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warning(std::string("game controllers are not available: ") + SDL_GetError());
    // With no display SDL quietly falls back to a driver that draws nowhere; a window nobody
    // can see is no window. Asking for that driver by name (SDL_VIDEODRIVER) still works.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!options_.hiddenWindow && !DriverSituation::ofThisMachine().videoAsked && driver &&
        drawsNowhere(driver)) {
        error = std::string("cannot open a window: no display was found (SDL could only offer its \"") +
                driver + "\" driver, which shows nothing)" + instead;
        return false;
    }
    imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    std::optional<FontFile> font = findCjkFont(error);
    if (!font) return false;

    // A window that fits the screen with room to spare, at the view's shape; hidden windows
    // take the view's own size so screenshots need no scaling.
    int w = static_cast<int>(kViewSize.x), h = static_cast<int>(kViewSize.y);
    SDL_Rect usable;
    if (!options_.hiddenWindow && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        float fit = std::min({usable.w * 0.85f / kViewSize.x, usable.h * 0.85f / kViewSize.y, 1.0f});
        w = std::max(320, static_cast<int>(kViewSize.x * fit));
        h = std::max(180, static_cast<int>(kViewSize.y * fit));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.hiddenWindow ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
#ifndef __EMSCRIPTEN__
    // Browsers grant full screen only in answer to a click or a key, so a page starts in
    // its tab and goes full screen when the player asks (the settings, F11, Alt+Enter).
    if (options_.fullscreen && !options_.hiddenWindow) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (std::optional<WindowPlacement> place = placement()) {
        std::vector<ScreenRect> usable;
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(d, &r) != 0) break;
            usable.push_back({r.x, r.y, r.w, r.h});
        }
        WindowPlacement fitted = fitPlacement(place, usable, w, h);
        x = fitted.rect.x, y = fitted.rect.y, w = fitted.rect.w, h = fitted.rect.h;
    }
    windowedW_ = w;
    windowedH_ = h;
    SDL_Rect screen;
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP &&
        SDL_GetDisplayBounds(0, &screen) == 0) {
        // Full screen from the start covers the whole screen already as a plain window: with no
        // window manager to grow it, the window would keep the smaller size while the view is
        // laid out for the screen's, and show only part of it.
        x = screen.x;
        y = screen.y;
        w = screen.w;
        h = screen.h;
    }
    window_ = SDL_CreateWindow("Termfield", x, y, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + instead;
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);

    // Frames are paced by sleeping out the rest of the display's period, not by vsync: a frame
    // waits once, and the time spent in the present is the renderer's drawing alone, so the
    // frame statistics say which frames really came late. (Drivers that honour vsync on a
    // virtual display wait on a clock of their own inside the present, and a wait there
    // stacked with the sleep.) A fixed step paced by the wall clock sleeps out its own period.
    // In a browser the page's animation frames pace it (pace()); no vsync there either.
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_)
        renderer_ =
            SDL_CreateRenderer(window_, -1, (rflags & ~SDL_RENDERER_ACCELERATED) | SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) period_ = 1.0f / mode.refresh_rate;
    if (options_.fixedDelta && options_.paceFixedDelta) period_ = *options_.fixedDelta;
    // SDL_RENDER_VSYNC=1 in the environment still asks for vsync; then it is the one wait.
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    images_ = std::make_unique<ImageCache>(renderer_, library_.dir());
    texts_ = std::make_unique<TextCache>(renderer_, *font);
    if (!texts_->open(error)) return false;
    drawer_ = std::make_unique<SceneDrawer>(renderer_, *images_, *texts_);
    overlay_.visible = options_.showStats;

    if (!options_.hiddenWindow) {
        audio_ = std::make_unique<AudioPlayer>(library_);
        audio_->init(); // no device: silent, it has said why
        audio_->leaveSceneState(options_.recorded);
    }
    lastFrame_ = SDL_GetPerformanceCounter();
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    if (SDL_GetMouseFocus() == window_) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = mx;
        e.motion.y = my;
        Input ignored;
        translator_.feed(e, ignored, windowSize());
    }
    return true;
}

Vec2 WindowBackend::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 WindowBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool WindowBackend::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// The stored place of the window; none for windows that keep none (hidden ones, pages).
std::optional<WindowPlacement> WindowBackend::placement() const {
#ifdef __EMSCRIPTEN__
    return std::nullopt; // a page's canvas has the place the page gives it
#else
    if (!options_.remember || options_.hiddenWindow) return std::nullopt;
    return WindowPlacement::read(*options_.remember);
#endif
}

// Takes the window's place while it is an ordinary window, settled after a change of mode
// (leaving full screen, the window still has the screen's size for a frame or two).
void WindowBackend::notePlacement() {
#ifndef __EMSCRIPTEN__
    if (!options_.remember || options_.hiddenWindow) return;
    constexpr Uint32 kNotOrdinary = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                    SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN;
    constexpr int kSettleFrames = 30;
    if (SDL_GetWindowFlags(window_) & kNotOrdinary) {
        unsettled_ = kSettleFrames;
        return;
    }
    if (unsettled_ > 0) {
        --unsettled_;
        return;
    }
    WindowPlacement p;
    p.display = SDL_GetWindowDisplayIndex(window_);
    if (p.display < 0) return;
    SDL_GetWindowPosition(window_, &p.rect.x, &p.rect.y);
    SDL_GetWindowSize(window_, &p.rect.w, &p.rect.h);
    windowed_ = p;
#endif
}

void WindowBackend::toggleFullscreen(bool store) {
    bool on = !isFullscreen();
    if (store && options_.remember && !options_.fullscreenSetting.empty())
        options_.remember->setInt(options_.fullscreenSetting, on ? 1 : 0); // the player's own choice
    unsettled_ = 30;
#ifndef __EMSCRIPTEN__
    // The window itself covers the screen before it goes full screen, and takes its own size
    // back after: with no window manager to resize it, it would keep its rectangle while the
    // view is laid out for the screen's, and show only part of the view.
    SDL_Rect screen;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (on) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
    }
#endif
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
#ifndef __EMSCRIPTEN__
    if (!on && windowed_) {
        SDL_SetWindowSize(window_, windowed_->rect.w, windowed_->rect.h);
        SDL_SetWindowPosition(window_, windowed_->rect.x, windowed_->rect.y);
    } else if (!on && windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
#endif
}

void WindowBackend::handle(const SDL_Event& e, Runtime& runtime) {
    switch (e.type) {
    case SDL_QUIT:
        open_ = false;
        return;
    case SDL_KEYUP:
        if (!options_.script) translator_.feed(e, runtime.input(), windowSize());
        return;
    case SDL_KEYDOWN: {
        if (e.key.repeat) return;
        SDL_Keycode k = e.key.keysym.sym;
        // Every key reaches the game's bindings; the window's own keys below act as well.
        if (!options_.script) translator_.feed(e, runtime.input(), windowSize());
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
            toggleFullscreen(true);
        else if (k == SDLK_F12)
            screenshotWanted_ = true;
        else if (k == SDLK_F3) {
            overlay_.visible = !overlay_.visible;
            runtime.frameStats().setEnabled(true); // measured from the next frame on
        } else if (k == SDLK_ESCAPE && !options_.script)
            runtime.input().escapePressed = true;
        else if (k == SDLK_TAB && !options_.script)
            runtime.input().tabPressed = true;
        else if (k == SDLK_F5 && !options_.script)
            runtime.input().reloadPressed = true;
        return;
    }
    case SDL_WINDOWEVENT: {
        if (options_.script) return; // scripted runs do not depend on the desktop
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            translator_.releaseAll(runtime.input());
            focus_.lost(runtime);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focus_.gained(runtime);
        }
        return;
    }
    default:
        if (!options_.script) translator_.feed(e, runtime.input(), windowSize());
    }
}

void WindowBackend::updatePointer(Runtime& runtime) {
    Input& input = runtime.input();
    if (options_.script) {
        options_.script->apply(runtime, runtime.time().unscaledTime);
        return;
    }
    auto at = translator_.pointer();
    if (!at) return;
    input.pointerScreen = windowToView(*at, windowSize(), outputSize(), kViewSize);
    Scene* scene = runtime.scene();
    if (Camera* camera = scene ? drawer_->cameraOf(*scene) : nullptr) // kept between frames
        input.pointerWorld = camera->screenToWorld(input.pointerScreen, kViewSize);
}

void WindowBackend::pollInput(Runtime& runtime) {
    runtime.input().beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e, runtime);
    // Minimised: nothing to draw, so sleep on the event queue instead of spinning.
    while (open_ && !options_.hiddenWindow && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
        if (SDL_WaitEvent(&e)) handle(e, runtime);
        lastFrame_ = SDL_GetPerformanceCounter(); // the time away is no frame time
    }
    Display& display = runtime.display();
    if (display.wanted && options_.hiddenWindow)
        options_.fullscreen = *display.wanted; // nothing shows; the wish is simply granted
    else if (display.wanted && *display.wanted != isFullscreen())
        toggleFullscreen();
    display.wanted.reset();
    display.fullscreen = options_.hiddenWindow ? options_.fullscreen : isFullscreen();
    notePlacement();
    updatePointer(runtime); // a script's screen changes come after the window's own
}

float WindowBackend::frameDelta() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    float real = static_cast<float>(now - lastFrame_) / static_cast<float>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    frameStart_ = now;
    if (options_.fixedDelta) return *options_.fixedDelta;
    return real;
}

void WindowBackend::present(Runtime& runtime) {
    Scene* scene = runtime.scene();
    now_ = runtime.time().unscaledTime;
    if (audio_ && scene) audio_->sync(*scene);
    // A hidden window shows nothing; its one picture is the screenshot taken at the end.
    if (!options_.hiddenWindow) {
        Viewport box = letterbox(outputSize(), kViewSize);
        drawFrame(scene, box);
        shotNote_.draw(renderer_, *texts_, box); // the screenshot's own note is not in the picture
        runtime.frameStats().lap(FramePhase::Drawing);
        SDL_RenderPresent(renderer_);
        // The player waits for this too: a software renderer does its drawing here.
        runtime.frameStats().lap(FramePhase::Present);
    }
    if (overlay_.visible) overlay_.frameShown(runtime.frameStats());
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        std::string error;
        if (overlay_.visible) overlay_.refreshNow(runtime.frameStats());
        std::string file = freshScreenshotFile(paths::dataDir() / "screenshots", error).string();
        if (!file.empty() && capture(scene, file, error)) {
            log::info("screenshot saved to " + file);
            std::string name = std::filesystem::path(file).filename().string();
            shotNote_.show(options_.screenshotNote ? options_.screenshotNote(name) : name);
        } else
            log::warning("screenshot: " + error);
    }

    bool hide = scene && scene->hideCursor;
    if (hide != cursorHidden_) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden_ = hide;
    }
    images_->endFrame();
    texts_->endFrame();
    pace();
}

void WindowBackend::pace() {
#ifdef __EMSCRIPTEN__
    waitForAnimationFrame();
#else
    if (options_.fixedDelta && !options_.paceFixedDelta) return; // stepped runs go as fast as they can
    if (vsync_ && !options_.fixedDelta) return;                  // the present waited already
    // Sleep out the rest of the display's period instead of spinning.
    float spent = static_cast<float>(SDL_GetPerformanceCounter() - frameStart_) /
                  static_cast<float>(SDL_GetPerformanceFrequency());
    float left = period_ - spent;
    if (left > 0.001f) SDL_Delay(static_cast<Uint32>(left * 1000));
#endif
}

void WindowBackend::drawFrame(Scene* scene, const Viewport& box) {
    if (scene)
        drawer_->draw(*scene, box);
    else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    overlay_.draw(renderer_, *texts_, box);
    note_.draw(renderer_, *texts_, box, now_);
}

bool WindowBackend::capture(Scene* scene, const std::string& file, std::string& error) {
    // Drawn afresh at the window's own size, as the player sees it (the state has not changed
    // since the frame was shown): a small window's picture shows how small its texts are. A
    // hidden window has the view's own size, so headless pictures are 1920x1080.
    Vec2 out = outputSize();
    int w = std::max(1, static_cast<int>(out.x)), h = std::max(1, static_cast<int>(out.y));
    if (shot_ && (shotW_ != w || shotH_ != h)) {
        SDL_DestroyTexture(shot_);
        shot_ = nullptr;
    }
    if (!shot_) {
        shot_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!shot_) {
            error = std::string("cannot make the screenshot picture: ") + SDL_GetError();
            return false;
        }
        shotW_ = w;
        shotH_ = h;
    }
    SDL_SetRenderTarget(renderer_, shot_);
    drawFrame(scene, letterbox({static_cast<float>(w), static_cast<float>(h)}, kViewSize));
    SDL_SetRenderTarget(renderer_, nullptr);
    return writeScreenshot(renderer_, shot_, file, error);
}

bool WindowBackend::screenshot(Runtime& runtime, const std::string& file, std::string& error) {
    if (overlay_.visible) overlay_.refreshNow(runtime.frameStats());
    return capture(runtime.scene(), file, error);
}

void WindowBackend::contentReloaded(const std::vector<std::string>& media) {
    images_->reread(media);
    if (audio_) audio_->reread(media);
}

void WindowBackend::showNote(const std::string& text, bool error) {
    note_.show(text, error, now_);
}

} // namespace

std::unique_ptr<Backend> makeWindowBackend(WindowOptions options, Library& library, std::string& error) {
    auto backend = std::make_unique<WindowBackend>(std::move(options), library);
    if (!backend->init(error)) return nullptr;
    return backend;
}

} // namespace engine
