/*
 * Shows the lobby's claim cards and pays them out. A card is bound, given its score, then run
 * through Init, which works out whether it is claimable and passes that to ShowReward; the claim
 * flag and reward map stored there are what Pay later acts on. GetReward chains the claim: pay and
 * record, show the claimed mark, move the card between its type's static lists, lay the cards out
 * again. Init puts a card in neither list, so those are filled from outside, and ClearLists
 * empties them before a new set of cards.
 */
#include "online/lobby/match_reward.h"

#include <algorithm>

#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "texts/lang_special.h"

namespace ardenfall::lobby {

// Each card type has its own pair of lists and its own flag, so clearing one type leaves the other
// alone. The pointers do not own their cards; a list must be cleared before the cards it names are
// destroyed.
std::vector<MatchReward*> MatchReward::canRewardList;
std::vector<MatchReward*> MatchReward::cantRewardList;
bool MatchReward::hasReward = false;
std::vector<MatchAchievement*> MatchAchievement::canRewardList;
std::vector<MatchAchievement*> MatchAchievement::cantRewardList;
bool MatchAchievement::hasReward = false;

namespace {

void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

void SetText(engine::ui::Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

// A missing key reads as 0, which suits amounts. Where a present key with value 0 must still
// count, as for ROLE, whose value is a unit type and no quantity, Has is asked instead.
std::int32_t Amount(const RewardMap& rewards, RankReward key) {
    const auto it = rewards.find(key);
    return it == rewards.end() ? 0 : it->second;
}

bool Has(const RewardMap& rewards, RankReward key) { return rewards.find(key) != rewards.end(); }

// The tier's own name: the first word of its tier text.
std::string TierName(std::int32_t score, bool chinese) {
    const std::string text = RankConfig::ScoreToString(score, chinese);
    // Without a space find returns npos and substr then keeps the whole text; "A B" gives "A".
    return text.substr(0, text.find(' '));
}

// Sorts the others in place, so the static list itself changes, and equal scores keep their order.
// With claimable scores 300, 100 and others 500, 200 the screen order is 300, 100, 200, 500.
template <class Card>
void OrderOnScreen(const std::vector<Card*>& claimable, std::vector<Card*>& others) {
    std::stable_sort(others.begin(), others.end(), [](const Card* a, const Card* b) { return a->score < b->score; });
    int position = 0;
    auto place = [&position](Card* card) {
        // The position moves on only for a card that is really placed, so skipped cards leave no
        // gap in the sibling indices.
        if (card && card->root && card->root->parent()) card->root->setSiblingIndex(position++);
    };
    for (Card* card : claimable) place(card);
    for (Card* card : others) place(card);
}

// Card is deduced from the pointer passed in, which selects that type's own lists. The search
// before the push keeps a card from being listed twice, so OrderOnScreen places it once.
template <class Card>
void MoveToClaimed(Card* card) {
    auto& from = Card::canRewardList;
    from.erase(std::remove(from.begin(), from.end(), card), from.end());
    if (std::find(Card::cantRewardList.begin(), Card::cantRewardList.end(), card) == Card::cantRewardList.end())
        Card::cantRewardList.push_back(card);
}

// Owner appears only inside a nested type, where the compiler cannot deduce it, so callers have to
// name it.
template <class Owner>
std::vector<std::string> Paths(const std::vector<const typename engine::ui::WidgetBindings<Owner>::Binding*>& lacking) {
    std::vector<std::string> paths;
    for (const auto* b : lacking) paths.push_back(b->path);
    return paths;
}

}  // namespace

const engine::ui::WidgetBindings<MatchRewardCard>& MatchRewardCard::CardWidgets() {
    using C = MatchRewardCard;
    // One table of member pointers serves all cards. "Claim" is bound twice, as the Button and as
    // the plain widget `reward`, so hiding `reward` hides the button as well. Names differing only
    // in case are different widgets: Box is the holder, box the count inside it.
    static const engine::ui::WidgetBindings<C> bindings{{
        {"Title", &C::title, false},
        {"BackGround", &C::backGround, false},
        {"DescriptionBack", &C::descriptionBack, false},
        {"Gems", &C::gems},
        {"Upgrades", &C::Upgrades},
        {"BoxGroup", &C::Box},
        {"BoxGroup/Count", &C::box},
        {"Spell", &C::spell},
        {"Spell/Name", &C::spells, false},
        {"Unit", &C::unit},
        {"Unit/Name", &C::unitName, false},
        {"Claim", &C::button},
        {"Claim", &C::reward},
        {"Locked", &C::unLock},
        {"Claimed", &C::finish},
    }};
    return bindings;
}

void MatchRewardCard::ShowReward(const RewardMap& item, bool isRewarded, bool claimable) {
    // All three marks are cleared first, so a second call leaves no old one visible. Then exactly
    // one is shown, and claimed wins over claimable.
    Show(unLock, false);
    Show(finish, false);
    Show(reward, false);
    if (isRewarded) Show(finish, true);
    else if (!claimable) Show(unLock, true);
    else Show(reward, true);
    isCanReward = !isRewarded && claimable;
    // Gems and upgrade points are always written, so a reward without them reads "x0"; the unit,
    // spell and box holders are hidden instead.
    SetText(gems, "x" + std::to_string(Amount(item, RankReward::GEM)));
    SetText(Upgrades, "x" + std::to_string(Amount(item, RankReward::UPGRADE_POINT)));
    // The unit a reward unlocks is named on its holder; the lobby's unit cards are the armory's.
    const bool hasRole = Has(item, RankReward::ROLE);
    Show(unit, hasRole);
    if (hasRole) SetText(unitName, std::string(to_string(static_cast<UnitType>(Amount(item, RankReward::ROLE)))));
    Show(spell, Has(item, RankReward::SPELL));
    if (Has(item, RankReward::LOOTBOX)) {
        SetText(box, "x" + std::to_string(Amount(item, RankReward::LOOTBOX)));
        Show(Box, true);
    } else {
        Show(Box, false);
    }
    // Pay reads this copy, so what is paid comes from the same map the card last showed.
    rewards = item;
}

// Returns false and changes nothing unless ShowReward left the card claimable. It does not lower
// isCanReward itself; the caller's ShowClaimed does, and that is what makes a second click pay
// nothing.
template <class Record>
bool MatchRewardCard::Pay(Record record) {
    if (!isCanReward) return false;
    // One commit for the grant and its record: a claim that is paid is a claim recorded, and
    // a kill before the commit leaves neither, so the card is claimable once more.
    GamePrefs::OneCommit together;
    // Zero and negative amounts are skipped, so a claim can never take points or gems away.
    if (const std::int32_t points = Amount(rewards, RankReward::UPGRADE_POINT); points > 0)
        CampaignData::upgradePoints(CampaignData::upgradePoints() + points);
    if (const std::int32_t amount = Amount(rewards, RankReward::GEM); amount > 0)
        GemController::GiveGems(amount, "Gems", true, nullptr);
    if (Has(rewards, RankReward::ROLE))
        CampaignData::UpdateUnitUnlockedState(static_cast<UnitType>(Amount(rewards, RankReward::ROLE)), 9);
    if (Has(rewards, RankReward::LOOTBOX)) InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1, true);
    // The claim is written into RankConfig before Save, so the saved data holds it. `together` is
    // a local and lives until the function returns, which keeps both saves inside its scope.
    record(RankConfig::Instance());
    RankConfig::Instance().Save();
    CampaignData::Save();
    return true;
}

void MatchRewardCard::ShowClaimed() {
    Show(unLock, false);
    Show(reward, false);
    Show(finish, true);
    isCanReward = false;
}

// --- rank rewards

const engine::ui::WidgetBindings<MatchReward>& MatchReward::Widgets() {
    using C = MatchReward;
    static const engine::ui::WidgetBindings<C> bindings{{
        {"ScoreText", &C::scoreText},
        {"RankText", &C::rankText},
    }};
    return bindings;
}

std::vector<std::string> MatchReward::Bind(engine::ui::Widget& cardRoot) {
    root = &cardRoot;
    std::vector<std::string> lacking = Paths<MatchRewardCard>(CardWidgets().bind(cardRoot, *this));
    for (const std::string& path : Paths<MatchReward>(Widgets().bind(cardRoot, *this))) lacking.push_back(path);
    // Emptied first so that binding again does not append a second set. A missing image is kept as
    // a null entry, because the position in the vector is the rank number: entry 3 must stay
    // "Rank3".
    rankImageList.clear();
    for (std::int32_t i = 0; i < kRankCount; ++i) {
        const std::string path = "Rank" + std::to_string(i);
        rankImageList.push_back(cardRoot.findAs<engine::ui::Image>(path));
        if (!rankImageList.back()) lacking.push_back(path);
    }
    stars.clear();
    for (std::int32_t i = 0; i < kStars; ++i) {
        const std::string path = "Stars/Star" + std::to_string(i);
        stars.push_back(cardRoot.findAs<engine::ui::Image>(path));
        if (!stars.back()) lacking.push_back(path);
    }
    return lacking;
}

// Needs `score` set beforehand: the claim state, tier, stars and number shown all derive from it.
void MatchReward::Init(const RewardMap& item, bool isRewarded) {
    // Compared with the best score ever held in maxScore: with a best of 1200 a card at 1200 is
    // claimable and one at 1201 is locked.
    const bool claimable = MatchData::Instance().maxScore >= score;
    ShowReward(item, isRewarded, claimable);
    if (isCanReward) hasReward = true;
    for (engine::ui::Image* image : rankImageList) Show(image, false);
    for (engine::ui::Image* star : stars) Show(star, false);
    const auto tier = static_cast<std::size_t>(RankConfig::ScoreToRank(score));
    // The cast to an unsigned type turns a negative rank into a huge number, so this one
    // comparison covers both ends of the range.
    if (tier < rankImageList.size()) Show(rankImageList[tier], true);
    SetText(rankText, TierName(score, LangSpecial::IsChinese()));
    // Negative counts are raised to 0 before the cast; cast first, -1 would become huge and light
    // all the stars. A count of 7 on a card with five stars lights five.
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(std::max(RankConfig::StarNum(score), 0)),
                                                    stars.size());
    for (std::size_t i = 0; i < shown; ++i) Show(stars[i], true);
    SetText(scoreText, "(" + std::to_string(score) + ")");
}

