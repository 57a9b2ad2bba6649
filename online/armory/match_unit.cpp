/*
 * Dresses an armory card for one unit kind. Init stores the kind, then UpdatePreview hides the
 * family previews, picks the one that FamilyOf names and lets SetSkin choose skeleton, skin,
 * animation and gear, while UpdateState sets the lock mark. The kind in type and the preview in
 * current_ are the state that the later calls work on. awake has to run before the first Init,
 * since it records the base scales that ScalePreview multiplies and finds the upgrade buttons.
 * Upgrade buttons stay hidden until InitUpgradeButtons gives them their ids, which
 * UpdateUpgradeProgress then reads to fill the gauges.
 */
#include "online/armory/match_unit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "online/profile/match_data.h"
#include "platform/skeleton/skeleton_data.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"

namespace ardenfall {

namespace {

using K = UnitType;
using A = MatchUnit::AnimationName;

// Null is allowed in both overloads, so a card may leave out previews, marks or buttons it does
// not use.
void Show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}
// Switches the component's whole object, so whatever else sits on that object goes with it.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().setActive(shown);
}

// The look a kind's preview starts with: skin, starting animation and showcase clip.
struct Look {
    // Used twice in SetSkin: as the key before "=" in skinSkeletons and as the skin set on the
    // skeleton.
    const char* skin;
    // Only a wish: PlayStanding may match it in another case or fall back to "Stand".
    const char* animation;
    // Not played here; SetSkin stores it in animationName.
    A clip;
};

// Kinds that share a skin are told apart later by their gear: GIANT, GIANT_BOSS and GIANT_LEADER
// all start from "Giant" and "Giant-Stand", and SetSkin then gives each its own weapon and helm.
// An empty result makes SetSkin stop before it touches the skeleton.
std::optional<Look> LookOf(UnitType kind) {
    switch (kind) {
        case K::MINION:
        case K::ZAZEVOVARO:
        case K::ZAZEVOVARO_GENERAL:
        case K::ZAZEVOVARO_ENDLESS_GHOULS:
        case K::SELUVARI: return Look{"Zazevovaro", "Zazevovaro-Stand1", A::NONE};
        case K::KORUVES: return Look{"Koruves", "Zazevovaro-Stand1", A::KORUVES_COMMAND};
        case K::ARCHER: return Look{"Rodurivu", "Rodurivu-Stand1", A::ARCHER_SHOT};
        case K::ARCHER_ELITE:
        case K::ARCHER_GOLDEN: return Look{"Rodurivu", "Rodurivu-Stand1", A::NONE};
        case K::ZOZODO: return Look{"Zozodo", "Rodurivu-Stand1", A::ZOZODO_SHOT};
        case K::ARCHIS: return Look{"Archis", "Rodurivu-Stand1", A::NONE};
        case K::RARUZEZE: return Look{"Raruzeze", "Raruzeze-Stand1", A::RARUZEZE_SPEAR};
        case K::RARUZEZE_GOLD:
        case K::RARUZEZE_ELITE:
        case K::RARUZEZE_DERAROV: return Look{"Raruzeze", "Raruzeze-Stand1", A::NONE};
        case K::DERAROV: return Look{"Derarov", "Raruzeze-Stand1", A::DERAROV_COMMAND};
        case K::SPEAROS: return Look{"Spearos", "Raruzeze-Stand1", A::NONE};
        case K::DORURURU: return Look{"Dorururu", "Dorururu-Stand", A::DORURURU_SPAWN};
        case K::GIANT: return Look{"Giant", "Giant-Stand", A::GIANT_ATTACK};
        case K::GIANT_BOSS:
        case K::GIANT_LEADER: return Look{"Giant", "Giant-Stand", A::NONE};
        case K::MINER: return Look{"Miner", "Miner-Stand1", A::NONE};
        case K::ZOMBIE:
        case K::ZOMBIE_RUNNER:
        case K::ZOMBIE_LEADER: return Look{"Zombie-Green", "Zombie-Stand", A::NONE};
        case K::ZOMBIE_RISER: return Look{"Zombie-Brown", "Zombie-Stand", A::ZOMBIE_RISER};
        case K::ZOMBIE_TANK:
        case K::ZOMBIE_TANK_LEADER: return Look{"Zombie-Raruzeze", "Zombie-Stand", A::NONE};
        case K::ZOMBIE_THROWER:
        case K::ZOMBIE_RISER_CRAWLER: return Look{"Zombie", "Zombie-Stand", A::NONE};
        case K::ZOMBIE_TUL: return Look{"Zombie-Leader", "Zombie-Stand", A::NONE};
        case K::OSSEN_TUL: return Look{"Zombie-Leader2", "Zombie-Stand", A::NONE};
        case K::ZOMBIE_TUL_GIANT: return Look{"Giant-Rider-1", "Zombie-Stand", A::NONE};
        case K::ZOMBIE_STONE_GIANT: return Look{"Zombie-Stone-Boss", "Zombie-Stand", A::TUL_GIANT_SPAWN_ZOMBIE};
        case K::FESTER_DEAD: return Look{"Fester-Dead", "Zombie-Stand", A::NONE};
        case K::LUSEMI: return Look{"classic", "Stand", A::NONE};
        case K::THERA: return Look{"thera", "Stand", A::NONE};
        case K::KING: return Look{"King", "King-Stand3", A::NONE};
        case K::VESPARO: return Look{"Vesparo", "Vesparo-Stand1", A::VESPARO_PARRY};
        case K::NOKTARIS: return Look{"Noktaris", "Noktaris-Hold", A::NOKTARIS_SHOT};
        case K::ASHEN_GIANT: return Look{"Ashen-Giant", "Ashen-Giant-Stand", A::ASHEN_GIANT_SHOT};
        case K::MAGIS: return Look{"Magis", "Dorururu-Stand", A::NONE};
        case K::ZILAROS: return Look{"Zilaros", "Dorururu-Stand", A::NONE};
        default: return std::nullopt;
    }
}

