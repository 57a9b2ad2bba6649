/*
 * Keeps which achievements the player has unlocked or claimed, pays their gems and announces them
 * in a popup. State queries go through Load, which reads the saved record once there is one, so
 * callers need no set-up call. Unlock adds a state, saves it and queues the name; Claim turns a
 * waiting state into a claimed one and pays. The type name is the shared key of saved states,
 * table, icons and translation terms. The popup needs both its instance and the icon list, so
 * whichever arrives last leads back to ShowAchievement, which shows the next waiting name.
 */
#include "progress/achievements_data.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "battle/control/hud/hud_widgets.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/catalog/asset.h"
#include "platform/json/json.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "platform/skeleton/skeleton_draw.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "startup/aa.h"

namespace ardenfall {
namespace {

// Names the saved record as well as the log lines; with another value, existing saves would no
// longer be found.
constexpr const char* kKey = "achievements";
using T = AchievementsData::AchievementType;

// Each row carries its own type, so the row order does not matter here. Title and description are
// the fallbacks for missing translations, and the last number is the reward in gems.
const std::vector<AchievementsData::Achievement>& Table() {
    static const std::vector<AchievementsData::Achievement> table = {
        {T::FINISH_NORMAL, "Finish on Normal", "Finish the game on normal difficulty", "", 200},
        {T::FINISH_HARD, "Finish on Hard", "Finish the game on hard difficulty", "", 300},
        {T::FINISH_INSANE, "Finish on Insane", "Finish the game on insane difficulty", "", 500},
        {T::FIRST_KILL_AS_ZAZEVOVARO, "First Kill As Zazevovaro", "Kill an enemy unit while controlling a Zazevovaro", "", 5},
        {T::FIRST_KILL_AS_ARCHER, "First Kill As Rodurivu", "Kill an enemy unit while controlling a Rodurivu", "", 5},
        {T::FIRST_KILL_AS_RARUZEZE, "First Kill As Raruzeze", "Kill an enemy unit while controlling a Raruzeze", "", 10},
        {T::FIRST_KILL_AS_DORURURU, "First Kill As Dorururu", "Kill an enemy unit while controlling a Dorururu", "", 10},
        {T::FIRST_KILL_AS_GIANT, "First Kill As Giant", "Kill an enemy unit while controlling a Giant", "", 20},
        {T::DAMAGE_FROM_BEHIND, "Damage From Behind", "Damage a unit from behind", "", 10},
        {T::THROW_A_SPEAR, "Throw A Spear", "Throw a spear while controlling the Raruzeze", "", 10},
        {T::SWORD_JUMP, "Sword Jump", "Perform a Zazevovaro jump attack", "", 5},
        {T::DROP_OFF_GOLD, "Drop Off Gold", "Drop off full bag of gold as the Miner", "", 5},
        {T::MAX_POPULATION, "Max Population", "Build units to reach the max population limit within the game", "", 15},
        {T::EIGHT_MINERS, "Full Economy", "Build 8 miners to have a full working economy", "", 15},
        {T::PHALANX, "Phalanx", "Have 8 Raruzezes stand together in a formation", "", 15},
        {T::ARCHER_CLAN, "Archer Clan", "Build 12 archers", "", 5},
        {T::FULL_MINER, "Max Miner", "Unlock all Miner upgrades", "", 10},
        {T::FULL_RODURIVU, "Max Rodurivu", "Unlock all Rodurivu upgrades", "", 10},
        {T::FULL_ZAZEVOVARO, "Max Zazevovaro", "Unlock all Zazevovaro upgrades", "", 10},
        {T::FULL_RARUZEZE, "Max Raruzeze", "Unlock all Raruzeze upgrades", "", 10},
        {T::FULL_DORURURU, "Max Dorururu", "Unlock all Dorururu upgrades", "", 10},
        {T::FULL_STATUE, "Max Statue", "Unlock all Statue upgrades", "", 10},
        {T::FULL_GIANT, "Max Giant", "Unlock all Giant upgrades", "", 10},
        {T::DONT_NEED_NO_UPGRADES, "Don't Need No Upgrades", "Finish campaign without spending a single upgrade point", "", 30},
        {T::WIN_NORMAL_CROWN, "Win Normal Crown", "Win Crown Of Doveduda on Normal Difficulty", "", 100},
        {T::WIN_HARD_CROWN, "Win Hard Crown", "Win Crown Of Doveduda on Hard Difficulty", "", 200},
        {T::WIN_INSANE_CROWN, "Win Insane Crown", "Win Crown Of Doveduda on Insane Difficulty", "", 300},
        {T::UNLOCK_ALL_AVATARS, "Unlock All Avatars", "Unlock All Avatars", "", 10},
        {T::UNLOCK_RODURIVU_AVATAR, "Unlock Rodurivu Avatar", "Unlock Rodurivu avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_RARUZEZE_AVATAR, "Unlock Raruzeze Avatar", "Unlock Raruzeze avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_DORURURU_AVATAR, "Unlock Dorururu Avatar", "Unlock Dorururu avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_GIANT_AVATAR, "Unlock Giant Avatar", "Unlock Giant avatar within the Crown Of Doveduda.", "", 10},
        {T::ENDLESS_DEAD_1_DAY, "Survived 1 Night", "Survived 1 Night", "", 5},
        {T::ENDLESS_DEAD_5_DAY, "Survived 5 Nights", "Survived 5 Nights", "", 10},
        {T::ENDLESS_DEAD_10_DAY, "Survived 10 Nights", "Survived 10 Nights", "", 15},
        {T::ENDLESS_DEAD_20_DAY, "Survived 20 Nights", "Survived 20 Nights", "", 30},
        {T::ENDLESS_DEAD_KILL_100, "100 Zombies Killed", "100 Zombies Killed", "", 10},
        {T::ENDLESS_DEAD_KILL_1000, "1000 Zombies Killed", "1000 Zombies Killed", "", 30},
        {T::ENDLESS_DEAD_KILL_TUL_WITH_USER, "Killing the Tul", "While controlling a unit kill the Dead-Tul.", "", 20},
        {T::ENDLESS_DEAD_BARRICADE, "Barricade", "Construct a barricade in Endless Ghouls mode.", "", 10},
        {T::ENDLESS_DEAD_DERAROV_LIVES, "Derarov Lives!", "Derarov the Raruzeze survives 10 nights.", "", 20},
        {T::FINISH_NORMAL_100, "FINISH_NORMAL_100", "FINISH_NORMAL_100", "", 200},
        {T::FINISH_HARD_100, "FINISH_HARD_100", "FINISH_HARD_100", "", 300},
        {T::FINISH_INSANE_100, "FINISH_INSANE_100", "FINISH_INSANE_100", "", 500},
        {T::FINISH_SAGA_5, "FINISH_SAGA_5", "FINISH_SAGA_5", "", 200},
        {T::FINISH_SAGA_20, "FINISH_SAGA_20", "FINISH_SAGA_20", "", 800},
        {T::FINISH_SAGA_50, "FINISH_SAGA_50", "FINISH_SAGA_50", "", 3000},
        {T::FINISH_SAGA_100, "FINISH_SAGA_100", "FINISH_SAGA_100", "", 10000},
        {T::FINISH_SAGA_200, "FINISH_SAGA_200", "FINISH_SAGA_200", "", 30000},
    };
    return table;
}

// Entry i must be the name of enum value i: TypeName indexes this array by the type, and
// SetShowedAchievement turns a position back into a type. FIRST_KILL_AS_ZAZEVOVARO, for example,
// is value 3 and sits at index 3. The strings are also the saved keys, so a renamed one loses the
// player's state.
constexpr const char* kNames[] = {
    "FINISH_NORMAL",
    "FINISH_HARD",
    "FINISH_INSANE",
    "FIRST_KILL_AS_ZAZEVOVARO",
    "FIRST_KILL_AS_ARCHER",
    "FIRST_KILL_AS_RARUZEZE",
    "FIRST_KILL_AS_DORURURU",
    "FIRST_KILL_AS_GIANT",
    "DAMAGE_FROM_BEHIND",
    "THROW_A_SPEAR",
    "SWORD_JUMP",
    "DROP_OFF_GOLD",
    "MAX_POPULATION",
    "EIGHT_MINERS",
    "PHALANX",
    "ARCHER_CLAN",
    "FULL_MINER",
    "FULL_RODURIVU",
    "FULL_ZAZEVOVARO",
    "FULL_RARUZEZE",
    "FULL_DORURURU",
    "FULL_STATUE",
    "FULL_GIANT",
    "DONT_NEED_NO_UPGRADES",
    "WIN_NORMAL_CROWN",
    "WIN_HARD_CROWN",
    "WIN_INSANE_CROWN",
    "UNLOCK_ALL_AVATARS",
    "UNLOCK_RODURIVU_AVATAR",
    "UNLOCK_RARUZEZE_AVATAR",
    "UNLOCK_DORURURU_AVATAR",
    "UNLOCK_GIANT_AVATAR",
    "ENDLESS_DEAD_1_DAY",
    "ENDLESS_DEAD_5_DAY",
    "ENDLESS_DEAD_10_DAY",
    "ENDLESS_DEAD_20_DAY",
    "ENDLESS_DEAD_KILL_100",
    "ENDLESS_DEAD_KILL_1000",
    "ENDLESS_DEAD_KILL_TUL_WITH_USER",
    "ENDLESS_DEAD_BARRICADE",
    "ENDLESS_DEAD_DERAROV_LIVES",
    "FINISH_NORMAL_100",
    "FINISH_HARD_100",
    "FINISH_INSANE_100",
    "FINISH_SAGA_5",
    "FINISH_SAGA_20",
    "FINISH_SAGA_50",
    "FINISH_SAGA_100",
    "FINISH_SAGA_200",
};

// The whole "NAME":true / "NAME":false pairs of a damaged record, first of each name.
std::vector<std::pair<std::string, bool>> Salvage(std::string_view text) {
    auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    auto skipSpace = [&](std::size_t i) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        return i;
    };
    std::vector<std::pair<std::string, bool>> found;
    // Every quote is tried as an opening one. After a failed try the search goes on from the next
    // quote, so the outer "achievementsUnlocked", followed by a brace and not a flag, is passed
    // over and the pairs inside it are still found.
    for (std::size_t open = text.find('"'); open != std::string_view::npos; open = text.find('"', open + 1)) {
        std::size_t close = open + 1;
        while (close < text.size() && nameChar(text[close])) ++close;
        // Skips empty names, names cut off by the end of the text and names holding other
        // characters.
        if (close == open + 1 || close >= text.size() || text[close] != '"') continue;
        std::size_t i = skipSpace(close + 1);
        if (i >= text.size() || text[i] != ':') continue;
        i = skipSpace(i + 1);
        const std::string_view rest = text.substr(i);
        const bool isTrue = rest.starts_with("true"), isFalse = rest.starts_with("false");
        // The flag must end as a word: "trueX" is refused, while a "true" that ends the text
        // counts. For {"SWORD_JUMP":true,"PHALANX":fal the result is SWORD_JUMP alone. When
        // neither word matched, this offset goes unused.
        const std::size_t after = i + (isTrue ? 4 : 5);
        if ((!isTrue && !isFalse) || (after < text.size() && nameChar(text[after]))) continue;
        std::string name(text.substr(open + 1, close - open - 1));
        if (std::none_of(found.begin(), found.end(), [&](const auto& e) { return e.first == name; }))
            found.emplace_back(std::move(name), isTrue);
        // Resumes after the closing quote, so that it is not taken for the opening quote of
        // another name.
        open = close;
    }
    return found;
}

// The shape's triangles in the unit box: its bounds fill it, centred and kept square, so
// an icon drawn a little off 0 or larger than the others still fits its widget.
engine::ui::ShapeSprite ToIcon(const platform::Attachment& shape) {
    platform::SkeletonDrawList list;
    // Round badges: circles need more sides than the small shapes of a battle.
    platform::drawShape(shape, 0, 0, 0, 1, 1, {}, list, 32);
    engine::ui::ShapeSprite icon;
    icon.name = shape.name;
    // First pass: the bounds must be complete before any vertex can be scaled, and they span all
    // runs together so that the parts keep their places relative to each other.
    engine::Bounds bounds;
    for (const auto& run : list.runs) {
        if (run.sprite >= 0) continue;
        for (int i = run.firstVertex; i < run.firstVertex + run.vertexCount; ++i)
            bounds.add({list.vertices[i].x, list.vertices[i].y});
    }
    // Nothing to draw: the icon has its name but no triangles.
    if (bounds.empty()) return icon;
    // One side for both axes keeps the proportions, and the tiny minimum prevents a division by
    // zero when all points coincide. With x from -2 to 6 and y from 0 to 4, side is 8 and centre
    // (2, 2), so the corner (6, 4) lands on (1, 0.75).
    const float side = std::max({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, 1e-6f});
    const engine::Vec2 centre = (bounds.min + bounds.max) * 0.5f;
    for (const auto& run : list.runs) {
        if (run.sprite >= 0) continue;
        // Several runs share one mesh, so each run's triangle indices start after the vertices
        // already added.
        const int base = static_cast<int>(icon.mesh.vertices.size());
        for (int i = run.firstVertex; i < run.firstVertex + run.vertexCount; ++i) {
            const platform::SkeletonVertex& v = list.vertices[i];
            const engine::Vec2 p = (engine::Vec2{v.x, v.y} - centre) * (1.0f / side) + engine::Vec2{0.5f, 0.5f};
            icon.mesh.addVertex(p, engine::Color{v.color.r, v.color.g, v.color.b, v.color.a});
        }
        // A run's vertices are taken three by three as separate triangles; one or two left over at
        // the end form none.
        for (int i = 0; i + 2 < run.vertexCount; i += 3) icon.mesh.addTriangle(base + i, base + i + 1, base + i + 2);
    }
    return icon;
}

// Searches the states in memory without loading them, so callers go through Load first. The
// iterator allows changing the flag, but adding to the list or clearing it makes the iterator
// invalid.
auto FindState(std::string_view name) {
    auto& states = AchievementsData::achievementsUnlocked;
    return std::find_if(states.begin(), states.end(), [name](const auto& e) { return e.first == name; });
}

}  // namespace

// A value outside the array gives an empty name, which callers treat as no achievement. A negative
// value becomes a huge index in the cast and is refused by the same test.
std::string_view AchievementsData::TypeName(AchievementType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

// Overwrites the rows by key, so repeated calls leave the same table and add no duplicates.
void AchievementsData::InitAchievementDescriptions() {
    for (const Achievement& row : Table()) achievements[std::string(TypeName(row.type))] = row;
}

void AchievementsData::Load() {
    // Comes before the early return, so a later query can still start the icon fetch after the
    // states were read.
    LoadIcons();
    if (isLoaded) return;
    InitAchievementDescriptions();
    auto* prefs = GamePrefs::store();
    // States unlocked before there is a record stay in the list meanwhile. The table is already
    // filled at this point, so rewards and titles can be looked up either way.
    if (!prefs || !prefs->hasKey(kKey)) return;  // not loaded: the next query looks again
    // Ordered: the states keep the order they were unlocked in.
    const auto record = platform::parseRecordJson<nlohmann::ordered_json>(prefs->getString(kKey));
    // Anything but a JSON object at the top level takes the recovery path.
    if (!record.is_object()) {
        // The record is a flat list of names and flags: what a cut-off text still holds is
        // kept, so a claimed reward never becomes claimable again.
        const std::string text = prefs->getString(kKey);
        achievementsUnlocked = Salvage(text);
        // Has to happen before the Save below, which writes the recovered states over the same
        // key.
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
        engine::logger("progress")->warn("{}: the saved record does not read; kept as \"{}\", {} states recovered", kKey,
                                         aside, achievementsUnlocked.size());
        // Set even when nothing was recovered, so that later queries do not repeat the recovery
        // and its warning.
        isLoaded = true;
        // The old text is safe aside: what was recovered becomes the record.
        if (!achievementsUnlocked.empty()) Save();
        return;
    }
    // A readable record without this object leaves the list as it is and still counts as loaded.
    if (auto it = record.find("achievementsUnlocked"); it != record.end() && it->is_object()) {
        // The record replaces what is in memory; appending to it would list the same names twice.
        achievementsUnlocked.clear();
        for (const auto& [name, value] : it->items()) {
            // Entries with another kind of value are dropped. Names are not checked against the
            // table, so an unknown one is kept and written back by the next save.
            if (value.is_boolean()) achievementsUnlocked.emplace_back(name, value.get<bool>());
        }
    }
    isLoaded = true;
}

namespace {

// Writes the record into the plain store without committing it.
void StageRecord() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::object();
    // Rebuilds the whole record from the list each time. With FINISH_NORMAL waiting and SWORD_JUMP
    // claimed the text becomes {"achievementsUnlocked":{"FINISH_NORMAL":true,"SWORD_JUMP":false}}.
    for (const auto& [name, waiting] : AchievementsData::achievementsUnlocked) unlocked[name] = waiting;
    prefs->setString(kKey, nlohmann::ordered_json{{"achievementsUnlocked", unlocked}}.dump());
}

std::string Translated(const std::string& term, const std::string& fallback) {
    return platform::Localizer::global().translate(term, fallback);
}

}  // namespace

// Stages first, then commits. A failed commit is only logged: the states stay in memory, and the
// next save writes them all again.
void AchievementsData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    StageRecord();
    if (auto saved = prefs->save(); !saved.ok())
        engine::logger("progress")->warn("saving {} failed: {}", kKey, saved.error());
}

