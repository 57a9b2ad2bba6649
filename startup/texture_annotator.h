#pragma once
// Writes a caption onto a texture by rendering it: the texture and the text are laid out
// in a small off-screen scaffold (the template "TextAnnotator"), whose camera renders into
// a target of the texture's size; the rendered pixels are then read back into the same
// texture. The battle result screen puts the level's victory caption on the screenshot of
// the battle's best moment this way.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/render/fwd.h"
#include "engine/render/render_device.h"

namespace ardenfall {

class TextAnnotatorScaffold : public engine::Component {
public:
    engine::TextRenderer* textToAnnotate = nullptr;
    engine::Camera* cameraToRenderOn = nullptr;
    engine::SpriteRenderer* screenshot = nullptr;
};

class AnnotateTextureWithTextImpl : public std::enable_shared_from_this<AnnotateTextureWithTextImpl> {
public:
    static constexpr const char* kScaffoldPath = "TextAnnotator";
    using ResultCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    // Starts the annotation and returns at once; `result` gets the texture once its pixels
    // hold the rendered layout. Nothing is called back when the scaffold cannot be loaded.
    static std::shared_ptr<AnnotateTextureWithTextImpl> Annotate(std::shared_ptr<engine::Texture2D> texture,
                                                                std::string text, ResultCallback result);

    // Resumed each frame on the scaffold: waits 0.1 s of real time and a drawn frame, then
    // reads back.
    engine::Routine WaitWhileRenderingAFrame();

    engine::Object* _textAnnotatorScaffold = nullptr;
    std::weak_ptr<engine::Texture2D> _texture;
    ResultCallback _result;

private:
    engine::Task<> run(std::string text);
    void onScaffold(TextAnnotatorScaffold* scaffold, const std::string& text);
    TextAnnotatorScaffold* scaffold_ = nullptr;
    engine::TextureId target_ = engine::kNoTexture;
    engine::RenderDevice* device_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
};

// Shows the annotation on a sample texture: a copy of it, captioned "Victory!!!".
class TextAnnotatorTester : public engine::Component {
public:
    engine::SpriteRenderer* image = nullptr;
    std::shared_ptr<engine::Texture2D> sampleTexture;
    std::shared_ptr<engine::Texture2D> shown;  // the annotated copy

    void start() override;
};

void registerTextAnnotatorComponents();

}  // namespace ardenfall
