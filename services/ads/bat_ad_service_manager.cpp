/*
 * Builds the service panel's widgets in code and runs its clicks: the main button folds a row of
 * entries in and out, and an entry opens a page in the detail frame, starts a share or shows a
 * tip. Build makes the widgets first, then the component, then the click handlers and widget
 * references, and gives up if awake finds another panel registered. The handlers share those
 * references, the tip manager and the static Instance; what is visible rests on the widgets'
 * active flags. Clicks stay silent until SetClickClips supplies the clips.
 */
#include "services/ads/bat_ad_service_manager.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/fly_text.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

// The reset just forgets the pointer; it does not destroy the panel object.
engine::ResetRegistrar reset("BATAdServiceManager", [] { BATAdServiceManager::Instance = nullptr; });

using engine::ui::RectTransform;

// The text stretches over its parent and takes no raycasts, so a press on a labelled button
// reaches the button and not the text.
engine::ui::Text& Label(engine::ui::Widget& parent, const std::string& text, int size) {
    auto& label = parent.add<engine::ui::Text>("Text");
    label.rect = RectTransform::stretch();
    label.raycastTarget = false;
    label.text = text;
    label.color = BATAdServiceManager::look.label;
    label.style.size = size;
    label.style.align = engine::TextAlign::Center;
    label.style.verticalAlign = engine::TextVerticalAlign::Middle;
    return label;
}

// The red mark in a widget's top right corner; hidden until the marks are updated.
void Mark(engine::ui::Widget& parent) {
    const BATAdPanelLook& look = BATAdServiceManager::look;
    // The name is a key: the update methods look the mark up with find("newtip"), so a rename here
    // must be made there too.
    auto& mark = parent.add<engine::ui::Image>("newtip");
    mark.raycastTarget = false;
    mark.color = look.mark;
    mark.rect = RectTransform::fixed({1, 1}, {-4, -4}, look.markSize, {1, 1});
    mark.active = false;
}

// Entries are laid out by index with a gap of 8: with the default width of 150, index 2 starts at
// x = 2 * 158 = 316. The click closure keeps a reference to the panel, which therefore has to live
// as long as the button; both hang on the same object.
engine::ui::Button& Entry(engine::ui::Widget& row, const char* name, const std::string& text, int index,
                          BATAdServiceManager& panel, void (BATAdServiceManager::*handler)()) {
    const BATAdPanelLook& look = BATAdServiceManager::look;
    auto& button = row.add<engine::ui::Button>(name);
    button.color = look.entry;
    button.rect = RectTransform::fixed({0, 0.5f}, {index * (look.entrySize.x + 8), 0}, look.entrySize, {0, 0.5f});
    Label(button, text, look.fontSize);
    button.onClick.push_back([&panel, handler] { (panel.*handler)(); });
    return button;
}

// A page fills the detail frame less a margin, with a title 48 high at its top; the body ends 56
// below that top, which leaves 8 between them. Pages start inactive, since they lie on top of each
// other in the same frame.
engine::ui::Widget& Page(engine::ui::Widget& detail, const char* name, const std::string& title,
                         const std::string& body) {
    const BATAdPanelLook& look = BATAdServiceManager::look;
    auto& page = detail.add<engine::ui::Widget>(name);
    page.rect = RectTransform::stretch({16, 56}, {-16, -16});
    auto& head = page.add<engine::ui::Widget>("Title");
    head.rect = RectTransform::fixed({0.5f, 1}, {0, 0}, {look.detailSize.x - 40, 48}, {0.5f, 1});
    Label(head, title, look.fontSize + 4);
    auto& text = page.add<engine::ui::Widget>("Body");
    text.rect = RectTransform::stretch({0, 0}, {0, -56});
    Label(text, body, look.fontSize - 2);
    page.active = false;
    return page;
}

}  // namespace