void AchievementsData::Unlock(AchievementType type) {
    const std::string name(TypeName(type));
    // The state query also loads the record, which must happen before the new entry is added
    // because loading clears the list. A claimed achievement gives 2 here, so it cannot be
    // unlocked and paid a second time.
    if (name.empty() || GetStateType(name) != 0) return;
    achievementsUnlocked.emplace_back(name, true);
    Save();
    // Queued after the save, so the announcement never runs ahead of the attempt to store it.
    AchievementPopup::AddShowAchievement(name);
}

bool AchievementsData::Claim(std::string_view name) {
    // Only a waiting reward passes, so a second claim of the same name returns false. It also
    // guarantees that FindState below finds an entry, which is why its result is used without a
    // test.
    if (GetStateType(name) != 1) return false;
    const auto row = achievements.find(name);
    // A state whose name the table lacks is worth 0 gems but still becomes claimed.
    const std::int32_t gems = row != achievements.end() ? row->second.gems : 0;
    // The gem record saves itself the first time it is read: read it before the scope.
    ShopSaveData::Load();
    auto it = FindState(name);
    // Flipped before the commit is set up, because StageRecord writes whatever the list holds when
    // it runs.
    it->second = false;
    {
        ShopSaveData::OneCommit together;
        if (gems > 0) GemController::GiveGems(gems, "Gems", true);
        // The callback puts the claimed state into the store first and then saves, so the same
        // save covers both. A failure is logged, and Claim still returns true.
        together.CommitWith([] {
            StageRecord();
            if (!GamePrefs::store()) return;
            if (auto saved = GamePrefs::saveAll(); !saved.ok())
                engine::logger("progress")->error("saving a claimed achievement failed: {}", saved.error());
        });
    }
    return true;
}

