#pragma once
// The sash on a statue: shown when the side's six basic kinds wear one uniform skin set,
// which then adds a little gold and healing at the engine's fixed step.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/structures/statue.h"
#include "engine/core/component.h"

namespace ardenfall {

class StatueSashView : public engine::Component {
public:
    std::vector<Statue::SashSkin> sashSkins;
    bool isAllSameSkin = false;
    Team* team = nullptr;
    float lastSashIncomeUpdate = 2.0f;
    std::int32_t passiveSashIncomeAwardPeriod = 10;
    float lastSashHealTime = 1.0f;
    std::int32_t sashHealPeriod = 5;
    Statue* statue = nullptr;
    engine::Object* voltaicDefence = nullptr;

    static constexpr std::int32_t kSashGold = 4;
    static constexpr std::int32_t kSashHeal = 5;

    void Init(Team* team);
    // Decides the uniform state from the local player's skins of the six basic kinds.
    void SetupSkinSash();
    // Shows the sash entry matching the skin name (the enemy statue's level sash).
    void SetSash(const std::string& skinName);
    void AllSameSashGoldIncomeUpdate();
    void AllSameSashHealUpdate();
    void AllSameSashUpdates();
    void SkinSashGoldIncomeEffect(std::int32_t goldAdded);

    // The sash's bonuses run on the engine's fixed step, never on the match passes.
    void fixedUpdate() override;

    // The uniform test on six skin-type names, in kind order; also gives the winning order
    // id (the largest). Pure, for the armory displays as well.
    static bool IsUniform(const std::vector<std::string>& skinTypes, const std::string& noneName,
                          std::int32_t* maxOrderId);
};

}  // namespace ardenfall
