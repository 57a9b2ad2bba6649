#pragma once
// The mode-selection panel over the main menu: one button per mode, the rule that opens a
// mode (the best campaign progress past the mode's unlock level; on channels that sell
// modes, the first evaluation kept until gems open it), the lock marks and the unlock
// condition of a closed mode, and each mode's way into its scene. A first-time player is
// pointed at the campaign and may start nothing else.
#include <cstdint>
#include <string>

#include "battle/core/level/level_type.h"
#include "engine/core/component.h"

namespace engine::ui {
class Widget;
class Canvas;
}  // namespace engine::ui

namespace ardenfall {

class PlayMenu : public engine::Component {
public:
    static inline PlayMenu* instance = nullptr;

    static constexpr const char* kEntriesKey = "NumberTimesOpenedApp";
    static constexpr const char* kEndlessIntroSeenKey = "hasSeenEndlessGhoulsIntroBefore";
    // Entries are counted up to this many and one more.
    static constexpr std::int32_t kMaxCountedEntries = 500;

    // The panel's widgets, by path in its canvas ("Area" is the part scaled on narrow screens).
    struct Widgets {
        static constexpr const char* area = "Panel/Area";
        static constexpr const char* campaign = "Panel/Area/Campaign";
        static constexpr const char* saga = "Panel/Area/Saga";
        static constexpr const char* tower = "Panel/Area/Tower";
        static constexpr const char* endless = "Panel/Area/Endless";
        static constexpr const char* tournament = "Panel/Area/Tournament";
        static constexpr const char* online = "Panel/Area/Online";
        static constexpr const char* back = "Panel/Area/Back";
        static constexpr const char* sagaLocked = "Panel/Area/Saga/Locked";
        static constexpr const char* towerLocked = "Panel/Area/Tower/Locked";
        static constexpr const char* endlessLocked = "Panel/Area/Endless/Locked";
        static constexpr const char* tournamentLocked = "Panel/Area/Tournament/Locked";
        static constexpr const char* onlineLocked = "Panel/Area/Online/Locked";
        static constexpr const char* sagaCount = "Panel/Area/Saga/Count";
        static constexpr const char* campaignPointer = "Panel/Area/CampaignPointer";
        static constexpr const char* lockedTip = "Panel/Area/LockedTip";
        static constexpr const char* lockedTipText = "Panel/Area/LockedTip/Text";
        static constexpr const char* lockedTipClose = "Panel/Area/LockedTip/Close";
        // One picture per game type: "Picture0" .. "Picture5".
        static constexpr const char* lockedTipPicture = "Panel/Area/LockedTip/Picture";
        static constexpr const char* unlockGems = "Panel/Area/LockedTip/UnlockGems";
        static constexpr const char* unlockGemsPrice = "Panel/Area/LockedTip/UnlockGems/Price";
        static constexpr const char* wxUnlock = "Panel/Area/LockedTip/WxUnlock";
        static constexpr const char* wxGuide = "Panel/Area/WxGuide";
        static constexpr const char* wxGuideClose = "Panel/Area/WxGuide/Close";
        static constexpr const char* wxLeftLink = "Panel/Area/WxLeftLink";
        static constexpr const char* wxRightLink = "Panel/Area/WxRightLink";
    };
    static constexpr std::int32_t kLockPictures = 6;

    // --- the rules
    // Nobody has entered a mode yet.
    static bool ShouldGuideUsersToTheClassicCampaign();
    // The mode's unlock level is below the best campaign progress (strictly).
    static bool CanEnterGamemodeOfLevelnum(GameType gametype);
    // Whether the mode is open; on gem-unlock channels the first answer is kept.
    static bool CanEnterGametype(GameType gametype);
    static bool LevelNumCanShowWxPannel(GameType gametype);
    static std::string GetKeyOfUnlockGametype(GameType gametype);
    static std::int32_t GetGemsOfUnlockGametype(GameType gametype);
    // One more mode entry, counted up to 501.
    static void SaveEnterGameTimes();
    static void LoadSound();
    // Uniform scale of the panel on a screen of this aspect (width / height).
    static float NarrowScreenScale(float aspect) { return 0.67f - 0.35f * (1.4f - aspect); }

    // --- the panel
    void ShowMode();
    void ShowUnlockMask(GameType gametype);
    // Spends the price and opens the mode in one commit, then enters it; false (error
    // sound, nothing spent) without the gems, a price or a key.
    bool UnLockGameMode(GameType gametype);
    void SetScale();
    void HideWxPannel();
    void JumptoWxguid();
    void HideUnlockMask();

    // --- buttons
    void PlayButton();
    void SagaButton();
    void TowerButton();
    void EndlessGhoulsButton();
    void PlayTournamentButton();
    void OnlineBattleButton();

    // The gem-unlock button's action as ShowUnlockMask set it (tests press it).
    void PressUnlockGems();
    // The unlock-condition panel's mode, while it shows.
    GameType shownLockedType = GameType::CAMPAIGN;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    engine::ui::Widget* find(const char* path) const;
    void show(const char* path, bool visible) const;
    void bindButtons();
    void modeButton(GameType gametype, void (PlayMenu::*transition)());
    void TransitionToTower();
    void TransitionToSaga();
    void TransitionToEndlessGhouls();
    void TransitionToTournament();
    void TransitionToOnlineBattle();
    void Opened();
    bool started_ = false;
    bool wasOpen_ = false;
};

}  // namespace ardenfall