// Names are compared exactly, and one that matches no entry, even a misspelt one, reads as locked.
std::int32_t AchievementsData::GetStateType(std::string_view name) {
    Load();
    auto it = FindState(name);
    if (it == achievementsUnlocked.end()) return 0;
    return it->second ? 1 : 2;
}

// Counts the entries whose flag is still true, the same ones GetStateType reports as 1.
std::int32_t AchievementsData::GetUnClaimedNum() {
    Load();
    return static_cast<std::int32_t>(
        std::count_if(achievementsUnlocked.begin(), achievementsUnlocked.end(), [](const auto& e) { return e.second; }));
}

bool AchievementsData::IsShownByFilter(std::string_view name, std::int32_t filter) {
    Load();
    InitAchievementDescriptions();
    // Looks up by string_view without building a string, which the map's transparent comparator
    // std::less<> allows.
    const auto row = achievements.find(name);
    if (row == achievements.end()) return false;
    if (filter == 2) return GetStateType(name) == 1;
    // Looks at the reward only, not at the state: WIN_NORMAL_CROWN with 100 gems is shown even
    // when claimed, FIRST_KILL_AS_GIANT with 20 is not.
    if (filter == 1) return row->second.gems >= 100;
    return true;
}

// True only once the reward of the matching _100 achievement is claimed; while it still waits the
// answer is false. A difficulty other than NORMAL and HARD is taken as insane.
bool AchievementsData::HaveFinishedCampaignMode(CampaignData::DIFFICULTY difficulty) {
    const T type = difficulty == CampaignData::DIFFICULTY::NORMAL ? T::FINISH_NORMAL_100
                   : difficulty == CampaignData::DIFFICULTY::HARD ? T::FINISH_HARD_100
                                                                  : T::FINISH_INSANE_100;
    return GetStateType(TypeName(type)) == 2;
}

