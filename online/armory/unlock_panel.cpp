/*
 * Shows how a locked kind can be unlocked and carries out the gem purchase or the trial. SetType
 * copies the kind's ways into `conditionList`; row r shows way r, and the button of row r calls
 * GemsUnlock(r), so the two lists must keep the same order. Purchase and trial both write the new
 * state to the card, the campaign data and the lock record, then finish in AfterUnlock, which
 * updates the screen and closes the panel. Widgets are looked up by path and may be missing, so
 * the helpers accept null.
 */
#include "online/armory/unlock_panel.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "online/armory/armory_screen_port.h"
#include "frontend/showcase/base_animation.h"
#include "online/armory/match_unit.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"

namespace ardenfall {

namespace {

using C = UnlockCondition;
// The state of a kind that is owned for good; 0 is locked, and TryUse sets 1.
constexpr std::int32_t kOwned = 9;

void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}
// Takes a text widget itself or, failing that, its first direct text child; deeper texts are not
// searched, and a null widget is ignored.
void SetText(engine::ui::Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->text = text;
    // A button shows its price on its first text child.
    else if (w)
        for (const auto& child : w->children())
            if (auto* t = dynamic_cast<engine::ui::Text*>(child.get())) {
                t->text = text;
                break;
            }
}
// A pointer tells a missing condition from one whose number is 0. It points into `way`, so it is
// good only while that entry stays.
const std::int32_t* Entry(const UnlockWay& way, C condition) {
    auto it = way.find(condition);
    return it == way.end() ? nullptr : &it->second;
}

}  // namespace

engine::ui::Widget* UnlockPanel::Find(const std::string& path) const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(path) : nullptr;
}

void UnlockPanel::awake() { FindRows(); }

// Called from awake, start and SetType, so a lookup that came too early is repeated. The first
// row's condition text stands for all rows: once it is found, the list is kept.
void UnlockPanel::FindRows() {
    // The canvas builds its widgets when it wakes, which may come after this component.
    if (!unlockCondition.empty() && unlockCondition.front().conditionText) return;
    unlockCondition.clear();
    for (std::int32_t r = 0; r < rows; ++r) {
        // Row 0 looks under `rowPath` followed by "0/", row 1 under "1/", and so on.
        const std::string row = rowPath + std::to_string(r) + "/";
        unlockCondition.push_back({Find(row + "GemsButton"), Find(row + "Condition"), Find(row + "GemsButton/Price"),
                                   Find(row + "GemsCondition")});
    }
}

