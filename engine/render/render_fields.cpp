/*
 * Converts renderer values between JSON and their C++ types, and tells the component registry
 * which members of each component can be set that way. The read helpers share one convention: a
 * missing key succeeds and leaves the target as it was, while a bad value fails with the quoted
 * key in front of the reason. The codecs build on them and on each other, so a bad colour inside
 * particle settings reports its own reason behind the outer key. Shapes and particle settings are
 * assembled in a local value and moved to the output only after the last check, so a failed read
 * leaves the caller's value untouched.
 */
#include "engine/render/render_fields.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mobile_blur.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

using nlohmann::json;

namespace {

// The key is tested with contains first because operator[] on a const json object must not be
// given a missing key. The target is written before the finiteness check, so pass a field of a
// working copy, as the codecs below do.
Status readNumber(const json& j, const char* key, float& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_number()) return fail(std::string("\"") + key + "\": expected number");
    out = j[key].get<float>();
    // A JSON number can be finite as a double and still too large for a float: 1e39 passes
    // is_number, becomes infinity in the conversion and is refused here.
    if (!std::isfinite(out)) return fail(std::string("\"") + key + "\": not a finite number");
    return {};
}

// Both bounds are inclusive. A number written as 3.0 is a float to the JSON library and is
// refused, even though its value is whole.
Status readInt(const json& j, const char* key, int& out, int lo, int hi) {
    if (!j.contains(key)) return {};
    if (!j[key].is_number_integer()) return fail(std::string("\"") + key + "\": expected integer");
    // Compared as 64 bits before narrowing, so a value too large for int is reported instead of
    // wrapping: 4294967299 would turn into 3 as a 32-bit int and look like a valid segment count.
    auto v = j[key].get<int64_t>();
    if (v < lo || v > hi)
        return fail(std::string("\"") + key + "\": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi));
    out = static_cast<int>(v);
    return {};
}

Status readBool(const json& j, const char* key, bool& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_boolean()) return fail(std::string("\"") + key + "\": expected bool");
    out = j[key].get<bool>();
    return {};
}

// A plain number gives a range with equal ends, so 2 reads as {2, 2}. A pair is stored in the
// order written.
Status readRange(const json& j, const char* key, FloatRange& out) {
    if (!j.contains(key)) return {};
    const json& v = j[key];
    if (v.is_number()) {
        out = FloatRange(v.get<float>());
        return {};
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = FloatRange(v[0].get<float>(), v[1].get<float>());
        return {};
    }
    return fail(std::string("\"") + key + "\": expected a number or [min, max]");
}

// Hands a nested value to the codec of its type and puts the key in front of the codec's message:
// a startColor of 5 fails with "startColor": expected a colour [r, g, b(, a)].
template <class T>
Status readWith(const json& j, const char* key, T& out, FieldContext& ctx) {
    if (!j.contains(key)) return {};
    if (Status s = FieldCodec<T>::read(j[key], out, ctx); !s) return fail(std::string("\"") + key + "\": " + s.error());
    return {};
}

// Inverse of readRange. Equal ends collapse to one number, so {2, 2} is written as 2 while {1, 3}
// stays [1, 3]; both read back as the same range.
json range(const FloatRange& r) { return r.min == r.max ? json(r.min) : json::array({r.min, r.max}); }

}  // namespace

Status FieldCodec<Color>::read(const json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        auto c = parseHexColor(j.get<std::string>());
        if (!c) return fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = *c;
        return {};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fail("expected a colour [r, g, b(, a)]");
    // Alpha is preset to 1, so a three-element array is opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1). The size check above keeps the loop index within these four slots.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fail("colour channels must be numbers");
        ch[i] = j[i].get<float>();
        if (!std::isfinite(ch[i])) return fail("colour channels must be finite");
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return {};
}

// Writes alpha every time and uses the array form, so a colour that was read from a hex string is
// saved as four numbers.
json FieldCodec<Color>::write(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

Status FieldCodec<Vec2>::read(const json& j, Vec2& out, FieldContext&) {
    // The order of the tests matters: the elements may be looked at only once the value is known
    // to be an array of two.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fail("expected [x, y]");
    out = {j[0].get<float>(), j[1].get<float>()};
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) return fail("coordinates must be finite");
    return {};
}