// Kinds that keep their preview's own skin: one looping animation and their clip.
std::optional<std::pair<const char*, A>> OwnSkinLook(UnitType kind) {
    // SetSkin asks here before LookOf, and a kind found here gets no skeleton change, no skin and
    // no attachments. A kind listed in both tables would therefore never reach its Look.
    switch (kind) {
        case K::Tower: return std::pair{"Down", A::NONE};
        case K::BOMBER: return std::pair{"stand2", A::BOOMER_BOOM};
        case K::BRAMMOKAN: return std::pair{"Bramm-Stand1", A::BRAMM_CHARGE};
        case K::RIPPRIDER: return std::pair{"Stand", A::RIPPRIDER_ATTACK};
        case K::CRAWLER: return std::pair{"stand", A::CRAWLER};
        case K::ELEMENT_FIRE: return std::pair{"stand", A::ELEMENT_FIRE_ATTACK};
        case K::ELEMENT_AIR: return std::pair{"stand", A::ELEMENT_AIR_ATTACK};
        case K::ELEMENT_FIRE_STORM: return std::pair{"stand", A::ELEMENT_FIRE_STORM};
        default: return std::nullopt;
    }
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Our figures name their standing loop "Stand" where the card asks for a kind's own name; a
// name that differs only in case is the same animation.
void PlayStanding(SkeletonGraphic& preview, const std::string& animation) {
    // Without a skeleton there is no animation list to search and no state to play on.
    if (!preview.hasSkeleton()) return;
    const platform::SkeletonData& data = preview.skeleton().data();
    std::string name;
    const std::string wanted = Lower(animation);
    // Takes the name as the data spells it, since that spelling is what setAnimation is given: a
    // wanted "stand2" finds "Stand2". With several names that differ only in case, the last one
    // wins.
    for (const auto& a : data.animations)
        if (a && Lower(a->name) == wanted) name = a->name;
    // Reached only when no name matched: "Zazevovaro-Stand1" on a skeleton that has just "Stand"
    // plays "Stand".
    if (name.empty() && data.findAnimation("Stand")) name = "Stand";
    // With neither name present, track 0 is left as it was.
    if (!name.empty()) preview.state().setAnimation(0, name, true);
}

// An empty attachment name means "leave the slot alone", not "clear it". SetSkin relies on this
// when the shop has no attachment for a level.
void Attach(SkeletonGraphic* preview, const char* slot, const std::string& attachment) {
    if (!preview || !preview->hasSkeleton() || attachment.empty()) return;
    // A slot or attachment the skeleton lacks is simply not set.
    (void)preview->skeleton().setAttachment(slot, attachment);
}


}  // namespace

