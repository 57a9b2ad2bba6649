#pragma once
// The campaign map's level buttons and markers: a button on every map point (any unlocked
// level may be chosen, and the flag glides there), a marker on each passed campaign level,
// the six bonus levels as markers that light up as they open (with an effect and a sound
// the first time, right after the win that opened them), and the trumpeter once the
// campaign is finished. Beside them, the one-time notice that any open level can be tapped
// and the portrait of the player's tournament avatar.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {
class ShapeRenderer;
}

namespace ardenfall {

class MapTrail;

class CampaignFinishedMap : public engine::Component {
public:
    static constexpr const char* kUnlockSound = "win-crown-missions";
    static constexpr float kUnlockVolume = 0.75f;
    static constexpr const char* LevelUnlockedAnimation = "unlocked";

    // --- scene data
    engine::Object* buttonPrefab = nullptr;  // has a MapPointButton
    engine::Object* mapPoints = nullptr;
    engine::Object* trumpetMan = nullptr;
    MapTrail* mapTrail = nullptr;
    engine::Object* standardCampaignFinishedMarkersParent = nullptr;
    engine::Object* bonusLevelFinishedMarkersParent = nullptr;
    engine::Color completedColor{1.0f, 0.84f, 0.3f, 1.0f};
    engine::Color notCompletedColor{0.55f, 0.55f, 0.6f, 1.0f};

    // --- state: the level buttons, in map point order
    std::vector<engine::Object*> levelButtons;

    // How the unlock sound plays (sound, volume); unset, the sound manager's interface voice.
    static inline std::function<void(const std::string&, float)> playSound;

    void Init();
    // Init unless this visit has run it already.
    void EnsureInit();
    void SelectLevel(std::int32_t levelIndex);
    void ShowCurrentBonusLevelAfterFlagMoves();
    static bool JustUnlockedBonusLevel(std::int32_t bonusLevelIndex);

    void start() override;
    static void registerComponent();

private:
    void ColourBonusMarker(engine::Object& marker, std::int32_t level) const;
    bool initialised_ = false;
};

// The notice that any unlocked level can be tapped; closed once, never shown again.
class TapToPlayAnyLevelOnlyShowOnce : public engine::Component {
public:
    static constexpr const char* kKey = "HasSeenTheTapToPlayAnyLevelNotifications";
    void Close();
    void awake() override;
    void start() override;
    static void registerComponent();
};

// The portrait of the player's tournament avatar: one picture per avatar name.
class ProfileDisplayPicture : public engine::Component {
public:
    struct AvatarProfile {
        std::string name;
        engine::Object* profile = nullptr;  // a shape whose look the portrait takes
    };
    std::vector<AvatarProfile> avatars;
    engine::ShapeRenderer* profile = nullptr;
    // The scene lists names and pictures side by side; awake pairs them into `avatars`.
    std::vector<std::string> avatarNames;
    std::vector<std::string> avatarPictures;  // child paths of this object
    // The stored tournament avatar's name; "" while the tournament keeps no avatar record.
    static std::string ChosenAvatar() { return {}; }

    void UpdateProfile();
    void UpdateProfile(const std::string& avatar);
    void awake() override;
    void onEnable() override;
    static void registerComponent();
};

}  // namespace ardenfall
