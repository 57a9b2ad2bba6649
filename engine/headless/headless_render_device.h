#pragma once
// Render device without a window: rasterises into memory (so read-backs and tests see real
// pixels) and records what it was asked to draw. Used by tests, simulations and servers.
#include <map>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class HeadlessRenderDevice : public RenderDevice {
public:
    explicit HeadlessRenderDevice(int width = 1280, int height = 720);

    struct DrawRecord {
        TextureId texture;
        TextureId target;
        int triangles;
        BlendMode blend;
    };
    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<std::string>& loadedFiles() const { return loadedFiles_; }
    int presentCount() const { return presents_; }
    void clearRecords() { draws_.clear(); }
    // Turns rasterising off when only the records matter (large benchmarks, servers).
    void setRasterize(bool on) { rasterize_ = on; }
    // Keeps still backdrops as pictures, as the window does (off by default: tests count draws).
    void setKeepBackdrops(bool on) { keepBackdrops_ = on; }
    void resize(int width, int height);
    const Image& windowPixels() const { return window_; }

    Vec2 targetSize() const override;
    TextureId createTexture(const Image& pixels) override;
    void updateTexture(TextureId texture, const Image& pixels) override;
    void updateTextureRect(TextureId texture, const Image& pixels, RectI rect) override;
    // Reads the PNG header for the real size (sizes decide bounds); pixels stay white.
    TextureLoad loadTexture(const std::string& path) override;
    Vec2 textureSize(TextureId texture) const override;
    void destroyTexture(TextureId texture) override;
    TextureId createRenderTarget(int width, int height) override;
    void setRenderTarget(TextureId target) override;
    TextureId renderTarget() const override { return target_; }
    void clear(Color color) override;
    void setClip(std::optional<RectI> clip) override { clip_ = clip; }
    void setBlendMode(BlendMode mode) override { blend_ = mode; }
    void drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    bool keepsBackdrops() const override { return keepBackdrops_; }
    void copyWhole(TextureId texture) override;
    Image readPixels(RectI rect) override;
    void present() override { ++presents_; }

private:
    Image& current();
    const Image& current() const;
    void rasterTriangle(Image& dst, const Image* tex, const Vertex& a, const Vertex& b, const Vertex& c);

    Image window_;
    std::map<TextureId, Image> textures_;
    TextureId nextId_ = 1;
    TextureId target_ = kNoTexture;
    std::optional<RectI> clip_;
    BlendMode blend_ = BlendMode::Alpha;
    bool rasterize_ = true;
    bool keepBackdrops_ = false;
    std::vector<DrawRecord> draws_;
    std::vector<std::string> loadedFiles_;
    int presents_ = 0;
};

}  // namespace engine