// Copies the set-up fields only. The base scales, upgrade buttons, current preview and animation
// name are left at their defaults, so the copy's own awake collects the first two again. Pointers
// are copied as they stand; nothing in this constructor turns them to the copy's own children.
MatchUnit::MatchUnit(const MatchUnit& o)
    : Component(o), unitSkeletonGraphic(o.unitSkeletonGraphic), giantSkeletonGraphic(o.giantSkeletonGraphic),
      zombieSkeletonGraphic(o.zombieSkeletonGraphic), lusemiSkeletonGraphic(o.lusemiSkeletonGraphic),
      bomberSkeletonGraphic(o.bomberSkeletonGraphic), rippriderSkeletonGraphic(o.rippriderSkeletonGraphic),
      brammokanSkeletonGraphic(o.brammokanSkeletonGraphic), crawlerSkeletonGraphic(o.crawlerSkeletonGraphic),
      towerSkeletonGraphic(o.towerSkeletonGraphic), ashenSkeletonGraphic(o.ashenSkeletonGraphic),
      elementAirSkeletonGraphic(o.elementAirSkeletonGraphic), elementFireSkeletonGraphic(o.elementFireSkeletonGraphic),
      elementFireStormSkeletonGraphic(o.elementFireStormSkeletonGraphic), towerDown(o.towerDown),
      matchUnitImages(o.matchUnitImages), matchUnitPanel(o.matchUnitPanel), type(o.type), canDrag(o.canDrag),
      canUseUpgrade(o.canUseUpgrade), button(o.button), isMax(o.isMax), lockImage(o.lockImage), lockText(o.lockText),
      blackImage(o.blackImage), isCastle(o.isCastle), AddOrDrop(o.AddOrDrop), rectSize(o.rectSize),
      upgradeButtonPaths(o.upgradeButtonPaths), upgradeButtonMinLevels(o.upgradeButtonMinLevels),
      skinSkeletons(o.skinSkeletons), unitsPerPixel(o.unitsPerPixel) {}

// The cases named in the switch are decided first; only the rest reach the range test below, and
// what that does not catch uses the common unit preview.
MatchUnit::Family MatchUnit::FamilyOf(UnitType kind) {
    switch (kind) {
        case K::GIANT:
        case K::GIANT_BOSS:
        case K::GIANT_LEADER: return Family::Giant;
        case K::ZOMBIE_LEADER:
        case K::ZOMBIE_TANK_LEADER:
        case K::ZOMBIE_TUL_GIANT:
        case K::ZOMBIE_STONE_GIANT:
        case K::FESTER_DEAD:
        case K::OSSEN_TUL: return Family::Zombie;
        case K::LUSEMI:
        case K::THERA: return Family::Lusemi;
        case K::Tower: return Family::Tower;
        case K::BOMBER: return Family::Bomber;
        case K::BRAMMOKAN: return Family::Brammokan;
        case K::RIPPRIDER: return Family::Ripprider;
        case K::CRAWLER: return Family::Crawler;
        case K::ASHEN_GIANT: return Family::Ashen;
        case K::ELEMENT_FIRE: return Family::ElementFire;
        case K::ELEMENT_AIR: return Family::ElementAir;
        case K::ELEMENT_FIRE_STORM: return Family::ElementFireStorm;
        case K::NONE: return Family::None;
        default: break;
    }
    const auto n = static_cast<std::int32_t>(kind);
    // Depends on the order of the UnitType values: a kind added between ZOMBIE and ZOMBIE_TUL gets
    // the zombie preview without being named here.
    if (n >= static_cast<std::int32_t>(K::ZOMBIE) && n <= static_cast<std::int32_t>(K::ZOMBIE_TUL)) return Family::Zombie;
    return Family::Unit;
}

// The result may be null, and callers must allow for it. The loops over families cast 0 to
// kFamilies - 1 to Family, so a new family needs a case here and has to fall inside that count.
SkeletonGraphic* MatchUnit::FamilyPreview(Family family) const {
    switch (family) {
        case Family::Unit: return unitSkeletonGraphic;
        case Family::Giant: return giantSkeletonGraphic;
        case Family::Zombie: return zombieSkeletonGraphic;
        case Family::Lusemi: return lusemiSkeletonGraphic;
        case Family::Bomber: return bomberSkeletonGraphic;
        case Family::Ripprider: return rippriderSkeletonGraphic;
        case Family::Brammokan: return brammokanSkeletonGraphic;
        case Family::Crawler: return crawlerSkeletonGraphic;
        case Family::Tower: return towerSkeletonGraphic;
        case Family::Ashen: return ashenSkeletonGraphic;
        case Family::ElementAir: return elementAirSkeletonGraphic;
        case Family::ElementFire: return elementFireSkeletonGraphic;
        case Family::ElementFireStorm: return elementFireStormSkeletonGraphic;
        case Family::None: return nullptr;
    }
    return nullptr;
}

// Null when the last UpdatePreview had no kind or found no preview for it.
SkeletonGraphic* MatchUnit::CurrentPreview() const { return current_; }

