/*
 * Keeps the tournament's whole state in static members: the ladder, the current round, the crowns,
 * the avatar and the time of the last finish. Loading has two halves, the data assets and then the
 * stored record, and bLoad reads the record only after both the level data and the personalities
 * have arrived. Starting a tournament draws a ladder of five levels, rounds move tier down towards
 * 0, and finishing awards crowns and begins the wait. Changes to the record are written back
 * through Save as one JSON string, and ResetSession returns the state to its defaults.
 */
#include "modes/tournament/tournament_data.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "platform/json/json.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "platform/skeleton/shape_icon.h"
#include "progress/achievements_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/saved_json.h"
#include "progress/shop_data.h"
#include "startup/aa.h"
#include "startup/resources_init.h"

namespace engine {

// Reads and writes one avatar entry of the data asset. Missing keys keep the defaults, a key of
// the wrong type fails the read, and out is assigned only after every field has passed, so a
// failure leaves it unchanged.
template <>
struct FieldCodec<ardenfall::TournamentData::AvatarData> {
    static constexpr const char* name = "tournament avatar";
    static Status read(const nlohmann::json& j, ardenfall::TournamentData::AvatarData& out, FieldContext&) {
        if (!j.is_object()) return fail("expected an avatar");
        ardenfall::TournamentData::AvatarData a;
        if (auto it = j.find("crownsRequired"); it != j.end()) {
            if (!it->is_number_integer()) return fail("crownsRequired: expected int");
            a.crownsRequired = it->get<std::int32_t>();
        }
        for (auto [key, field] : {std::pair{"name", &a.name}, std::pair{"description", &a.description}}) {
            if (auto it = j.find(key); it != j.end()) {
                if (!it->is_string()) return fail(std::string(key) + ": expected string");
                *field = it->get<std::string>();
            }
        }
        out = std::move(a);
        return {};
    }
    static nlohmann::json write(const ardenfall::TournamentData::AvatarData& a) {
        return {{"crownsRequired", a.crownsRequired}, {"name", a.name}, {"description", a.description}};
    }
};

// Follows the same rules as the avatar codec: absent keys are accepted, wrong types are refused,
// and out changes only on success.
template <>
struct FieldCodec<ardenfall::TournamentData::LevelData> {
    static constexpr const char* name = "tournament level";
    static Status read(const nlohmann::json& j, ardenfall::TournamentData::LevelData& out, FieldContext&) {
        if (!j.is_object()) return fail("expected a tournament level");
        ardenfall::TournamentData::LevelData l;
        if (auto it = j.find("upgradePoints"); it != j.end()) {
            if (!it->is_number_integer()) return fail("upgradePoints: expected int");
            l.upgradePoints = it->get<std::int32_t>();
        }
        for (auto [key, field] : {std::pair{"levelTitle", &l.levelTitle}, std::pair{"levelName", &l.levelName},
                                  std::pair{"levelDescription", &l.levelDescription}}) {
            if (auto it = j.find(key); it != j.end()) {
                if (!it->is_string()) return fail(std::string(key) + ": expected string");
                *field = it->get<std::string>();
            }
        }
        out = std::move(l);
        return {};
    }
    static nlohmann::json write(const ardenfall::TournamentData::LevelData& l) {
        return {{"levelTitle", l.levelTitle},
                {"levelName", l.levelName},
                {"upgradePoints", l.upgradePoints},
                {"levelDescription", l.levelDescription}};
    }
};

}  // namespace engine