Status FieldCodec<ShapeSpec>::read(const json& j, ShapeSpec& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a shape object");
    // Starts from a default shape, not from the value in out, so keys left out of the JSON take
    // ShapeSpec's defaults. Particle settings work the other way round.
    ShapeSpec s;
    std::string kind = j.value("kind", std::string("polygon"));
    if (kind == "polygon") s.kind = ShapeSpec::Kind::Polygon;
    else if (kind == "circle") s.kind = ShapeSpec::Kind::Circle;
    else if (kind == "capsule") s.kind = ShapeSpec::Kind::Capsule;
    else if (kind == "rect") s.kind = ShapeSpec::Kind::Rect;
    else if (kind == "stroke") s.kind = ShapeSpec::Kind::Stroke;
    else return fail("unknown shape kind \"" + kind + "\"");
    if (Status st = readWith(j, "points", s.points, ctx); !st) return st;
    if (s.points.size() > 4096) return fail("\"points\": more than 4096 points");
    if (Status st = readNumber(j, "radius", s.radius); !st) return st;
    if (Status st = readNumber(j, "width", s.width); !st) return st;
    if (Status st = readInt(j, "segments", s.segments, 3, 256); !st) return st;
    if (Status st = readBool(j, "closed", s.closed); !st) return st;
    if (Status st = readWith(j, "color", s.color, ctx); !st) return st;
    // Fewest points each kind can be built from: 3 for a polygon, 1 for a circle, 2 for a capsule,
    // rect or stroke. A circle without points fails here, and so does a polygon with two. More
    // points than needed are accepted.
    size_t need = s.kind == ShapeSpec::Kind::Polygon ? 3 : s.kind == ShapeSpec::Kind::Circle ? 1 : 2;
    if (s.points.size() < need)
        return fail("a " + kind + " needs at least " + std::to_string(need) + " points");
    out = std::move(s);
    return {};
}

json FieldCodec<ShapeSpec>::write(const ShapeSpec& s) {
    // Indexed by the numeric value of the kind, so the order must match the declaration of
    // ShapeSpec::Kind. A new kind needs a name here and a branch in read, or saved shapes won't
    // load again.
    static const char* kinds[] = {"polygon", "circle", "capsule", "rect", "stroke"};
    return json{{"kind", kinds[static_cast<int>(s.kind)]}, {"points", FieldCodec<std::vector<Vec2>>::write(s.points)},
                {"radius", s.radius}, {"width", s.width}, {"segments", s.segments}, {"closed", s.closed},
                {"color", FieldCodec<Color>::write(s.color)}};
}

Status FieldCodec<ParticleSettings>::read(const json& j, ParticleSettings& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a particle settings object");
    // Starts from the current settings, so an object naming only some keys changes just those:
    // {"gravity": 3} keeps the lifetime, the bursts and the rest.
    ParticleSettings s = out;
    // Each pair joins a key to a pointer into the working copy. The keys are grouped by member
    // type because the elements of one braced list must share a type. A new setting needs an entry
    // in the matching group and one in write.
    for (auto [key, r] : {std::pair{"startLifetime", &s.startLifetime}, std::pair{"startSpeed", &s.startSpeed},
                          std::pair{"startSize", &s.startSize}, std::pair{"startRotation", &s.startRotation},
                          std::pair{"sizeOverLifetime", &s.sizeOverLifetime}})
        if (Status st = readRange(j, key, *r); !st) return st;
    for (auto [key, f] : {std::pair{"duration", &s.duration}, std::pair{"gravity", &s.gravity},
                          std::pair{"rateOverTime", &s.rateOverTime}, std::pair{"shapeRadius", &s.shapeRadius},
                          std::pair{"arc", &s.arc}, std::pair{"arcCenter", &s.arcCenter}, std::pair{"drag", &s.drag}})
        if (Status st = readNumber(j, key, *f); !st) return st;
    for (auto [key, b] : {std::pair{"looping", &s.looping}, std::pair{"playOnAwake", &s.playOnAwake},
                          std::pair{"useUnscaledTime", &s.useUnscaledTime}})
        if (Status st = readBool(j, key, *b); !st) return st;
    if (Status st = readInt(j, "maxParticles", s.maxParticles, 0, 100000); !st) return st;
    if (Status st = readInt(j, "circleSegments", s.circleSegments, 0, 64); !st) return st;
    // readInt works on int, so the unsigned seed passes through a 31-bit value. The mask keeps the
    // starting value non-negative, and JSON may give 0 to 2147483647.
    int seed = static_cast<int>(s.seed & 0x7fffffff);
    if (Status st = readInt(j, "seed", seed, 0, 0x7fffffff); !st) return st;
    s.seed = static_cast<uint32_t>(seed);
    if (Status st = readWith(j, "startColor", s.startColor, ctx); !st) return st;
    if (j.contains("space")) {
        // The type is tested first because get<std::string>() throws on a value that isn't a
        // string.
        std::string space = j["space"].is_string() ? j["space"].get<std::string>() : "";
        if (space == "world") s.space = SimulationSpace::World;
        else if (space == "local") s.space = SimulationSpace::Local;
        else return fail("\"space\": expected \"world\" or \"local\"");
    }
    if (j.contains("bursts")) {
        const json& b = j["bursts"];
        if (!b.is_array()) return fail("\"bursts\": expected [[time, count], ...]");
        // A given list replaces the bursts held so far instead of adding to them, so an empty
        // array removes them all.
        s.bursts.clear();
        for (const json& e : b) {
            if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number_integer())
                return fail("\"bursts\": each burst is [time, count]");
            int count = e[1].get<int>();
            if (count < 0 || count > 100000) return fail("\"bursts\": count out of range");
            s.bursts.push_back({e[0].get<float>(), count});
        }
    }
    if (j.contains("colorOverLifetime")) {
        const json& g = j["colorOverLifetime"];
        // The upper limit also guards the writes to grad.keys below: with at most 4 entries the
        // index never passes 3.
        if (!g.is_array() || g.size() < 1 || g.size() > 4) return fail("\"colorOverLifetime\": 1 to 4 keys [t, colour]");
        Gradient grad;
        grad.count = static_cast<int>(g.size());
        for (size_t i = 0; i < g.size(); ++i) {
            if (!g[i].is_array() || g[i].size() != 2 || !g[i][0].is_number())
                return fail("\"colorOverLifetime\": each key is [t, colour]");
            grad.keys[i].time = g[i][0].get<float>();
            if (Status st = FieldCodec<Color>::read(g[i][1], grad.keys[i].color, ctx); !st)
                return fail("\"colorOverLifetime\": " + st.error());
        }
        s.colorOverLifetime = grad;
        // There is no separate key for this flag: giving a gradient is what turns it on. Without
        // the key, both flag and gradient stay as they were.
        s.useColorOverLifetime = true;
    }
    out = std::move(s);
    return {};
}