// Unlike HaveFinishedCampaignMode, this asks for the plain FINISH_ achievements and is content
// with an unclaimed reward.
bool AchievementsData::HaveUnlockedCampaignModeOfCommon(CampaignData::DIFFICULTY difficulty) {
    const T type = difficulty == CampaignData::DIFFICULTY::NORMAL ? T::FINISH_NORMAL
                   : difficulty == CampaignData::DIFFICULTY::HARD ? T::FINISH_HARD
                                                                  : T::FINISH_INSANE;
    return GetStateType(TypeName(type)) > 0;
}

// At most one fetch per generation is on its way, and once a list is held, even an empty one, no
// other starts until Reset.
void AchievementsData::LoadIcons() {
    if (achievementsp || iconsLoading_) return;
    // Set before the fetch starts: one that ended at once would clear the flag, and setting it
    // afterwards would block later fetches.
    iconsLoading_ = true;
    FetchIcons(iconGeneration_).detach();
}

engine::Task<> AchievementsData::FetchIcons(std::uint32_t generation) {
    // Lives in the coroutine, so the callback's reference to it holds while the load is awaited.
    std::shared_ptr<std::vector<engine::ui::ShapeSprite>> icons;
    // Runs only when the label loaded; a failure leaves `icons` null.
    co_await AA::Resources::LoadAll<platform::Asset>(
        [&icons](std::vector<std::shared_ptr<const platform::Asset>> assets) {
            icons = std::make_shared<std::vector<engine::ui::ShapeSprite>>();
            for (const auto& asset : assets) {
                // A missing asset or one of another kind costs only its own icon; the others are
                // still taken.
                auto shape = asset ? asset->get<platform::Attachment>() : nullptr;
                if (!shape) {
                    engine::logger("progress")->warn("{}: not a shape, no icon", asset ? asset->address : "null");
                    continue;
                }
                icons->push_back(ToIcon(*shape));
            }
        },
        kIconLabel);
    // Has to come before the flag is touched: Reset has already cleared it, and it may now belong
    // to a newer fetch.
    if (generation != iconGeneration_) co_return;  // a Reset came between
    iconsLoading_ = false;
    if (!icons) {
        engine::logger("progress")->warn("the achievement icons did not load: the popups show without");
        // An empty list is not null, so ShowAchievement goes on without icons instead of waiting.
        icons = std::make_shared<std::vector<engine::ui::ShapeSprite>>();
    }
    // Must be stored before the call below, since ShowAchievement gives up while no list is held.
    achievementsp = std::move(icons);
    // Names unlocked while the icons were on their way.
    if (!AchievementPopup::AchievementsToShow.empty()) AchievementPopup::ShowAchievement();
}

