#pragma once
// The bow of the kinds that shoot one (the archers, also on the castle wall): its aim, its
// draw and the castle-archer flags. The battle rules aim, draw, release and garrison a bow
// without knowing which kind holds it; a bow kind inherits this and answers Unit::Bow().

namespace ardenfall {

struct BowState {
    float currentAim = 0.0f;  // degrees
    float targetAim = 0.0f;
    float drawPower = 0.0f;
    bool userControllerAim = false;
    bool hasReleased = false;
    bool isCastleArcher = false;
    bool isCastleArcherActivated = false;
    float castleArcherAttackDamage = 0.0f;
    float castleArcherUpgradePercentagePerLevel = 0.3f;
    float castleArcherRange = 20.0f;
};

}  // namespace ardenfall
