/*
 * Keeps the loaded skins, their prices and the player's record in one instance and answers which
 * skin a unit kind wears, owns or can buy. Init fills the skin lists and the price table, while
 * the record is read separately from the preferences, so a bought skin counts as owned only once
 * its list is loaded. Purchases and choices change the record's maps, which SkinSaveData turns
 * into one JSON text. Skins are handed out as plain pointers into this shared state.
 */
#include "progress/skin_shop_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "progress/skin_offer.h"
#include "startup/aa.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("skins"); }

}  // namespace

// --- the saved record

void SkinShopController::SkinSaveData::Load() {
    auto* prefs = GamePrefs::store();
    if (loaded || !prefs) return;
    // Set before anything else because Save refuses to write while loaded is false, and the empty
    // first record would not be stored. Without a store the flag stays false and a later Load
    // tries again.
    loaded = true;
    if (!prefs->hasKey(kKey)) {
        Save();
        return;
    }
    const auto tree = platform::parseRecordJson<nlohmann::ordered_json>(prefs->getString(kKey));
    if (!tree.is_object()) {
        // Whatever was chosen or bought stays readable aside; the game goes on with nothing.
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey, nullptr, GamePrefs::sealedStore());
        Logger()->error("the saved \"{}\" does not read; kept as \"{}\"", kKey, aside);
        return;
    }
    if (auto it = tree.find("currentSkins"); it != tree.end() && it->is_object()) {
        currentSkinForEachUnit.clear();
        for (const auto& [name, value] : it->items()) {
            const auto kind = ParseUnitType(name);
            if (!kind) {
                Logger()->warn("a saved current skin for \"{}\", no unit kind, is dropped", name);
                continue;
            }
            if (value.is_string()) currentSkinForEachUnit[ToInt(*kind)] = value.get<std::string>();
        }
    }
    if (auto it = tree.find("purchasedSkins"); it != tree.end() && it->is_object()) {
        purchasedSkins.clear();
        for (const auto& [name, value] : it->items()) {
            const auto kind = ParseUnitType(name);
            if (!kind) {
                Logger()->warn("saved skins bought for \"{}\", no unit kind, are dropped", name);
                continue;
            }
            // Taking the reference creates the kind's entry even when the value is no array, which
            // leaves an empty list of bought skins.
            auto& bought = purchasedSkins[ToInt(*kind)];
            if (!value.is_array()) continue;
            for (const auto& skin : value)
                if (skin.is_string()) bought.push_back(skin.get<std::string>());
        }
    }
}

// Walks the maps in ascending kind number, and the ordered JSON keeps that order, so equal maps
// give equal text. A kind without a member name is left out.
std::string SkinShopController::SkinSaveData::RecordText() const {
    nlohmann::ordered_json current = nlohmann::ordered_json::object();
    for (const auto& [kind, name] : currentSkinForEachUnit) {
        const auto member = to_string(static_cast<UnitType>(kind));
        if (!member.empty()) current[std::string(member)] = name;
    }
    nlohmann::ordered_json bought = nlohmann::ordered_json::object();
    for (const auto& [kind, names] : purchasedSkins) {
        const auto member = to_string(static_cast<UnitType>(kind));
        if (!member.empty()) bought[std::string(member)] = names;
    }
    nlohmann::ordered_json tree = nlohmann::ordered_json::object();
    tree["currentSkins"] = std::move(current);
    tree["purchasedSkins"] = std::move(bought);
    return tree.dump();
}

// The loaded check keeps empty maps from replacing a stored record that has not been read yet.
void SkinShopController::SkinSaveData::Stage() const {
    if (auto* prefs = GamePrefs::store(); prefs && loaded) prefs->setString(kKey, RecordText());
}

bool SkinShopController::SkinSaveData::Save() const {
    if (!GamePrefs::store() || !loaded) return false;
    Stage();
    if (auto saved = GamePrefs::saveAll(); !saved.ok()) {
        Logger()->warn("saving \"{}\" failed, kept for the next save: {}", kKey, saved.error());
        return false;
    }
    return true;
}

// --- the controller

SkinShopController::SkinShopController() {
    _none.name_ = kNoneName;
    skinSaveData.Load();
}

// After a Reset the next call builds a new instance, which reads the record again and needs its
// own Init. References taken before the Reset dangle.
SkinShopController& SkinShopController::Instance() {
    if (!instance_) instance_ = std::make_unique<SkinShopController>();
    return *instance_;
}

bool SkinShopController::IsSkinnable(UnitType kind) {
    switch (kind) {
        case UnitType::ZAZEVOVARO:
        case UnitType::ARCHER:
        case UnitType::RARUZEZE:
        case UnitType::DORURURU:
        case UnitType::GIANT:
        case UnitType::MINER:
        case UnitType::STATUE:
        case UnitType::VELSHARA:
        case UnitType::ELEMENT_FIRE:
        case UnitType::ELEMENT_AIR:
        case UnitType::ELEMENT_FIRE_STORM:
            return true;
        default:
            return false;
    }
}