namespace ardenfall {
namespace {

using Json = nlohmann::ordered_json;
using Tier = Personality::Tier;

auto Log() { return engine::logger("tournament"); }

const engine::ResetRegistrar resetEntry("TournamentData", &TournamentData::ResetSession);

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsFillerName(const std::string& name) { return name.rfind("FILLER", 0) == 0; }

// The player's own type is neither a named opponent nor, unless its name has the prefix, a filler,
// so the draw does not pick it as a partner.
bool IsNamed(const Personality& p) { return p.type != Personality::PLAYER && !IsFillerName(Personality::TypeName(p.type)); }

bool IsFiller(const Personality& p) { return IsFillerName(Personality::TypeName(p.type)); }

// Without flags a personality fits every difficulty. onlyOnInsane limits it to INSANE, notOnInsane
// keeps it out of there, and both flags together exclude it everywhere.
bool EligibleOn(const Personality& p, Difficulty d) {
    const bool insane = d == Difficulty::INSANE;
    return (!p.onlyOnInsane || insane) && (!p.notOnInsane || !insane);
}

// Returns a value from 0 to bound - 1, or 0 when bound is not positive. The randomInt hook comes
// first and is clamped, so a result of 9 for bound 5 becomes 4; after it come the world's
// generator and, without a world, a local one.
std::int32_t DrawInt(std::int32_t bound) {
    if (bound <= 0) return 0;
    if (TournamentData::randomInt) return std::clamp(TournamentData::randomInt(bound), 0, bound - 1);
    if (engine::World* world = engine::World::currentOrNull()) return world->random().range(0, bound);
    static engine::Random fallback;
    return fallback.range(0, bound);
}

float DrawValue() {
    if (TournamentData::randomValue) return TournamentData::randomValue();
    if (engine::World* world = engine::World::currentOrNull()) return world->random().value();
    static engine::Random fallback;
    return fallback.value();
}

template <class T>
void InsertAtRandom(std::vector<T>& list, T value) {
    // 0 .. size, both ends: the shuffle the ladder draws with.
    const auto at = DrawInt(static_cast<std::int32_t>(list.size()) + 1);
    // A draw equal to the size appends; an empty list can only draw 0.
    list.insert(list.begin() + at, std::move(value));
}

// The candidates of a ladder on `d`: the data's personalities in the map's order.
std::vector<Personality*> Candidates(Difficulty d) {
    std::vector<Personality*> out;
    if (!TournamentData::data) return out;
    for (const auto& [type, p] : TournamentData::data->personalities)
        if (p && EligibleOn(*p, d)) out.push_back(p);
    return out;
}

// The result points into the given vector and is valid only until that set is cleared or filled
// again.
const engine::ui::ShapeSprite* FindSprite(const std::vector<engine::ui::ShapeSprite>& set, const std::string& name) {
    for (const auto& s : set)
        if (s.name == name) return &s;
    return nullptr;
}

// A set that already has sprites is not loaded again. The coroutine can outlive its caller, so
// into must point to storage that lasts, such as the static sets used below.
engine::Task<> LoadSpriteSet(const char* label, std::vector<engine::ui::ShapeSprite>* into) {
    if (!into->empty()) co_return;
    co_await AA::Resources::LoadAll<platform::Asset>(
        [into, label](std::vector<std::shared_ptr<const platform::Asset>> assets) {
            std::vector<engine::ui::ShapeSprite> set;
            for (const auto& asset : assets) {
                auto shape = asset ? asset->get<platform::Attachment>() : nullptr;
                // Assets that carry no attachment are passed over instead of failing the whole
                // set.
                if (!shape) continue;
                set.push_back(platform::ShapeIcon(*shape));
            }
            if (set.empty()) Log()->warn("the sprite set \"{}\" brought nothing", label);
            *into = std::move(set);
        },
        label);
}

engine::Task<> LoadSprites() {
    co_await LoadSpriteSet("profilesicon", &TournamentData::PersonSp);
    co_await LoadSpriteSet("charactersicon", &TournamentData::CharSp);
    co_await LoadSpriteSet("profilestransparent", &TournamentData::TransparentSp);
}

// The data comes before the personalities because SetPersonalities stores them inside the data
// object and drops them when there is none. Each source hook, where set, replaces the asset load
// for its half.
engine::Task<> LoadDataAndPersonalities() {
    if (TournamentData::dataSource) {
        TournamentData::SetData(TournamentData::dataSource(TournamentData::kAssetAddress));
    } else {
        co_await AA::Resources::LoadWait<engine::Template>(
            [](engine::TemplateRef asset) { TournamentData::SetData(asset); }, TournamentData::kAssetAddress);
    }
    if (TournamentData::personalitySource) {
        TournamentData::SetPersonalities(TournamentData::personalitySource(TournamentData::kPersonalitiesLabel));
    } else {
        co_await AA::Resources::LoadAll<engine::Template>(
            [](std::vector<engine::TemplateRef> found) { TournamentData::SetPersonalities(found); },
            TournamentData::kPersonalitiesLabel);
    }
}

// A type without a name is written as FILLER, which is also what personalityTypeFromString returns
// for text it does not know.
std::string LadderText(Personality::Type t) {
    std::string name = Personality::TypeName(t);
    return name.empty() ? "FILLER" : name;
}

}  // namespace

// --- the data asset

void TournamentData::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TournamentData")) return;
    registry.add<TournamentData>("TournamentData")
        .field("avatars", &TournamentData::avatars)
        .field("levels", &TournamentData::levels);
}