// The result points into the held list, so it must not be kept across a Reset, which releases that
// list. Icons are matched by the name ToIcon took from the shape.
const engine::ui::ShapeSprite* AchievementsData::GetAchievementSp(AchievementType type) {
    if (!achievementsp) return nullptr;
    const std::string_view name = TypeName(type);
    if (name.empty()) return nullptr;
    for (const engine::ui::ShapeSprite& icon : *achievementsp)
        if (icon.name == name) return &icon;
    return nullptr;
}

void AchievementsData::SetIcon(engine::ui::Image& image, const engine::ui::ShapeSprite& icon) {
    // Looks for the child from an earlier call first, so showing one icon after another reuses a
    // single overlay.
    auto* shape = image.findAs<engine::ui::ShapeImage>("Shape");
    if (!shape) {
        shape = &image.add<engine::ui::ShapeImage>("Shape");
        shape->rect = engine::ui::RectTransform::stretch();
        shape->raycastTarget = false;
    }
    shape->shape = icon;
    // The shape takes the rect's place.
    image.color = image.color.withAlpha(0);
}

namespace {
// Its constructor registers Reset during static initialisation, so no explicit set-up call is
// needed.
const engine::ResetRegistrar resetEntry("AchievementsData", &AchievementsData::Reset);
}  // namespace