const std::vector<Skin*>* SkinShopController::GetSkins(UnitType kind) const {
    if (!IsSkinnable(kind)) return nullptr;
    if (IsStatueUnitType(kind) && !statueSkins.empty()) return &statueSkins;
    auto it = skinsByUnit.find(static_cast<std::int32_t>(kind));
    return it == skinsByUnit.end() ? nullptr : &it->second;
}

std::vector<Skin*> SkinShopController::GetUnitSkins(UnitType kind) const {
    std::vector<Skin*> out;
    if (IsStatueUnitType(kind)) return out;
    if (const auto* list = GetSkins(kind))
        for (Skin* skin : *list)
            if (skin && !skin->isStatueSkin) out.push_back(skin);
    return out;
}

// Gives the empty skin for a null list or an unknown name, so callers may dereference the result.
// FindSkin is the one that tells a missing skin apart.
Skin* SkinShopController::GetSkinFromName(const std::vector<Skin*>* list, std::string_view name) {
    if (list) {
        for (Skin* skin : *list)
            if (skin && skin->Name() == name) return skin;
    }
    return None();
}

Skin* SkinShopController::FindSkin(UnitType kind, std::string_view name) const {
    if (const auto* list = GetSkins(kind))
        for (Skin* skin : *list)
            if (skin && skin->Name() == name) return skin;
    return nullptr;
}

// Prices are looked up by name alone, so skins of different kinds that share a name share the
// price noted last. A missing or negative price counts as 0.
std::int32_t SkinShopController::Cost(const Skin* skin) const {
    if (!skin || skin == &_none) return 0;
    auto it = skinCosts.find(skin->Name());
    return it == skinCosts.end() ? 0 : std::max(0, it->second);
}

std::int32_t SkinShopController::Cost(UnitType kind, std::string_view name) const { return Cost(FindSkin(kind, name)); }

bool SkinShopController::IsPurchased(UnitType kind, std::string_view skinName) {
    if (skinName == kNoneName) return true;
    const Skin* skin = FindSkin(kind, skinName);
    if (!skin) return false;
    // Free skins are owned without an entry in the record, so a price raised above 0 later makes
    // them need one.
    if (Cost(skin) == 0) return true;
    skinSaveData.Load();
    auto it = skinSaveData.purchasedSkins.find(ToInt(kind));
    return it != skinSaveData.purchasedSkins.end() &&
           std::find(it->second.begin(), it->second.end(), skinName) != it->second.end();
}

bool SkinShopController::IsPurchased(const Skin* skin) {
    if (!skin) return false;
    if (skin == &_none) return true;
    return IsPurchased(static_cast<UnitType>(skin->unitType), skin->Name());
}

// The checks run before any change: the skin must be in the kind's list, an owned one returns true
// with no charge and the current choice untouched, and the gems must cover the price. With 200
// gems a skin for 300 returns false; with isFree set neither gem check applies.
bool SkinShopController::Purchase(UnitType kind, std::string_view skinName, bool isFree) {
    if (!FindSkin(kind, skinName)) {
        if (skinName == kNoneName) return true;
        Logger()->warn("no {} skin \"{}\"{}: nothing bought", to_string(kind), skinName,
                       IsLoadEnd() ? "" : " (the skins are not loaded yet)");
        return false;
    }
    if (IsPurchased(kind, skinName)) return true;
    const std::int32_t cost = Cost(kind, skinName);
    // Records read for the first time save themselves: read them before the commit scope.
    ShopSaveData::Load();
    skinSaveData.Load();
    if (!isFree && GemController::Gems() < cost) return false;
    {
        // The gems and the skin they pay for land in one commit at the scope's end; inside a
        // caller's scope (a loot box) they land with the rest of its operation.
        ShopSaveData::OneCommit together;
        if (!isFree && !GemController::SpendGems(cost)) return false;
        skinSaveData.purchasedSkins[ToInt(kind)].emplace_back(skinName);
        skinSaveData.currentSkinForEachUnit[ToInt(kind)] = std::string(skinName);
        // Staged, not saved: the commit belongs to the scope, which also carries the gems.
        skinSaveData.Stage();
        // A gift changes no gems: this still gives the scope its commit.
        ShopSaveData::Save();
    }
    return true;
}

bool SkinShopController::Purchase(const Skin* skin, bool isFree) {
    if (!skin) return false;
    return Purchase(static_cast<UnitType>(skin->unitType), skin->Name(), isFree);
}

// Ownership is the only condition, and the empty skin's name meets it for any kind. True means the
// choice was taken in memory; the result of Save is not passed on.
bool SkinShopController::SetSkin(UnitType kind, std::string_view skinName, bool /*isUserAction*/) {
    if (!IsPurchased(kind, skinName)) {
        Logger()->warn("{} skin \"{}\" is not owned; the choice stays", to_string(kind), skinName);
        return false;
    }
    skinSaveData.Load();
    skinSaveData.currentSkinForEachUnit[ToInt(kind)] = std::string(skinName);
    skinSaveData.Save();
    return true;
}