json FieldCodec<ParticleSettings>::write(const ParticleSettings& s) {
    json bursts = json::array();
    for (const auto& b : s.bursts) bursts.push_back(json::array({b.time, b.count}));
    json j{{"duration", s.duration}, {"looping", s.looping}, {"playOnAwake", s.playOnAwake},
           {"startLifetime", range(s.startLifetime)}, {"startSpeed", range(s.startSpeed)},
           {"startSize", range(s.startSize)}, {"startRotation", range(s.startRotation)},
           {"startColor", FieldCodec<Color>::write(s.startColor)}, {"gravity", s.gravity},
           {"space", s.space == SimulationSpace::World ? "world" : "local"}, {"maxParticles", s.maxParticles},
           {"rateOverTime", s.rateOverTime}, {"bursts", bursts}, {"shapeRadius", s.shapeRadius}, {"arc", s.arc},
           {"arcCenter", s.arcCenter}, {"sizeOverLifetime", range(s.sizeOverLifetime)}, {"drag", s.drag},
           {"useUnscaledTime", s.useUnscaledTime}, {"seed", s.seed}, {"circleSegments", s.circleSegments}};
    // Left out while the gradient is off, because the mere presence of the key would switch it on
    // at the next read.
    if (s.useColorOverLifetime) {
        json g = json::array();
        for (int i = 0; i < s.colorOverLifetime.count; ++i)
            g.push_back(json::array({s.colorOverLifetime.keys[i].time, FieldCodec<Color>::write(s.colorOverLifetime.keys[i].color)}));
        j["colorOverLifetime"] = g;
    }
    return j;
}

// The strings are the names that templates and scene files use, so renaming one breaks the data
// that mentions it, even if the C++ member keeps its name. A property goes through a getter and a
// setter, while a field is bound straight to the member.
void registerRenderComponents() {
    auto& reg = ComponentRegistry::instance();
    reg.add<Renderer>("Renderer")
        .property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::setSortingLayer)
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("color", &Renderer::color)
        .field("visible", &Renderer::visible);
    reg.add<ShapeRenderer>("ShapeRenderer").base<Renderer>().property("shapes", &ShapeRenderer::shapes, &ShapeRenderer::setShapes);
    reg.add<SpriteRenderer>("SpriteRenderer").base<Renderer>();
    reg.add<LineRenderer>("LineRenderer")
        .base<Renderer>()
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .property("positions", &LineRenderer::positions, &LineRenderer::setPositions);
    // All the particle settings form a single field, so they are read and written as one object by
    // the ParticleSettings codec above.
    reg.add<ParticleSystem>("ParticleSystem").base<Renderer>().field("settings", &ParticleSystem::settings);
    reg.add<TrailRenderer>("TrailRenderer")
        .base<Renderer>()
        .field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting);
    reg.add<TextRenderer>("TextRenderer")
        .base<Renderer>()
        .field("text", &TextRenderer::text)
        .field("pixelsPerUnit", &TextRenderer::pixelsPerUnit)
        .field("pivot", &TextRenderer::pivot);
    // Camera and MobileBlur are registered without the Renderer base, so the shared renderer
    // fields such as color and visible don't apply to them.
    reg.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearBackground", &Camera::clearBackground);
    reg.add<MobileBlur>("MobileBlur")
        .field("NumberOfPasses", &MobileBlur::NumberOfPasses)
        .field("sortingOrder", &MobileBlur::sortingOrder)
        .field("downsample", &MobileBlur::downsample);
}

}  // namespace engine
