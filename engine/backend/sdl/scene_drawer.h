// Draws a scene's presentation state through an SDL renderer: the camera's background, the
// world's sprites and particles sorted by sorting order (then hierarchy order), then the
// canvas in hierarchy order: images, texts, sliders, sprites and particles, each faded by the
// Groups above it. Objects inactive in the hierarchy and invisible sprites are skipped.
#pragma once

#include "engine/backend/sdl/letterbox.h"
#include "engine/core/math.h"

#include <SDL2/SDL.h>

#include <string>

namespace engine {

class Camera;
class Component;
class ImageCache;
class ParticleEmitter;
class Scene;
class TextCache;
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

    SDL_FPoint toPixels(Vec3 world) const;
    void blit(SDL_Texture* texture, int texW, int texH, const Quad& quad, Part part, Color tint, float alpha);
    void drawSprite(const Sprite& sprite, float alpha);
    void drawParticles(const ParticleEmitter& emitter, float alpha);
    void drawImage(const Image& image, float alpha);
    void drawText(const Text& text, float alpha);
    void drawSlider(const Slider& slider, float alpha);
    void drawCanvasElement(Component* component, float alpha);
    static Quad quadOf(const Component& component, Vec2 size);

    SDL_Renderer* renderer_;
    ImageCache& images_;
    TextCache& texts_;
    SDL_Texture* white_ = nullptr; // 1x1, for plain colour rectangles
    SDL_Texture* dot_ = nullptr;   // soft round particle
    SDL_Texture* disc_ = nullptr;  // anti-aliased filled circle (slider handles)
    // This frame's mapping from world to output pixels.
    Vec3 camera_{};
    float halfWidth_ = 1, halfHeight_ = 1;
    Viewport view_{};
};

} // namespace engine