// Makes the asset's component the current data. On failure the earlier data and the dataLoaded
// flag stay as they were.
void TournamentData::SetData(std::shared_ptr<const engine::Template> asset) {
    TournamentData* found = asset ? asset->root().getComponent<TournamentData>() : nullptr;
    if (!found) {
        Log()->warn("the tournament's data \"{}\" did not load", kAssetAddress);
        return;
    }
    // Personalities that arrived first stay with the new data.
    if (data && data != found && found->personalities.empty()) {
        found->personalities = std::move(data->personalities);
        found->personalityTemplates = std::move(data->personalityTemplates);
    }
    // This reference keeps alive the object that data points into. Replacing it can release the
    // previous asset, so the personalities have to be moved out of the old data first.
    dataTemplate_ = std::move(asset);
    data = found;
    dataLoaded = true;
}

// The map holds raw pointers into the templates, so each template is stored beside it to keep them
// valid.
void TournamentData::SetPersonalities(const std::vector<std::shared_ptr<const engine::Template>>& templates) {
    if (!data) {
        Log()->warn("the personalities came before the tournament's data; they wait for it");
        return;
    }
    for (const auto& t : templates) {
        Personality* p = t ? t->root().getComponent<Personality>() : nullptr;
        if (!p) continue;
        data->personalities[p->type] = p;  // a later template of a type replaces an earlier one
        data->personalityTemplates.push_back(t);
    }
    // Set even when no template had a Personality. Loading can then go on, and CannotGenerate
    // reports which opponents are short.
    personalitiesLoaded = true;
}

// --- loading

void TournamentData::init() {
    // Only the first call starts the background load; ResetSession clears the flag for a new one.
    if (isInited) return;
    isInited = true;
    LoadDataAndPersonalities().detach();
}

void TournamentData::Load() {
    loadRequested_ = true;
    if (!isLoaded) init();
    // bLoad returns false while assets are missing and can be called again without harm. The
    // direct call below covers the case where everything is already here.
    if (ResourcesInit::ins) ResourcesInit::ins->setAction([] { return bLoad(); });
    bLoad();
}

// Fetches on the calling thread whatever is still missing and then reads the record. Personalities
// are requested only when data exists, since they would have nowhere to go otherwise.
bool TournamentData::LoadNow() {
    loadRequested_ = true;
    if (isLoaded) return true;
    if (!dataLoaded) {
        if (dataSource) SetData(dataSource(kAssetAddress));
        else SetData(AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(kAssetAddress)));
    }
    if (!personalitiesLoaded && data) {
        if (personalitySource) {
            SetPersonalities(personalitySource(kPersonalitiesLabel));
        } else {
            auto handle = AA::LoadAssetsAsync<engine::Template>(kPersonalitiesLabel);
            if (!handle->isDone()) handle->wait();
            std::vector<std::shared_ptr<const engine::Template>> found;
            for (const auto& asset : handle->results()) found.push_back(AA::as<engine::Template>(asset));
            SetPersonalities(found);
        }
    }
    // A load begun before stays harmless: its results replace the same types.
    isInited = true;
    return bLoad();
}

void TournamentData::InitSpData() {
    // This isloaded guards the sprite sets and is separate from isLoaded, which says that the
    // record has been read.
    if (isloaded) return;
    isloaded = true;
    LoadSprites().detach();
}

const engine::ui::ShapeSprite* TournamentData::GetPersonSp(const std::string& name) { return FindSprite(PersonSp, name); }
const engine::ui::ShapeSprite* TournamentData::GetCharSp(const std::string& name) { return FindSprite(CharSp, name); }
const engine::ui::ShapeSprite* TournamentData::GettransparentSp(const std::string& name) {
    return FindSprite(TransparentSp, name);
}

