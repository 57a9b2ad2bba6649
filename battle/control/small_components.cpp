/*
 * Holds independent components that share no state with each other; what they have in common is
 * their pattern. Some decide once, at start, whether their object is shown or what text it
 * carries, and the others wait for a call such as Open, Play, Shake or SetSpear. The methods bound
 * at registration can be reached by name from a scene, and RegisterSmallComponents registers the
 * whole set. Saved progress, preferences, sound and scene changes are reached through ports and
 * global accessors, several of which are tested for null first.
 */
#include "battle/control/small_components.h"

#include <algorithm>

#include "battle/control/level.h"
#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/progress_port.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

// --- Localization

std::string Localization::Localize(const std::string& key, const std::string& defaultValue) {
    // Both overloads end here. The one-argument form passes the phrase as its own fallback, so a
    // missing term shows the phrase itself.
    return platform::Localizer::global().translate(key, defaultValue);
}

// --- ShowIfKingWasInLoadout

bool ShowIfKingWasInLoadout::ShouldShowKing() {
    const Level* level = Level::Instance;
    // Without a level or a friendly side the answer is no, which makes start hide the object.
    if (!level || !level->friendlyTeam) return false;
    const TeamVariables& side = *level->friendlyTeam;
    auto hasKing = [](const std::vector<UnitType>& units) {
        return std::find(units.begin(), units.end(), UnitType::KING) != units.end();
    };
    if (hasKing(side.unitTypes) || hasKing(side.startingUnits)) return true;
    // Reached only when neither of the two flat lists has the king; one group containing him is
    // enough.
    return std::any_of(side.spawnGroups.begin(), side.spawnGroups.end(),
                       [&](const SpawnGroup& group) { return hasKing(group.units); });
}

// Decided once, at start: a later change to the level's set-up does not show or hide the object
// again.
void ShowIfKingWasInLoadout::start() { gameObject().setActive(ShouldShowKing()); }

void ShowIfKingWasInLoadout::registerComponents() {
    engine::ComponentRegistry::instance().add<ShowIfKingWasInLoadout>("ShowIfKingWasInLoadout");
}

// --- SpearUpgradePicker

void SpearUpgradePicker::SetSpear(int upgradeLevel) {
    // Filled on the first call that finds the list empty and then kept, so children added
    // afterwards are not picked up. A list set beforehand is left alone.
    if (spears.empty())
        for (engine::Transform* child : transform().children()) spears.push_back(&child->gameObject());
    // With four spears, level 2 shows the third and hides the rest; level -1 or 4 hides all four.
    // Null entries are skipped but still take up an index.
    for (std::size_t i = 0; i < spears.size(); ++i)
        if (spears[i]) spears[i]->setActive(upgradeLevel >= 0 && static_cast<std::size_t>(upgradeLevel) == i);
}

void SpearUpgradePicker::registerComponents() {
    engine::ComponentRegistry::instance().add<SpearUpgradePicker>("SpearUpgradePicker");
}

// --- OpenGemShop

void OpenGemShop::Open() {
    // Set before the scene change is requested, so the flag is already in place when the shop
    // loads.
    Progress().SetShopOpensOnGemPage(true);
    // The front end's scene change releases the held scene handle and loads without the
    // miner animation, for at least a quarter of a second.
    Frontend().LoadScene("Shop");
}

void OpenGemShop::registerComponents() {
    engine::ComponentRegistry::instance().add<OpenGemShop>("OpenGemShop").method("Open", &OpenGemShop::Open);
}

// --- PlaySoundClip

void PlaySoundClip::Play() {
    // The loaded clip is kept in clipAsset, so later plays skip the file. A failed load leaves it
    // null, and the next Play tries again.
    if (!clipAsset && !clip.empty())
        if (engine::AudioSystem* audio = engine::AudioSystem::current()) {
            auto loaded = audio->loadClip(clip);  // a bad file is logged there
            if (loaded) clipAsset = *loaded;
        }
    if (clipAsset) SoundManager::PlaySoundUserInterface(clipAsset, 1.0f);
}

void PlaySoundClip::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<PlaySoundClip>("PlaySoundClip")
        .field("clip", &PlaySoundClip::clip)
        .method("Play", &PlaySoundClip::Play);
}

// --- ShakableEasterEgg

void ShakableEasterEgg::awake() { _animator = getComponent<engine::Animator>(); }

