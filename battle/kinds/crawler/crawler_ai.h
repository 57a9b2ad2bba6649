#pragma once
// The crawler's AI: the base fight, without the common guard of the kind AIs.
#include "battle/ai/unit_ai.h"

namespace ardenfall {

class CrawlerAi : public UnitAi {
public:
    explicit CrawlerAi(Unit* unit) : UnitAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit CrawlerAi(const Ai& plain) : UnitAi(plain) {}

    void Update() override;
};

}  // namespace ardenfall
