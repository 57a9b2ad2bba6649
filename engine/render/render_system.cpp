/*
 * Ties a world to a render device and draws its frames. The system hooks into the world's frame:
 * pointer input goes to the canvases at the start, and render then advances the canvases and draws
 * cameras, canvases and at most one blur. Cameras, canvases and blurs are held as plain pointers
 * in the order they were added, so each must be removed before it is destroyed. The device, font
 * and world are held by reference and must outlive the system.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <map>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Holds one entry per world and owns neither side; the constructor adds the entry and the
// destructor erases it.
std::map<const World*, RenderSystem*>& systems() {
    static std::map<const World*, RenderSystem*> s;
    return s;
}
}  // namespace

RenderSystem::RenderSystem(World& world, RenderDevice& device, const Font& font)
    : world_(world), device_(device), font_(font), glyphs_(device) {
    // Entered before the onEnable calls below, so that RenderSystem::of already finds this system
    // while they run.
    systems()[&world] = this;
    world.addFrameHooks(this);
    // Renderers and cameras enabled before the system existed join now.
    for (Renderer* r : world.findObjectsOfType<Renderer>())
        if (r->isActiveAndEnabled()) r->onEnable();
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) addCamera(*c);
    for (MobileBlur* b : world.findObjectsOfType<MobileBlur>())
        if (b->isActiveAndEnabled()) addBlur(*b);
}

RenderSystem::~RenderSystem() {
    for (MobileBlur* b : blurs_) b->release(device_);
    renderWorld_.releaseBackdrops(device_);
    world_.removeFrameHooks(this);
    systems().erase(&world_);
}

RenderSystem* RenderSystem::of(World& world) {
    auto it = systems().find(&world);
    return it == systems().end() ? nullptr : it->second;
}

void RenderSystem::addCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::removeCamera(Camera& camera) { std::erase(cameras_, &camera); }

// The first camera tagged MainCamera wins, in the order added; without one, the first camera added
// serves, and with no cameras the result is null.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderSystem::addCanvas(ui::Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    events_.addCanvas(canvas);
}

void RenderSystem::removeCanvas(ui::Canvas& canvas) {
    std::erase(canvases_, &canvas);
    events_.removeCanvas(canvas);
}

void RenderSystem::addBlur(MobileBlur& blur) {
    if (std::find(blurs_.begin(), blurs_.end(), &blur) == blurs_.end()) blurs_.push_back(&blur);
}

void RenderSystem::removeBlur(MobileBlur& blur) {
    // A blur that was never added, or is already removed, is left alone, so release runs only for
    // listed ones.
    if (std::find(blurs_.begin(), blurs_.end(), &blur) == blurs_.end()) return;
    blur.release(device_);
    std::erase(blurs_, &blur);
}

void RenderSystem::beginFrame(World& world) {
    if (Input* input = Input::current()) bridge_.feed(*input, events_, world.time().unscaledTime());
}

void RenderSystem::lateUpdateCanvases(float dt) {
    for (ui::Canvas* c : canvases_) c->updateAll(dt);
}

void RenderSystem::render(World& world) {
    lateUpdateCanvases(world.time().unscaledDeltaTime());
    // While drawing is off, the frame count and the last statistics keep their values.
    if (drawing_) renderFrame();
}

void RenderSystem::renderFrame() {
    stats_ = {};
    ++framesDrawn_;
    renderWorld_.beginFrame();
    MobileBlur* blur = nullptr;
    // The first showing blur in the order added is used. With A hidden and B and C showing, A is
    // refreshed, B is drawn and C is left as it is.
    for (MobileBlur* b : blurs_) {
        if (!blur && b->showing()) blur = b;
        else if (!b->showing()) b->Refresh();  // turned off: the next time it shows, it captures afresh
    }
    // A held blur covers the whole target: what lies below it is not drawn again.
    const bool covered = blur && device_.renderTarget() == kNoTexture && blur->holdsFrame(device_.targetSize());
    if (!covered) {
        std::vector<Camera*> order = cameras_;
        // Sorts a copy, so the order of adding survives for mainCamera. Higher depths draw later,
        // and equal depths keep the order of adding.
        std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        if (order.empty()) device_.clear(Color::black());
        for (Camera* c : order) {
            c->syncPosition();
            RenderStats s = renderWorld_.render(*c, device_);
            stats_.renderers += s.renderers;
            stats_.triangles += s.triangles;
            stats_.drawCalls += s.drawCalls;
        }
    }
    sortedCanvases_ = canvases_;
    std::stable_sort(sortedCanvases_.begin(), sortedCanvases_.end(),
                     [](ui::Canvas* a, ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    bool blurDrawn = false;
    for (ui::Canvas* c : sortedCanvases_) {
        const bool onScreen = c->targetTexture == kNoTexture;
        // The blur goes in just before the first on-screen canvas at or above its order. With
        // canvases at 0, 5 and 10 and a blur at 5, canvas 0 is blurred and the other two stay
        // sharp on top. Canvases with their own target texture don't trigger it.
        if (blur && !blurDrawn && onScreen && c->sortingOrder >= blur->sortingOrder) {
            blur->drawOver(device_);
            blurDrawn = true;
        }
        if (covered && onScreen && c->sortingOrder < blur->sortingOrder) continue;
        c->render(device_, font_, glyphs_);
    }
    // No on-screen canvas reached the blur's order, so it covers everything drawn.
    if (blur && !blurDrawn) blur->drawOver(device_);
}

}  // namespace engine
