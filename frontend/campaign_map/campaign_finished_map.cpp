/*
 * Builds the map's tappable points and markers from saved progress, and holds two small components
 * that stand beside them. CampaignFinishedMap::Init lays out the view with the last win's bonus
 * levels still hidden; ShowCurrentBonusLevelAfterFlagMoves later brings them in, so Init has to
 * run first. A tap goes through SelectLevel, which records the choice in CampaignData and hands
 * over to MapTrail. The notice remembers in the preferences that it was closed, and the portrait
 * copies its shapes from a picture object.
 */
#include "frontend/campaign_map/campaign_finished_map.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/render/animation.h"
#include "engine/render/render_fields.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_map/map_widgets.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

// playSound is static and outlives a scene, so a reset drops the hook together with whatever its
// closure captured.
const engine::ResetRegistrar resetEntry("CampaignFinishedMap", [] {
    CampaignFinishedMap::playSound = nullptr;
});

void SetColour(engine::Object& o, const engine::Color& c) {
    for (auto* r : o.getComponentsInChildren<engine::ShapeRenderer>(true)) r->color = c;
}

}  // namespace

// --- level buttons and markers

bool CampaignFinishedMap::JustUnlockedBonusLevel(std::int32_t bonusLevelIndex) {
    // IsLevelUnlocked is asked with 0 for the present state and with -1 for the state without the
    // last win. A level open in the first and closed in the second is new.
    return CampaignData::IsLevelUnlocked(bonusLevelIndex, 0) && !CampaignData::IsLevelUnlocked(bonusLevelIndex, -1) &&
           CampaignData::ShouldShowBonusUnlocksBecauseJustFinishedALevel();
}

void CampaignFinishedMap::start() { EnsureInit(); }

void CampaignFinishedMap::EnsureInit() {
    // MapTrail::start calls this too, so whichever start runs first builds the buttons and the
    // other finds them made.
    if (!initialised_) Init();
}

void CampaignFinishedMap::ColourBonusMarker(engine::Object& marker, std::int32_t level) const {
    SetColour(marker, CampaignData::IsBonusLevelCompleted(level) ? completedColor : notCompletedColor);
}

void CampaignFinishedMap::Init() {
    initialised_ = true;
    const bool finished = CampaignData::isCampaignFinished();
    if (trumpetMan) trumpetMan->setActive(finished);
    gameObject().setActive(true);

    // A later Init (the developer key) makes the buttons anew.
    for (engine::Object* old : levelButtons) engine::Object::destroy(old);
    levelButtons.clear();
    if (buttonPrefab && mapPoints) {
        // The prefab is switched on while it is being copied and hidden again at the end of Init.
        buttonPrefab->setActive(true);
        engine::Transform* parent = buttonPrefab->transform().parent();
        const auto& points = mapPoints->transform().children();
        // The index of a map point is its level number, so the button on point 4 calls
        // SelectLevel(4).
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::Object& button = engine::Object::instantiate(*buttonPrefab, parent);
            button.setName("LevelButton" + std::to_string(i));
            button.transform().setLocalScale({1, 1, 1});
            button.transform().setPosition(points[i]->position());
            if (auto* tap = button.getComponent<MapPointButton>())
                tap->onClick = [this, i] { SelectLevel(static_cast<std::int32_t>(i)); };
            levelButtons.push_back(&button);
        }
    }

    const std::int32_t level = CampaignData::level();
    if (standardCampaignFinishedMarkersParent) {
        const auto& markers = standardCampaignFinishedMarkersParent->transform().children();
        const bool allPassed = finished && level == CampaignData::CAMPAIGN_FINISHED_LEVEL;
        // With level 5, markers 0 to 4 show and the later ones hide. A finished campaign that
        // stands on CAMPAIGN_FINISHED_LEVEL shows the whole row.
        for (std::size_t i = 0; i < markers.size(); ++i)
            markers[i]->gameObject().setActive(static_cast<std::int32_t>(i) < level || allPassed);
    }
    if (bonusLevelFinishedMarkersParent) {
        const auto& markers = bonusLevelFinishedMarkersParent->transform().children();
        for (std::size_t i = 0; i < markers.size(); ++i) {
            // Bonus levels are numbered from 13: marker 0 is level 13, marker 5 is level 18.
            const std::int32_t n = 13 + static_cast<std::int32_t>(i);
            engine::Object& marker = markers[i]->gameObject();
            // A level opened by the last win stays hidden until the flag gets there.
            marker.setActive(CampaignData::IsLevelUnlocked(n, -1));
            ColourBonusMarker(marker, n);
        }
    }
    if (buttonPrefab) buttonPrefab->setActive(false);
}

