/*
 * Decides whether a side's skins earn the sash and, while they do, pays gold and heals the statue
 * from fixedUpdate. Init must come first: it stores the team and statue and, for side 1, runs
 * SetupSkinSash, which sets isAllSameSkin through IsUniform. Both bonuses depend on that flag and
 * keep separate timers on the match clock.
 */
#include "battle/core/structures/statue_sash_view.h"

#include <algorithm>
#include <cctype>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/text_renderer.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {

std::string Lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// IsUniform compares its counters with 6, so the number of kinds here and that constant must
// change together.
constexpr UnitType kSashKinds[] = {UnitType::MINER,    UnitType::ARCHER,   UnitType::ZAZEVOVARO,
                                   UnitType::RARUZEZE, UnitType::DORURURU, UnitType::GIANT};
}  // namespace

void StatueSashView::Init(Team* team_) {
    team = team_;
    if (team && team->direction == 1) SetupSkinSash();
    // A fixed clock value, unlike the income timer below, which starts one second ahead of now.
    // With the default periods the first gold therefore comes a little over 11 s after Init, and
    // healing is possible once the clock has passed 6.5 s.
    lastSashHealTime = 1.5f;
    lastSashIncomeUpdate = FixedPoint::Q12ToFloat(FixedPoint::FloatToFix64(MatchHandle::time())) + 1.0f;
    statue = getComponent<Statue>();
    if (voltaicDefence) voltaicDefence->setActive(false);
}

// r restarts at 1 whenever a larger order id turns up, and s counts the names that are neither
// noneName nor "default". Ids 2, 2, 3, 3, 3, 3 end with r = 4 and fail; a single "default" leaves
// s at 5 and fails too. maxOrderId may be null and is filled even when the test fails.
bool StatueSashView::IsUniform(const std::vector<std::string>& skinTypes, const std::string& noneName,
                               std::int32_t* maxOrderId) {
    std::int32_t m = 0, r = 0, s = 0;
    for (const std::string& name : skinTypes) {
        const std::int32_t id = Skin::GetSkinOrderid(name);
        if (id > m) {
            m = id;
            r = 1;
        } else {
            ++r;
        }
        if (name != noneName && name != "default") ++s;
    }
    if (maxOrderId) *maxOrderId = m;
    return r == 6 && s == 6;
}

void StatueSashView::SetupSkinSash() {
    isAllSameSkin = true;
    auto& mm = MatchManager::instance();
    BattleHooks& hooks = Hooks();
    const std::int32_t side = team ? team->direction : 1;
    std::vector<std::string> types;
    for (UnitType kind : kSashKinds) {
        const Skin* skin = hooks.SkinOfChoice(kind, mm.GetCurrentSkin(kind, side, mm.playerId));
        // A kind without a skin gets the empty skin's type, which is also passed as noneName, so
        // one such kind is enough to fail the test.
        types.push_back(skin ? skin->GetType() : hooks.EmptySkin()->GetType());
    }
    std::int32_t m = 0;
    isAllSameSkin = IsUniform(types, hooks.EmptySkin()->GetType(), &m);
    // The clamp keeps the index within 0 to 7, so SkinOrder needs at least eight entries.
    const std::string& orderName = Skin::SkinOrder[static_cast<std::size_t>(std::clamp(m, 0, 7))];

    Battle* gc = Battle::Controlled();
    for (const Statue::SashSkin& entry : sashSkins) {
        // Each sprite is set on or off explicitly, so running the setup again leaves no earlier
        // sash showing.
        if (entry.sprite) entry.sprite->setActive(isAllSameSkin && Skin::IsSameSkin(entry.name, orderName));
        if (Lower(entry.name) == "voltaic" && voltaicDefence && (!gc || team == gc->FriendlyTeam)) {
            voltaicDefence->setActive(true);
        }
    }
}

// Changes only the display; isAllSameSkin is untouched, so this brings no gold or healing.
void StatueSashView::SetSash(const std::string& skinName) {
    for (const Statue::SashSkin& entry : sashSkins) {
        if (entry.sprite) entry.sprite->setActive(Skin::IsSameSkin(entry.name, skinName));
    }
}

void StatueSashView::fixedUpdate() {
    Battle* gc = Battle::Controlled();
    // statue is null until Init has run, which keeps the bonuses off until then.
    if (!statue || !gc || !gc->FriendlyTeam) return;
    AllSameSashUpdates();
}

void StatueSashView::AllSameSashUpdates() {
    AllSameSashGoldIncomeUpdate();
    AllSameSashHealUpdate();
}

void StatueSashView::AllSameSashGoldIncomeUpdate() {
    if (!isAllSameSkin || !team) return;
    const float now = MatchHandle::time();
    if (FixedPoint::FloatToFix64(now) - FixedPoint::FloatToFix64(lastSashIncomeUpdate) <= static_cast<std::int64_t>(passiveSashIncomeAwardPeriod) * 4096) return;
    team->Gold(team->Gold() + kSashGold);
    team->Gold2(team->Gold2() + kSashGold);
    lastSashIncomeUpdate = now;
    const auto& mm = MatchManager::instance();
    if (mm.teamId == team->direction && mm.shouldUseEffect) SkinSashGoldIncomeEffect(kSashGold);
}

void StatueSashView::AllSameSashHealUpdate() {
    // At full health the method leaves before the timer is touched. After a long time unhurt the
    // period has already run out, so the first wound is healed at the next step; later heals are
    // more than sashHealPeriod apart.
    if (!isAllSameSkin || !statue || !(statue->health < statue->MaxHealth())) return;
    const float now = MatchHandle::time();
    if (FixedPoint::FloatToFix64(now) - FixedPoint::FloatToFix64(lastSashHealTime) <= static_cast<std::int64_t>(sashHealPeriod) * 4096) return;
    statue->Heal(kSashHeal, false, false);
    lastSashHealTime = now;
}

void StatueSashView::SkinSashGoldIncomeEffect(std::int32_t goldAdded) {
    Battle* gc = Battle::Controlled();
    engine::Object* effect = Pools::GetEffect("GoldIncomeSash");
    if (!effect || !statue) return;
    if (gc && gc->screenSpaceCanvas) effect->transform().setParent(&gc->screenSpaceCanvas->transform(), true);
    float half = 0.0f;
    const engine::Vec3 c = statue->BodyCentre(&half);
    // Places the text 0.3 to the side and 0.2 beyond the half height that BodyCentre reports,
    // added up in fixed point.
    const FixedPoint::VInt3 at = FixedPoint::VInt3(c) + FixedPoint::VInt3(0.3f, half + 0.2f, 0.0f);
    effect->transform().setPosition(at.vec3());
    if (auto* text = effect->getComponentInChildren<engine::TextRenderer>(true)) {
        // Appended rather than "+" + ...: GCC 12 at -O3 warns falsely on the prefix insert.
        std::string shown = "+";
        shown += std::to_string(goldAdded);
        text->text = shown;
    }
}

}  // namespace ardenfall