void AchievementsData::Reset() {
    isLoaded = false;
    achievementsUnlocked.clear();
    achievements.clear();
    AchievementPopup::AchievementsToShow.clear();
    AchievementPopup::creating_ = false;
    achievementsp.reset();
    iconsLoading_ = false;
    // A running fetch is not cancelled; it finds a number other than the one it was started with
    // and drops its result.
    ++iconGeneration_;
}

// --- the popup

void AchievementPopup::AddShowAchievement(const std::string& name) {
    // Only waiting names are compared. The one on screen has already left the queue.
    if (std::find(AchievementsToShow.begin(), AchievementsToShow.end(), name) != AchievementsToShow.end()) return;
    AchievementsToShow.push_back(name);
    ShowAchievement();
}

void AchievementPopup::ShowAchievement() {
    // Without an instance this call only starts creating one and shows nothing; the new popup's
    // start calls back here.
    if (!engine::Present(instance)) {
        // Without a world and a catalog (tools, tests of the records) the names just wait.
        if (creating_ || !engine::World::currentOrNull() || !AA::Catalog()) return;
        creating_ = true;
        AA::Resources::LoadWait<engine::Object>(
            [](engine::Object* tmpl) {
                // Cleared before the result is examined, so after a failure the next call can try
                // again.
                creating_ = false;
                if (!tmpl) {
                    engine::logger("progress")->warn("the achievement popup did not load; {} names wait",
                                                     AchievementsToShow.size());
                    return;
                }
                // Checked again because a popup may have appeared while the template was loading.
                if (!engine::Present(instance)) engine::Object::instantiate(*tmpl);
            },
            std::string(kTemplate) + AA::kTemplateExtension)
            .detach();
        return;
    }
    // Until the icons are held (or have failed) names wait: they show with their icon.
    AchievementsData::LoadIcons();
    if (!AchievementsData::achievementsp) return;
    // While a message is up the names stay queued, and FinishShowingAchievement fetches the next
    // one.
    if (!instance->IsShowing() && !AchievementsToShow.empty()) instance->SetShowedAchievement();
}

