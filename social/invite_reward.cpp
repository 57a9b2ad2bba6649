/*
 * Runs the friends hub: its tabs and boards, and the invite task with its payout. The host's
 * message stores the invite count and raises InviteDataSuccess; InviteReward takes the flag on its
 * next update, reads the task again through initInvite and redraws the board. A claim pays, starts
 * a new task from the current count and redraws. The task lives both in InviteData and, as text,
 * in UserData::wxInviteData, so a change to it is written to the record and saved at once. The
 * components reach one another through static `instance` pointers, which are checked for null
 * before use.
 */
#include "social/invite_reward.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "progress/gem_controller.h"
#include "services/gconfig_data.h"
#include "services/js_call.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {
namespace {

auto log() { return engine::logger("social"); }

// Only the mini-game host (or the editor) draws the boards' bodies.
bool BoardsLive() { return QvCallback::IsWeixin() || QvCallback::IsEditor(); }

// The first component to wake keeps the slot; a later one of the same type runs without being the
// instance.
template <class T>
void Register(T*& slot, T* self) {
    if (!slot) slot = self;
}
// Only the holder empties the slot, so destroying a duplicate leaves the registered component
// reachable.
template <class T>
void Unregister(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

// A null widget, or one that is not a Text, is passed over, so callers hand in lookups unchecked.
void SetText(engine::ui::Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->text = text;
}

}  // namespace

engine::ui::Widget* FriendsHubPart::widget(const std::string& path) const {
    return engine::ui::CanvasWidgetAt(*this, path);
}

// A path with no widget is ignored here and in setInteractable, so a canvas that lacks parts of
// the hub does no harm.
void FriendsHubPart::show(const std::string& path, bool visible) const {
    if (engine::ui::Widget* w = widget(path)) w->active = visible;
}

void FriendsHubPart::setInteractable(const std::string& path, bool on) const {
    if (engine::ui::Widget* w = widget(path)) w->interactable = on;
}

// --- the boards' bodies

void FriendsBox::showFriendsList() {
    if (BoardsLive()) GConfigdata::PlayButtonSound();
}
void FriendsBox::awake() { Register(instance, this); }
void FriendsBox::onDestroy() { Unregister(instance, this); }
void FriendsBox::registerComponent() {
    engine::ComponentRegistry::instance().add<FriendsBox>("FriendsBox").field("FriendsBody", &FriendsBox::FriendsBody);
}

void RankListBox::showRankList() {
    if (!BoardsLive()) return;
    GConfigdata::PlayButtonSound();
    // Both arguments empty: the title stays as shown, while dataName goes back to "score" whatever
    // an earlier init chose.
    init("", "");
}

void RankListBox::init(const std::string& title, const std::string& name) {
    if (!title.empty()) SetText(widget(titleText), title);
    dataName = name.empty() ? "score" : name;
}

void RankListBox::shareRankList() {
    if (QvCallback::IsWeixin()) return;
    log()->info("ShareGame click success");
}

void RankListBox::awake() { Register(instance, this); }
void RankListBox::start() {
    if (auto* b = dynamic_cast<engine::ui::Button*>(widget(shareButton)))
        b->onClick.push_back([this] { shareRankList(); });
}
void RankListBox::onDestroy() { Unregister(instance, this); }
void RankListBox::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<RankListBox>("RankListBox")
        .field("titleText", &RankListBox::titleText)
        .field("RankBody", &RankListBox::RankBody)
        .field("shareButton", &RankListBox::shareButton);
}

void InviteBox::showInviteList() {
    if (!BoardsLive()) return;
    GConfigdata::PlayButtonSound();
    // The change button stays locked for kChangeLock seconds, counted down in update. Showing the
    // board again within that time starts the count afresh.
    setInteractable(changeBtn, false);
    resumeIn_ = kChangeLock;
}

void InviteBox::resumeChangeBtn() {
    resumeIn_ = -1.0f;
    setInteractable(changeBtn, true);
}

void InviteBox::update() {
    // Negative means no countdown is running. resumeChangeBtn sets it back to -1, so the button is
    // released once per lock.
    if (resumeIn_ < 0.0f) return;
    resumeIn_ -= engine::currentTime().deltaTime();
    if (resumeIn_ <= 0.0f) resumeChangeBtn();
}

