/*
 * Paints one frame of a scene: background and bars, then the world's sprites and particles by
 * sorting order, then the canvas elements on top. refresh() flattens the hierarchy into world_ and
 * keeps that list until the scene or hierarchyVersion() changes, while draw() reads the live
 * components through it. Pictures, texts and shapes all become a Quad in world units, which blit()
 * converts to pixels using view_, eye_ and the half extents, so draw() sets those before it paints
 * any item. Slots kept beside the items remember lookups between frames.
 */
#include "engine/backend/sdl/scene_drawer.h"

#include "engine/backend/sdl/text_cache.h"
#include "engine/core/scene.h"
#include "engine/media/camera.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Rounds to the nearest byte, so 0.5 gives 127.5 and then 128. The clamp comes first because a
// value outside 0 to 1 would not fit a Uint8.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A square texture whose alpha follows `coverage(r)`, r the distance from the centre in
// radii; white everywhere, so a tint gives it any colour.
SDL_Texture* roundTexture(SDL_Renderer* renderer, int side, float (*coverage)(float r, int side)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    float half = side * 0.5f;
    for (int y = 0; y < side; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < side; ++x) {
            // Measured at pixel centres to keep the shape symmetric: with side 64 the first column
            // lies at (0.5 - 32) / 32 = -0.984 and the last at 0.984.
            float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            Uint8* p = row + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = channel(coverage(std::sqrt(dx * dx + dy * dy), side));
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// A smoothstep falling from the centre: 1 at r = 0, 0.84 at 0.25, 0.5 at 0.5 and 0 from 1 on. Its
// slope is zero at both ends, so no rim shows.
float softDot(float r, int) {
    float t = std::clamp(1 - r, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// (1 - r) * side / 2 is the distance to the edge in texture pixels, so alpha falls across a band
// one pixel wide: full half a pixel inside, 0.5 on the edge, zero half a pixel outside.
float solidDisc(float r, int side) {
    return std::clamp((1 - r) * side * 0.5f + 0.5f, 0.0f, 1.0f);
}

// The material float that mixes a sprite towards white, made once rather than per sprite.
const std::string kFlashAmount = "_FlashAmount";

} // namespace

// The sides 64 and 96 are repeated where dot_ and disc_ are drawn, so change both places together.
// A texture that could not be made stays null, and blit() skips it.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, ImageCache& images, TextCache& texts)
    : renderer_(renderer), images_(images), texts_(texts) {
    white_ = roundTexture(renderer_, 1, [](float, int) { return 1.0f; });
    dot_ = roundTexture(renderer_, 64, softDot);
    disc_ = roundTexture(renderer_, 96, solidDisc);
}

// Has to run while renderer_ still exists, since destroying a renderer frees its textures.
SceneDrawer::~SceneDrawer() {
    for (SDL_Texture* t : {white_, dot_, disc_})
        if (t) SDL_DestroyTexture(t);
}

// World y points up and pixel y down, hence the subtraction in the second half. With a 1920 x 1080
// view at 0, 0, half extents 9.6 x 5.4 and the eye at the origin, the point (4.8, 2.7) lands on
// (1440, 270).
SDL_FPoint SceneDrawer::toPixels(Vec3 w) const {
    return {static_cast<float>(view_.x) +
                ((w.x - eye_.x) / (2 * halfWidth_) + 0.5f) * static_cast<float>(view_.w),
            static_cast<float>(view_.y) +
                (0.5f - (w.y - eye_.y) / (2 * halfHeight_)) * static_cast<float>(view_.h)};
}

// Comparing the path with the slot's last one spares the map lookup in fileId() on most frames. An
// empty asset gets -1, for which ImageCache::get() returns null.
ImageCache::FileId SceneDrawer::fileOf(PictureSlot& slot, const Asset& asset) {
    if (slot.path != asset.path) { // a changed picture (an animation frame, a new crop)
        slot.path = asset.path;
        slot.file = asset.empty() ? -1 : images_.fileId(asset.path);
    }
    return slot.file;
}

// world_ and camera_ hold raw pointers that are trusted until hierarchyVersion() moves, so
// whatever adds or removes objects has to move it. A rebuild also starts every item with an empty
// picture slot.
void SceneDrawer::refresh(const Scene& scene) {
    if (&scene == scene_ && version_ == hierarchyVersion()) return;
    scene_ = &scene;
    version_ = hierarchyVersion();
    camera_ = scene.findObjectOfType<Camera>();
    world_.clear();
    worldGroups_.clear();
    // The world's drawables outside the canvas, in hierarchy order, under the Groups above them.
    const GameObject* canvas = canvasRoot(scene);
    struct At {
        GameObject* object;
        int group;
    };
    std::vector<At> stack;
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
        stack.push_back({*it, GroupChain::kNone});
    while (!stack.empty()) {
        At at = stack.back();
        stack.pop_back();
        GameObject& o = *at.object;
        // Skipping an object skips its whole subtree, since its children are not pushed. The
        // canvas is left out because draw() paints it separately, after the world.
        if (!o.activeInHierarchy() || &o == canvas) continue;
        // Replaced before the components and children are visited, so a Group also covers
        // drawables on its own object.
        if (auto* g = o.getComponent<Group>()) at.group = worldGroups_.add(*g, at.group);
        for (auto& c : o.components()) {
            // The position in hierarchy order, kept so that a later re-sort can restore it among
            // equal sorting orders.
            auto rank = static_cast<std::uint32_t>(world_.size());
            if (auto* sp = dynamic_cast<Sprite*>(c.get()))
                world_.push_back({sp, Kind::Sprite, at.group, sp->sortingOrder, rank, {}});
            else if (auto* p = dynamic_cast<ParticleEmitter*>(c.get()))
                world_.push_back({p, Kind::Particles, at.group, p->sortingOrder, rank, {}});
        }
        // Pushed last to first, because the stack pops the newest: with children A and B, A and
        // everything below it are listed before B.
        for (std::size_t i = o.childCount(); i-- > 0;)
            if (GameObject* child = o.child(i)) stack.push_back({child, at.group});
    }
    // Stable, so items of equal order stay in the hierarchy order of the walk.
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
}

// Shares draw()'s cached lookup. The result may be null, and holds only until the hierarchy
// changes.
Camera* SceneDrawer::cameraOf(const Scene& scene) {
    refresh(scene);
    return camera_;
}

// The sign of the scale is kept in the size: a negative side tells blit() to mirror the picture.
SceneDrawer::Quad SceneDrawer::quadOf(const Component& component, Vec2 size) {
    const GameObject& o = component.gameObject();
    Vec3 s = o.lossyScale();
    return {o.position(), {size.x * s.x, size.y * s.y}, o.rotation()};
}

// `part` is the piece of the quad to show, in fractions with u running right and v running up.
// Both the target rectangle and the source rectangle are cut to it, so a partial fill crops the
// picture instead of squeezing it. An empty part, as from a fill of 0, draws nothing.
void SceneDrawer::blit(SDL_Texture* texture, int texW, int texH, const Quad& quad, Part part, Color tint,
                       float alpha, bool opaque) {
    float a = tint.a * alpha;
    if (!texture || a <= 0 || part.u1 <= part.u0 || part.v1 <= part.v0) return;
    // Output pixels per world unit on each axis, the same factors toPixels() applies.
    float ppuX = static_cast<float>(view_.w) / (2 * halfWidth_);
    float ppuY = static_cast<float>(view_.h) / (2 * halfHeight_);
    float w = std::abs(quad.size.x) * (part.u1 - part.u0) * ppuX;
    float h = std::abs(quad.size.y) * (part.v1 - part.v0) * ppuY;
    if (w < 0.05f || h < 0.05f) return;

    // The part's centre relative to the quad's, in the quad's frame, then turned with it.
    Vec3 offset{((part.u0 + part.u1) * 0.5f - 0.5f) * quad.size.x,
                ((part.v0 + part.v1) * 0.5f - 0.5f) * quad.size.y, 0};
    SDL_FPoint c = toPixels(quad.centre + rotateZ(offset, quad.degrees));
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // The rectangle is tested unturned, with a margin of w + h. Turning about the centre moves a
    // corner out by less than that: a 300 x 100 quad reaches at most 158 pixels from its centre,
    // and the margin is 400.
    if (dst.x > static_cast<float>(view_.x + view_.w) + w + h ||
        dst.x + w < static_cast<float>(view_.x) - w - h ||
        dst.y > static_cast<float>(view_.y + view_.h) + w + h ||
        dst.y + h < static_cast<float>(view_.y) - w - h)
        return; // off screen, however it is turned
    // Texture rows count from the top while v counts from the bottom: on a texture 100 high, v
    // from 0 to 0.25 takes rows 75 to 99.
    SDL_Rect src{static_cast<int>(std::lround(part.u0 * static_cast<float>(texW))),
                 static_cast<int>(std::lround((1 - part.v1) * static_cast<float>(texH))), 0, 0};
    // The far edge is rounded, not the width, so parts that meet share a boundary: halves of a
    // texture 5 wide get 3 and 2 texels, where rounding widths would give 3 and 3.
    src.w = std::max(1, static_cast<int>(std::lround(part.u1 * static_cast<float>(texW))) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround((1 - part.v0) * static_cast<float>(texH))) - src.y);

    int flip = SDL_FLIP_NONE;
    if (quad.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (quad.size.y < 0) flip |= SDL_FLIP_VERTICAL;
    // Textures are shared between items and keep their last tint and alpha, so both are set for
    // each blit.
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(a));
    // An opaque picture at full alpha covers what is under it whatever the blending; unblended,
    // a software renderer skips reading the pixels under it (and the work drawn there before).
    if (opaque)
        SDL_SetTextureBlendMode(texture, channel(a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL turns clockwise for positive angles, hence the minus. The null centre turns the
    // rectangle about its own middle, which is right because `c` has already been turned with the
    // quad.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -quad.degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SceneDrawer::drawSprite(const Sprite& sprite, float alpha, PictureSlot& slot) {
    // Nothing to see, so no picture is asked for: art faded out (another season's) is not
    // rasterised until it shows, and is dropped once it has not shown for a while.
    if (!sprite.visible || sprite.image.empty() || sprite.color.a * alpha <= 0) return;
    Quad q = quadOf(sprite, sprite.size);
    float ppuX = static_cast<float>(view_.w) / (2 * halfWidth_);
    float ppuY = static_cast<float>(view_.h) / (2 * halfHeight_);
    ImageCache::FileId file = fileOf(slot, sprite.image);
    // Asked for at its size on screen, so zooming the camera can select another rasterised scale.
    ImageCache::Picture* pic = images_.get(file, std::abs(q.size.x) * ppuX, std::abs(q.size.y) * ppuY);
    if (!pic) return;
    blit(pic->texture, pic->w, pic->h, q, {}, sprite.color, alpha, pic->opaque);
    // Most sprites carry no material floats at all.
    float flash = sprite.material.empty() ? 0.0f : std::clamp(sprite.getFloat(kFlashAmount), 0.0f, 1.0f);
    // The silhouette goes over the picture at `flash` strength, which mixes towards white: on an
    // opaque sprite, a channel of 0.4 with flash 0.25 becomes 0.4 * 0.75 + 0.25 = 0.55.
    if (flash > 0)
        if (SDL_Texture* white = images_.silhouette(file, *pic))
            blit(white, pic->w, pic->h, q, {}, {1, 1, 1, sprite.color.a}, alpha * flash);
}

void SceneDrawer::drawParticles(const ParticleEmitter& emitter, float alpha, PictureSlot& slot) {
    if (emitter.particles.empty()) return;
    float ppuY = static_cast<float>(view_.h) / (2 * halfHeight_);
    // Looked up once for the emitter, since its particles share one sprite.
    ImageCache::FileId file = fileOf(slot, emitter.sprite);
    for (const auto& p : emitter.particles) {
        // Share of life spent: age 1.5 of lifetime 2 gives 0.75. A lifetime of zero would divide
        // by zero, so it counts as finished and takes the end colour.
        float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        Color c{lerp(emitter.startColor.r, emitter.endColor.r, t),
                lerp(emitter.startColor.g, emitter.endColor.g, t),
                lerp(emitter.startColor.b, emitter.endColor.b, t),
                lerp(emitter.startColor.a, emitter.endColor.a, t)};
        Quad q{p.position, {p.size, p.size}, 0};
        if (!emitter.sprite.empty()) {
            if (ImageCache::Picture* pic = images_.get(file, p.size * ppuY, p.size * ppuY))
                blit(pic->texture, pic->w, pic->h, q, {}, c, alpha, pic->opaque);
        } else {
            blit(dot_, 64, 64, q, {}, c, alpha);
        }
    }
}

void SceneDrawer::drawImage(const Image& image, float alpha, PictureSlot& slot) {
    // A fill keeps the first f of the quad, or the last f with fillFromEnd: horizontally with f =
    // 0.3 that is u from 0 to 0.3, or from 0.7 to 1.
    float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    Part part;
    switch (image.fillMethod) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        part = image.fillFromEnd ? Part{1 - f, 1, 0, 1} : Part{0, f, 0, 1};
        break;
    case FillMethod::Vertical:
        part = image.fillFromEnd ? Part{0, 1, 1 - f, 1} : Part{0, 1, 0, f};
        break;
    }
    Quad q = quadOf(image, image.size);
    if (image.color.a * alpha <= 0) return;
    if (image.sprite.empty()) {
        blit(white_, 1, 1, q, part, image.color, alpha);
        return;
    }
    float ppuX = static_cast<float>(view_.w) / (2 * halfWidth_);
    float ppuY = static_cast<float>(view_.h) / (2 * halfHeight_);
    // The whole quad's size is passed, not the filled part's, so a moving fill bar keeps using one
    // picture.
    if (ImageCache::Picture* pic =
            images_.get(fileOf(slot, image.sprite), std::abs(q.size.x) * ppuX, std::abs(q.size.y) * ppuY))
        blit(pic->texture, pic->w, pic->h, q, part, image.color, alpha, pic->opaque);
}

void SceneDrawer::drawText(const Text& text, float alpha, TextCache::Slot& slot) {
    if (text.text.empty() || text.color.a * alpha <= 0) return;
    const GameObject& o = text.gameObject();
    Vec3 s = o.lossyScale();
    float ppuX = static_cast<float>(view_.w) / (2 * halfWidth_);
    float ppuY = static_cast<float>(view_.h) / (2 * halfHeight_);
    float line = text.size * std::abs(s.y);
    float linePx = line * ppuY;
    if (linePx < 1) return;
    float boxW = text.box.x * std::abs(s.x);
    // The wrap width goes in as a multiple of the line height, so zooming does not change it: a
    // box 6 units wide with lines of 0.5 gives 12 at any zoom.
    const TextCache::Picture* pic =
        texts_.get(slot, text.text, linePx, boxW > 0 ? boxW / line : 0, text.alignment);
    if (!pic || !pic->texture) return;
    // Within a few percent of the wanted height the picture is drawn pixel for pixel: the
    // difference does not show, blurring by resampling would.
    float k = linePx / pic->lineHeight;
    float degrees = o.rotation();
    // A picture made for 30 pixel lines and wanted at 31 has k = 1.03 and is drawn at its own
    // size; turned text is always resampled.
    bool native = degrees == 0 && std::abs(k - 1) < 0.05f;
    if (native) k = 1;
    float w = static_cast<float>(pic->w) * k / ppuX, h = static_cast<float>(pic->h) * k / ppuY;
    // A quad is placed by its centre, so aligning means shifting that centre. For a box 10 wide
    // and text 4 wide, left gives -3: the text then spans -5 to -1, starting at the box's edge.
    float x = text.alignment == TextAlign::Left    ? (w - boxW) * 0.5f
              : text.alignment == TextAlign::Right ? (boxW - w) * 0.5f
                                                   : 0.0f;
    Quad q{o.position() + rotateZ({x, 0, 0}, degrees), {w, h}, degrees};
    if (native) { // land on whole pixels so the glyphs stay sharp
        SDL_FPoint c = toPixels(q.centre);
        // The edge is rounded rather than the centre, as an odd width needs a centre on a half
        // pixel: 101 wide at 200.3 starts at 149.8, moves to 150, and is centred on 200.5.
        float left = std::round(c.x - static_cast<float>(pic->w) * 0.5f) + static_cast<float>(pic->w) * 0.5f;
        float top = std::round(c.y - static_cast<float>(pic->h) * 0.5f) + static_cast<float>(pic->h) * 0.5f;
        q.centre.x += (left - c.x) / ppuX;
        // Subtracted because a move down in pixels lowers the world's y.
        q.centre.y -= (top - c.y) / ppuY;
    }
    blit(pic->texture, pic->w, pic->h, q, {}, text.color, alpha);
}

void SceneDrawer::drawSlider(const Slider& slider, float alpha) {
    Quad q = quadOf(slider, slider.size);
    float n = std::clamp(slider.normalized(), 0.0f, 1.0f);
    blit(white_, 1, 1, q, {}, slider.trackColor, alpha);
    blit(white_, 1, 1, q, {0, n, 0, 1}, slider.fillColor, alpha);
    // The knob is 1.8 times as tall as the track and made of two discs, a dark one with a light
    // one at 72 percent on top, so the dark one shows as a rim.
    float d = std::abs(q.size.y) * 1.8f;
    // Offset along the track from its middle, then turned with it: n = 0.75 on a track 4 wide puts
    // the knob 1 unit right of centre.
    Vec3 at = q.centre + rotateZ({(n - 0.5f) * q.size.x, 0, 0}, q.degrees);
    blit(disc_, 96, 96, {at, {d, d}, 0}, {}, {0.16f, 0.13f, 0.1f, 1}, alpha);
    blit(disc_, 96, 96, {at, {d * 0.72f, d * 0.72f}, 0}, {}, {0.97f, 0.95f, 0.89f, 1}, alpha);
}

// The casts are unchecked, so `kind` must agree with the component's real type.
void SceneDrawer::drawCanvasElement(const CanvasElement& e, CanvasSlot& slot) {
    switch (e.kind) {
    case CanvasKind::Image:
        drawImage(*static_cast<Image*>(e.component), e.alpha, slot.picture);
        break;
    case CanvasKind::Text:
        drawText(*static_cast<Text*>(e.component), e.alpha, slot.text);
        break;
    case CanvasKind::Slider:
        drawSlider(*static_cast<Slider*>(e.component), e.alpha);
        break;
    case CanvasKind::Sprite:
        drawSprite(*static_cast<Sprite*>(e.component), e.alpha, slot.picture);
        break;
    case CanvasKind::Particles:
        drawParticles(*static_cast<ParticleEmitter*>(e.component), e.alpha, slot.picture);
        break;
    case CanvasKind::Group:
        break;
    }
}

void SceneDrawer::draw(const Scene& scene, const Viewport& view) {
    view_ = view;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    refresh(scene);
    Camera* camera = camera_;
    // Zero extents would make the divisions in toPixels() and blit() meaningless, so without a
    // usable camera or view the target is only cleared to black.
    if (!camera || view.w <= 0 || view.h <= 0 || camera->halfHeight <= 0 || camera->aspect <= 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    eye_ = camera->gameObject().position();
    halfHeight_ = camera->halfHeight;
    halfWidth_ = camera->halfWidth();

    // The whole target cleared to the background (a clear costs next to nothing, a filled
    // rectangle the size of the screen does on a software renderer), then the bars black.
    const Color& bg = camera->background;
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    // The bars need the size of what is being drawn into, which is a texture when a render target
    // is set and the window's output otherwise.
    int outW = 0, outH = 0;
    if (SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(SDL_GetRenderTarget(renderer_), nullptr, nullptr, &outW, &outH);
    } else {
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    }
    // Top, bottom, left, right. In a 1920 x 1200 output a 1920 x 1080 view starts at y = 60,
    // giving bars of 60 rows above and below; the side bars have no width and are skipped.
    SDL_Rect bars[4] = {{0, 0, outW, view.y},
                        {0, view.y + view.h, outW, outH - view.y - view.h},
                        {0, view.y, view.x, view.h},
                        {view.x + view.w, view.y, outW - view.x - view.w, view.h}};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);

    // Keeps items that reach past the view off the bars. It is set after the bars are filled,
    // because clipping would cut those fills away.
    SDL_Rect clip{view.x, view.y, view.w, view.h};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Sorting orders move (a carried crop is lifted); sort again only when one did.
    bool sorted = true;
    for (WorldItem& item : world_) {
        int order = item.kind == Kind::Sprite ? static_cast<Sprite*>(item.component)->sortingOrder
                                              : static_cast<ParticleEmitter*>(item.component)->sortingOrder;
        if (order != item.order) {
            item.order = order;
            sorted = false;
        }
    }
    // std::sort does not keep equal items in place, so rank breaks ties; otherwise overlapping
    // sprites of one order could swap places.
    if (!sorted)
        std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.rank < b.rank;
        });
    // The group chain may date from a walk many frames ago, so it is refreshed before any alpha is
    // read from it.
    worldGroups_.refresh();
    for (WorldItem& item : world_) {
        float alpha = worldGroups_.alpha(item.group);
        if (item.kind == Kind::Sprite)
            drawSprite(*static_cast<Sprite*>(item.component), alpha, item.picture);
        else
            drawParticles(*static_cast<ParticleEmitter*>(item.component), alpha, item.picture);
    }

    const std::vector<CanvasElement>& elements = canvas_.elements(scene);
    // Slots are matched to elements by index alone. After a new walk the same index may mean
    // another element, so they all start empty again.
    if (canvas_.walks() != canvasWalks_ || canvasSlots_.size() != elements.size()) {
        canvasWalks_ = canvas_.walks();
        canvasSlots_.assign(elements.size(), {});
    }
    for (std::size_t i = 0; i < elements.size(); ++i)
        drawCanvasElement(elements[i], canvasSlots_[i]);
    // Left in place, the clip would cut off later drawing outside the view, including the next
    // frame's bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace engine