void UnlockPanel::start() {
    FindRows();
    // The listeners are appended, so binding twice would run a purchase twice on one click.
    if (bound_) return;
    bound_ = true;
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(unlockCondition.size()); ++r)
        if (auto* b = dynamic_cast<engine::ui::Button*>(unlockCondition[static_cast<std::size_t>(r)].gemsButton))
            b->onClick.push_back([this, r] { (void)GemsUnlock(r); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(Find(tryButton))) b->onClick.push_back([this] { TryUse(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(Find(closeButton))) b->onClick.push_back([this] { Close(); });
}

// Joins the conditions in a fixed order, battles with "或" and the later ones with "且". LEVELS 10
// with FIGHTS 5 gives "通过关卡10或完成战斗5场解锁"; a way with none of these gives just "解锁". The gem price
// is left to the row's button.
std::string UnlockPanel::ConditionText(const UnlockWay& way) {
    std::string text;
    if (const std::int32_t* n = Entry(way, C::LEVELS)) text += "通过关卡" + std::to_string(*n);
    if (const std::int32_t* n = Entry(way, C::FIGHTS)) text += (text.empty() ? "" : "或") + ("完成战斗" + std::to_string(*n) + "场");
    if (const std::int32_t* n = Entry(way, C::UNIT_UNLOCK))
        // The named kind by its name: the number alone names nothing to a player.
        text += (text.empty() ? "" : "且") + ("已解锁" + UnitLockData::GetRoleName(static_cast<UnitType>(*n), false));
    if (const std::int32_t* n = Entry(way, C::MATCH_SCORE))
        text += (text.empty() ? "" : "且") + ("天梯积分达" + std::to_string(*n) + "分");
    return text + "解锁";
}

// Returns the first reason against buying, or an empty string when the purchase may go ahead. An
// empty result also means that the way has a GEMS entry of 0 or more, which GemsUnlock relies on
// when it reads the price. Having exactly the price is enough.
std::string UnlockPanel::RefusalOf(const UnlockWay& way) {
    if (const std::int32_t* n = Entry(way, C::LEVELS); n && MatchData::Instance().maxLevel < *n) return "关卡";
    if (Entry(way, C::FIGHTS)) return "a way with battles cannot be bought";
    // Gems buy the kind only once the kind the way names is owned.
    if (const std::int32_t* n = Entry(way, C::UNIT_UNLOCK);
        n && CampaignData::GetUnitUnlockedState(static_cast<UnitType>(*n)) != kOwned)
        return "the kind it needs is not owned";
    const std::int32_t* price = Entry(way, C::GEMS);
    if (!price) return "the way has no gem price";
    if (*price < 0) return "the gem price is not a price";
    if (GemController::Gems() < *price) return "not enough gems";
    return "";
}

void UnlockPanel::SetType(UnitType kind, MatchUnit* card) {
    FindRows();
    type = kind;
    armoryMatchUnit = card;
    const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
    // Without a record or ways the list is emptied, so GemsUnlock finds no index in range and
    // cannot act on the kind shown before.
    conditionList = record && record->unlockCondition ? *record->unlockCondition : std::vector<UnlockWay>{};
    // A missing card counts as having no clip, so the preview is stopped and its backdrop hidden.
    const auto clip = card ? card->animationName : BaseAnimation::AnimationName::NONE;
    if (clip == BaseAnimation::AnimationName::NONE) {
        if (BaseAnimation::ins) BaseAnimation::ins->StopAnimation();
        if (aniBackground) aniBackground->setActive(false);
    } else if (baseAnimation) {
        baseAnimation->playMode = BaseAnimation::AnimationPlayMode::REPEAT;
        baseAnimation->SetAnimation(clip);
        if (aniBackground) aniBackground->setActive(true);
    }
    engine::ui::Widget* tip = Find(tipinfo);
    // A kind without a record or without ways has no way to be unlocked yet.
    if (!record || !record->unlockCondition || !record->CanUnlock()) {
        Show(tip, true);
        SetText(tip, kInDevelopment);
        for (std::int32_t r = 0; r < rows; ++r) Show(Find(rowPath + std::to_string(r)), false);
        for (const UnlockConditionInfo& row : unlockCondition) {
            Show(row.conditionText, false);
            Show(row.gemsButton, false);
            Show(row.gemsConditionText, false);
        }
        return;
    }
    Show(tip, false);
    // Goes by rows, not ways: with two rows and three ways the third is not shown, and with one
    // way the second row is hidden.
    for (std::size_t r = 0; r < unlockCondition.size(); ++r) {
        const UnlockConditionInfo& row = unlockCondition[r];
        // A row's own backdrop shows only with a way on it.
        Show(Find(rowPath + std::to_string(r)), r < conditionList.size());
        if (r >= conditionList.size()) {
            Show(row.conditionText, false);
            Show(row.gemsButton, false);
            Show(row.gemsConditionText, false);
            continue;
        }
        const UnlockWay& way = conditionList[r];
        SetText(row.conditionText, ConditionText(way));
        Show(row.conditionText, true);
        const std::int32_t* price = Entry(way, C::GEMS);
        // The entry's presence decides, not its number, so a price of 0 still shows the button.
        Show(row.gemsButton, price != nullptr);
        Show(row.gemsConditionText, false);
        if (!price) continue;
        // A way with a price shows the button in place of the condition text. For LEVELS 12 and
        // GEMS 300, "通过关卡12解锁" is hidden, the price reads "300", and "完成第12关可购买" appears beside
        // it.
        Show(row.conditionText, false);
        SetText(row.gemsText, std::to_string(*price));
        if (const std::int32_t* level = Entry(way, C::LEVELS)) {
            SetText(row.gemsConditionText, "完成第" + std::to_string(*level) + "关可购买");
            Show(row.gemsConditionText, true);
        }
    }
}

// Returns true only once the kind is bought. The index is checked first because a row may have no
// way behind it.
bool UnlockPanel::GemsUnlock(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(conditionList.size())) return false;
    const UnlockWay& way = conditionList[static_cast<std::size_t>(index)];
    if (const std::string why = RefusalOf(way); !why.empty()) {
        engine::logger("frontend")->info("unlock of {} refused: {}", to_string(type), why);
        return false;
    }
    const std::int32_t price = *Entry(way, C::GEMS);
    {
        // The gems and the kind they buy land in one commit: a stop between the two never
        // leaves the gems spent and the kind locked.
        GamePrefs::OneCommit together;
        // Spending comes first: if it fails, the return leaves the card, the campaign data and the
        // record unchanged.
        if (!GemController::SpendGems(price)) return false;
        if (armoryMatchUnit) armoryMatchUnit->isUnlock = kOwned;
        CampaignData::UpdateUnitUnlockedState(type, kOwned);
        // BeginDrag reads the record, not the campaign data, so without this the newly bought kind
        // would still be refused as a team choice.
        if (UnitLockData* record = UnitLockData::GetUnitConfData(type)) record->isUnlock = kOwned;
    }
    AfterUnlock();
    return true;
}

// Moves a kind from 0 to 1. That is enough for BeginDrag, which asks for anything but 0, but not
// for a way that needs this kind owned, since RefusalOf compares with `kOwned`.
void UnlockPanel::TryUse() {
    const std::int32_t now = armoryMatchUnit ? armoryMatchUnit->isUnlock : CampaignData::GetUnitUnlockedState(type);
    // A trial is for a locked kind: an owned one stays owned.
    if (now != 0) return;
    const std::int32_t next = now + 1;
    if (armoryMatchUnit) armoryMatchUnit->isUnlock = next;
    CampaignData::UpdateUnitUnlockedState(type, next);
    if (UnitLockData* record = UnitLockData::GetUnitConfData(type)) record->isUnlock = next;
    AfterUnlock();
}

// Runs after the new state is written, as the screen and the card are refreshed here. Close comes
// last because it switches the panel's object off.
void UnlockPanel::AfterUnlock() {
    if (ArmoryScreenPort* armory = ArmoryScreenPort::Of(newArmoryMenu)) armory->SelectUnit(type, armoryMatchUnit);
    if (armoryMatchUnit) armoryMatchUnit->UpdateState(false);
    ShowUpgrade();
    Close();
}

void UnlockPanel::Close() {
    if (baseAnimation) baseAnimation->StopAnimation();
    gameObject().setActive(false);
}

// On page 1 the kind's upgrades are first marked as showable and then the page's buttons are
// redrawn, since the redraw follows the marks. On another page, or without a screen, the card sets
// up its own buttons. The unlock animation plays in either case if there is a screen.
void UnlockPanel::ShowUpgrade() {
    ArmoryScreenPort* armory = ArmoryScreenPort::Of(newArmoryMenu);
    if (armory && armory->UnitNowPage() == 1) {
        if (auto ids = UnitLockData::upgradesByUnit.find(type); ids != UnitLockData::upgradesByUnit.end()) {
            for (const std::string& id : ids->second) armory->UpgradeButtonsCanShow()[id] = true;
            armory->ShowFirstPageUpgradebuttons();
        }
    } else if (armoryMatchUnit) {
        (void)armoryMatchUnit->InitUpgradeButtons();
    }
    if (armory) armory->ShowUnlockAnimation(type, false);
}

// GemsUnlock is not listed as a method: it needs a row index, which the listeners bound in start
// supply.
void UnlockPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<UnlockPanel>("UnlockPanel")
        .field("newArmoryMenu", &UnlockPanel::newArmoryMenu)
        .field("baseAnimation", &UnlockPanel::baseAnimation)
        .field("aniBackground", &UnlockPanel::aniBackground)
        .field("rows", &UnlockPanel::rows)
        .field("rowPath", &UnlockPanel::rowPath)
        .field("tipinfo", &UnlockPanel::tipinfo)
        .field("tryButton", &UnlockPanel::tryButton)
        .field("closeButton", &UnlockPanel::closeButton)
        .method("TryUse", &UnlockPanel::TryUse)
        .method("Close", &UnlockPanel::Close);
}

}  // namespace ardenfall