void InviteBox::awake() { Register(instance, this); }
void InviteBox::onDestroy() { Unregister(instance, this); }
void InviteBox::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<InviteBox>("InviteBox")
        .field("InviteBody", &InviteBox::InviteBody)
        .field("changeBtn", &InviteBox::changeBtn);
}

void InviteTipsBox::awake() { Register(instance, this); }
void InviteTipsBox::update() {
    // The request stays raised until both the hub and the tips body exist, so one made before the
    // menu is built is not lost.
    if (!showFlag || !AllFriendsList::instance || !widget(InviteTipsBody)) return;
    showFlag = false;
    AllFriendsList::instance->showInviteTipsBox();
}
void InviteTipsBox::onDestroy() { Unregister(instance, this); }
void InviteTipsBox::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<InviteTipsBox>("InviteTipsBox")
        .field("InviteTipsBody", &InviteTipsBox::InviteTipsBody);
}

// --- the invite reward

std::int32_t InviteReward::RewardFor(std::int32_t target, std::int32_t inviteNum) {
    // Target 3 begun at 4 invites pays 3 * (8 + 120) = 384; begun at 10 it pays 3 * (20 + 130) =
    // 450.
    return target * (2 * inviteNum + (inviteNum >= 10 ? 130 : 120));
}

std::string InviteReward::TaskText(const std::array<std::int32_t, 3>& task) {
    std::string text;
    for (std::int32_t v : task) text += std::to_string(v) + "|";
    return text;
}

