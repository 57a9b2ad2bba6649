#pragma once
// The WeChat build's side panel on "QvJumpCanvasGo": a main button unfolding a row of entries
// (share for 30 gems, other games to try, rank, game circle, customer service), with red
// dots while a reward can still be had today. The cross-promotion page offers at most two
// games of the server's jump list not yet rewarded today; the customer-service page sends a
// text as report 7777. The WeChat share and jump are host calls this program does not make,
// so those two rewards are never marked pending and stay ungranted; the dots follow the
// report lists. Built in code like the short-video host's panel.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/ui/widget.h"
#include "services/ads/combin_qv_manager.h"

namespace engine {
class AudioSource;
class Object;
namespace ui {
class InputField;
class Text;
}  // namespace ui
}  // namespace engine

namespace ardenfall {

class TipManager;
class ShareManager;

// The cross-promotion page.
class NewGameManager {
public:
    std::array<engine::ui::Text*, 2> NameArr{};
    std::array<engine::ui::Text*, 2> TipArr{};
    engine::ui::Text* Rewardtip = nullptr;
    std::string Rewardtiptext = "体验新游戏,立即获得30钻石";
    CombinQvManager::Millis jumpdatetime = CombinQvManager::kMaxTime;
    bool jumpflag = false;
    std::int32_t jumpingProductid = 0;
    engine::ui::Widget* page = nullptr;

    void OnEnable(const ShareManager& panel);
    void JumpClick(ShareManager& panel, int idx);
    void CloseSelf();
    // The reward after a jump, once the player is back (each frame).
    void Update(ShareManager& panel);
};

// The customer-service page.
class ServiceManager {
public:
    static constexpr std::int32_t kReportId = 7777;
    static constexpr std::size_t kMinUnits = 10;   // more than this many UTF-16 units
    static constexpr std::size_t kMaxUnits = 500;  // a text travels in a GET query
    static constexpr CombinQvManager::Millis kSpacingMs = 600 * 1000;
    static constexpr const char* kSent = "已提交成功,我们会认真对待你反馈的问题,感谢你的反馈.";
    static constexpr const char* kNotSent = "提交失败,请检查网络后重试";
    static constexpr const char* kSending = "正在提交...";

    engine::ui::InputField* input = nullptr;
    engine::ui::Text* status = nullptr;
    bool isShowKeyboard = false;
    // The last accepted submission, for the whole run.
    static inline CombinQvManager::Millis pretime = CombinQvManager::kMinTime;

    void OnEnable();
    void Update();
    // Sends the text; the field says it was sent only once the report server took it.
    void SaveService(ShareManager& panel);
    void ShowKeyboard(engine::ui::InputField*) {}
    void HideKeyboard() {}

private:
    bool sending_ = false;
};

// The panel's look.
struct SharePanelLook {
    engine::Vec2 margin{12, 110};  // under the service panel's corner
    engine::Vec2 mainButtonSize{88, 72};
    engine::Vec2 entrySize{136, 60};
    engine::Vec2 detailSize{560, 340};
    engine::Vec2 markSize{20, 20};
    engine::Color mainButton{0.2f, 0.62f, 0.36f, 0.95f};
    engine::Color entry{0.16f, 0.17f, 0.22f, 0.94f};
    engine::Color detail{0.1f, 0.11f, 0.15f, 1.0f};
    engine::Color row{0.2f, 0.22f, 0.28f, 1.0f};
    engine::Color mark{0.9f, 0.08f, 0.08f, 1.0f};
    engine::Color label{1.0f, 0.95f, 0.82f, 1.0f};
    int fontSize = 22;
    int sortingOrder = 875;
};

class ShareManager : public engine::Component {
public:
    static constexpr std::int32_t SHARE_REPORTID = 88886;
    static constexpr std::int32_t JUMP_REPORTID = 88888;
    static constexpr std::int32_t kGems = 30;
    static inline ShareManager* Instance = nullptr;
    static inline SharePanelLook look;
    // Pays the panel's gems with the gem animation (the store installs it).
    static inline std::function<void(std::int32_t gems)> giveGems;
    // Whole random draws of the game choice (tests fix them).
    static inline std::function<std::uint32_t(std::uint32_t bound)> randomBelow;

    engine::ui::Widget* MainBtnGo = nullptr;
    engine::ui::Widget* SubBtnGo = nullptr;
    engine::ui::Widget* Detailgo = nullptr;
    engine::ui::Widget* Sharego = nullptr;
    engine::ui::Widget* NewGamego = nullptr;
    engine::ui::Widget* Rankgo = nullptr;
    engine::ui::Widget* Servicego = nullptr;
    engine::ui::Widget* GameCentergo = nullptr;
    TipManager* tipmanager = nullptr;
    std::array<engine::AudioClipPtr, 2> CloseBtnClickAudioCliplist;
    engine::AudioSource* CloseBtnClickAudioSource = nullptr;
    std::vector<nlohmann::json> ChoicedApplist;
    std::string sharerewardtip = "分享一次,可获30钻石";
    CombinQvManager::Millis Sharedatetime = CombinQvManager::kMaxTime;
    bool shareflag = false;
    NewGameManager newGame;
    ServiceManager service;

    static ShareManager* Build(engine::Object& go);
    static void SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error);
    static void ShowShareBanner();
    static void HideShareBanner();
    static std::int32_t GetJumpReportid(std::int32_t jumpproductid) { return jumpproductid + 100 * JUMP_REPORTID; }

    void JumpSubBtn();
    void JumpShare();
    void JumpNewGame();
    void JumpRank();
    void JumpCenter();
    void JumpService();
    void CloseJumpWindows();
    void HideDetail();
    void ClickBtnSound(bool Iserr);
    void AddFlyText(const std::string& content, int mode);
    void ShowTip(const std::string& content);
    bool UpdateRedtipShowState(bool forcehide);
    bool UpdateShareRedtipShowState();
    bool UpdateJumpRedtipShowState();
    void SetJumpData();
    std::string GetGameCenterPlaceRectStr() const;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    static void SetShown(engine::ui::Widget* w, bool shown);
    bool JumpRewardOpen(const nlohmann::json& game) const;
};

}  // namespace ardenfall
