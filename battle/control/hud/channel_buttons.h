#pragma once
// Buttons that follow the distribution channel: the battle HUD's no-ads and shop buttons
// (hudcommandas), a switch that hides a widget on chosen kinds of build (CtrlWxBtHide), a
// holder of alternative rectangles nothing reads (CtrlWxBtPos), and the HUD's command
// buttons placed per channel (CtrlBCmdPos). The kinds of build are the WeChat mini-game
// build, the "tt" channel and every other channel.
//
// Each names its widgets by name in the canvas of its object.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/render/vec2.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class hudcommandas : public engine::Component {
public:
    static constexpr const char* kNoAdsSku = "sku_no_ads";
    static constexpr std::int32_t kNoAdsStorePosition = 4;

    std::string noadvgo = "NoAds";
    std::string buygo = "Buy";
    std::string shopgo = "Shop";

    static void registerComponents();
    void awake() override;
    void onEnable() override;
    void update() override;

    void PaynoAdv();
    void OpenShop();
    static bool NeedShowBuyButton() { return false; }

private:
    void Bind();
    bool bound_ = false;
    engine::ui::Widget* noadv_ = nullptr;
    engine::ui::Widget* buy_ = nullptr;
};

class CtrlWxBtHide : public engine::Component {
public:
    std::string NeedCtrlGo;
    bool HideForWx = false;
    bool HideForBt = false;
    bool HideForAndroid = false;

    static void registerComponents();
    void onEnable() override;
    // Whether the widget stays hidden on this build.
    bool HiddenHere() const;
};

class CtrlWxBtPos : public engine::Component {
public:
    std::string CommonRecttran;
    std::string WxRectTran;
    std::string BtRectTran;
    static void registerComponents();
};

class CtrlBCmdPos : public engine::Component {
public:
    enum class Build { WECHAT = 0, TT = 1, OTHER = 2 };
    enum Rect {
        CTRL_BTN,
        HUD_CMD,
        PAUSE_BTN,
        GARRION_BTN,
        DEFEND_BTN,
        DEFEND_T_BTN,
        ATTACK_BTN,
        ATTACK_T_BTN,
        RECT_COUNT
    };
    // The anchored position of each rectangle on each kind of build.
    static const std::array<std::array<engine::Vec2, 3>, RECT_COUNT>& Table();
    static Build CurrentBuild();

    std::string CtrlBtnRectTransform = "Deselect";
    std::string HudCmdRectTransform = "Strategy";
    std::string PauseBtnRectTransform = "Pause";
    std::string GarrionBtnRectTransform = "Garrison";
    std::string DefendBtnRectTransform = "Defend";
    std::string DefendTBtnRectTransform = "TowerDefend";
    std::string AttackBtnRectTransform = "Attack";
    std::string AttackTBtnRectTransform = "TowerAttack";

    static void registerComponents();
    void start() override;
    // Our HUD is laid out for the other channels: each rectangle moves by its build's
    // position less the other channels' one, so those builds keep the layout as drawn.
    void Apply(Build build);

private:
    bool applied_ = false;
};

}  // namespace ardenfall