bool TournamentData::bLoad() {
    if (isLoaded) return true;
    if (!personalitiesLoaded || !dataLoaded) return false;
    // Set before the record is read, so a later call cannot read the stored text over state that
    // has changed since.
    isLoaded = true;
    auto* prefs = GamePrefs::store();
    const std::string text = prefs && prefs->hasKey(kKey) ? prefs->getString(kKey) : std::string();
    const Json tree = text.empty() ? Json() : platform::parseRecordJson<Json>(text);
    // A missing key, an empty string and text that does not parse to an object all end up here;
    // only a key that exists is reported and kept aside.
    if (!tree.is_object()) {
        if (prefs && prefs->hasKey(kKey)) {
            // The crowns are in there: never written over, kept beside for mending.
            Log()->warn("the stored \"{}\" does not read; kept as \"{}\", a new ladder starts", kKey,
                        platform::keepBrokenRecordAside(*prefs, kKey));
        }
        GenerateTournament();
        return true;
    }
    using saved_json::Find;
    using saved_json::Int;
    // An absent or non-numeric entry leaves the variable as it was, so older or partial records
    // still load.
    const auto readInt = [&](const char* key, std::int32_t& v) {
        if (const Json* f = Find(tree, key); f && f->is_number()) v = Int(*f);
    };
    readInt("tier", tier);
    readInt("crownsNormal", crownsNormal);
    readInt("crownsHard", crownsHard);
    readInt("crownsInsane", crownsInsane);
    std::int32_t d = static_cast<std::int32_t>(difficulty);
    readInt("difficulty", d);
    // The clamp comes before the cast, so a stored 7 becomes 2 and the enum never receives a
    // number outside 0 to 2 here.
    difficulty = static_cast<Difficulty>(std::clamp(d, 0, 2));
    tier = std::max(tier, -1);
    if (const Json* f = Find(tree, "avatar"); f && f->is_string()) avatar = f->get<std::string>();
    if (const Json* f = Find(tree, "hasStarted"); f && f->is_boolean()) hasStarted = f->get<bool>();
    if (const Json* f = Find(tree, "shouldShowWinLoss"); f && f->is_boolean()) shouldShowWinLoss = f->get<bool>();
    if (const Json* f = Find(tree, "lastTournamentFinishTime")) {
        const std::string s = saved_json::Text(*f);
        std::int64_t v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must be a number: "120" gives 120, while "120x" gives 0. A zero time
        // lies far enough back that the wait counts as over.
        lastTournamentFinishTime = (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) ? v : 0;
    }
    bool levelsRead = false;
    if (const Json* f = Find(tree, "roundLevels"); f && f->is_array()) {
        roundLevels.clear();
        for (const Json& e : *f) roundLevels.push_back(saved_json::Text(e));
        levelsRead = true;
    }
    bool ladderRead = false;
    if (const Json* f = Find(tree, "tournamentLadder"); f && f->is_array()) {
        std::vector<std::vector<Personality::Type>> tree2;
        ladderRead = true;
        for (const Json& level : *f) {
            if (!level.is_array()) {
                ladderRead = false;
                break;
            }
            std::vector<Personality::Type> row;
            // Names that are not known become FILLER, so one renamed opponent does not discard the
            // ladder.
            for (const Json& e : level) row.push_back(personalityTypeFromString(saved_json::Text(e)));
            tree2.push_back(std::move(row));
        }
        // The check depends on tier, which therefore has to be read before the ladder.
        if (ladderRead && !IsLadderPlayable(tree2, tier)) {
            Log()->warn("the stored ladder is not one the player can play on; a new one is drawn");
            ladderRead = false;
        }
        if (ladderRead) tournamentTree = std::move(tree2);
    }
    // The ladder and its level names are drawn together, so losing either replaces both and puts
    // the player back in the first round. Crowns, avatar and finish time keep the values read
    // above.
    if (!ladderRead || !levelsRead) GenerateTournament();
    return true;
}

// --- the ladder

std::optional<std::string> TournamentData::CannotGenerate(Difficulty forDifficulty) {
    // Returns the reason why no ladder can be drawn, or nullopt when one can. GenerateTournament
    // takes from its lists without checking them again and relies on these counts.
    if (!data) return "the tournament's data is not loaded";
    if (data->levels.size() < 5)
        return "the tournament needs 5 levels, the data has " + std::to_string(data->levels.size());
    std::int32_t byTier[4] = {0, 0, 0, 0};
    std::int32_t fillers = 0;
    for (const Personality* p : Candidates(forDifficulty)) {
        if (IsFiller(*p)) ++fillers;
        else if (IsNamed(*p)) {
            const auto t = static_cast<std::int32_t>(p->tier);
            if (t >= 0 && t < 4) ++byTier[t];
        }
    }
    // The player meets one opponent of each tier on the way up, and the other branches take one
    // TOP, two MID and one BOTTOM. That adds up to 2, 3, 2 and 1.
    constexpr std::int32_t kNeeded[4] = {2, 3, 2, 1};  // BOTTOM, MID, TOP, ULTRATOP
    constexpr const char* kTierNames[4] = {"BOTTOM", "MID", "TOP", "ULTRATOP"};
    for (int t = 0; t < 4; ++t)
        if (byTier[t] < kNeeded[t])
            return "the tournament needs " + std::to_string(kNeeded[t]) + " " + kTierNames[t] + " opponents, there are " +
                   std::to_string(byTier[t]);
    // Levels 2, 3 and 4 need partners for 1, 3 and 7 entries that are not the player, 11 in all.
    // Four of them are the named opponents put in front, which leaves 7 fillers.
    if (fillers < 7) return "the tournament needs 7 filler opponents, there are " + std::to_string(fillers);
    return std::nullopt;
}

