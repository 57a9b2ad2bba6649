#include "engine/render/mobile_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// One direction of a box blur of the colours: `count` lines of `length` pixels, `step`
// bytes between neighbours along a line and `lineStep` between lines.
void boxLine(const uint8_t* src, uint8_t* dst, int count, int length, int step, int lineStep, int radius) {
    const int window = 2 * radius + 1;
    const int scale = (1 << 16) / window;  // a multiply instead of a divide per channel
    for (int line = 0; line < count; ++line) {
        const uint8_t* s = src + static_cast<size_t>(line) * lineStep;
        uint8_t* d = dst + static_cast<size_t>(line) * lineStep;
        auto at = [&](int i) { return s + static_cast<size_t>(std::clamp(i, 0, length - 1)) * step; };
        int sum[3] = {0, 0, 0};
        for (int k = -radius; k <= radius; ++k)
            for (int c = 0; c < 3; ++c) sum[c] += at(k)[c];
        for (int i = 0; i < length; ++i) {
            uint8_t* o = d + static_cast<size_t>(i) * step;
            const uint8_t* in = at(i + radius + 1);
            const uint8_t* out = at(i - radius);
            for (int c = 0; c < 3; ++c) {
                o[c] = static_cast<uint8_t>(std::min(255, (sum[c] * scale + (1 << 15)) >> 16));
                sum[c] += in[c] - out[c];
            }
        }
    }
}

// Bilinear resize (the held picture is upscaled once, so the screen-sized draw shows no
// blocks). Weights in 1/256 steps, worked out once per column.
void resizeBilinear(const Image& src, Image& dst, int width, int height) {
    if (dst.width != width || dst.height != height) dst = Image(width, height);
    auto tap = [](int i, int from, int to, int& lo, int& hi, int& weight) {
        float f = std::clamp((i + 0.5f) * from / to - 0.5f, 0.0f, float(from - 1));
        lo = int(f);
        hi = std::min(lo + 1, from - 1);
        weight = int((f - lo) * 256.0f + 0.5f);
    };
    const auto columns = static_cast<size_t>(width);
    std::vector<int> x0(columns), x1(columns), wx(columns);
    for (int x = 0; x < width; ++x) tap(x, src.width, width, x0[size_t(x)], x1[size_t(x)], wx[size_t(x)]);
    for (int y = 0; y < height; ++y) {
        int y0, y1, wy;
        tap(y, src.height, height, y0, y1, wy);
        const uint8_t* top = src.pixel(0, y0);
        const uint8_t* bottom = src.pixel(0, y1);
        uint8_t* o = dst.pixel(0, y);
        for (int x = 0; x < width; ++x, o += 4) {
            const size_t a = size_t(x0[size_t(x)]) * 4, b = size_t(x1[size_t(x)]) * 4;
            const int w = wx[size_t(x)];
            for (int k = 0; k < 4; ++k) {
                int t = top[a + k] * (256 - w) + top[b + k] * w;
                int u = bottom[a + k] * (256 - w) + bottom[b + k] * w;
                o[k] = uint8_t((t * (256 - wy) + u * wy + 32768) >> 16);
            }
        }
    }
}

}  // namespace

void boxBlurPasses(Image& image, Image& scratch, int passes) {
    if (image.empty() || passes <= 0) return;
    if (scratch.width != image.width || scratch.height != image.height) scratch = Image(image.width, image.height);
    // Passes of radius 1, 2, ... p add up to a spread (variance) of p(p+1)(p+2)/9; two
    // passes of one wider radius give about the same softness for a fraction of the work.
    const double variance = double(passes) * (passes + 1) * (passes + 2) / 9.0;
    const int radius = std::max(1, int(std::lround((std::sqrt(1.0 + 6.0 * variance) - 1.0) / 2.0)));
    const int w = image.width, h = image.height, row = w * 4;
    for (int p = 0; p < 2; ++p) {
        boxLine(image.rgba.data(), scratch.rgba.data(), h, w, 4, row, radius);
        boxLine(scratch.rgba.data(), image.rgba.data(), w, h, row, 4, radius);
    }
}