// Keeps the times of the latest five shakes and compares the newest with the oldest. Shakes at 0,
// 1, 2, 3 and 4 seconds span 4 and qualify; at 0, 2, 3, 4 and 5 they span 5 and do not, but one
// more at 6 drops the 0 and spans 4.
void ShakableEasterEgg::Shake() {
    if (_animator) _animator->SetTrigger(Shake1);
    const float now = world().time().realtimeSinceStartup();
    _lastShakeTimes.push_back(now);
    if (static_cast<int>(_lastShakeTimes.size()) > kShakesNeeded) _lastShakeTimes.erase(_lastShakeTimes.begin());
    if (static_cast<int>(_lastShakeTimes.size()) != kShakesNeeded || now - _lastShakeTimes.front() >= kWithinSeconds)
        return;
    // Without a preferences store the reward could not be kept to once: none is given.
    platform::PreferencesStore* prefs = GamePrefs::store();
    if (!prefs || prefs->hasKey(easterEggRewardId)) return;
    // The key is written before the gift, so further shakes stop at the hasKey test above. A
    // failed save is logged and the gift is still given.
    prefs->setInt(easterEggRewardId, 1);
    if (engine::Status saved = prefs->save(); !saved)
        engine::logger("battle")->warn("could not save the reward key {}: {}", easterEggRewardId, saved.error());
    Progress().GiveItem(Item::BASIC_LOOT_BOX, 5, true);
}

void ShakableEasterEgg::registerComponents() {
    // The reward key is a scene field: decorations that share a key share one reward, while
    // different keys are granted separately.
    engine::ComponentRegistry::instance()
        .add<ShakableEasterEgg>("ShakableEasterEgg")
        .field("easterEggRewardId", &ShakableEasterEgg::easterEggRewardId)
        .method("Shake", &ShakableEasterEgg::Shake);
}

// --- ShowGameObjectAfterDate

void ShowGameObjectAfterDate::start() {
    auto date = engine::parseDateTime(dateToShowAfter);
    if (!date) {
        engine::logger("battle")->warn("\"{}\": \"{}\" is not a date; left as it is", gameObject().path(),
                                       dateToShowAfter);
        return;
    }
    // The replaceable clock is used when one is set; an empty std::function tests false, which
    // falls back to the local time.
    const engine::DateTime now = clock ? clock() : engine::localNow();
    gameObject().setActive(now >= *date);
}

void ShowGameObjectAfterDate::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ShowGameObjectAfterDate>("ShowGameObjectAfterDate")
        .field("dateToShowAfter", &ShowGameObjectAfterDate::dateToShowAfter);
}

// --- Snapshots

void Snapshots::registerComponents() { engine::ComponentRegistry::instance().add<Snapshots>("Snapshots"); }

// --- VersionDisplay

namespace {

// Searches depth first in child order, testing a child before its own descendants. The widget
// passed in is not tested itself, and null means no text below it.
engine::ui::Text* firstText(engine::ui::Widget& w) {
    for (const auto& child : w.children()) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(child.get())) return t;
        if (auto* t = firstText(*child)) return t;
    }
    return nullptr;
}

}  // namespace

void VersionDisplay::start() {
    const std::string version = GConfigdata::GetVersionShow();
    // An interface label in a canvas below it, else a world text.
    for (auto* canvas : gameObject().getComponentsInChildren<engine::ui::CanvasComponent>(true))
        if (engine::ui::Text* label = firstText(canvas->canvas())) {
            // Stops at the first label found, so later canvases and the world text below keep what
            // they have.
            label->text = version;
            return;
        }
    if (auto* text = gameObject().getComponentInChildren<engine::TextRenderer>(true)) text->text = version;
}

void VersionDisplay::registerComponents() {
    engine::ComponentRegistry::instance().add<VersionDisplay>("VersionDisplay");
}

// A component type added to this file needs its line here to be registered with the others.
void RegisterSmallComponents() {
    ShowIfKingWasInLoadout::registerComponents();
    SpearUpgradePicker::registerComponents();
    OpenGemShop::registerComponents();
    PlaySoundClip::registerComponents();
    ShakableEasterEgg::registerComponents();
    ShowGameObjectAfterDate::registerComponents();
    Snapshots::registerComponents();
    VersionDisplay::registerComponents();
}

}  // namespace ardenfall