// Scales from the size recorded in awake, not from the present one, so repeated calls do not add
// up. The sign of x alone decides the facing, because the base x loses its own: a base of (-0.5,
// 0.5, 1) with factors (-0.6, 0.6, 0.6) gives (-0.3, 0.3, 0.6).
void MatchUnit::ScalePreview(SkeletonGraphic* preview, float x, float y, float z) {
    if (!preview) return;
    // Stands in when awake has not recorded scales yet or the preview belongs to no family.
    engine::Vec3 base{1, 1, 1};
    for (std::int32_t f = 0; f < kFamilies; ++f)
        if (FamilyPreview(static_cast<Family>(f)) == preview && static_cast<std::size_t>(f) < baseScales_.size())
            base = baseScales_[static_cast<std::size_t>(f)];
    preview->transform().setLocalScale({std::fabs(base.x) * x, base.y * y, base.z * z});
}

void MatchUnit::awake() {
    // Recorded once, before a kind's factor is applied; a second reading would take an already
    // scaled preview for the base.
    if (baseScales_.empty())
        for (std::int32_t f = 0; f < kFamilies; ++f) {
            SkeletonGraphic* p = FamilyPreview(static_cast<Family>(f));
            // A missing preview still gets an entry, because ScalePreview uses the family number
            // as the index.
            baseScales_.push_back(p ? p->transform().localScale() : engine::Vec3{1, 1, 1});
        }
    // Filled once, so ids that InitUpgradeButtons has stored survive another awake.
    if (upgradeButtons.empty()) {
        for (std::size_t i = 0; i < upgradeButtonPaths.size(); ++i) {
            ArmoryUpgradeButton b;
            b.button = gameObject().findChild(upgradeButtonPaths[i]);
            // The level list may be shorter than the path list; buttons beyond its end get 0.
            b.minLevel = i < upgradeButtonMinLevels.size() ? upgradeButtonMinLevels[i] : 0;
            if (b.button) {
                b.select = b.button->findChild("Select");
                b.highlight = b.button->findChild("Highlight");
            }
            // Added even when the path finds nothing, so that positions here keep matching
            // upgradeButtonPaths. Users of the list must therefore expect a null button.
            upgradeButtons.push_back(b);
        }
    }
}

void MatchUnit::start() {
    // Cards on the right of a row keep their lock mark clear of the row's edge.
    if (transform().localPosition().x > 100 * unitsPerPixel && lockImage) {
        engine::Vec3 p = lockImage->transform().localPosition();
        // Only the height changes. If unitsPerPixel were 0.01, cards with x above 1.0 would have
        // their mark set to y 0.18.
        lockImage->transform().setLocalPosition({p.x, 18 * unitsPerPixel, p.z});
    }
}

// Looked up in the current team on each call, so a change of team shows without any update of the
// card.
bool MatchUnit::IsSelected() const {
    const UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
    return std::find(team.types.begin(), team.types.end(), type) != team.types.end();
}

// The type has to be stored first, since the steps below read it rather than take a parameter.
// NONE switches the whole card off and leaves the rest untouched; nothing here switches it on
// again for a later kind.
void MatchUnit::Init(UnitType kind, bool needPlay, bool sameBig, bool showUnlock) {
    type = kind;
    if (kind == K::NONE) {
        gameObject().setActive(false);
        return;
    }
    UpdatePreview(needPlay, sameBig);
    UpdateState(showUnlock);
    // Hides buttons left over from the previous kind; InitUpgradeButtons brings back the ones that
    // apply.
    HideUpgrade();
}

void MatchUnit::UpdatePreview(bool needPlay, bool sameBig) {
    // Hides every family's preview, not just current_, since scenes may start with several of them
    // on.
    for (std::int32_t f = 0; f < kFamilies; ++f) Show(FamilyPreview(static_cast<Family>(f)), false);
    // Cleared before the early returns, so that SetScale does nothing on a card without a preview.
    current_ = nullptr;
    if (type == K::NONE) return;
    SkeletonGraphic* preview = GetSkeletonGraphic(type);
    if (!preview) return;
    Show(preview, true);
    current_ = preview;
    // Undoes the factor or mirroring that the previous kind left on a shared preview. It must come
    // before SetSkin, which applies this kind's own scale.
    ScalePreview(preview, 1, 1, 1);
    SetSkin(preview, type, needPlay, sameBig, nullptr);
}

// An unlocked kind always loses its lock mark. A locked one gets it only with showUnlock; without
// that, the mark stays as it was. The text is hidden either way.
void MatchUnit::UpdateState(bool showUnlock) {
    if (type == K::NONE) return;
    isUnlock = CampaignData::GetUnitUnlockedState(type);
    if (isUnlock > 0 || showUnlock) Show(lockImage, isUnlock == 0);
    Show(lockText, false);
}

