#pragma once
// The marker with which the player picks a point on the battlefield for a skill: a band that
// shows where a point may go (between the two walls, kept clear of each by 15) and a mark
// that follows the pointer, coloured by whether the point is allowed.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/render/color.h"

namespace engine {
class Renderer;
}

namespace ardenfall {

enum class SelectSkillCastingPointType : std::int32_t {
    CREATE_ROLEBLOCK = 0,
    SNOW_STORM = 1,
};

class SelectSkillCastingPoint : public engine::Component {
public:
    // A point may be picked between these x.
    float min = 0.0f;
    float max = 0.0f;
    // The band that shows the allowed range.
    engine::Object* range = nullptr;
    // Run when the skill is cast.
    std::function<void()> action;
    SelectSkillCastingPointType type = SelectSkillCastingPointType::CREATE_ROLEBLOCK;
    // The mark and its colours inside and outside the allowed area.
    engine::Renderer* selectImage = nullptr;
    engine::Color fcolor{0.35f, 0.85f, 1.0f, 0.8f};
    engine::Color ecolor{1.0f, 0.25f, 0.2f, 0.8f};

    // The "SelectSkillCastingPoint" scene component; idempotent.
    static void registerComponents();

    // Lays the band and the mark out between the two walls for the skill.
    void Set(SelectSkillCastingPointType skill, std::function<void()> onCast);
    // Moves the mark to x (keeping its own y), coloured by whether (x, y) is allowed.
    void SelectPosition(float x, float y);
    // Whether (x, y) is a point the skill may be cast at.
    bool IsInside(float x, float y) const;
    // Runs the action, then casts at the mark: offline at once, in a match as a command.
    void CastingSkill();
    void CastingSkill(float pos);
    // The offline cast: the snow storm for the friendly side at the mark.
    void Hud(SelectSkillCastingPointType skill);
    // Where the mark is.
    float MarkX() const;

private:
    void Cast(float pos);
    // The offline cast of the skill at x: the snow storm for the friendly side.
    void CastAt(SelectSkillCastingPointType skill, float x);
};

}  // namespace ardenfall
