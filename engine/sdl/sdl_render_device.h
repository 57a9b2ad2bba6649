#pragma once
// Render device on SDL_Renderer: triangles through SDL_RenderGeometry, textures and
// off-screen targets as SDL textures, read-back with SDL_RenderReadPixels, PNGs through
// SDL_image.
//
// SDL's software renderer blends every triangle through a scratch surface the size of its
// bounds (and every pixel of the rect fills it makes of solid quads), so on that renderer
// opaque plain triangles go without blending, which gives the same pixels; triangles off
// the target are dropped.
#include <map>
#include <vector>

#include "engine/render/render_device.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // Does not own the renderer.
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    Vec2 targetSize() const override;
    TextureId createTexture(const Image& pixels) override;
    void updateTexture(TextureId texture, const Image& pixels) override;
    void updateTextureRect(TextureId texture, const Image& pixels, RectI rect) override;
    TextureLoad loadTexture(const std::string& path) override;
    Vec2 textureSize(TextureId texture) const override;
    void destroyTexture(TextureId texture) override;
    TextureId createRenderTarget(int width, int height) override;
    void setRenderTarget(TextureId target) override;
    TextureId renderTarget() const override { return target_; }
    void clear(Color color) override;
    void setClip(std::optional<RectI> clip) override;
    void setBlendMode(BlendMode mode) override { blend_ = mode; }
    void drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    // On the software renderer at a scale of one, where drawing costs every pixel.
    bool keepsBackdrops() const override;
    TextureId createBackdropTarget(int width, int height) override;
    void copyWhole(TextureId texture) override;
    Image readPixels(RectI rect) override;
    void present() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Turns the software shortcuts off (tests compare them with SDL's own geometry path).
    void setSoftwareShortcuts(bool on) { shortcuts_ = on && software_; }
    // Opaque one-colour triangles with a bounding box larger than this (pixels) are filled as spans.
    static constexpr float kSpanMinBoxArea = 64.0f;
    static constexpr float kSpanMinWidth = 8.0f;
    // Translucent one-colour triangles with a larger box are blended row by row.
    static constexpr float kBlendSpanMinBoxArea = 8192.0f;

private:
    SDL_Texture* find(TextureId id) const;
    TextureId addTarget(unsigned format, int width, int height);
    void submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                bool opaque);
    void drawSoftware(SDL_Texture* texture, const SDL_Vertex* vertices, int count, std::span<const int> indices);
    void blendSpans(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, Vec2 size);

    SDL_Renderer* renderer_;
    std::map<TextureId, SDL_Texture*> textures_;
    TextureId nextId_ = 1;
    TextureId target_ = kNoTexture;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<unsigned char> vertexScratch_;
    std::vector<int> runScratch_;
    std::vector<SDL_Rect> spanScratch_;
    std::vector<SDL_Rect> blendScratch_;
    std::vector<unsigned> rowScratch_;
    // A row of one colour in the format SDL blends translucent triangles from.
    SDL_Texture* colorRow_ = nullptr;
    unsigned colorRowFormat_ = 0;
    int colorRowWidth_ = 0;
    unsigned char colorRowColor_[4] = {};
    bool colorRowFilled_ = false;
    bool software_ = false;
    bool shortcuts_ = false;
};

}  // namespace engine
