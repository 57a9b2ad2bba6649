#pragma once
// The short-video host's side service panel on "BTAdcanvas": a button opening a row of
// entries (share, new game, rankings, game centre, customer service) with red marks for
// pending items. Most entries only tell the player they are not open yet, with the error
// click. The panel's widgets are built in code from BATAdPanelLook (the services layer has
// no template loader); the component only needs the references below.
#include <array>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/ui/widget.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace ardenfall {

class TipManager;

// The panel's look: sizes and colours of its widgets.
struct BATAdPanelLook {
    // The main button's top left corner: the menus leave the screen's top left corner free.
    engine::Vec2 anchor{0.0f, 1.0f};
    engine::Vec2 margin{12, 16};
    engine::Vec2 mainButtonSize{88, 88};
    engine::Vec2 entrySize{150, 64};
    engine::Vec2 detailSize{520, 300};
    engine::Vec2 markSize{22, 22};
    engine::Color mainButton{0.93f, 0.36f, 0.25f, 0.95f};
    engine::Color entry{0.16f, 0.17f, 0.22f, 0.94f};
    engine::Color detail{0.1f, 0.11f, 0.15f, 1.0f};
    engine::Color mark{0.9f, 0.08f, 0.08f, 1.0f};
    engine::Color label{1.0f, 0.95f, 0.82f, 1.0f};
    int fontSize = 24;
    int sortingOrder = 880;  // over the menus, under the floating texts
};

class BATAdServiceManager : public engine::Component {
public:
    static inline BATAdServiceManager* Instance = nullptr;

    engine::ui::Widget* MainBtnGo = nullptr;
    engine::ui::Widget* SubBtnGo = nullptr;
    engine::ui::Widget* Detailgo = nullptr;
    engine::ui::Widget* Sharego = nullptr;
    engine::ui::Widget* NewGamego = nullptr;
    engine::ui::Widget* Rankgo = nullptr;
    engine::ui::Widget* Servicego = nullptr;
    engine::ui::Widget* GameCentergo = nullptr;
    TipManager* tipmanager = nullptr;
    // 0 normal click, 1 error click.
    std::array<engine::AudioClipPtr, 2> CloseBtnClickAudioCliplist;
    engine::AudioSource* CloseBtnClickAudioSource = nullptr;
    std::string sharerewardtip = "分享一次,可获30钻石";
    bool shareflag = false;

    static inline BATAdPanelLook look;

    // Builds the panel canvas, its widgets and this component on `go`; awake runs here, so
    // a second panel destroys its object at once.
    static BATAdServiceManager* Build(engine::Object& go);
    // Fills the click clips that are still missing (the sounds load after the panel).
    static void SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error);

    static void ShowBATAIcon();
    static void HideBATAIcon();

    void JumpSubBtn();
    void JumpShare();
    void JumpNewGame();
    void JumpRank();
    void JumpCenter();
    void JumpService();
    void CloseJumpWindows();

    // Sets the tip's text and mode without showing it.
    void AddFlyText(const std::string& content, int mode);
    bool UpdateRedtipShowState(bool forcehide);
    bool UpdateShareRedtipShowState();
    bool UpdateJumpRedtipShowState();
    void HideDetail();
    void ClickBtnSound(bool Iserr);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void ShowTip(const std::string& content);
    static void SetShown(engine::ui::Widget* w, bool shown);
};

}  // namespace ardenfall
