/*
 * Draws a texture and a line of text through a temporary camera and copies the result back into
 * that texture. Annotate starts a template load, onScaffold lays out a copy of the template and
 * points its camera at a new render target, and a routine on that copy waits for a drawn frame,
 * reads the pixels and tears everything down. The working object keeps itself alive through these
 * steps with shared pointers to itself, but holds the texture only weakly.
 */
#include "startup/texture_annotator.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/wait.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture2d.h"
#include "startup/aa.h"

namespace ardenfall {

std::shared_ptr<AnnotateTextureWithTextImpl> AnnotateTextureWithTextImpl::Annotate(
    std::shared_ptr<engine::Texture2D> texture, std::string text, ResultCallback result) {
    auto impl = std::make_shared<AnnotateTextureWithTextImpl>();
    // Held weakly, so the caller must keep the texture alive; if it goes before the pixels are
    // read, the result callback is not called.
    impl->_texture = texture;
    impl->_result = std::move(result);
    impl->run(std::move(text)).detach();
    return impl;
}

engine::Task<> AnnotateTextureWithTextImpl::run(std::string text) {
    // The caller may drop the returned pointer at once; this reference, and the one in the
    // handler, keep the object alive during the load. It is also why the object must be made with
    // make_shared.
    auto self = shared_from_this();
    std::function<void(TextAnnotatorScaffold*)> handler = [self, text](TextAnnotatorScaffold* scaffold) {
        self->onScaffold(scaffold, text);
    };
    auto load = AA::Resources::LoadWait<TextAnnotatorScaffold>(handler, kScaffoldPath);
    co_await load;
}

void AnnotateTextureWithTextImpl::onScaffold(TextAnnotatorScaffold* scaffold, const std::string& text) {
    if (!scaffold) return;
    auto texture = _texture.lock();
    auto* render = engine::RenderSystem::of(engine::World::current());
    if (!texture || !render) {
        engine::logger("startup")->warn("texture annotation: {}", texture ? "nothing renders here" : "no texture");
        return;
    }
    // The work is done on a copy, so the loaded template keeps its own text, sprite and camera
    // target for the next annotation.
    engine::Object& copy = engine::Object::instantiate(scaffold->gameObject());
    _textAnnotatorScaffold = &copy;
    scaffold_ = copy.getComponent<TextAnnotatorScaffold>();
    device_ = &render->device();
    render_ = render;

    // The same size as the texture, so each rendered pixel maps to one texture pixel when read
    // back.
    target_ = device_->createRenderTarget(texture->width(), texture->height());
    if (scaffold_->cameraToRenderOn) scaffold_->cameraToRenderOn->targetTexture = target_;
    if (scaffold_->textToAnnotate) scaffold_->textToAnnotate->text = text;
    if (scaffold_->screenshot) {
        // The whole texture, pivot at its corner, sized to fill the camera's view.
        engine::Camera* camera = scaffold_->cameraToRenderOn;
        const float halfHeight = camera ? camera->orthographicSize : 1.0f;
        // Pixels per unit that make the texture as tall as the view. A 1280x720 texture with a
        // half height of 5 gives 720 / 10 = 72, so the sprite is about 17.78 by 10 units.
        const float ppu = float(texture->height()) / (2.0f * halfHeight);
        const engine::Vec2 size{float(texture->width()), float(texture->height())};
        scaffold_->screenshot->setSprite(engine::Sprite::fromTexture(texture->id(), size, {0, 0}, ppu));
        if (camera) {
            const engine::Vec3 c = camera->transform().position();
            // The pivot is the corner, so the sprite moves back by half its size to centre on the
            // camera: by about 8.89 and 5 units in the example above.
            scaffold_->screenshot->transform().setPosition({c.x - size.x / ppu / 2.0f, c.y - halfHeight, c.z});
        }
    }
    scaffold_->startRoutine(WaitWhileRenderingAFrame());
}

engine::Routine AnnotateTextureWithTextImpl::WaitWhileRenderingAFrame() {
    // Holds the object across the waits below, since the load that led here may have finished and
    // released its own references.
    auto self = shared_from_this();
    co_await engine::WaitRealSeconds{0.1f};
    // Read back from a frame drawn after the wait: frames stepped without drawing leave the
    // target blank.
    const std::uint64_t drawnBefore = render_ ? render_->framesDrawn() : 0;
    if (render_) co_await engine::WaitEndOfFrame{};
    while (render_ && render_->framesDrawn() == drawnBefore) co_await engine::WaitEndOfFrame{};
    // The device has one current target, shared with the rest of the rendering, so the one in use
    // is remembered and put back afterwards.
    const engine::TextureId previous = device_->renderTarget();
    if (_textAnnotatorScaffold) device_->setRenderTarget(target_);
    if (auto texture = _texture.lock()) {
        // Reads from the device's current target, which is why the target is switched first.
        texture->readPixels({0, 0, texture->width(), texture->height()}, 0, 0);
        texture->apply();
        if (_result) _result(texture);
    }
    // If the target was already bound, restoring it would leave the device on a texture that is
    // destroyed a few lines below.
    device_->setRenderTarget(previous == target_ ? engine::kNoTexture : previous);
    // The scaffold and its target go whether or not the texture was still there: left
    // behind, its camera would render into the target every frame.
    if (scaffold_ && scaffold_->cameraToRenderOn) scaffold_->cameraToRenderOn->targetTexture = engine::kNoTexture;
    if (_textAnnotatorScaffold) engine::Object::destroy(_textAnnotatorScaffold);
    _textAnnotatorScaffold = nullptr;
    device_->destroyTexture(target_);
    target_ = engine::kNoTexture;
}

void TextAnnotatorTester::start() {
    if (!sampleTexture) return;
    auto* render = engine::RenderSystem::of(world());
    if (!render) return;
    // A copy, because the annotation overwrites the texture it is given and the sample should stay
    // as it is.
    shown = std::make_shared<engine::Texture2D>(render->device(), sampleTexture->pixels());
    shown->apply();
    if (image) {
        const engine::Vec2 size{float(shown->width()), float(shown->height())};
        image->setSprite(engine::Sprite::fromTexture(shown->id(), size));
    }
    // The member shown keeps the texture alive for the annotation. The callback has nothing to do,
    // as the image already displays the same texture that receives the caption.
    AnnotateTextureWithTextImpl::Annotate(shown, "Victory!!!", [](std::shared_ptr<engine::Texture2D>) {});
}

void registerTextAnnotatorComponents() {
    auto& reg = engine::ComponentRegistry::instance();
    reg.add<TextAnnotatorScaffold>("TextAnnotatorScaffold")
        .field("textToAnnotate", &TextAnnotatorScaffold::textToAnnotate)
        .field("cameraToRenderOn", &TextAnnotatorScaffold::cameraToRenderOn)
        .field("screenshot", &TextAnnotatorScaffold::screenshot);
    // Only the image is a registered field; sampleTexture has to be set from code before start,
    // which otherwise does nothing.
    reg.add<TextAnnotatorTester>("TextAnnotatorTester").field("image", &TextAnnotatorTester::image);
}

}  // namespace ardenfall
