#pragma once
// A flickering lightning bolt between two points. Each build splits the bolt by repeated
// midpoint displacement, adds random side branches, and draws every branch with one line
// object made from a line template; a fresh build comes every DeltaTimeNextSubLightning
// while the older builds' lines fade out. Everything runs on unscaled time, so bolts keep
// animating while the game is paused (online battles run at time scale 0). Visual only:
// the engine's random numbers, never the match's.
//
// Use: instantiate a template carrying a Lightning, set its fields (branch chance, line
// life, ...) and call Create(start, end).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"
#include "engine/render/fwd.h"

namespace ardenfall {

enum class TypeMode : std::int32_t {
    _2D = 0,  // displace within the xy-plane
    _3D = 1,  // displace in a random direction in space
};

// One segment of a branch.
struct ListLineSubLightning {
    engine::Vec3 startP;
    engine::Vec3 endP;
    float a = 1.0f;  // brightness and life factor
    float widthLightning = 0.0f;
    float widthLightning_glow = 0.0f;
};

// The lines of one branch of one build: a centre polyline with a start and an end cap,
// each doubled by a wider glow line behind it. Fades linearly, then removes itself.
class LineSubLightning : public engine::Component {
public:
    engine::Object* StartPointSp = nullptr;
    engine::Object* CenterPointSp = nullptr;
    engine::Object* EndPointSp = nullptr;
    engine::Object* StartPointSp_glow = nullptr;
    engine::Object* CenterPointSp_glow = nullptr;
    engine::Object* EndPointSp_glow = nullptr;
    engine::LineRenderer* startRend = nullptr;
    engine::LineRenderer* centerRend = nullptr;
    engine::LineRenderer* endRend = nullptr;
    engine::LineRenderer* startRend_glow = nullptr;
    engine::LineRenderer* centerRend_glow = nullptr;
    engine::LineRenderer* endRend_glow = nullptr;
    engine::Color color_glow = engine::Color::white();
    engine::Color color_center = engine::Color::white();
    bool isStart = false;
    bool IsEnd = false;
    float MaxTimeLife = 0.6f;
    float t = 0.0f;
    float start_a = 0.0f;

    void CreateSubLightning(const std::vector<engine::Vec3>& points, engine::Color colour, float a, float sizeLine,
                            float sizeLine_glow, float maxTimeLife, const std::string& nameLayer, int sortLayer);
    // Glow alpha start_a x (MaxTimeLife - t) / MaxTimeLife, centre twice that.
    void SetColor();
    void update() override;
};

class Lightning : public engine::Component {
public:
    // The line template instantiated once per branch (carries a LineSubLightning).
    engine::TemplateRef MolniyaLych;
    TypeMode TypeModeLightning = TypeMode::_2D;
    std::string SortingLayer = "Default";
    std::int32_t OrderLayer = 0;
    float MaxTimeLifeLightning = 1.0f;
    float DeltaTimeNextSubLightning = 0.11f;
    float MaxTimeLifeSubLightning = 0.6f;
    bool HasLoop = false;
    engine::Color ColorLightning{0, 0, 1, 1};
    std::int32_t QuantityIterations = 5;
    // A new component holds a vanishing subnormal: bolts are straight until a template or
    // a user sets a real factor.
    float OffsetLine = 7.35e-41f;
    float OffsetPlusDistanseLine = 0.0f;
    float AngleAdditionalLightning = 10.0f;
    float LengthScaleAdditionalLightning = 0.7f;
    float ProbabilityAdditionalLightning = 0.25f;
    float WidthLightning = 0.148f;
    float WidthLightningGlow = 0.148f;
    bool HasStart = false;
    bool HasEnd = false;
    float time = 0.0f;
    float deltaTime = 0.0f;
    engine::Vec3 StartPos;
    engine::Vec3 EndPos;
    std::vector<std::vector<ListLineSubLightning>> molniya2;

    // Stores both ends, starts the bolt and makes its first build.
    void Create(engine::Vec3 startPos, engine::Vec3 endPos);
    void SetStartPos(engine::Vec3 value) { StartPos = value; }
    void SetEndPos(engine::Vec3 value) { EndPos = value; }
    // One build: displaced branches in molniya2 and one line object per branch.
    void CreateM(engine::Vec3 startPos, engine::Vec3 endPos);
    void update() override;
    // A bolt put away (a pooled effect given back) takes its lines with it, so none of
    // them shows where it strikes next.
    void onDisable() override;

    // The branches of one build without drawing them (CreateM's first half).
    void BuildBranches(engine::Vec3 startPos, engine::Vec3 endPos);
};

// Registers the lightning components for templates and scene files.
void registerLightningComponents();

}  // namespace ardenfall