namespace {

// The capture's cheaper reduction: a 2 x 2 sample of each block, spread over it (the blur
// that follows hides what the other pixels would have added).
void sampleDown(const Image& src, Image& out, int width, int height) {
    if (out.width != width || out.height != height) out = Image(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = std::min(src.height - 1, (4 * y + 1) * src.height / (4 * height));
        const int y1 = std::min(src.height - 1, (4 * y + 3) * src.height / (4 * height));
        const uint8_t* r0 = src.pixel(0, y0);
        const uint8_t* r1 = src.pixel(0, y1);
        uint8_t* o = out.pixel(0, y);
        for (int x = 0; x < width; ++x, o += 4) {
            const size_t x0 = size_t(std::min(src.width - 1, (4 * x + 1) * src.width / (4 * width))) * 4;
            const size_t x1 = size_t(std::min(src.width - 1, (4 * x + 3) * src.width / (4 * width))) * 4;
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
            // The window's alpha means nothing on screen; the picture must cover what is below.
            o[3] = 255;
        }
    }
}

}  // namespace

bool MobileBlur::holdsFrame(Vec2 targetSize) const {
    return held_ && capturedWidth_ == int(targetSize.x) && capturedHeight_ == int(targetSize.y);
}

void MobileBlur::Refresh() { held_ = false; }

void MobileBlur::onEnable() {
    if (RenderSystem* s = RenderSystem::of(world())) s->addBlur(*this);
}

void MobileBlur::onDisable() {
    held_ = false;
    if (RenderSystem* s = RenderSystem::of(world())) s->removeBlur(*this);
}

void MobileBlur::capture(RenderDevice& device, int width, int height) {
    Image frame = device.readPixels({0, 0, width, height});
    const int factor = std::clamp(downsample, 1, 16);
    sampleDown(frame, source_, std::max(1, width / factor), std::max(1, height / factor));
    capturedWidth_ = width;
    capturedHeight_ = height;
    held_ = true;
    blurredPasses_ = -1;
    ++captures_;
}

void MobileBlur::blurInto(RenderDevice& device) {
    const int passes = std::clamp(NumberOfPasses, 0, kMaxPasses);
    Image blurred = source_;
    boxBlurPasses(blurred, scratch_, passes);
    // Half the screen's size is smooth enough for the device's plain scaling.
    const int ow = std::max(1, std::min(capturedWidth_, std::max(blurred.width, capturedWidth_ / 2)));
    const int oh = std::max(1, std::min(capturedHeight_, std::max(blurred.height, capturedHeight_ / 2)));
    if (ow == blurred.width && oh == blurred.height) output_ = std::move(blurred);
    else resizeBilinear(blurred, output_, ow, oh);
    if (texture_ == kNoTexture) texture_ = device.createTexture(output_);
    else device.updateTexture(texture_, output_);
    blurredPasses_ = passes;
}

void MobileBlur::drawOver(RenderDevice& device) {
    const Vec2 size = device.targetSize();
    const int w = int(size.x), h = int(size.y);
    if (w <= 0 || h <= 0) return;
    if (!holdsFrame(size)) capture(device, w, h);
    if (blurredPasses_ != std::clamp(NumberOfPasses, 0, kMaxPasses)) blurInto(device);
    if (texture_ == kNoTexture) return;
    const Color white = Color::white();
    const Vertex quad[4] = {{{0, 0}, white, {0, 0}},
                            {{float(w), 0}, white, {1, 0}},
                            {{float(w), float(h)}, white, {1, 1}},
                            {{0, float(h)}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.setClip(std::nullopt);
    device.setBlendMode(BlendMode::Alpha);
    device.drawGeometry(texture_, quad, indices);
}

void MobileBlur::release(RenderDevice& device) {
    if (texture_ != kNoTexture) device.destroyTexture(texture_);
    texture_ = kNoTexture;
    held_ = false;
    blurredPasses_ = 0;
}

}  // namespace engine