// Returns null when another panel is already registered, so the caller must check the result
// before using it.
BATAdServiceManager* BATAdServiceManager::Build(engine::Object& go) {
    auto& canvasComponent = go.addComponent<engine::ui::CanvasComponent>();
    engine::ui::Canvas& canvas = canvasComponent.canvas();
    canvas.sortingOrder = look.sortingOrder;

    // The widgets are bound before the component exists, so its awake sees them all.
    auto& main = canvas.add<engine::ui::Button>("MainBtn");
    main.color = look.mainButton;
    main.rect = RectTransform::fixed(look.anchor, {look.margin.x, -look.margin.y}, look.mainButtonSize, {0, 1});
    Label(main, "服务", look.fontSize + 2);
    Mark(main);

    auto& row = canvas.add<engine::ui::Widget>("SubBtn");
    // Centres the lower row on the main button: with the defaults 16 + (88 - 64) / 2 = 28, so both
    // have their middle 60 below the anchor.
    const float rowTop = look.margin.y + (look.mainButtonSize.y - look.entrySize.y) / 2;
    // The 5 is the number of entries added below and has to grow with them; the default width is 5
    // * 158 = 790.
    row.rect = RectTransform::fixed(look.anchor, {look.margin.x * 2 + look.mainButtonSize.x, -rowTop},
                                    {5 * (look.entrySize.x + 8), look.entrySize.y}, {0, 1});
    row.active = false;

    auto& detail = canvas.add<engine::ui::Image>("Detail");
    detail.color = look.detail;
    detail.rect = RectTransform::fixed({0.5f, 0.5f}, {0, -20}, look.detailSize);
    detail.active = false;

    auto& tip = canvas.add<engine::ui::Image>("Tip");
    tip.raycastTarget = false;
    tip.color = {0.08f, 0.08f, 0.1f, 0.88f};
    tip.rect = RectTransform::fixed({0.5f, 0.3f}, {0, 0}, {460, 64});
    tip.active = false;
    auto& tipText = Label(tip, "", look.fontSize);

    // awake runs inside this call and either claims Instance or destroys the object, which is what
    // the next line tests.
    auto& panel = go.addComponent<BATAdServiceManager>();
    if (Instance != &panel) return nullptr;  // a second panel: its object goes

    main.onClick.push_back([&panel] { panel.JumpSubBtn(); });
    auto& share = Entry(row, "Share", "分享", 0, panel, &BATAdServiceManager::JumpShare);
    Mark(share);
    Entry(row, "NewGame", "新游戏", 1, panel, &BATAdServiceManager::JumpNewGame);
    Entry(row, "Rank", "排行榜", 2, panel, &BATAdServiceManager::JumpRank);
    Entry(row, "GameCenter", "游戏圈", 3, panel, &BATAdServiceManager::JumpCenter);
    Entry(row, "Service", "客服", 4, panel, &BATAdServiceManager::JumpService);

    // NewGamego refers to this page, not to the entry button of the same name, so the mark goes on
    // the page. Sharego is the opposite case: it is the button in the row.
    auto& newGame = Page(detail, "NewGame", "新游戏", "从侧边栏进入游戏,可领取钻石奖励");
    Mark(newGame);
    auto& rank = Page(detail, "Rank", "排行榜", "排名暂不开放");
    auto& service = Page(detail, "Service", "客服", "客户服务暂未开放");
    auto& center = Page(detail, "GameCenter", "游戏圈", "游戏圈暂不开放");
    auto& close = detail.add<engine::ui::Button>("CloseBtn");
    close.color = look.mainButton;
    close.rect = RectTransform::fixed({1, 1}, {-8, -8}, {40, 40}, {1, 1});
    Label(close, "X", look.fontSize);
    close.onClick.push_back([&panel] { panel.CloseJumpWindows(); });

    // ShowTip needs both links: without rootbg it shows nothing, and without the text widget it
    // skips the colour.
    auto& tips = go.addComponent<TipManager>();
    tips.rootbg = &tip;
    tips.t = &tipText;

    // Until these are set the component holds null references. SetShown and the null checks in the
    // handlers cope with that, so an earlier call has no effect on the widgets.
    panel.MainBtnGo = &main;
    panel.SubBtnGo = &row;
    panel.Detailgo = &detail;
    panel.Sharego = &share;
    panel.NewGamego = &newGame;
    panel.Rankgo = &rank;
    panel.Servicego = &service;
    panel.GameCentergo = &center;
    panel.tipmanager = &tips;
    panel.CloseBtnClickAudioSource = &go.addComponent<engine::AudioSource>();
    return &panel;
}

// A clip that is already set is kept, so repeated calls are harmless and a null argument leaves
// its slot open for a later call. Without a panel the clips are dropped.
void BATAdServiceManager::SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error) {
    if (!Instance) return;
    auto& clips = Instance->CloseBtnClickAudioCliplist;
    if (!clips[0]) clips[0] = std::move(normal);
    if (!clips[1]) clips[1] = std::move(error);
}

// The first panel wins. A later one destroys its whole object, canvas included, and leaves
// Instance alone.
void BATAdServiceManager::awake() {
    if (Instance && Instance != this) {
        engine::Object::destroy(&gameObject());
        return;
    }
    Instance = this;
}

// The test keeps a dying duplicate from clearing the pointer to the panel that is in use.
void BATAdServiceManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Enabling returns the panel to its folded state, whatever was open when it was disabled. A
// duplicate is skipped because its object is already on its way out.
void BATAdServiceManager::onEnable() {
    if (Instance != this) return;
    SetShown(MainBtnGo, true);
    SetShown(SubBtnGo, false);
    SetShown(Detailgo, false);
    UpdateRedtipShowState(false);
    HideDetail();
}

void BATAdServiceManager::ShowBATAIcon() {
    if (!Instance || !(QvCallback::IsBT() || QvCallback::IsEditor())) return;
    Instance->gameObject().setActive(true);
}