// A stored choice wins even when its name is not in the list, which then gives the empty skin.
// Without one, the first skin priced 0 is taken; SetSkin accepts it because a free skin counts as
// owned.
Skin* SkinShopController::GetCurrentBaseSkin(UnitType kind) {
    skinSaveData.Load();
    auto it = skinSaveData.currentSkinForEachUnit.find(ToInt(kind));
    if (it != skinSaveData.currentSkinForEachUnit.end()) return GetSkinFromName(GetSkins(kind), it->second);
    const auto* list = GetSkins(kind);
    if (!list) return None();
    for (Skin* skin : *list) {
        if (skin && Cost(skin) == 0) {
            SetSkin(kind, skin->Name(), false);
            return skin;
        }
    }
    return None();
}

// Uses the maps as the constructor or a later Load left them. An unknown name and a statue skin
// both end in the empty skin.
Skin* SkinShopController::GetCurrentSkin(UnitType kind) {
    auto it = skinSaveData.currentSkinForEachUnit.find(static_cast<std::int32_t>(kind));
    if (it == skinSaveData.currentSkinForEachUnit.end() || it->second.empty() || it->second == _none.Name())
        return None();
    Skin* skin = GetSkinFromName(GetSkins(kind), it->second);
    return skin && !skin->isStatueSkin ? skin : None();
}

// Only LocalShop reads this player's record; Named takes the given name without asking whether it
// is owned.
Skin* SkinShopController::SkinFromChoice(UnitType kind, const SkinChoice& choice) {
    switch (choice.source) {
        case SkinChoice::Source::LocalShop: return GetCurrentSkin(kind);
        case SkinChoice::Source::Named: return GetSkinFromName(GetSkins(kind), choice.name);
        case SkinChoice::Source::Empty: break;
    }
    return None();
}

const std::vector<std::string>* SkinShopController::SlotAttachments(const Skin& skin, std::string_view slot) {
    if (slot == "weapon") return &skin.slot_weapon;
    if (slot == "bag") return &skin.slot_bag;
    if (slot == "helm") return &skin.slot_helm;
    if (slot == "Quiver1") return &skin.slot_quiver;
    if (slot == "Arrow1") return &skin.slot_arrow;
    return nullptr;
}

// An unknown skin name falls back to the empty skin, whose lists are empty, and so gives "" for a
// known slot, not nullopt.
std::optional<std::string> SkinShopController::GetAttachment(UnitType kind, std::string_view skin,
                                                             std::string_view slot, std::int32_t level) {
    const auto* list = GetSkins(kind);
    if (!list || IsStatueUnitType(kind)) return std::nullopt;
    Skin* s = GetSkinFromName(list, skin);
    if (s->isStatueSkin) s = None();
    const auto* attachments = SlotAttachments(*s, slot);
    if (!attachments) return std::nullopt;
    // Has to come before the clamp: with no entries last would be -1, and std::clamp is undefined
    // when its upper bound is below its lower one.
    if (attachments->empty()) return std::string();
    const auto last = static_cast<std::int32_t>(attachments->size()) - 1;
    // With three attachments last is 2, so level 1 picks the second, level 5 the third and level
    // -1 the first.
    return (*attachments)[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

engine::Task<> SkinShopController::Init() {
    if (initStarted_) co_return;
    // Set before the first await, so a call made during loading returns at once instead of filing
    // the skins twice. Such a caller has not waited for the lists.
    initStarted_ = true;
    auto notePrice = [this](Skin* skin) {
        if (auto* offer = skin->getComponent<SkinOffer>()) skinCosts[skin->Name()] = offer->cost;
    };
    std::function<void(std::vector<Skin*>)> fileUnitSkins = [this, notePrice](std::vector<Skin*> skins) {
        for (Skin* skin : skins) {
            if (!skin) continue;
            notePrice(skin);
            skinsByUnit[skin->unitType].push_back(skin);
        }
    };
    auto unitSkins = AA::Resources::LoadAll<Skin>(fileUnitSkins, "skins");
    co_await unitSkins;
    std::function<void(std::vector<Skin*>)> fileStatueSkins = [this, notePrice](std::vector<Skin*> skins) {
        for (Skin* skin : skins) {
            // A skin delivered twice is filed once here; the comparison is by pointer, not by
            // name.
            if (!skin || std::find(statueSkins.begin(), statueSkins.end(), skin) != statueSkins.end()) continue;
            notePrice(skin);
            statueSkins.push_back(skin);
        }
    };
    auto statues = AA::Resources::LoadAll<Skin>(fileStatueSkins, "statueskins");
    co_await statues;
}

namespace {
const engine::ResetRegistrar resetEntry("SkinShopController", &SkinShopController::Reset);
}  // namespace

void SkinShopController::Reset() { instance_.reset(); }

void SkinShopController::registerComponents() {
    Skin::registerComponents();
    SkinOffer::registerComponents();
}

}  // namespace ardenfall