// A refusal leaves the running state alone and keeps its reason in lastStartRefusal. Otherwise
// hasStarted and difficulty are set before the draw, because GenerateTournament picks its
// candidates by difficulty and saves the record itself.
bool TournamentData::StartTournament(Difficulty forDifficulty) {
    if (auto why = CannotGenerate(forDifficulty)) {
        lastStartRefusal = *why;
        Log()->warn("no tournament can start: {}", *why);
        return false;
    }
    lastStartRefusal.clear();
    hasStarted = true;
    difficulty = forDifficulty;
    return GenerateTournament();
}

// Removing the match ensures that the same entry cannot be drawn twice. The pool was shuffled
// beforehand, so taking the first match is still a random choice. Returns null when the tier has
// run out.
Personality* TournamentData::GetAndRemovePersonalityOfTier(std::vector<Personality*>& pool, Personality::Tier wanted) {
    auto it = std::find_if(pool.begin(), pool.end(), [wanted](const Personality* p) { return p->tier == wanted; });
    if (it == pool.end()) return nullptr;
    Personality* found = *it;
    pool.erase(it);
    return found;
}

bool TournamentData::GenerateTournament() {
    // Checked first: a ladder half drawn from short data would face the player with nobody.
    if (auto why = CannotGenerate(difficulty)) {
        Log()->warn("no ladder can be drawn: {}", *why);
        return false;
    }
    // From here on the old ladder is gone, so all checks that can refuse come before this line.
    tournamentTree.clear();
    tier = kFirstRoundTier;
    roundLevels.clear();

    std::vector<std::string> shuffled;
    for (const LevelData& l : data->levels) InsertAtRandom(shuffled, l.levelName);
    // CannotGenerate has made sure of at least five levels. A position in this list is a tier, so
    // entry 4 belongs to the first round and entry 1 to the finals.
    roundLevels.assign(shuffled.begin(), shuffled.begin() + 5);

    std::vector<Personality*> named, fillers;
    for (Personality* p : Candidates(difficulty)) {
        if (IsFiller(*p)) InsertAtRandom(fillers, p);
        else if (IsNamed(*p)) InsertAtRandom(named, p);
    }
    // Each insert goes to the front, so the queue begins BOTTOM, MID, MID, TOP and the plain
    // fillers follow. Level 2 uses the BOTTOM one, level 3 the next three and level 4 the seven
    // fillers.
    for (Tier t : {Tier::TOP, Tier::MID, Tier::MID, Tier::BOTTOM})
        fillers.insert(fillers.begin(), GetAndRemovePersonalityOfTier(named, t));

    tournamentTree.push_back({Personality::PLAYER});
    // Every entry of the level above gets a partner, so the sizes go 1, 2, 4, 8, 16. The tree is
    // built from the winner's place down to the first round.
    for (int i = 1; i <= 4; ++i) {
        std::vector<Personality::Type> level;
        level.reserve(std::size_t{1} << i);
        for (Personality::Type entry : tournamentTree.back()) {
            Personality* partner = nullptr;
            if (entry == Personality::PLAYER) {
                // Level 1 gives tier value 3, ULTRATOP, and level 4 gives 0, BOTTOM, so the
                // player's opponents get stronger from round to round.
                partner = GetAndRemovePersonalityOfTier(named, static_cast<Tier>(4 - i));
            } else {
                partner = fillers.front();
                fillers.erase(fillers.begin());
            }
            // An even chance decides which side of the pair the entry takes. Both orders keep the
            // pair at an even index and the one after it, which GetOpponentType relies on.
            if (DrawValue() < 0.5f) {
                level.push_back(entry);
                level.push_back(partner->type);
            } else {
                level.push_back(partner->type);
                level.push_back(entry);
            }
        }
        tournamentTree.push_back(std::move(level));
    }
    Save();
    return true;
}