void InviteReward::initInvite() {
    const std::string& stored = UserData::wxInviteData;
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0;
    // Takes at most three parts, so the "|" that TaskText puts after the last value adds no
    // fourth: "4|3|384|" gives 4, 3 and 384, while "4|3" stops at two and counts as cut short. The
    // parts are views into the stored text and must be read before wxInviteData is assigned again.
    for (std::size_t start = 0; start <= stored.size() && count < 3 && !stored.empty();) {
        const std::size_t bar = stored.find('|', start);
        parts[count++] = std::string_view(stored).substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (stored.empty()) {
        // No task text and no invites means a new player, who gets the task InviteData holds,
        // "0|1|100|" by default. With invites already counted, the text was lost, and a new task
        // starts from the present count so that old invites do not pay again.
        if (UserData::wxInviteNum <= 0) {
            log()->info("未邀请过");
            UserData::wxInviteData = TaskText(InviteData);
            UserData::Save();
        } else {
            log()->info("本地无数据，之前服务器邀请过，可能被清了数据");
            ResetReward(UserData::wxInviteNum);
        }
    } else if (count < 3) {
        // A task text cut short cannot be trusted for any of its values: start a new task.
        log()->info("本地邀请数据不全：{}", stored);
        ResetReward(UserData::wxInviteNum);
    } else {
        log()->info("本地初始化过邀请数据 {}", stored);
        for (std::size_t i = 0; i < 3; ++i) {
            if (parts[i].empty()) continue;
            std::int32_t v = 0;
            const auto [end, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v);
            // The whole part must be a number: "12x" is refused. A refused or empty part leaves
            // the value InviteData already had.
            if (ec == std::errc() && end == parts[i].data() + parts[i].size()) InviteData[i] = v;
        }
        // A target below one would pay without a single invite.
        if (InviteData[1] < 1) {
            ResetReward(UserData::wxInviteNum);
        } else if (UserData::wxInviteNum < InviteData[0]) {
            // The count fell below the task's baseline. With "10|3|450|" and a count of 4, the
            // baseline becomes 4, so three more invites finish the task; left at 10, it would take
            // nine. Target and reward stay as they were.
            InviteData[0] = UserData::wxInviteNum;
            UserData::wxInviteData = TaskText(InviteData);
            UserData::Save();
        }
    }
    updateInvite();
}

void InviteReward::ResetReward(std::int32_t inviteNum) {
    std::int32_t target = 1;
    // The drawTarget hook goes first, then the engine's random if a world exists; with neither,
    // the target is 1.
    if (drawTarget) target = drawTarget();
    else if (engine::World::currentOrNull()) target = engine::currentRandom().range(1, 6);
    // Must come before the reward is worked out. It holds any drawTarget result to what the board
    // can show and keeps the target from reaching 0, which would count as finished at once.
    target = std::clamp(target, 1, kSlots);
    const std::int32_t reward = RewardFor(target, inviteNum);
    log()->info("新设置的参数：   {}   {}", target, reward);
    InviteData = {inviteNum, target, reward};
    UserData::wxInviteData = TaskText(InviteData);
    UserData::Save();
}

std::int32_t InviteReward::Progress() const {
    // Baseline 4, target 3 and a count of 9 give 3, not 5; a count below the baseline gives 0.
    return std::max(0, std::min(InviteData[1], UserData::wxInviteNum - InviteData[0]));
}

void InviteReward::LockRewardButton() {
    setInteractable(RewardBtn, false);
    show(RewardBtnLock, true);
}

void InviteReward::updateInvite() {
    // Locked first and released at the end only for a finished task, so the redraw after a claim
    // closes the button again.
    LockRewardButton();
    SetText(widget(InviteNumTxt), std::to_string(InviteData[1]));
    for (const std::string& path : RewardNumTxt) SetText(widget(path), std::to_string(InviteData[2]));
    const std::int32_t target = InviteData[1], progress = Progress();
    log()->info("本次已成功邀请：   {}", progress);
    // The board holds as many slots as a task can ask for; the target's first ones show.
    for (std::int32_t i = 0; i < kSlots; ++i) {
        engine::ui::Widget* slot = widget(HeadImg + std::to_string(i));
        if (!slot) continue;
        slot->active = i < target;
        // Centres the visible slots, 88 units apart: a target of 3 puts them at -88, 0 and 88, a
        // target of 2 at -44 and 44.
        slot->rect.anchoredPosition.x = (static_cast<float>(i) - static_cast<float>(target - 1) / 2.0f) * 88.0f;
        if (engine::ui::Widget* success = slot->find("Success")) success->active = i < progress;
    }
    const float fill = target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 0.0f;
    if (auto* bar = dynamic_cast<engine::ui::Image*>(widget(progressBar))) bar->fillAmount = fill;
    log()->info("progressNum     {}     {} {}", progress, target, fill);
    SetText(widget(progressTxt), std::to_string(progress) + "/" + std::to_string(target));
    if (progress >= target) {
        setInteractable(RewardBtn, true);
        show(RewardBtnLock, false);
    }
}

void InviteReward::clickRewardBtn() {
    // Only a finished task pays; the lock is what a player sees, this is what holds.
    if (Progress() < InviteData[1]) {
        GConfigdata::PlayErrSound();
        return;
    }
    // Pay before ResetReward, which overwrites InviteData[2] with the next task's reward.
    GemController::GiveGems(InviteData[2], "Purchase Gems", true);
    // The new baseline is the full current count, so invites beyond the old target are not carried
    // over.
    ResetReward(UserData::wxInviteNum);
    updateInvite();
}

void InviteReward::awake() { Register(instance, this); }

void InviteReward::start() {
    // bound_ keeps a repeated start from adding a second handler. With two, one click would pay
    // and then play the error sound, as the new task has no progress yet.
    if (auto* b = dynamic_cast<engine::ui::Button*>(widget(RewardBtn)); b && !bound_) {
        b->onClick.push_back([this] { clickRewardBtn(); });
        bound_ = true;
    }
    // The task stands from the first showing, so a new player's first invites count toward it
    // (left until invite data arrives, a first invite would be taken for a lost task).
    initInvite();
}

void InviteReward::update() {
    // The flag is static, so a message that arrives while no reward board exists waits here for
    // the next one.
    if (!InviteDataSuccess) return;
    InviteDataSuccess = false;
    initInvite();
}

void InviteReward::onDestroy() { Unregister(instance, this); }

void InviteReward::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<InviteReward>("InviteReward")
        .field("HeadImg", &InviteReward::HeadImg)
        .field("InviteNumTxt", &InviteReward::InviteNumTxt)
        .field("progressBar", &InviteReward::progressBar)
        .field("progressTxt", &InviteReward::progressTxt)
        .field("RewardBtn", &InviteReward::RewardBtn)
        .field("RewardBtnLock", &InviteReward::RewardBtnLock);
}

