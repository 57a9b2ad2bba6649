#pragma once
// The one-off gem reward of the end-of-campaign screen: once per difficulty, 1.5 s after the
// screen comes up, the reward of that difficulty is paid and remembered under
// "FinishedCampaignGemReward" + difficulty number. The gem text follows the shop's count.
#include <cstdint>
#include <string>

#include "battle/core/battle_hooks.h"
#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class EndOfGameGemsReward : public engine::Component {
public:
    // The text widget showing the gems; found by name ("GemsDisplayText") in the object's
    // canvas when not set.
    engine::ui::Text* gemsDisplayText = nullptr;

    static void registerComponents();
    static std::string PreferenceKey(Difficulty difficulty);
    // The reward of finishing the campaign at a difficulty.
    static std::int32_t RewardOf(Difficulty difficulty);

    void start() override;
    void update() override;
    // Reloads the shop, pays the reward and marks it paid for this difficulty, in one commit.
    void DelayedGemReward();

private:
    void RefreshText();
};

}  // namespace ardenfall