// If Pay refuses, the card, its lists and the layout stay as they were. The move to the other list
// has to come before UpdateLayout, which places cards by the list they are in.
void MatchReward::GetReward() {
    const std::int32_t claimed = score;
    if (!Pay([claimed](RankConfig& rank) { rank.getRewardRecord.push_back(claimed); })) return;
    ShowClaimed();
    MoveToClaimed(this);
    UpdateLayout();
}

void MatchReward::UpdateLayout() { OrderOnScreen(canRewardList, cantRewardList); }

void MatchReward::ClearLists() {
    canRewardList.clear();
    cantRewardList.clear();
    hasReward = false;
}

// --- match achievements

const engine::ui::WidgetBindings<MatchAchievement>& MatchAchievement::Widgets() {
    using C = MatchAchievement;
    static const engine::ui::WidgetBindings<C> bindings{{
        {"Description", &C::des},
    }};
    return bindings;
}

std::vector<std::string> MatchAchievement::Bind(engine::ui::Widget& cardRoot) {
    root = &cardRoot;
    std::vector<std::string> lacking = Paths<MatchRewardCard>(CardWidgets().bind(cardRoot, *this));
    for (const std::string& path : Paths<MatchAchievement>(Widgets().bind(cardRoot, *this))) lacking.push_back(path);
    return lacking;
}