void CampaignFinishedMap::ShowCurrentBonusLevelAfterFlagMoves() {
    bool shownUnlock = false;
    if (bonusLevelFinishedMarkersParent) {
        const auto& markers = bonusLevelFinishedMarkersParent->transform().children();
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const std::int32_t n = 13 + static_cast<std::int32_t>(i);
            engine::Object& marker = markers[i]->gameObject();
            // Asked with 0 where Init asks with -1, so a level opened by the last win appears now.
            // The marker is active before its animator gets the trigger.
            marker.setActive(CampaignData::IsLevelUnlocked(n, 0));
            ColourBonusMarker(marker, n);
            if (!JustUnlockedBonusLevel(n)) continue;
            if (auto* animator = marker.getComponent<engine::Animator>()) {
                animator->SetTrigger(LevelUnlockedAnimation);
                // One flag serves the whole loop: two levels opened together still give one sound,
                // and a marker without an animator gives none.
                shownUnlock = true;
            }
        }
    }
    if (shownUnlock) {
        if (playSound) playSound(kUnlockSound, kUnlockVolume);
        else SoundManager::PlaySoundUserInterface(kUnlockSound, kUnlockVolume);
    }
    // Told last, because JustUnlockedBonusLevel in the loop above asks CampaignData whether the
    // unlocks are still to be shown.
    CampaignData::HasShownBonusUnlocks();
}

void CampaignFinishedMap::SelectLevel(std::int32_t levelIndex) {
    if (!CampaignData::IsLevelUnlocked(levelIndex, 0)) return;
    GConfigdata::PlayButtonSound();
    // The lower bound turns a tap on point 0 into level 1, provided point 0 passed the unlock
    // test.
    CampaignData::SetCampaignMapLevelSelected(std::clamp<std::int32_t>(levelIndex, 1, CampaignData::NUM_LEVELS_TOTAL));
    if (mapTrail) mapTrail->SelectLevelManually();
}

void CampaignFinishedMap::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<CampaignFinishedMap>("CampaignFinishedMap")
        .field("buttonPrefab", &CampaignFinishedMap::buttonPrefab)
        .field("mapPoints", &CampaignFinishedMap::mapPoints)
        .field("trumpetMan", &CampaignFinishedMap::trumpetMan)
        .field("mapTrail", &CampaignFinishedMap::mapTrail)
        .field("standardCampaignFinishedMarkersParent", &CampaignFinishedMap::standardCampaignFinishedMarkersParent)
        .field("bonusLevelFinishedMarkersParent", &CampaignFinishedMap::bonusLevelFinishedMarkersParent)
        .field("completedColor", &CampaignFinishedMap::completedColor)
        .field("notCompletedColor", &CampaignFinishedMap::notCompletedColor);
}

// --- the one-time notice

void TapToPlayAnyLevelOnlyShowOnce::awake() {
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
        if (auto* button = canvas->canvas().findAs<engine::ui::Button>("Panel/Close"))
            button->onClick.push_back([this] { Close(); });
}

void TapToPlayAnyLevelOnlyShowOnce::start() {
    auto* prefs = GamePrefs::store();
    // Without a store nothing says the notice was closed, so it stays visible.
    if (prefs && prefs->getInt(kKey, 0) != 0) gameObject().setActive(false);
}

void TapToPlayAnyLevelOnlyShowOnce::Close() {
    if (auto* prefs = GamePrefs::store()) {
        prefs->setInt(kKey, 1);
        (void)prefs->save();
    }
    gameObject().setActive(false);
}

void TapToPlayAnyLevelOnlyShowOnce::registerComponent() {
    engine::ComponentRegistry::instance().add<TapToPlayAnyLevelOnlyShowOnce>("TapToPlayAnyLevelOnlyShowOnce");
}

// --- the avatar portrait

void ProfileDisplayPicture::awake() {
    // Pairs by index up to the shorter list, so a name without a picture path, or the reverse,
    // gets no entry.
    for (std::size_t i = 0; i < avatarNames.size() && i < avatarPictures.size(); ++i)
        avatars.push_back({avatarNames[i], gameObject().findChild(avatarPictures[i])});
}

void ProfileDisplayPicture::onEnable() { UpdateProfile(); }

void ProfileDisplayPicture::UpdateProfile() { UpdateProfile(ChosenAvatar()); }

void ProfileDisplayPicture::UpdateProfile(const std::string& avatar) {
    if (!profile) return;
    // There is no early exit: if two entries share the name, the later one's shapes stay. If none
    // matches, the portrait keeps the look it had.
    for (const AvatarProfile& entry : avatars) {
        if (entry.name != avatar || !entry.profile) continue;
        if (auto* look = entry.profile->getComponent<engine::ShapeRenderer>()) profile->setShapes(look->shapes());
    }
}

void ProfileDisplayPicture::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ProfileDisplayPicture>("ProfileDisplayPicture")
        .field("avatarNames", &ProfileDisplayPicture::avatarNames)
        .field("avatarPictures", &ProfileDisplayPicture::avatarPictures)
        .field("profile", &ProfileDisplayPicture::profile);
}

}  // namespace ardenfall
