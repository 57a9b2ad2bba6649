/*
 * Ties HUD widgets to the distribution channel and wires the no-ads and shop taps. Widgets are
 * looked up by name under the component's object, and an empty or unmatched name leaves that
 * widget out instead of stopping the rest. hudcommandas looks its widgets up once, then follows
 * QvCallback::CanShowNoadv from frame to frame, while CtrlWxBtHide decides again at each enable.
 * CtrlBCmdPos shifts its rectangles once, at start, by a difference taken from its table.
 */
#include "battle/control/hud/channel_buttons.h"

#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/pause_menu.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

// An empty name means the field was left unset, so no search is made for it.
engine::ui::Widget* Named(engine::Object& o, const std::string& name) {
    return name.empty() ? nullptr : hud_widgets::Find(o, name);
}

// The cast gives null both for a missing widget and for one that is no Button, so either is
// skipped quietly. Handlers are appended, so wiring the same button twice would run its action
// twice per tap.
void OnTap(engine::ui::Widget* w, std::function<void()> action) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w)) b->onClick.push_back(std::move(action));
}

}  // namespace

// --- hudcommandas

void hudcommandas::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<hudcommandas>("hudcommandas")
        .field("noadvgo", &hudcommandas::noadvgo)
        .field("buygo", &hudcommandas::buygo)
        .field("shopgo", &hudcommandas::shopgo);
}

void hudcommandas::Bind() {
    // Both awake and onEnable come through here; the flag keeps the tap handlers from being added
    // again at each enable.
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    noadv_ = Named(o, noadvgo);
    buy_ = Named(o, buygo);
    OnTap(noadv_, [this] { PaynoAdv(); });
    OnTap(Named(o, shopgo), [this] { OpenShop(); });
}

void hudcommandas::awake() { Bind(); }

void hudcommandas::onEnable() {
    Bind();
    // Starts hidden at each enable; update raises it again once CanShowNoadv is true.
    if (noadv_) noadv_->active = false;
    if (buy_) buy_->active = false;
}

void hudcommandas::update() {
    // Written only on a difference, so the widget is touched when the flag flips and not in each
    // frame.
    if (noadv_ && noadv_->active != QvCallback::CanShowNoadv) noadv_->active = QvCallback::CanShowNoadv;
}

void hudcommandas::PaynoAdv() {
    if (!Progress().CanShowNoAdvPay()) return GConfigdata::PlayErrSound();
    Progress().Purchase(kNoAdsSku, kNoAdsStorePosition);
    GConfigdata::PlayButtonSound();
}

void hudcommandas::OpenShop() {
    Hud* hud = Hud::Instance;
    // A missing HUD, a HUD without a pause menu and a menu object without the component all end as
    // null, and the tap then gives just the error sound.
    PauseMenu* menu = hud && hud->pauseMenu ? hud->pauseMenu->getComponent<PauseMenu>() : nullptr;
    if (!menu) return GConfigdata::PlayErrSound();
    GConfigdata::PlayButtonSound();
    Progress().UpdateBattleFailState(-1);
    menu->ShowPauseMenu(true);
}

// --- CtrlWxBtHide

void CtrlWxBtHide::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<CtrlWxBtHide>("CtrlWxBtHide")
        .field("NeedCtrlGo", &CtrlWxBtHide::NeedCtrlGo)
        .field("HideForWx", &CtrlWxBtHide::HideForWx)
        .field("HideForBt", &CtrlWxBtHide::HideForBt)
        .field("HideForAndroid", &CtrlWxBtHide::HideForAndroid);
}

bool CtrlWxBtHide::HiddenHere() const {
    // A WeChat build whose HideForWx is off is not yet shown: it falls through to the flags below.
    // With IsBT false and HideForAndroid set, the widget is hidden there too.
    if (QvCallback::IsWeixin() && HideForWx) return true;
    // The WeChat build counts among the other channels here.
    return QvCallback::IsBT() ? HideForBt : HideForAndroid;
}

void CtrlWxBtHide::onEnable() {
    engine::ui::Widget* w = Named(gameObject(), NeedCtrlGo);
    if (!w) return;
    // Assigned both ways, so enabling also shows a widget that was inactive before.
    w->active = !HiddenHere();
}

// --- CtrlWxBtPos