// The type's value is the row index: row 1 with threshold 5 in English gives "Win 5 battles". A
// value outside the tables returns the bare number.
std::string MatchAchievement::Description(AchievementType type, std::int32_t threshold, bool chinese) {
    struct Words {
        const char* prefix;
        const char* suffix;
    };
    // Chinese, then our English wording for other interfaces.
    static constexpr Words kChinese[MatchAchievementReward::kTypeCount] = {
        {"\u5b8c\u6574\u8fdb\u884c", "\u573a\u6218\u6597"},
        {"\u80dc\u5229", "\u573a\u6218\u6597"},
        {"\u6e38\u620f\u4e2d\u5360\u9886\u4e2d\u5fc3\u5854", "\u79d2"},
        {"\u624b\u63a7\u51fb\u6740", "\u4eba"},
        {"\u53d7\u63a7\u8fde\u7eed\u51fb\u6740",
         "\u4eba,\u63a7\u5236\u4eba\u7269\u6b7b\u4ea1\u6216\u53d6\u6d88\u64cd\u63a7\u5219\u8fde\u7eed\u51fb\u6740"
         "\u6e05\u96f6"},
    };
    // Rows follow the same order as the Chinese table, as one index serves both. A new type needs
    // a row in each: a row left out would hold null pointers, from which no std::string can be
    // built.
    static constexpr Words kEnglish[MatchAchievementReward::kTypeCount] = {
        {"Play ", " full battles"},
        {"Win ", " battles"},
        {"Hold the centre tower for ", " s"},
        {"Defeat ", " foes with a controlled unit"},
        {"Defeat ", " foes in a row with a controlled unit (reset when it falls or is released)"},
    };
    const auto i = static_cast<std::size_t>(type);
    if (i >= static_cast<std::size_t>(MatchAchievementReward::kTypeCount)) return std::to_string(threshold);
    const Words& words = chinese ? kChinese[i] : kEnglish[i];
    return std::string(words.prefix) + std::to_string(threshold) + words.suffix;
}

void MatchAchievement::Init(const RewardMap& item, bool isRewarded, AchievementType achievementType) {
    // Stored before the texts are made, and GetReward later files the claim under it.
    type = achievementType;
    const auto& progress = RankConfig::Instance().maxAchievement;
    const auto it = progress.find(type);
    // Progress is a float (seconds of tower time): 29.9 of 30 is not reached.
    const bool claimable = it != progress.end() && it->second >= static_cast<float>(score);
    ShowReward(item, isRewarded, claimable);
    if (isCanReward) hasReward = true;
    SetText(des, Description(type, score, LangSpecial::IsChinese()));
}

void MatchAchievement::GetReward() {
    const std::int32_t claimed = score;
    const AchievementType claimedType = type;
    // The threshold is filed under its type, because two types may use the same number.
    if (!Pay([claimed, claimedType](RankConfig& rank) { rank.getAchievementRecord[claimedType].push_back(claimed); }))
        return;
    ShowClaimed();
    MoveToClaimed(this);
    UpdateLayout();
}

void MatchAchievement::UpdateLayout() { OrderOnScreen(canRewardList, cantRewardList); }

void MatchAchievement::ClearLists() {
    canRewardList.clear();
    cantRewardList.clear();
    hasReward = false;
}

}  // namespace ardenfall::lobby
