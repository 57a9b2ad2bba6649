#include "engine/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace engine {

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
}

SDL_Texture* SdlRenderDevice::find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

Vec2 SdlRenderDevice::targetSize() const {
    if (SDL_Texture* t = find(target_)) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {float(w), float(h)};
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

TextureId SdlRenderDevice::createTexture(const Image& pixels) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         std::max(pixels.width, 1), std::max(pixels.height, 1));
    if (!tex) {
        logger("render")->error("could not create a {}x{} texture: {}", pixels.width, pixels.height, SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (!pixels.empty()) SDL_UpdateTexture(tex, nullptr, pixels.rgba.data(), pixels.width * 4);
    TextureId id = nextId_++;
    textures_[id] = tex;
    return id;
}

void SdlRenderDevice::updateTexture(TextureId texture, const Image& pixels) {
    SDL_Texture* tex = find(texture);
    if (!tex || pixels.empty()) return;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    if (w != pixels.width || h != pixels.height) {
        SDL_DestroyTexture(tex);
        textures_.erase(texture);
        TextureId fresh = createTexture(pixels);
        // Keep the caller's id: move the new texture under it.
        textures_[texture] = textures_[fresh];
        textures_.erase(fresh);
        return;
    }
    SDL_UpdateTexture(tex, nullptr, pixels.rgba.data(), pixels.width * 4);
}

TextureLoad SdlRenderDevice::loadTexture(const std::string& path) {
    TextureLoad result;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        result.error = "could not load image " + path + ": " + IMG_GetError();
        logger("render")->error("{}", result.error);
        result.texture = createTexture(placeholderImage());
        return result;
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    result.texture = createTexture(img);
    result.ok = result.texture != kNoTexture;
    return result;
}

Vec2 SdlRenderDevice::textureSize(TextureId texture) const {
    SDL_Texture* t = find(texture);
    if (!t) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderDevice::destroyTexture(TextureId texture) {
    SDL_Texture* t = find(texture);
    if (!t) return;
    if (texture == target_) setRenderTarget(kNoTexture);
    SDL_DestroyTexture(t);
    textures_.erase(texture);
}

TextureId SdlRenderDevice::createRenderTarget(int width, int height) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                         std::max(width, 1), std::max(height, 1));
    if (!tex) {
        logger("render")->error("could not create a {}x{} render target: {}", width, height, SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    TextureId id = nextId_++;
    textures_[id] = tex;
    return id;
}

void SdlRenderDevice::setRenderTarget(TextureId target) {
    SDL_Texture* t = find(target);
    SDL_SetRenderTarget(renderer_, t);
    target_ = t ? target : kNoTexture;
}

void SdlRenderDevice::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::setClip(std::optional<RectI> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    static_assert(sizeof(SDL_Vertex) % alignof(SDL_Vertex) == 0);
    vertexScratch_.resize(vertices.size() * sizeof(SDL_Vertex));
    auto* sv = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sv[i].position = {v.position.x, v.position.y};
        sv[i].color = {Color::toByte(v.color.r), Color::toByte(v.color.g), Color::toByte(v.color.b),
                       Color::toByte(v.color.a)};
        sv[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = find(texture);
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, tex, sv, static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        static bool reported = false;
        if (!reported) logger("render")->error("SDL_RenderGeometry failed: {}", SDL_GetError());
        reported = true;
    }
}

Image SdlRenderDevice::readPixels(RectI rect) {
    Image out(std::max(rect.w, 0), std::max(rect.h, 0));
    if (out.empty()) return out;
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), rect.w * 4) != 0)
        logger("render")->error("reading back pixels failed: {}", SDL_GetError());
    return out;
}

void SdlRenderDevice::present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