void CtrlWxBtPos::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<CtrlWxBtPos>("CtrlWxBtPos")
        .field("CommonRecttran", &CtrlWxBtPos::CommonRecttran)
        .field("WxRectTran", &CtrlWxBtPos::WxRectTran)
        .field("BtRectTran", &CtrlWxBtPos::BtRectTran);
}

// --- CtrlBCmdPos

const std::array<std::array<engine::Vec2, 3>, CtrlBCmdPos::RECT_COUNT>& CtrlBCmdPos::Table() {
    // WeChat, "tt", other channels. -70.39999f is the float just above -70.4, as stored.
    static const std::array<std::array<engine::Vec2, 3>, RECT_COUNT> table = {{
        {{{340.0f, -70.39999f}, {340.0f, -70.39999f}, {375.3767f, -70.39999f}}},
        {{{0.0f, 0.0f}, {0.0f, 0.0f}, {15.0f, 15.0f}}},
        {{{-34.0f, -85.0f}, {-30.0f, -105.0f}, {-42.5f, -42.5f}}},
        {{{-42.0f, -4.0f}, {-48.0f, -20.0f}, {-35.0f, 32.5f}}},
        {{{-4.0f, -57.0f}, {7.0f, -57.0f}, {-3.0f, -15.0f}}},
        {{{-4.0f, -57.0f}, {7.0f, -57.0f}, {-3.0f, -15.0f}}},
        {{{66.0f, -82.0f}, {66.0f, -82.0f}, {47.5f, -50.0f}}},
        {{{66.0f, -82.0f}, {66.0f, -82.0f}, {47.5f, -50.0f}}},
    }};
    return table;
}

CtrlBCmdPos::Build CtrlBCmdPos::CurrentBuild() {
    // WeChat is asked first and wins should both checks hold.
    if (QvCallback::IsWeixin()) return Build::WECHAT;
    if (QvCallback::IsBT()) return Build::TT;
    return Build::OTHER;
}

void CtrlBCmdPos::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<CtrlBCmdPos>("CtrlBCmdPos")
        .field("CtrlBtnRectTransform", &CtrlBCmdPos::CtrlBtnRectTransform)
        .field("HudCmdRectTransform", &CtrlBCmdPos::HudCmdRectTransform)
        .field("PauseBtnRectTransform", &CtrlBCmdPos::PauseBtnRectTransform)
        .field("GarrionBtnRectTransform", &CtrlBCmdPos::GarrionBtnRectTransform)
        .field("DefendBtnRectTransform", &CtrlBCmdPos::DefendBtnRectTransform)
        .field("DefendTBtnRectTransform", &CtrlBCmdPos::DefendTBtnRectTransform)
        .field("AttackBtnRectTransform", &CtrlBCmdPos::AttackBtnRectTransform)
        .field("AttackTBtnRectTransform", &CtrlBCmdPos::AttackTBtnRectTransform);
}

void CtrlBCmdPos::start() { Apply(CurrentBuild()); }

void CtrlBCmdPos::Apply(Build build) {
    // The move is relative to where the rectangle stands, so a second pass would add the offset
    // again. The flag is set whatever the build, so a later call with another build changes
    // nothing.
    if (applied_) return;
    applied_ = true;
    // Must keep the order of the Rect enum, because the index r also picks the row of Table().
    const std::string* names[RECT_COUNT] = {&CtrlBtnRectTransform,    &HudCmdRectTransform,    &PauseBtnRectTransform,
                                            &GarrionBtnRectTransform, &DefendBtnRectTransform, &DefendTBtnRectTransform,
                                            &AttackBtnRectTransform,  &AttackTBtnRectTransform};
    const auto column = static_cast<std::size_t>(build);
    const auto common = static_cast<std::size_t>(Build::OTHER);
    for (std::size_t r = 0; r < RECT_COUNT; ++r) {
        engine::ui::Widget* w = Named(gameObject(), *names[r]);
        if (!w) {
            // An unset name is a valid choice and passes silently; a name that finds nothing is
            // logged, and the remaining rectangles are still placed.
            if (!names[r]->empty()) engine::logger("hud")->error("the HUD has no rectangle \"{}\" to place", *names[r]);
            continue;
        }
        // For the pause button on WeChat, (-34, -85) less (-42.5, -42.5) moves it by (8.5, -42.5).
        // For Build::OTHER both columns are the same and the shift is zero.
        w->rect.anchoredPosition = w->rect.anchoredPosition + (Table()[r][column] - Table()[r][common]);
    }
}

}  // namespace ardenfall