// --- the hub

void AllFriendsList::hideBoxes() const {
    for (const std::string& box : allBoxArr) show(box, false);
}

// `tab` (0 to 2) indexes allBtnArr and allBoxArr alike, so their order must match. The chosen
// tab's button is disabled while its board is open.
void AllFriendsList::showTab(std::int32_t tab) {
    GConfigdata::PlayButtonSound();
    show(allBox, true);
    hideBoxes();
    for (const std::string& b : allBtnArr) setInteractable(b, true);
    setInteractable(allBtnArr[static_cast<std::size_t>(tab)], false);
    show(allBoxArr[static_cast<std::size_t>(tab)], true);
    switch (tab) {
        case 0:
            if (FriendsBox::instance) FriendsBox::instance->showFriendsList();
            break;
        case 1:
            if (RankListBox::instance) RankListBox::instance->showRankList();
            break;
        default:
            if (InviteBox::instance) InviteBox::instance->showInviteList();
            if (InviteReward::instance) InviteReward::instance->LockRewardButton();
            break;
    }
}

void AllFriendsList::showInviteTipsBox() {
    // This hides the tab bar along with the Close button under it; the way out of the tips is
    // tipsClose, which leads back to the invite board.
    show(allBox, false);
    hideBoxes();
    for (const std::string& b : allBtnArr) setInteractable(b, true);
    show(allBoxArr[3], true);
    if (InviteTipsBox::instance) InviteTipsBox::instance->showInviteTipsList();
}

void AllFriendsList::hideAllBox() {
    GConfigdata::PlayButtonSound();
    show(allBox, false);
    hideBoxes();
}

void AllFriendsList::awake() { Register(instance, this); }

void AllFriendsList::start() {
    if (bound_) return;
    bound_ = true;
    auto on = [this](const std::string& path, auto action) {
        // Buttons missing from the canvas are skipped; the others call the given member function
        // on this hub.
        if (auto* b = dynamic_cast<engine::ui::Button*>(widget(path))) b->onClick.push_back([this, action] { (this->*action)(); });
    };
    on(allBtnArr[0], &AllFriendsList::showFriendsBox);
    on(allBtnArr[1], &AllFriendsList::showRankListBox);
    on(allBtnArr[2], &AllFriendsList::showInviteBox);
    on(closeButton, &AllFriendsList::hideAllBox);
    on(openButton, &AllFriendsList::showInviteBox);
    on(tipsButton, &AllFriendsList::showInviteTipsBox);
    on(tipsClose, &AllFriendsList::showInviteBox);
}

void AllFriendsList::update() {
    if (instance != this || !widget(redDot[0])) return;
    // serverVersion is -1 until the host's message arrives, so no dot shows before that. Checked
    // each frame, the dots go out as soon as wxShareVersion catches up: 1 against an announced 2
    // shows them, 2 does not.
    const bool due = serverVersion > 0 && UserData::wxShareVersion < serverVersion;
    for (const std::string& dot : redDot) show(dot, due);
}

void AllFriendsList::onDestroy() { Unregister(instance, this); }

void AllFriendsList::registerComponent() {
    engine::ComponentRegistry::instance().add<AllFriendsList>("AllFriendsList").field("allBox", &AllFriendsList::allBox);
}

void RegisterInviteComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    FriendsBox::registerComponent();
    RankListBox::registerComponent();
    InviteBox::registerComponent();
    InviteTipsBox::registerComponent();
    InviteReward::registerComponent();
    AllFriendsList::registerComponent();
    // The host's invite message: the invite count and the share version the server announces.
    JSCall::onInviteInfo = [](std::int32_t inviteNum, std::int32_t shareVersion) {
        // The count is stored before the flag is raised, so initInvite works with the new one.
        // Only static state is touched, so the message may come while no hub component exists.
        UserData::wxInviteNum = inviteNum;
        UserData::Save();
        AllFriendsList::serverVersion = shareVersion;
        InviteReward::InviteDataSuccess = true;
    };
}

}  // namespace ardenfall
