// ardenfall-figure-preview <skeleton.json> <out.png> <animation>@<time> ...
//   or: ardenfall-figure-preview <a.shape.json> <out.png> [<b.shape.json> ...]
// Draws each pose side by side on a light background (software triangles, no window).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_json.h"

namespace {

// An RGB picture, 3 bytes per pixel, rows from the top down without padding, which lets writePng
// copy whole rows.
struct Image {
    int width, height;
    std::vector<unsigned char> rgb;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 235) {}

    // Mixes a colour into one pixel by its alpha: a channel at 235 under 1.0 with alpha 0.5
    // becomes 235 * 0.5 + 255 * 0.5 = 245. Pixels outside the picture are dropped, so triangle and
    // the ground lines do no clipping of their own.
    void blend(int x, int y, const platform::Color& c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        const float rgbIn[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(p[i] * (1 - c.a) + 255 * rgbIn[i] * c.a);
    }

    // Fills a triangle by testing each pixel centre of its bounding box with barycentric weights.
    // (ox, oy) is the pixel where the vertices' origin lands, scale is pixels per unit, and y is
    // flipped because picture rows grow downwards. The first vertex's colour fills the whole
    // triangle.
    void triangle(const platform::SkeletonVertex* v, float scale, float ox, float oy) {
        float xs[3], ys[3];
        for (int i = 0; i < 3; ++i) {
            xs[i] = ox + v[i].x * scale;
            ys[i] = oy - v[i].y * scale;
        }
        const int x0 = static_cast<int>(std::floor(std::min({xs[0], xs[1], xs[2]})));
        const int x1 = static_cast<int>(std::ceil(std::max({xs[0], xs[1], xs[2]})));
        const int y0 = static_cast<int>(std::floor(std::min({ys[0], ys[1], ys[2]})));
        const int y1 = static_cast<int>(std::ceil(std::max({ys[0], ys[1], ys[2]})));
        const float area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
        // The area is signed and divides the weights, so both windings fill; a triangle without
        // area would divide by zero.
        if (std::fabs(area) < 1e-6f) return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // For pixel corners (0,0), (4,0), (0,4) the area is 16: pixel (0,0) gets 0.75,
                // 0.125, 0.125 and is drawn, pixel (3,3) gets w0 = -0.75 and is not.
                const float w0 = ((xs[1] - px) * (ys[2] - py) - (xs[2] - px) * (ys[1] - py)) / area;
                const float w1 = ((xs[2] - px) * (ys[0] - py) - (xs[0] - px) * (ys[2] - py)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) blend(x, y, v[0].color);
            }
    }
};

// Writes one PNG chunk: length, type, data, checksum. The length counts the data alone while the
// CRC covers type and data, so those two are joined first.
void chunk(std::ofstream& out, const char* type, const std::vector<unsigned char>& data) {
    auto be32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    be32(static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    be32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

bool writePng(const Image& image, const std::string& path) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < image.height; ++y) {
        // Each PNG row starts with its filter byte; 0 means the bytes follow unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), image.rgb.begin() + static_cast<long>(y) * image.width * 3,
                   image.rgb.begin() + static_cast<long>(y + 1) * image.width * 3);
    }
    // Room for the worst case; compress then sets size to the bytes it used and the rest is cut
    // off.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    if (compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return false;
    packed.resize(size);
    std::ofstream out(path, std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<unsigned char> header(13, 0);
    const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        header[4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    // 8 bits per sample, colour type 2 (RGB). The three bytes left at 0 mean deflate, the standard
    // filters and no interlacing.
    header[8] = 8;
    header[9] = 2;
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s skeleton.json out.png animation@time ...\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    std::stringstream text;
    text << file.rdbuf();
    if (std::string(argv[1]).find(".shape.json") != std::string::npos) {
        // Shapes: every argument after the output is another shape file, drawn side by side.
        const int cell = 240;
        // One cell for each argument except the program and the output: with a, out, b, c there
        // are 3 cells, and i = 0, 1, 2 read argv[1], argv[3], argv[4].
        Image image(cell * (argc - 2), cell);
        for (int i = 0; i < argc - 2; ++i) {
            std::ifstream f(i == 0 ? argv[1] : argv[2 + i]);
            std::stringstream t;
            t << f.rdbuf();
            auto shape = platform::parseShapeJson(t.str(), argv[1]);
            if (!shape) {
                std::fprintf(stderr, "%s\n", shape.error().c_str());
                return 1;
            }
            platform::SkeletonDrawList list;
            platform::drawShape(**shape, 0, 0, 0, 1, 1, {}, list);
            const float ox = cell * i + cell * 0.5f, oy = cell * 0.9f, scale = cell / 4.5f;
            for (int x = cell * i; x < cell * (i + 1); ++x) image.blend(x, static_cast<int>(oy), {0.5f, 0.6f, 0.4f, 1});
            for (size_t v = 0; v + 2 < list.vertices.size(); v += 3) image.triangle(&list.vertices[v], scale, ox, oy);
        }
        return writePng(image, argv[2]) ? 0 : 1;
    }
    auto data = platform::parseSkeletonJson(text.str(), argv[1]);
    if (!data) {
        std::fprintf(stderr, "%s\n", data.error().c_str());
        return 1;
    }
    const int cell = 200, poses = argc - 3;
    Image image(cell * poses, cell);
    // About 71 pixels per unit in a 200 pixel cell; the skeleton named giant is drawn at 0.45 of
    // that, about 32.
    const float scale = cell / 2.8f * (data.value()->name == "giant" ? 0.45f : 1.0f);
    for (int i = 0; i < poses; ++i) {
        const std::string arg = argv[3 + i];
        const auto at = arg.find('@');
        const std::string name = arg.substr(0, at);
        const float time = at == std::string::npos ? 0 : std::stof(arg.substr(at + 1));
        // A fresh skeleton and state for each pose, so nothing carries over from the one before.
        platform::Skeleton skeleton(*data);
        platform::AnimationState state(std::make_shared<platform::AnimationStateData>(*data));
        // An unknown name ends the run before writePng, so no picture is written.
        if (!state.setAnimation(0, name, false)) {
            std::fprintf(stderr, "no animation %s\n", name.c_str());
            return 1;
        }
        state.update(time);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        platform::SkeletonDrawList list;
        platform::drawSkeleton(skeleton, list);
        const float ox = cell * i + cell * 0.45f, oy = cell * 0.85f;
        for (int x = cell * i; x < cell * (i + 1); ++x) image.blend(x, static_cast<int>(oy), {0.5f, 0.6f, 0.4f, 1});
        for (size_t v = 0; v + 2 < list.vertices.size(); v += 3) image.triangle(&list.vertices[v], scale, ox, oy);
    }
    return writePng(image, argv[2]) ? 0 : 1;
}
