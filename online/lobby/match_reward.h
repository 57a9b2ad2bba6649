#pragma once
// The lobby's claim cards: one per rank reward (MatchReward) and one per match achievement
// threshold (MatchAchievement). A card is a copy of its card widgets; it shows the reward, its
// state (locked, claimable, claimed) and, for rank rewards, the tier and stars of its score.
// Its claim button pays the reward and records the claim in one commit, so a claim paid is a
// claim recorded, even when the process dies in the middle. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/widget_bindings.h"
#include "online/profile/rank_reward_list.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall::lobby {

// What the two card kinds share: the reward shown, the claim state and the claim button.
struct MatchRewardCard {
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Image* backGround = nullptr;
    engine::ui::Image* descriptionBack = nullptr;
    engine::ui::Text* gems = nullptr;
    engine::ui::Text* Upgrades = nullptr;
    engine::ui::Text* box = nullptr;
    engine::ui::Text* spells = nullptr;
    engine::ui::Widget* Box = nullptr;
    engine::ui::Widget* unit = nullptr;
    engine::ui::Text* unitName = nullptr;
    engine::ui::Button* button = nullptr;
    std::int32_t score = 0;
    RewardMap rewards;
    bool isCanReward = false;
    engine::ui::Widget* spell = nullptr;
    engine::ui::Widget* unLock = nullptr;
    engine::ui::Widget* finish = nullptr;
    engine::ui::Widget* reward = nullptr;

protected:
    // Steps shared by both Inits: marks, amounts, unit, spell and box; `claimable` decided by
    // the caller.
    void ShowReward(const RewardMap& item, bool isRewarded, bool claimable);
    // Pays the reward and records the claim (by `record`) in one commit; false when the card
    // is not claimable.
    template <class Record>
    bool Pay(Record record);
    void ShowClaimed();

public:
    // The shared widgets of a card, by path under its root.
    static const engine::ui::WidgetBindings<MatchRewardCard>& CardWidgets();
};

class MatchReward : public MatchRewardCard {
public:
    static constexpr std::int32_t kStars = 5;
    std::vector<engine::ui::Image*> rankImageList;  // one per Rank
    std::vector<engine::ui::Image*> stars;
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Text* rankText = nullptr;

    static std::vector<MatchReward*> canRewardList;
    static std::vector<MatchReward*> cantRewardList;
    static bool hasReward;

    // `score` is set first. Claimed, locked (best score below it) or claimable.
    void Init(const RewardMap& item, bool isRewarded);
    // The claim button: pays, records, moves the card among the claimed and re-orders.
    void GetReward();
    // Claimable cards first in list order, then the others by ascending score.
    static void UpdateLayout();
    // Empties both lists and clears hasReward (before the lobby makes the cards).
    static void ClearLists();

    // Binds the card's widgets under `root`; the paths of the lacking required ones are returned.
    std::vector<std::string> Bind(engine::ui::Widget& root);
    // The tier widgets of a rank reward card.
    static const engine::ui::WidgetBindings<MatchReward>& Widgets();
};

class MatchAchievement : public MatchRewardCard {
public:
    using AchievementType = MatchAchievementReward::AchievementType;
    AchievementType type = AchievementType::FIGHT;
    engine::ui::Text* des = nullptr;

    static std::vector<MatchAchievement*> canRewardList;
    static std::vector<MatchAchievement*> cantRewardList;
    static bool hasReward;

    // `score` (the threshold) is set first. Claimable once the type's progress reaches it.
    void Init(const RewardMap& item, bool isRewarded, AchievementType achievementType);
    void GetReward();
    static void UpdateLayout();
    static void ClearLists();

    // The description: prefix + threshold + suffix (Chinese texts in a Chinese interface).
    static std::string Description(AchievementType type, std::int32_t threshold, bool chinese);

    std::vector<std::string> Bind(engine::ui::Widget& root);
    // The description widget of an achievement card.
    static const engine::ui::WidgetBindings<MatchAchievement>& Widgets();
};

}  // namespace ardenfall::lobby