void BATAdServiceManager::HideBATAIcon() {
    if (!Instance || !(QvCallback::IsBT() || QvCallback::IsEditor())) return;
    Instance->gameObject().setActive(false);
}

// Accepts null, so callers can pass references that Build has not filled in.
void BATAdServiceManager::SetShown(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

// Hides pages and the tip but not the detail frame around them; a caller that wants the frame gone
// hides Detailgo itself.
void BATAdServiceManager::HideDetail() {
    SetShown(NewGamego, false);
    SetShown(Rankgo, false);
    SetShown(Servicego, false);
    if (tipmanager) SetShown(tipmanager->rootbg, false);
}

// Sharing has no pending state: its mark is switched off and the result is false.
bool BATAdServiceManager::UpdateShareRedtipShowState() {
    if (Sharego) SetShown(Sharego->find("newtip"), false);
    return false;
}

// Something is pending while navigateToSceneType is 1 and UserExtratype is below 3; at 3 the mark
// goes out.
bool BATAdServiceManager::UpdateJumpRedtipShowState() {
    const bool pending = ROZoVadodev::navigateToSceneType == 1 && UserData::UserExtratype < 3;
    if (NewGamego) SetShown(NewGamego->find("newtip"), pending);
    return pending;
}

// forcehide affects the main button's mark alone; the page's mark and the returned value still
// tell whether something is pending. Without a main mark nothing is updated and the result is
// false.
bool BATAdServiceManager::UpdateRedtipShowState(bool forcehide) {
    engine::ui::Widget* mainMark = MainBtnGo ? MainBtnGo->find("newtip") : nullptr;
    if (!mainMark) return false;
    UpdateShareRedtipShowState();
    const bool pending = UpdateJumpRedtipShowState();
    SetShown(mainMark, pending && !forcehide);
    return pending;
}

void BATAdServiceManager::JumpSubBtn() {
    SetShown(MainBtnGo, true);
    // Read before the row changes, as the value is both the new state and the forcehide flag:
    // opening the row hides the main mark, folding it brings a pending one back.
    const bool open = SubBtnGo && !SubBtnGo->active;
    SetShown(SubBtnGo, open);
    UpdateRedtipShowState(open);
    SetShown(Detailgo, false);
    HideDetail();
    ClickBtnSound(false);
}

void BATAdServiceManager::JumpShare() {
    HideDetail();
    if (QvCallback::IsBT() && ROZoVadodev::Instance) {
        ROZoVadodev::Instance->ScreenRecordingLogic(ROZoVadodev::SCLCategory::SHARE, nullptr);
        return;
    }
    ShowTip("活动暂未开放");
}

void BATAdServiceManager::JumpNewGame() {
    HideDetail();
    if (QvCallback::IsBT() && ROZoVadodev::Instance && ROZoVadodev::CanUsenavigateToScene) {
        // The page is a child of the frame, so both have to be active for it to be seen.
        SetShown(Detailgo, true);
        SetShown(NewGamego, true);
        ClickBtnSound(false);
        return;
    }
    ShowTip("活动暂不开放");
    ClickBtnSound(true);
}

void BATAdServiceManager::JumpRank() {
    HideDetail();
    ShowTip("排名暂不开放");
    ClickBtnSound(true);
}

void BATAdServiceManager::JumpCenter() {
    HideDetail();
    ShowTip("游戏圈暂不开放");
    ClickBtnSound(true);
}

void BATAdServiceManager::JumpService() {
    if (QvCallback::IsBT() && ROZoVadodev::Instance) {
        ClickBtnSound(false);
        return;
    }
    HideDetail();
    ShowTip("客户服务暂未开放");
    ClickBtnSound(true);
}

void BATAdServiceManager::CloseJumpWindows() {
    HideDetail();
    SetShown(Detailgo, false);
    SetShown(SubBtnGo, false);
    ClickBtnSound(false);
}

void BATAdServiceManager::AddFlyText(const std::string& content, int mode) {
    if (!tipmanager) return;
    tipmanager->content = content;
    tipmanager->mode = mode;
}

void BATAdServiceManager::ShowTip(const std::string& content) {
    // The text is set first and SetUp runs last, so the showing starts with the new content,
    // position and colour in place.
    AddFlyText(content, 0);
    if (!tipmanager || !tipmanager->rootbg) return;
    // Shown again from the start: the last showing drifted and faded it.
    tipmanager->rootbg->rect.anchoredPosition = {0, 0};
    if (tipmanager->t) tipmanager->t->color = look.label;
    tipmanager->rootbg->active = true;
    tipmanager->SetUp();
}

void BATAdServiceManager::ClickBtnSound(bool Iserr) {
    // Index 1 is the error click. A clip that has not been supplied yet means silence, not a
    // failure.
    const engine::AudioClipPtr& clip = CloseBtnClickAudioCliplist[Iserr ? 1 : 0];
    if (CloseBtnClickAudioSource && clip) CloseBtnClickAudioSource->playOneShot(clip);
}

}  // namespace ardenfall