// The tier stays as it is, so the player returns to the round that was lost. hasStarted has to be
// set again because FinishTournament cleared it.
void TournamentData::ContinueTournament() {
    hasStarted = true;
    shouldShowWinLoss = false;
    Save();
}

bool TournamentData::ContinueTournamentForGems(std::int32_t gems) {
    ShopSaveData::Load();  // read before the commit: a first read saves itself
    // A negative price is refused along with one the player cannot pay, before any commit is
    // opened.
    if (gems < 0 || GemController::Gems() < gems) return false;
    // The gems and the round they buy land in one commit.
    GamePrefs::OneCommit together;
    // Locals are destroyed in reverse order, so the shop's commit ends before the enclosing one,
    // on the early return as well.
    ShopSaveData::OneCommit shop;
    if (!GemController::SpendGems(gems)) return false;
    ContinueTournament();
    return true;
}

void TournamentData::ProgressToNextRound() {
    // Winning the first round takes tier from 4 to 3, and winning the finals takes it from 1 to 0.
    // It stops at -1.
    tier = std::max(tier - 1, -1);
    Save();
}

void TournamentData::FinishTournament() {
    // Crowns and the finish time are granted only while a tournament runs. A repeated call finds
    // hasStarted false and merely saves.
    if (hasStarted) {
        if (HasWonTournament()) {
            using A = AchievementsData::AchievementType;
            switch (difficulty) {
                case Difficulty::NORMAL: ++crownsNormal; AchievementsData::Unlock(A::WIN_NORMAL_CROWN); break;
                case Difficulty::HARD: ++crownsHard; AchievementsData::Unlock(A::WIN_HARD_CROWN); break;
                case Difficulty::INSANE: ++crownsInsane; AchievementsData::Unlock(A::WIN_INSANE_CROWN); break;
            }
            // Counted after the new crown, so an avatar that this very win pays for is unlocked
            // now.
            const std::int32_t total = TotalCrowns();
            bool allReached = true;
            for (const AvatarData& a : data ? data->avatars : std::vector<AvatarData>{}) {
                // With 3 crowns and avatars that need 0, 3 and 6, the first two pass and the third
                // clears allReached. The loop goes on because the list need not be sorted by
                // price.
                if (a.crownsRequired > total) {
                    allReached = false;
                    continue;
                }
                if (a.name == "Rodurivu") AchievementsData::Unlock(A::UNLOCK_RODURIVU_AVATAR);
                else if (a.name == "Raruzeze") AchievementsData::Unlock(A::UNLOCK_RARUZEZE_AVATAR);
                else if (a.name == "Dorururu") AchievementsData::Unlock(A::UNLOCK_DORURURU_AVATAR);
                else if (a.name == "Giant") AchievementsData::Unlock(A::UNLOCK_GIANT_AVATAR);
            }
            if (allReached) AchievementsData::Unlock(A::UNLOCK_ALL_AVATARS);
        }
        lastTournamentFinishTime = UnixTimeNow();
        shouldShowWinLoss = true;
    }
    hasStarted = false;
    Save();
}

// Finds the player's partner on the level of the current round plus offset: at tier 4 an offset of
// -1 looks at level 3, the round after. PLAYER as the result means there is no opponent, as on
// level 0 or past the ladder's end.
Personality::Type TournamentData::GetOpponentType(std::int32_t offset) {
    const std::int32_t index = tier + offset;
    if (index <= 0 || index >= static_cast<std::int32_t>(tournamentTree.size())) return Personality::PLAYER;
    const auto& level = tournamentTree[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
        if (level[i] == Personality::PLAYER) return level[i + 1];
        if (level[i + 1] == Personality::PLAYER) return level[i];
    }
    return Personality::PLAYER;
}

// Returns null when there is no opponent, no data, or no personality of that type in the data, so
// callers have to check.
Personality* TournamentData::GetOpponent(std::int32_t offset) {
    const Personality::Type t = GetOpponentType(offset);
    if (t == Personality::PLAYER || !data) return nullptr;
    auto it = data->personalities.find(t);
    return it == data->personalities.end() ? nullptr : it->second;
}

