// Draws a scene's presentation state through an SDL renderer: the camera's background, the
// world's sprites and particles sorted by sorting order (then hierarchy order), then the
// canvas in hierarchy order: images, texts, sliders, sprites and particles, each faded by the
// Groups above it. Objects inactive in the hierarchy and invisible sprites are skipped.
//
// What to draw is kept between frames: the world's drawables, the canvas list and the camera
// are found again only when the hierarchy changed (hierarchyVersion), and each drawable
// remembers the picture id of its file, so a frame where nothing changed walks no tree, builds
// no string and searches no map; sorting orders are checked and re-sorted only when one moved.
#pragma once

#include "engine/backend/sdl/image_cache.h"
#include "engine/backend/sdl/letterbox.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_chain.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Asset;
class Camera;
class Component;
class ParticleEmitter;
class Scene;
class Image;
class Slider;
class Sprite;
class Text;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, ImageCache& images, TextCache& texts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws into the renderer's current target, the view filling `view` (output pixels).
    void draw(const Scene& scene, const Viewport& view);
    // The camera the scene is drawn through: the first active one (null: none).
    Camera* cameraOf(const Scene& scene);

private:
    // A rectangle of the world: centre, signed size (a negative side mirrors), z rotation.
    struct Quad {
        Vec3 centre;
        Vec2 size;
        float degrees = 0;
    };
    // The part [u0, u1] x [v0, v1] of a quad (fractions from its left and bottom).
    struct Part {
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    };

    enum class Kind : std::uint8_t { Sprite, Particles };
    // The picture file a drawable showed last, so its id is looked up only when it changes.
    struct PictureSlot {
        std::string path;
        ImageCache::FileId file = -1;
    };
    struct WorldItem {
        Component* component;
        Kind kind;
        int group;          // node in worldGroups_
        int order;          // the sorting order as last read
        std::uint32_t rank; // hierarchy order, breaking ties
        PictureSlot picture;
    };

    void refresh(const Scene& scene);
    ImageCache::FileId fileOf(PictureSlot& slot, const Asset& asset);
    SDL_FPoint toPixels(Vec3 world) const;
    // `opaque`: the texture has no transparent pixel, so at full alpha it is copied unblended.
    void blit(SDL_Texture* texture, int texW, int texH, const Quad& quad, Part part, Color tint, float alpha,
              bool opaque = false);
    void drawSprite(const Sprite& sprite, float alpha, PictureSlot& slot);
    void drawParticles(const ParticleEmitter& emitter, float alpha, PictureSlot& slot);
    void drawImage(const Image& image, float alpha, PictureSlot& slot);
    void drawText(const Text& text, float alpha, TextCache::Slot& slot);
    void drawSlider(const Slider& slider, float alpha);
    // What a canvas element drew last: its picture file or its text's picture.
    struct CanvasSlot {
        PictureSlot picture;
        TextCache::Slot text;
    };
    void drawCanvasElement(const CanvasElement& element, CanvasSlot& slot);
    static Quad quadOf(const Component& component, Vec2 size);

    SDL_Renderer* renderer_;
    ImageCache& images_;
    TextCache& texts_;
    SDL_Texture* white_ = nullptr; // 1x1, for plain colour rectangles
    SDL_Texture* dot_ = nullptr;   // soft round particle
    SDL_Texture* disc_ = nullptr;  // anti-aliased filled circle (slider handles)
    // This frame's mapping from world to output pixels.
    Vec3 eye_{};
    float halfWidth_ = 1, halfHeight_ = 1;
    Viewport view_{};

    // What to draw, as of hierarchyVersion() == version_ in scene_.
    const Scene* scene_ = nullptr;
    std::uint64_t version_ = 0;
    Camera* camera_ = nullptr;
    std::vector<WorldItem> world_;
    GroupChain worldGroups_;
    CanvasWalk canvas_;
    std::uint64_t canvasWalks_ = 0;
    std::vector<CanvasSlot> canvasSlots_; // one per canvas element
};

} // namespace engine