bool AchievementPopup::IsShowing() const { return gameObject().activeSelf(); }

void AchievementPopup::SetShowedAchievement() {
    if (AchievementsToShow.empty()) return;
    // Copied before the erase below removes the queue's own string.
    shownName = AchievementsToShow.front();
    AchievementsToShow.erase(AchievementsToShow.begin());
    AchievementsData::InitAchievementDescriptions();
    const auto row = AchievementsData::achievements.find(shownName);
    // For SWORD_JUMP the term is SWORD_JUMP_TITLE with "Sword Jump" as fallback; a name without a
    // row falls back to the name itself.
    shownTitle = Translated(shownName + "_TITLE", row != AchievementsData::achievements.end() ? row->second.name : shownName);
    shownDescription = Translated(shownName + "_DESCRIPTION",
                                  row != AchievementsData::achievements.end() ? row->second.description : "");
    if (title) title->text = shownTitle;
    if (description) description->text = shownDescription;
    if (achievementImage) {
        // The position in kNames is the enum value, so the distance from the start converts the
        // name back to its type.
        const auto type = std::find(std::begin(kNames), std::end(kNames), shownName);
        const engine::ui::ShapeSprite* icon =
            type == std::end(kNames)
                ? nullptr
                : AchievementsData::GetAchievementSp(static_cast<T>(std::distance(std::begin(kNames), type)));
        if (icon) AchievementsData::SetIcon(*achievementImage, *icon);
        // Switched off when there is no icon, so the previous message's icon does not remain
        // visible.
        achievementImage->active = icon != nullptr;
    }
    // Shown at 100 s of real time, the message goes at the first update at or after 107 s.
    hideAt_ = world().time().realtimeSinceStartup() + kShowSeconds;
    gameObject().setActive(true);
}

