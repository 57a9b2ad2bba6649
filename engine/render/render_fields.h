#pragma once
// How templates and scene files write the renderer types' values (JSON):
//   colour    [r, g, b] / [r, g, b, a] in 0..1, or "#rrggbb[aa]"
//   vector    [x, y]
//   shape     {"kind": "polygon"|"circle"|"capsule"|"rect"|"stroke", "points": [[x, y], ...],
//              "radius": r, "width": w, "segments": n, "closed": bool, "color": colour}
//   particles {"duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize",
//              "startRotation" (a number or [min, max]), "startColor", "gravity", "space"
//              ("world"|"local"), "maxParticles", "rateOverTime", "bursts": [[time, count]],
//              "shapeRadius", "arc", "arcCenter", "colorOverLifetime": [[t, colour], ...],
//              "sizeOverLifetime", "drag", "useUnscaledTime", "seed", "circleSegments"}
#include "engine/core/component_registry.h"
#include "engine/render/color.h"
#include "engine/render/particle_system.h"
#include "engine/render/vec2.h"
#include "engine/render/vector_shape.h"

namespace engine {

template <>
struct FieldCodec<Color> {
    static constexpr const char* name = "color";
    static Status read(const nlohmann::json& j, Color& out, FieldContext&);
    static nlohmann::json write(const Color& c);
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* name = "vec2";
    static Status read(const nlohmann::json& j, Vec2& out, FieldContext&);
    static nlohmann::json write(const Vec2& v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<ShapeSpec> {
    static constexpr const char* name = "shape";
    static Status read(const nlohmann::json& j, ShapeSpec& out, FieldContext&);
    static nlohmann::json write(const ShapeSpec& s);
};

template <>
struct FieldCodec<ParticleSettings> {
    static constexpr const char* name = "particles";
    static Status read(const nlohmann::json& j, ParticleSettings& out, FieldContext&);
    static nlohmann::json write(const ParticleSettings& s);
};

// Registers the renderer components and the camera with the component registry
// (idempotent): "ShapeRenderer", "SpriteRenderer", "LineRenderer", "ParticleSystem",
// "TrailRenderer", "TextRenderer", "Camera".
void registerRenderComponents();

}  // namespace engine