// Tests a stored ladder before it is accepted: the number of levels, the size of each (1, 2, 4 and
// so on), the player at the top, and the player's place on the levels that remain.
bool TournamentData::IsLadderPlayable(const std::vector<std::vector<Personality::Type>>& tree, std::int32_t atTier) {
    if (tree.size() != static_cast<std::size_t>(kLadderLevels)) return false;
    for (std::size_t k = 0; k < tree.size(); ++k)
        if (tree[k].size() != (std::size_t{1} << k)) return false;
    if (tree[0][0] != Personality::PLAYER) return false;
    // The player sits in one pair of every level still to play, and nowhere twice.
    const std::int32_t from = std::clamp(atTier, 0, kLadderLevels - 1);
    // Levels already played are not looked at. At tier 2 only levels 1 and 2 are checked, and at 0
    // or -1 none.
    for (std::int32_t k = 1; k <= from; ++k) {
        const auto& level = tree[static_cast<std::size_t>(k)];
        if (std::count(level.begin(), level.end(), Personality::PLAYER) != 1) return false;
    }
    return true;
}

// --- state and the wait

std::int64_t TournamentData::UnixTimeNow() {
    // The clock hook replaces the system time for every wait calculation in this class.
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The order sets the priority: a pending result hides everything else, then comes a running
// tournament, and only without either does the wait matter.
TournamentData::STATE TournamentData::GetTournamentState() {
    if (shouldShowWinLoss) return STATE::WIN_LOSS;
    if (hasStarted) return STATE::IN_PROGRESS;
    // The bought pack's entitlement, which purchases do grant.
    if (InAppBilling::HasInfinityPack) return STATE::READY_TO_START;
    // In whole seconds this means at least SECONDS_TO_WAIT have passed, the same moment at which
    // SecondsToWait reaches 0. One second earlier the state is WAITING with 1 second left.
    if (UnixTimeNow() - lastTournamentFinishTime > SECONDS_TO_WAIT - 1) return STATE::READY_TO_START;
    return STATE::WAITING;
}

std::int64_t TournamentData::SecondsToWait() {
    // The limits matter when the clock has moved: a finish time in the future shows the full wait
    // and not more, and one long past shows 0.
    return std::clamp<std::int64_t>(lastTournamentFinishTime + SECONDS_TO_WAIT - UnixTimeNow(), 0, SECONDS_TO_WAIT);
}

void TournamentData::SkipWaiting() {
    // Dating the finish back by exactly the full wait is just enough for GetTournamentState to
    // report READY_TO_START.
    lastTournamentFinishTime = UnixTimeNow() - SECONDS_TO_WAIT;
    Save();
}

bool TournamentData::SkipWaitingForGems() {
    ShopSaveData::Load();
    // Read once, so the amount checked is the amount spent even if time passes in between. A cost
    // of 0 skips the wait without a spend.
    const std::int32_t cost = GemCostToSkip();
    if (GemController::Gems() < cost) return false;
    GamePrefs::OneCommit together;
    ShopSaveData::OneCommit shop;
    if (cost > 0 && !GemController::SpendGems(cost)) return false;
    SkipWaiting();
    return true;
}

// Seconds are dropped and negative input counts as 0: 7325 gives "2 h 2 min" and 59 gives "0 h 0
// min".
std::string TournamentData::WaitText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

std::string TournamentData::GetTournamentRound() {
    static constexpr const char* kTerms[5] = {"Finished", "Finals", "Semi Finals", "Quater Finals", "First Round"};
    // Tiers outside the table, such as -1 or the 5 set by ResetSession, have no round name.
    if (tier < 0 || tier > 4) return "";
    const char* term = kTerms[tier];
    return platform::Localizer::global().translate(term, term);
}

// Looks up the level stored for the current round and draws one if the name is missing or no
// longer in the data. It can therefore change and save the record although it reads like a getter.
// The result points into data and lasts as long as that does.
const TournamentData::LevelData* TournamentData::GetLevelOfRound() {
    if (!data || data->levels.empty()) return nullptr;
    const auto& named = tier >= 0 && tier < static_cast<std::int32_t>(roundLevels.size())
                            ? roundLevels[static_cast<std::size_t>(tier)]
                            : std::string();
    for (const LevelData& l : data->levels)
        if (!named.empty() && l.levelName == named) return &l;
    // Drawn once and kept, so the ladder's title and the battle's level stay the same one.
    const LevelData& drawn = data->levels[static_cast<std::size_t>(DrawInt(static_cast<std::int32_t>(data->levels.size())))];
    if (tier >= 0 && tier < kLadderLevels) {
        // Resizing may leave empty names for other tiers. The search above treats an empty name as
        // not drawn yet, so those rounds get their level when they are reached.
        if (roundLevels.size() <= static_cast<std::size_t>(tier)) roundLevels.resize(static_cast<std::size_t>(tier) + 1);
        roundLevels[static_cast<std::size_t>(tier)] = drawn.levelName;
        Save();
    }
    return &drawn;
}

// --- crowns and avatars

TournamentData::AvatarType TournamentData::GetAvatarType() {
    static constexpr std::pair<const char*, AvatarType> kNames[] = {
        {"Miner", AvatarType::MINER},       {"Zazevovaro", AvatarType::ZAZEVOVARO}, {"Rodurivu", AvatarType::RODURIVU},
        {"Raruzeze", AvatarType::RARUZEZE}, {"Dorururu", AvatarType::DORURURU},     {"Giant", AvatarType::GIANT}};
    for (const auto& [name, type] : kNames)
        if (avatar == name) return type;
    return AvatarType::NONE;
}

const TournamentData::AvatarData* TournamentData::GetAvatarData(const std::string& name) {
    if (!data) return nullptr;
    for (const AvatarData& a : data->avatars)
        if (a.name == name) return &a;
    return nullptr;
}

bool TournamentData::IsAvatarUnlocked(const std::string& name) {
    // A name that the data does not know counts as locked, as does every name before the data is
    // loaded.
    const AvatarData* a = GetAvatarData(name);
    return a && a->crownsRequired <= TotalCrowns();
}

void TournamentData::SetAvatar(const std::string& name) {
    // An unknown name changes nothing and saves nothing, so the stored avatar stays one that was
    // accepted before.
    if (!GetAvatarData(name)) return;
    avatar = name;
    Save();
}

// --- the record

std::string TournamentData::ToJson() {
    Json ladder = Json::array();
    for (const auto& level : tournamentTree) {
        Json row = Json::array();
        // Types are stored by name, not by number, so reordering the enum does not change the
        // meaning of a saved ladder.
        for (Personality::Type t : level) row.push_back(LadderText(t));
        ladder.push_back(std::move(row));
    }
    Json record;
    record["tier"] = tier;
    record["crownsNormal"] = crownsNormal;
    record["crownsHard"] = crownsHard;
    record["crownsInsane"] = crownsInsane;
    record["avatar"] = avatar;
    record["difficulty"] = static_cast<std::int32_t>(difficulty);
    record["shouldShowWinLoss"] = shouldShowWinLoss;
    record["hasStarted"] = hasStarted;
    // Written as text because bLoad parses this entry from a string into 64 bits.
    record["lastTournamentFinishTime"] = std::to_string(lastTournamentFinishTime);
    record["tournamentLadder"] = std::move(ladder);
    record["roundLevels"] = roundLevels;
    return record.dump();
}

// Writes the full record each time. Without a store it does nothing, and a failed write is only
// logged, so the state in memory is then ahead of the stored one.
void TournamentData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString(kKey, ToJson());
    const auto saved = GamePrefs::saveAll();
    if (!saved.ok()) Log()->warn("saving the tournament failed: {}", saved.error());
}

Personality::Type TournamentData::personalityTypeFromString(const std::string& text) {
    for (int i = 0; i < Personality::kTypeCount; ++i) {
        const auto t = static_cast<Personality::Type>(i);
        if (Personality::TypeName(t) == text) return t;
    }
    return Personality::FILLER;
}

// Clears the state in memory without touching the stored record. The load flags are cleared too,
// so the next Load fetches the assets and reads the record again.
void TournamentData::ResetSession() {
    crownsNormal = crownsHard = crownsInsane = 0;
    avatar = "Miner";
    tier = 5;
    isLoaded = hasStarted = shouldShowWinLoss = false;
    lastTournamentFinishTime = 0;
    difficulty = Difficulty::NORMAL;
    tournamentTree.clear();
    roundLevels.clear();
    // The raw pointer goes first, so it does not outlast the template that owns its object.
    data = nullptr;
    dataTemplate_.reset();
    PersonSp.clear();
    CharSp.clear();
    TransparentSp.clear();
    isloaded = isInited = dataLoaded = personalitiesLoaded = false;
    loadRequested_ = false;
    lastStartRefusal.clear();
}

}  // namespace ardenfall