// Lasts until the next UpdateState, which may show the mark again.
void MatchUnit::HideState() {
    Show(lockImage, false);
    Show(lockText, false);
}

// Sets the scale outright, ignoring the base scale and any mirroring, so a caller that wants the
// figure to face the other way passes a negative x.
void MatchUnit::SetScale(float x, float y, float z) {
    if (type == K::NONE || !current_) return;
    current_->transform().setLocalScale({x, y, z});
}

// Multiplies the present scale, so calls add up: 0.5 twice leaves a quarter of the size. The next
// UpdatePreview starts again from the base.
void MatchUnit::SetScale(float scale) {
    if (type == K::NONE || !current_) return;
    const engine::Vec3 s = current_->transform().localScale();
    current_->transform().setLocalScale({s.x * scale, s.y * scale, s.z * scale});
}

// Hides only; the ids stored in the buttons stay.
void MatchUnit::HideUpgrade() {
    for (const ArmoryUpgradeButton& b : upgradeButtons) Show(b.button, false);
}

void MatchUnit::ShowBlackImage() {
    Show(blackImage, true);
    canshow = false;
    // The tower's preview is left as it is. current_ is kept too, so SetScale still reaches the
    // hidden preview.
    for (std::int32_t f = 0; f < kFamilies; ++f)
        if (static_cast<Family>(f) != Family::Tower) Show(FamilyPreview(static_cast<Family>(f)), false);
}

// Pairs the buttons with the kind's upgrade ids in order and hides the spare ones. No value means
// the card does not use upgrades; an empty list means that the kind has none.
std::optional<std::vector<ArmoryUpgradeButton>> MatchUnit::InitUpgradeButtons() {
    if (!canUseUpgrade) {
        HideUpgrade();
        return std::nullopt;
    }
    auto ids = UnitLockData::upgradesByUnit.find(type);
    if (ids == UnitLockData::upgradesByUnit.end()) {
        HideUpgrade();
        return std::vector<ArmoryUpgradeButton>{};
    }
    // The crawler's first button stands for an upgrade it does not have.
    const std::size_t offset = type == K::CRAWLER ? 1 : 0;
    std::vector<ArmoryUpgradeButton> shown;
    for (std::size_t b = 0; b < upgradeButtons.size(); ++b) {
        // A skipped button must be hidden here, as it never reaches the pairing below.
        if (b < offset) {
            Show(upgradeButtons[b].button, false);
            continue;
        }
        // With two ids on a crawler, button 1 takes id 0 and button 2 takes id 1; for other kinds
        // button 0 takes id 0. Ids beyond the last button are left out.
        const std::size_t i = b - offset;
        // A reference, so the id also lands in the card's own list, where UpdateUpgradeProgress
        // looks for it. The caller gets copies that point to the same objects.
        ArmoryUpgradeButton& button = upgradeButtons[b];
        if (i < ids->second.size()) {
            Show(button.button, true);
            button.upgrade = ids->second[i];
            button.unit = type;
            shown.push_back(button);
        } else {
            Show(button.button, false);
        }
    }
    return shown;
}

// The share of the gauge to fill. For the sword, level 3 of 5 becomes 2 of 4 and gives 0.5, and
// level 1 gives 0.
float MatchUnit::UpgradeFill(const std::string& upgrade) {
    std::int32_t level = CampaignData::GetUpgradeLevel(upgrade);
    std::int32_t max = CampaignData::GetUpgradeMaxLevel(upgrade);
    // The sword's first level is where every swordsman starts: it does not count on the gauge.
    if (upgrade == "zazevovaro_sword" && level > 0) {
        --level;
        --max;
    }
    // A maximum of 0, as for a sword with a single level, gives an empty gauge instead of a
    // division by zero.
    return max > 0 ? static_cast<float>(level) / static_cast<float>(max) : 0.0f;
}

void MatchUnit::UpdateUpgradeProgress() {
    for (const ArmoryUpgradeButton& b : upgradeButtons) {
        // Passes over buttons whose path found nothing and those that were never given an id.
        if (!b.button || b.upgrade.empty()) continue;
        const float fill = UpgradeFill(b.upgrade);
        // A gauge is an object tagged "UpgradeFill" that fills from its left by its x scale.
        for (engine::Transform* t : b.button->transform().children()) {
            engine::Object& o = t->gameObject();
            // Only direct children are searched, so a gauge nested deeper is not found.
            if (!o.compareTag("UpgradeFill")) continue;
            const engine::Vec3 s = o.transform().localScale();
            o.transform().setLocalScale({fill, s.y, s.z});
        }
    }
}