void AchievementPopup::FinishShowingAchievement() {
    // Hidden first, because ShowAchievement takes the next name only when the popup is not
    // showing. With an empty queue it just stays hidden.
    gameObject().setActive(false);
    shownName.clear();
    ShowAchievement();
}

void AchievementPopup::awake() {
    // The first popup stays the instance; a later one destroys its own object and skips the
    // set-up.
    if (engine::Present(instance) && instance != this) {
        engine::Object::destroy(&gameObject());
        return;
    }
    instance = this;
    // A child that is missing or of another type gives null, which SetShowedAchievement accepts.
    // Pointers already set are left alone.
    auto text = [&](const char* n) { return dynamic_cast<engine::ui::Text*>(hud_widgets::Find(gameObject(), n)); };
    if (!title) title = text("Title");
    if (!description) description = text("Description");
    if (!achievementImage)
        achievementImage = dynamic_cast<engine::ui::Image*>(hud_widgets::Find(gameObject(), "Icon"));
}

void AchievementPopup::start() {
    // A surplus popup may still get here before its destruction, and must not mark itself to
    // survive scene changes.
    if (instance != this) return;
    engine::Object::dontDestroyOnLoad(&gameObject());
    // Must be hidden before the call below: an active object counts as showing, and the first name
    // would wait.
    gameObject().setActive(false);
    AchievementsData::Load();
    ShowAchievement();
}

void AchievementPopup::update() {
    if (IsShowing() && world().time().realtimeSinceStartup() >= hideAt_) FinishShowingAchievement();
}

void AchievementPopup::onDestroy() {
    // The test keeps a surplus popup from clearing the pointer to the real one when it is
    // destroyed.
    if (instance == this) instance = nullptr;
}

void AchievementPopup::registerComponent() {
    engine::ComponentRegistry::instance().add<AchievementPopup>("AchievementPopup");
}

// --- the badge

void ShowAchievementNum::update() {
    // Searched again at each update until found, then kept.
    if (!numtext) numtext = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(gameObject(), "Num"));
    if (!numtext) return;
    // The query also loads the states if necessary, so the badge works without any other code
    // having read them.
    const std::int32_t n = AchievementsData::GetUnClaimedNum();
    if (n <= 0) {
        gameObject().setActive(false);
        return;
    }
    numtext->text = std::to_string(n);
}

void ShowAchievementNum::registerComponent() {
    engine::ComponentRegistry::instance().add<ShowAchievementNum>("ShowAchievementNum");
}

}  // namespace ardenfall
