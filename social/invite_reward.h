#pragma once
// The mini-game host's friends hub on the main menu: a friends board and a rank board (their
// bodies are the host's shared-data views, left blank here), the invite board with its reward
// and the invite tips. The invite reward pays gems once the player has invited the task's
// target of new players since the task began; each claim starts a new task. The task and the
// invite count live in the user record ("wxInviteData", "wxInviteNum").
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

// The widgets by path, on the canvas of the component's object.
class FriendsHubPart : public engine::Component {
protected:
    engine::ui::Widget* widget(const std::string& path) const;
    void show(const std::string& path, bool visible) const;
    void setInteractable(const std::string& path, bool on) const;
};

class FriendsBox : public FriendsHubPart {
public:
    static inline FriendsBox* instance = nullptr;
    std::string FriendsBody = "Panel/FriendsHub/FriendsBoard/Body";
    void showFriendsList();
    void awake() override;
    void onDestroy() override;
    static void registerComponent();
};

class RankListBox : public FriendsHubPart {
public:
    static inline RankListBox* instance = nullptr;
    std::string titleText = "Panel/FriendsHub/RankBoard/Title";
    std::string RankBody = "Panel/FriendsHub/RankBoard/Body";
    std::string shareButton = "Panel/FriendsHub/RankBoard/Share";
    std::string dataName = "score";
    void showRankList();
    // An empty title keeps the shown one; an empty data name ranks "score".
    void init(const std::string& title, const std::string& name);
    void shareRankList();
    void awake() override;
    void start() override;
    void onDestroy() override;
    static void registerComponent();
};

class InviteBox : public FriendsHubPart {
public:
    static inline InviteBox* instance = nullptr;
    static constexpr float kChangeLock = 2.0f;  // seconds
    std::string InviteBody = "Panel/FriendsHub/InviteBoard/Body";
    std::string changeBtn = "Panel/FriendsHub/InviteBoard/Change";
    void showInviteList();
    void resumeChangeBtn();
    void awake() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    float resumeIn_ = -1.0f;
};

class InviteTipsBox : public FriendsHubPart {
public:
    static inline InviteTipsBox* instance = nullptr;
    // A request to open the tips box, taken on the next frame.
    static inline bool showFlag = false;
    std::string InviteTipsBody = "Panel/FriendsHub/InviteTips/Body";
    void showInviteTipsList() {}
    void awake() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();
};

class InviteReward : public FriendsHubPart {
public:
    static inline InviteReward* instance = nullptr;
    // Raised when new invite data arrived (the host's invite message); the next frame reads it.
    static inline bool InviteDataSuccess = false;
    // The slots shown, "<HeadImg><i>" for i from 0; each holds a "Success" mark.
    static constexpr std::int32_t kSlots = 5;
    std::string HeadImg = "Panel/FriendsHub/InviteBoard/Slots/Slot";
    std::string InviteNumTxt = "Panel/FriendsHub/InviteBoard/Target";
    std::array<std::string, 2> RewardNumTxt{"Panel/FriendsHub/InviteBoard/Reward",
                                            "Panel/FriendsHub/InviteBoard/RewardBtn/Amount"};
    std::string progressBar = "Panel/FriendsHub/InviteBoard/Progress/Fill";
    std::string progressTxt = "Panel/FriendsHub/InviteBoard/Progress/Text";
    std::string RewardBtn = "Panel/FriendsHub/InviteBoard/RewardBtn";
    std::string RewardBtnLock = "Panel/FriendsHub/InviteBoard/RewardBtn/Lock";
    // baseline, target, reward.
    std::array<std::int32_t, 3> InviteData{0, 1, 100};
    // The new task's target, 1 to 5; unset: the engine's random.
    static inline std::function<std::int32_t()> drawTarget;

    // The reward of a task of `target` new invites begun at `inviteNum` invites.
    static std::int32_t RewardFor(std::int32_t target, std::int32_t inviteNum);
    // The stored task as text: each value followed by "|".
    static std::string TaskText(const std::array<std::int32_t, 3>& task);
    void initInvite();
    void ResetReward(std::int32_t inviteNum);
    void updateInvite();
    void clickRewardBtn();
    // How many of the task's invites are made (at most the target).
    std::int32_t Progress() const;
    void LockRewardButton();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    bool bound_ = false;
};

class AllFriendsList : public FriendsHubPart {
public:
    static inline AllFriendsList* instance = nullptr;
    // A share version the server announced; the red dots show while the player's is older.
    static inline std::int32_t serverVersion = -1;
    std::string allBox = "Panel/FriendsHub/Tabs";
    std::array<std::string, 3> allBtnArr{"Panel/FriendsHub/Tabs/Tab0", "Panel/FriendsHub/Tabs/Tab1",
                                         "Panel/FriendsHub/Tabs/Tab2"};
    std::array<std::string, 4> allBoxArr{"Panel/FriendsHub/FriendsBoard", "Panel/FriendsHub/RankBoard",
                                         "Panel/FriendsHub/InviteBoard", "Panel/FriendsHub/InviteTips"};
    std::array<std::string, 2> redDot{"Panel/FriendsHub/Tabs/Tab2/RedDot", "Panel/Friends/RedDot"};
    std::string closeButton = "Panel/FriendsHub/Tabs/Close";
    // The menu button that opens the hub (on the invite board: the other bodies are the host's).
    std::string openButton = "Panel/Friends";
    std::string tipsButton = "Panel/FriendsHub/InviteBoard/Tips";
    std::string tipsClose = "Panel/FriendsHub/InviteTips/Close";

    void showFriendsBox() { showTab(0); }
    void showRankListBox() { showTab(1); }
    void showInviteBox() { showTab(2); }
    void showInviteTipsBox();
    void hideAllBox();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void showTab(std::int32_t tab);
    void hideBoxes() const;
    bool bound_ = false;
};

// The hub's components and the host's invite message; idempotent.
void RegisterInviteComponents();

}  // namespace ardenfall