// More than a lookup: it also switches towerDown on for the tower and off for any other kind, so
// call it only for the kind about to be shown.
SkeletonGraphic* MatchUnit::GetSkeletonGraphic(UnitType kind) {
    Show(towerDown, false);
    const Family family = FamilyOf(kind);
    if (family == Family::Tower) Show(towerDown, true);
    return FamilyPreview(family);
}

// Works in a fixed order: skeleton, then skin, then pose and animation, then attachments, then
// scale. A null skin means the player's current one. With needPlay false the running animation
// goes on and only the gear is renewed; with sameBig true the kind's own size factor is left out.
void MatchUnit::SetSkin(SkeletonGraphic* preview, UnitType kind, bool needPlay, bool sameBig, Skin* skin) {
    if (!preview) return;
    if (auto own = OwnSkinLook(kind)) {
        if (needPlay) PlayStanding(*preview, own->first);
        animationName = own->second;
        return;
    }
    const std::optional<Look> look = LookOf(kind);
    if (!look) return;
    SkinShopController& skins = SkinShopController::Instance();
    if (!skin) skin = skins.GetCurrentSkin(kind);
    // Only chooses among the shop's attachments; the skin set on the skeleton comes from the look.
    const std::string skinName = skin ? skin->Name() : std::string();
    animationName = look->clip;
    // The stick figures: the preview takes the skeleton of the look's skin.
    const std::string wanted = std::string(look->skin) + "=";
    // Entries read "skin=address". The "=" belongs to the search key, so "Zombie=" does not match
    // an entry for "Zombie-Green".
    for (const std::string& entry : skinSkeletons) {
        if (entry.rfind(wanted, 0) != 0) continue;
        const std::string address = entry.substr(wanted.size());
        // An unchanged address skips the reload, so dressing the card again does not replace its
        // skeleton.
        if (preview->skeletonAddress() != address) {
            preview->setSkeletonAddress(address);
            if (auto data = platform::SkeletonRenderer::findData(address)) preview->setSkeletonData(data);
        }
        break;
    }
    // Checked after the swap, which may be what gives the preview its first skeleton.
    // animationName is already set by then.
    if (!preview->hasSkeleton()) return;
    (void)preview->skeleton().setSkin(look->skin);
    // isCastle affects only these archers; other kinds on a castle card are dressed as usual.
    const bool castle = isCastle && (kind == K::ARCHER || kind == K::ARCHER_ELITE || kind == K::ARCHER_GOLDEN ||
                                     kind == K::ARCHIS || kind == K::ZOZODO);
    if (needPlay) {
        // The reset comes before the attachments are set, so that they go on top of the setup
        // pose.
        preview->skeleton().setToSetupPose();
        PlayStanding(*preview, castle ? "CastleArcher-Sit" : look->animation);
    }
    // A card with isMax asks for level 10 whatever the profile holds.
    auto L = [this](const char* upgrade) { return isMax ? 10 : CampaignData::GetUpgradeLevel(upgrade); };
    // A level with no attachment turns into an empty name, which Attach passes over.
    auto part = [&](UnitType unit, const char* slot, std::int32_t level) {
        return skins.GetAttachment(unit, skinName, slot, level).value_or("");
    };
    if (castle) {
        static const char* helms[] = {"upgrades/rodurivuhelm1", "upgrades/castlearcherhelm1",
                                      "upgrades/castlearcherhelm2", "upgrades/castlearcherhelm3"};
        static const char* quivers[] = {"upgrades/castlearcherquiver0", "upgrades/castlearcherquiver1",
                                        "upgrades/castlearcherquiver2", "upgrades/castlearcherquiver3"};
        // The level indexes the four-entry tables above, so it must stay within 0 to 3: a level of
        // 5 uses entry 3.
        const std::int32_t level = isMax ? 3 : std::clamp(CampaignData::GetUpgradeLevel("castle_archer"), 0, 3);
        Attach(preview, "helm", helms[level]);
        Attach(preview, "Quiver1", quivers[level]);
        const engine::Vec3 s = preview->transform().localScale();
        // Taking the absolute value first keeps a repeated call from turning the archer back: x
        // goes from 1 to -1 and stays there.
        preview->transform().setLocalScale({-std::fabs(s.x), s.y, s.z});
        // Leaves before the switch, whose archer cases would put the ordinary quiver over the
        // castle one.
        return;
    }
    switch (kind) {
        case K::MINION:
            Attach(preview, "weapon", "upgrades/minionsword");
            Attach(preview, "helm", "upgrades/minionhelm");
            break;
        case K::ZAZEVOVARO:
            Attach(preview, "weapon", part(K::ZAZEVOVARO, "weapon", L("zazevovaro_sword")));
            Attach(preview, "helm", part(K::ZAZEVOVARO, "helm", L("zazevovaro_speed")));
            break;
        case K::ZAZEVOVARO_GENERAL:
            Attach(preview, "weapon", "upgrades/pikemarleafsword");
            Attach(preview, "helm", "upgrades/swordleafhelm");
            break;
        case K::ZAZEVOVARO_ENDLESS_GHOULS: Attach(preview, "weapon", "upgrades/Sword1"); break;
        case K::SELUVARI: Attach(preview, "weapon", "upgrades/nativesword"); break;
        case K::ARCHER: Attach(preview, "Quiver1", part(K::ARCHER, "Quiver1", L("rodurivu_arrow"))); break;
        // Falls through on purpose: the golden archer carries the elite's bow and quiver and
        // differs only by the helm.
        case K::ARCHER_GOLDEN: Attach(preview, "helm", "upgrades/arch-helmet-gold"); [[fallthrough]];
        case K::ARCHER_ELITE:
            Attach(preview, "weapon", "Bow_Full1");
            Attach(preview, "Quiver1", "upgrades/rodurivuquiver3");
            break;
        case K::RARUZEZE:
            Attach(preview, "weapon", part(K::RARUZEZE, "weapon", L("raruzeze_spear")));
            Attach(preview, "helm", part(K::RARUZEZE, "helm", L("raruzeze_helmet")));
            Attach(preview, "Arrow1", part(K::RARUZEZE, "Arrow1", L("raruzeze_shield")));
            break;
        case K::RARUZEZE_GOLD:
            Attach(preview, "weapon", "upgrades/golden-raruzeze-spear");
            Attach(preview, "helm", "upgrades/golden-raruzeze-helm");
            Attach(preview, "Arrow1", "upgrades/golden-raruzeze-shield");
            break;
        case K::RARUZEZE_ELITE:
            Attach(preview, "weapon", "classic-raruzeze-spear-2");
            Attach(preview, "helm", "classic-raruzeze-helm-3");
            Attach(preview, "Arrow1", "classic-raruzeze-shield-2");
            break;
        case K::RARUZEZE_DERAROV:
            Attach(preview, "weapon", "classic-raruzeze-spear-1");
            Attach(preview, "helm", "classic-raruzeze-helm-0");
            Attach(preview, "Arrow1", "classic-raruzeze-shield-2");
            break;
        case K::DORURURU:
            Attach(preview, "weapon", part(K::DORURURU, "weapon", L("dorururu_stun")));
            Attach(preview, "helm", part(K::DORURURU, "helm", L("dorururu_summon")));
            break;
        case K::GIANT: {
            const std::int32_t level = L("giant_health");
            Attach(preview, "weapon", part(K::GIANT, "weapon", level));
            Attach(preview, "giant-helm", part(K::GIANT, "helm", level));
            if (!sameBig) {
                // Grows by 0.04 a level: 0.5 at level 0, 0.54 at level 1 and 0.58 at level 2, the
                // size that isMax uses.
                const float b = isMax ? 0.58f : 0.5f + 0.04f * static_cast<float>(CampaignData::GetUpgradeLevel("giant_health"));
                // The negative x turns the figure round; the cases below with a negative x do the
                // same.
                ScalePreview(preview, -b, b, b);
            }
            break;
        }
        case K::GIANT_BOSS:
            Attach(preview, "weapon", "weapon");
            Attach(preview, "giant-helm", "upgrades/FinalGiantSkull");
            if (!sameBig) ScalePreview(preview, -0.6f, 0.6f, 0.6f);
            break;
        case K::GIANT_LEADER:
            Attach(preview, "weapon", "Griffen_Club");
            Attach(preview, "giant-helm", "Griffen_Helm");
            if (!sameBig) ScalePreview(preview, -0.6f, 0.6f, 0.6f);
            break;
        case K::MINER:
            Attach(preview, "weapon", part(K::MINER, "weapon", L("miner_pickaxe")));
            Attach(preview, "bag", part(K::MINER, "bag", L("miner_bag")));
            break;
        case K::ZOMBIE_LEADER:
            // Positive x, so this leader is shrunk without being turned, unlike the tank leader.
            if (!sameBig) ScalePreview(preview, 0.4f, 0.4f, 0.4f);
            break;
        case K::ZOMBIE_TANK: Attach(preview, "Arrow1", "zombieshield"); break;
        case K::ZOMBIE_TANK_LEADER:
            Attach(preview, "Arrow1", "zombieshield");
            if (!sameBig) ScalePreview(preview, -0.4f, 0.4f, 0.4f);
            break;
        case K::ZOMBIE_TUL:
        case K::OSSEN_TUL:
            if (!sameBig) ScalePreview(preview, 0.3f, 0.3f, 0.3f);
            break;
        case K::ZOMBIE_TUL_GIANT:
            if (!sameBig) ScalePreview(preview, -0.7f, 0.7f, 0.7f);
            break;
        case K::ZOMBIE_STONE_GIANT:
            if (!sameBig) ScalePreview(preview, -0.5f, 0.5f, 0.5f);
            break;
        case K::ASHEN_GIANT:
            if (!sameBig) ScalePreview(preview, -0.6f, 0.6f, 0.6f);
            break;
        case K::VESPARO: {
            const engine::Vec3 p = preview->transform().localPosition();
            preview->transform().setLocalPosition({p.x, -47 * unitsPerPixel, p.z});
            break;
        }
        case K::NOKTARIS: {
            static const char* quivers[] = {"Quiver", "upgrades/rodurivuquiver1", "upgrades/rodurivuquiver2",
                                            "upgrades/rodurivuquiver3"};
            // Held within 0 to 3 for the same reason as the castle level: it indexes a table of
            // four.
            const std::int32_t level = isMax ? 3 : std::clamp(CampaignData::GetUpgradeLevel("noktaris_arrow"), 0, 3);
            Attach(preview, "Quiver1", quivers[level]);
            break;
        }
        // The remaining kinds show their look's skin with no extra gear or scaling.
        default: break;
    }
}

// In the parent's space, so it compares directly only with positions under the same parent.
engine::Vec3 MatchUnit::LocalCentre() const { return transform().localPosition(); }

// Registers the same fields that the copy constructor carries over; a new set-up field has to be
// added in both places. What awake and Init work out is not registered.
void MatchUnit::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MatchUnit>("MatchUnit")
        .field("unitSkeletonGraphic", &MatchUnit::unitSkeletonGraphic)
        .field("giantSkeletonGraphic", &MatchUnit::giantSkeletonGraphic)
        .field("zombieSkeletonGraphic", &MatchUnit::zombieSkeletonGraphic)
        .field("lusemiSkeletonGraphic", &MatchUnit::lusemiSkeletonGraphic)
        .field("bomberSkeletonGraphic", &MatchUnit::bomberSkeletonGraphic)
        .field("rippriderSkeletonGraphic", &MatchUnit::rippriderSkeletonGraphic)
        .field("brammokanSkeletonGraphic", &MatchUnit::brammokanSkeletonGraphic)
        .field("crawlerSkeletonGraphic", &MatchUnit::crawlerSkeletonGraphic)
        .field("towerSkeletonGraphic", &MatchUnit::towerSkeletonGraphic)
        .field("ashenSkeletonGraphic", &MatchUnit::ashenSkeletonGraphic)
        .field("elementAirSkeletonGraphic", &MatchUnit::elementAirSkeletonGraphic)
        .field("elementFireSkeletonGraphic", &MatchUnit::elementFireSkeletonGraphic)
        .field("elementFireStormSkeletonGraphic", &MatchUnit::elementFireStormSkeletonGraphic)
        .field("towerDown", &MatchUnit::towerDown)
        .field("matchUnitImages", &MatchUnit::matchUnitImages)
        .field("matchUnitPanel", &MatchUnit::matchUnitPanel)
        .field("type", &MatchUnit::type)
        .field("canDrag", &MatchUnit::canDrag)
        .field("canUseUpgrade", &MatchUnit::canUseUpgrade)
        .field("button", &MatchUnit::button)
        .field("isMax", &MatchUnit::isMax)
        .field("lockImage", &MatchUnit::lockImage)
        .field("lockText", &MatchUnit::lockText)
        .field("blackImage", &MatchUnit::blackImage)
        .field("isCastle", &MatchUnit::isCastle)
        .field("AddOrDrop", &MatchUnit::AddOrDrop)
        .field("rectSize", &MatchUnit::rectSize)
        .field("upgradeButtonPaths", &MatchUnit::upgradeButtonPaths)
        .field("upgradeButtonMinLevels", &MatchUnit::upgradeButtonMinLevels)
        .field("skinSkeletons", &MatchUnit::skinSkeletons)
        .field("unitsPerPixel", &MatchUnit::unitsPerPixel);
}

}  // namespace ardenfall
