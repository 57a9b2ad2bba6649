/*
 * Builds and runs the side panel: a main button that opens a row of entries, a detail window with
 * cross-promotion, ranking and customer-service pages, and a tip line. Build comes first, since it
 * creates the widgets and sets the pointers the other methods work on. Clicks switch pages after
 * asking QvCallback what is open, while update polls JSCall::WxState to settle share and jump
 * rewards. Red dots show which of those rewards can still be reported.
 */
#include "services/ads/share_manager.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "services/fly_text.h"
#include "services/gtools.h"
#include "services/js_call.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

// Covers statics of three classes, so the ServiceManager time and the two QvCallback switches go
// back to their start values along with the panel pointer. The panel object itself is not
// destroyed here.
engine::ResetRegistrar reset("ShareManager", [] {
    ShareManager::Instance = nullptr;
    ServiceManager::pretime = CombinQvManager::kMinTime;
    QvCallback::SupportWxRank = false;
    QvCallback::SupportWxCenter = true;
});

using engine::ui::RectTransform;

// Fills its parent and ignores raycasts, so a click on the words counts for the button beneath.
// Colours are copied from look at creation; a later change of look does not reach existing labels.
// Callers that want a smaller box overwrite rect afterwards.
engine::ui::Text& Label(engine::ui::Widget& parent, const std::string& name, const std::string& text, int size) {
    auto& label = parent.add<engine::ui::Text>(name);
    label.rect = RectTransform::stretch();
    label.raycastTarget = false;
    label.text = text;
    label.color = ShareManager::look.label;
    label.style.size = size;
    label.style.align = engine::TextAlign::Center;
    label.style.verticalAlign = engine::TextVerticalAlign::Middle;
    label.style.wrap = true;
    return label;
}

// The red-dot methods look this widget up by the name "newtip"; under another name they would find
// null and answer false. It starts hidden until one of them turns it on.
void Mark(engine::ui::Widget& parent) {
    auto& mark = parent.add<engine::ui::Image>("newtip");
    mark.raycastTarget = false;
    mark.color = ShareManager::look.mark;
    mark.rect = RectTransform::fixed({1, 1}, {-4, -4}, ShareManager::look.markSize, {1, 1});
    mark.active = false;
}

engine::ui::Button& Entry(engine::ui::Widget& row, const char* name, const std::string& text, int index) {
    const SharePanelLook& look = ShareManager::look;
    auto& button = row.add<engine::ui::Button>(name);
    button.color = look.entry;
    // Entries stand side by side with a gap of 8: at a width of 100, index 3 starts at 324. Build
    // makes the row 5 * (width + 8) wide, so a sixth entry needs a wider row.
    button.rect = RectTransform::fixed({0, 0.5f}, {index * (look.entrySize.x + 8), 0}, look.entrySize, {0, 0.5f});
    Label(button, "Text", text, look.fontSize);
    return button;
}

engine::ui::Widget& Page(engine::ui::Widget& detail, const char* name, const std::string& title) {
    const SharePanelLook& look = ShareManager::look;
    auto& page = detail.add<engine::ui::Widget>(name);
    page.rect = RectTransform::stretch({16, 16}, {-16, -16});
    auto& head = page.add<engine::ui::Widget>("Title");
    // The title is centred and 100 narrower than the window, which leaves 50 free at each side:
    // room for the close button, 40 wide and 8 from the edge.
    head.rect = RectTransform::fixed({0.5f, 1}, {0, 0}, {look.detailSize.x - 100, 44}, {0.5f, 1});
    Label(head, "Text", title, look.fontSize + 4);
    page.active = false;
    return page;
}

// The hook's answer is reduced modulo bound, so a hook that returns too much still gives a valid
// index: 7 with a bound of 3 becomes 1. The bound must not be zero.
std::uint32_t Draw(std::uint32_t bound) {
    if (ShareManager::randomBelow) return ShareManager::randomBelow(bound) % bound;
    return Gtools::RandomBelow(bound);
}

// Length in UTF-16 units: a character beyond the basic plane counts twice.
std::size_t Utf16Units(const std::string& text) {
    // Continuation bytes (10xxxxxx) are skipped and each lead byte adds 1, or 2 when it opens a
    // four-byte character. An ASCII letter, a three-byte Chinese character and a four-byte emoji
    // are 8 bytes and give 1 + 1 + 2 = 4.
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- cross-promotion page

void NewGameManager::OnEnable(const ShareManager& panel) {
    jumpflag = false;
    jumpingProductid = 0;
    if (Rewardtip) Rewardtip->text = Rewardtiptext;
    // A row without a game is hidden through its name's parent and keeps its old text: with one
    // chosen game, Row0 shows and Row1 does not.
    for (std::size_t i = 0; i < NameArr.size(); ++i) {
        const bool shown = i < panel.ChoicedApplist.size();
        if (NameArr[i] && NameArr[i]->parent()) NameArr[i]->parent()->active = shown;
        if (!shown) continue;
        const nlohmann::json& game = panel.ChoicedApplist[i];
        if (NameArr[i]) NameArr[i]->text = game.value("name", "");
        if (TipArr[i]) TipArr[i]->text = game.value("tip", "");
    }
}

void NewGameManager::JumpClick(ShareManager& panel, int idx) {
    // The jump itself is a host call this program does not make.
    if (idx < 0 || idx >= static_cast<int>(panel.ChoicedApplist.size()) || !QvCallback::IsWeixin())
        panel.ClickBtnSound(true);
}

void NewGameManager::CloseSelf() {
    if (page) page->active = false;
}

void NewGameManager::Update(ShareManager& panel) {
    // Waits until a jump is outstanding and the state reads 1. The flag drops before anything
    // else, so one return is settled once.
    if (!jumpflag || JSCall::WxState() != 1) return;
    jumpflag = false;
    const std::int32_t reportid = ShareManager::GetJumpReportid(jumpingProductid);
    // The comparison is strict: exactly 90000 ms still gets the tip that asks for more than 90
    // seconds. Past it, CanReport on the product's own report id decides between the reward and
    // the "already claimed" tip.
    if (CombinQvManager::NowMillis() - jumpdatetime > 90 * 1000) {
        if (QvCallback::CanReport(reportid, 1)) {
            panel.ShowTip("恭喜你获得奖励!!!");
            if (QvCallback::IsWeixin() && ShareManager::giveGems) ShareManager::giveGems(ShareManager::kGems);
            QvCallback::ReportData(reportid, false, 1, true, std::to_string(ShareManager::JUMP_REPORTID));
        } else {
            panel.ShowTip("感谢支持,不能重复领取");
        }
    } else {
        panel.ShowTip("90秒以上,领取奖励");
    }
    // Comes after the report, so the dot is worked out from what can be reported now.
    panel.UpdateJumpRedtipShowState();
    jumpingProductid = 0;
}

// ---------------------------------------------------------------- customer service

void ServiceManager::OnEnable() {
    // Reopening the page discards typed text and the old status. sending_ is left alone, so an
    // upload still under way keeps blocking a second one.
    if (input) {
        input->deactivate();
        input->setText("");
    }
    if (status) status->text.clear();
    isShowKeyboard = false;
}

void ServiceManager::Update() {
    if (!input) return;
    // isShowKeyboard keeps the keyboard from being asked for again on each update. While it is on,
    // a field that lost its focus is activated again.
    if (input->isFocused() && !isShowKeyboard) ShowKeyboard(input);
    if (isShowKeyboard && !input->isFocused()) input->activate();
}

void ServiceManager::SaveService(ShareManager& panel) {
    const CombinQvManager::Millis now = CombinQvManager::NowMillis();
    const std::size_t units = input ? Utf16Units(input->text()) : 0;
    // The lower length bound is exclusive and the upper one inclusive, both in UTF-16 units. A
    // missing field, a running upload or a message too soon after the last delivered one ends the
    // same way: error sound, text kept.
    if (!input || sending_ || units <= kMinUnits || units > kMaxUnits || now - pretime <= kSpacingMs) {
        panel.ClickBtnSound(true);
        return;
    }
    // Set before the report goes out, so an answer that came at once would clear it and not be
    // overwritten.
    sending_ = true;
    if (status) status->text = kSending;
    // The field tells the player the text was sent only once the report server has it; a
    // failure keeps the text for another try.
    QvCallback::ReportData(kReportId, true, 0, true, input->text(), [now](bool delivered) {
        // The panel is looked up again and not captured, because it may be gone when the answer
        // comes; the lambda carries only the time of the click.
        ShareManager* p = ShareManager::Instance;
        if (!p) return;
        ServiceManager& s = p->service;
        s.sending_ = false;
        if (delivered) {
            // The spacing counts from the click and only for a delivered text. After a failure
            // pretime stays as it was, so the player can submit again without waiting.
            pretime = now;
            if (s.input) s.input->setText(kSent);
            if (s.status) s.status->text.clear();
        } else if (s.status) {
            s.status->text = kNotSent;
        }
        p->ClickBtnSound(!delivered);
    });
}

// ---------------------------------------------------------------- the side panel

ShareManager* ShareManager::Build(engine::Object& go) {
    auto& canvasComponent = go.addComponent<engine::ui::CanvasComponent>();
    engine::ui::Canvas& canvas = canvasComponent.canvas();
    canvas.sortingOrder = look.sortingOrder;

    auto& main = canvas.add<engine::ui::Button>("MainBtn");
    main.color = look.mainButton;
    main.rect = RectTransform::fixed({0, 1}, {look.margin.x, -look.margin.y}, look.mainButtonSize, {0, 1});
    Label(main, "Text", "福利", look.fontSize + 2);
    Mark(main);

    auto& row = canvas.add<engine::ui::Widget>("SubBtn");
    row.rect = RectTransform::fixed({0, 1}, {look.margin.x * 2 + look.mainButtonSize.x, -look.margin.y - 6},
                                    {5 * (look.entrySize.x + 8), look.entrySize.y}, {0, 1});
    row.active = false;

    auto& detail = canvas.add<engine::ui::Image>("Detail");
    detail.color = look.detail;
    detail.raycastTarget = true;
    detail.rect = RectTransform::fixed({0.5f, 0.5f}, {0, -20}, look.detailSize);
    detail.active = false;

    auto& tip = canvas.add<engine::ui::Image>("Tip");
    tip.raycastTarget = false;
    tip.color = {0.08f, 0.08f, 0.1f, 0.88f};
    tip.rect = RectTransform::fixed({0.5f, 0.3f}, {0, 0}, {460, 60});
    tip.active = false;
    auto& tipText = Label(tip, "Text", "", look.fontSize);

    auto& panel = go.addComponent<ShareManager>();
    // When another panel already holds Instance, awake has destroyed this object; Build answers
    // null before it wires any handler, and the caller must not go on using go.
    if (Instance != &panel) return nullptr;

    // The handlers hold the panel by reference. Buttons and panel belong to the same object, so
    // neither is meant to outlive the other.
    main.onClick.push_back([&panel] { panel.JumpSubBtn(); });
    auto& share = Entry(row, "Share", "分享", 0);
    Mark(share);
    share.onClick.push_back([&panel] { panel.JumpShare(); });
    auto& newGameEntry = Entry(row, "NewGame", "新游戏", 1);
    Mark(newGameEntry);
    newGameEntry.onClick.push_back([&panel] { panel.JumpNewGame(); });
    Entry(row, "Rank", "排行", 2).onClick.push_back([&panel] { panel.JumpRank(); });
    auto& center = Entry(row, "GameCenter", "游戏圈", 3);
    center.onClick.push_back([&panel] { panel.JumpCenter(); });
    Entry(row, "Service", "客服", 4).onClick.push_back([&panel] { panel.JumpService(); });

    auto& games = Page(detail, "NewGame", "试玩新游戏");
    // Two rows match the two games SetJumpData picks at most, and NameArr and TipArr are filled by
    // the same index. Rows are 84 high and start 96 apart: Row0 at -60, Row1 at -156, which leaves
    // a gap of 12.
    for (int i = 0; i < 2; ++i) {
        auto& gameRow = games.add<engine::ui::Button>("Row" + std::to_string(i));
        gameRow.color = look.row;
        gameRow.rect = RectTransform::fixed({0.5f, 1}, {0, -60.0f - i * 96.0f}, {look.detailSize.x - 60, 84}, {0.5f, 1});
        // The name sits on the row itself: OnEnable shows and hides the name's parent.
        auto& name = Label(gameRow, "Name", "", look.fontSize + 2);
        name.rect = RectTransform::fixed({0, 1}, {16, -6}, {look.detailSize.x - 100, 36}, {0, 1});
        name.style.align = engine::TextAlign::Left;
        panel.newGame.NameArr[i] = &name;
        auto& tipBox = gameRow.add<engine::ui::Widget>("TipBox");
        tipBox.rect = RectTransform::fixed({0, 0}, {16, 6}, {look.detailSize.x - 100, 34}, {0, 0});
        panel.newGame.TipArr[i] = &Label(tipBox, "Tip", "", look.fontSize - 4);
        panel.newGame.TipArr[i]->style.align = engine::TextAlign::Left;
        // The index is copied because the loop variable is gone by the time of a click; the panel
        // is held by reference.
        gameRow.onClick.push_back([&panel, i] { panel.newGame.JumpClick(panel, i); });
    }
    auto& reward = games.add<engine::ui::Widget>("Rewardtip");
    reward.rect = RectTransform::fixed({0.5f, 0}, {0, 4}, {look.detailSize.x - 60, 40}, {0.5f, 0});
    panel.newGame.Rewardtip = &Label(reward, "Text", panel.newGame.Rewardtiptext, look.fontSize);
    panel.newGame.page = &games;

    auto& rank = Page(detail, "Rank", "排行");
    auto& service = Page(detail, "Service", "客服");
    auto& input = service.add<engine::ui::InputField>("Input");
    input.rect = RectTransform::fixed({0.5f, 1}, {0, -60}, {look.detailSize.x - 60, 120}, {0.5f, 1});
    input.placeholder = "请描述你遇到的问题(10个字以上)";
    // The same constant bounds the text in SaveService, so the field and the check change
    // together.
    input.characterLimit = static_cast<int>(ServiceManager::kMaxUnits);
    auto& submit = service.add<engine::ui::Button>("Submit");
    submit.color = look.mainButton;
    submit.rect = RectTransform::fixed({0.5f, 0}, {0, 50}, {200, 52}, {0.5f, 0});
    Label(submit, "Text", "提交", look.fontSize);
    submit.onClick.push_back([&panel] { panel.service.SaveService(panel); });
    auto& statusBox = service.add<engine::ui::Widget>("Status");
    statusBox.rect = RectTransform::fixed({0.5f, 0}, {0, 4}, {look.detailSize.x - 60, 40}, {0.5f, 0});
    panel.service.status = &Label(statusBox, "Text", "", look.fontSize - 2);
    panel.service.input = &input;

    auto& close = detail.add<engine::ui::Button>("CloseBtn");
    close.color = look.mainButton;
    close.rect = RectTransform::fixed({1, 1}, {-8, -8}, {40, 40}, {1, 1});
    Label(close, "Text", "X", look.fontSize);
    close.onClick.push_back([&panel] { panel.CloseJumpWindows(); });

    auto& tips = go.addComponent<TipManager>();
    tips.rootbg = &tip;
    tips.t = &tipText;

    // Until these pointers are set, SetShown and the red-dot methods meet null and leave the
    // widgets as they are.
    panel.MainBtnGo = &main;
    panel.SubBtnGo = &row;
    panel.Detailgo = &detail;
    panel.Sharego = &share;
    panel.NewGamego = &newGameEntry;
    panel.Rankgo = &rank;
    panel.Servicego = &service;
    panel.GameCentergo = &center;
    panel.tipmanager = &tips;
    panel.CloseBtnClickAudioSource = &go.addComponent<engine::AudioSource>();
    return &panel;
}

// Only empty slots are filled, so clips set earlier stay. Slot 0 is the normal click and slot 1
// the error, as ClickBtnSound indexes them. Without a panel the clips are dropped, so Build has to
// come before this.
void ShareManager::SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error) {
    if (!Instance) return;
    auto& clips = Instance->CloseBtnClickAudioCliplist;
    if (!clips[0]) clips[0] = std::move(normal);
    if (!clips[1]) clips[1] = std::move(error);
}

void ShareManager::awake() {
    // The first panel wins: a later one takes its whole object down, canvas included, and never
    // becomes Instance.
    if (Instance && Instance != this) {
        engine::Object::destroy(&gameObject());
        return;
    }
    Instance = this;
}

void ShareManager::onDestroy() {
    // A rejected second panel must not clear the pointer to the surviving one.
    if (Instance == this) Instance = nullptr;
}

void ShareManager::onEnable() {
    // A panel that was turned away in awake does nothing here, nor in update.
    if (Instance != this) return;
    SetShown(MainBtnGo, true);
    SetShown(SubBtnGo, false);
    SetShown(Detailgo, false);
    // Must come before the dots are updated, because the cross-promotion dot is worked out from
    // ChoicedApplist.
    SetJumpData();
    UpdateRedtipShowState(false);
    HideDetail();
}

void ShareManager::update() {
    if (Instance != this) return;
    newGame.Update(*this);
    service.Update();
    // A share is settled at state 2, while newGame.Update waits for 1, so the two don't answer to
    // the same state.
    if (!shareflag || JSCall::WxState() != 2) return;
    // Cleared before the time test, so each share is judged once: back after 3000 ms or less it
    // pays nothing, and the player has to share again.
    shareflag = false;
    if (CombinQvManager::NowMillis() - Sharedatetime > 3000 && QvCallback::CanReport(SHARE_REPORTID, 1)) {
        if (giveGems) giveGems(kGems);
        QvCallback::ReportData(SHARE_REPORTID, false, 1, true, "");
        UpdateShareRedtipShowState();
    }
}

void ShareManager::ShowShareBanner() {
    if (Instance && QvCallback::IsWeixin()) Instance->gameObject().setActive(true);
}

void ShareManager::HideShareBanner() {
    // Deactivating the object keeps Instance set, which is how ShowShareBanner can find the hidden
    // panel and bring it back.
    if (Instance) Instance->gameObject().setActive(false);
}

void ShareManager::SetShown(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

bool ShareManager::JumpRewardOpen(const nlohmann::json& game) const {
    const auto it = game.find("id");
    // A missing or non-integer id counts as 0, so such a game is judged by the report id for
    // product 0 and no exception is thrown.
    const std::int32_t id = it != game.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
    return QvCallback::CanReport(GetJumpReportid(id), 1);
}

void ShareManager::SetJumpData() {
    // Picks up to two games whose reward is still open, starting at a random place and wrapping
    // round. With four games and a start of 2 they are tried in the order 2, 3, 0, 1.
    ChoicedApplist.clear();
    // With exceptions off, unreadable text gives a discarded value, which is not an array, so the
    // list simply stays empty.
    const auto list = nlohmann::json::parse(QvCallback::JumpGameInfoList, nullptr, false);
    if (!list.is_array() || list.empty()) return;
    const std::size_t n = list.size();
    // With more than two games the second draw replaces this one. With a single game this draw can
    // give 1, past the end: the first loop below then takes nothing and the second, bounded by n,
    // still reaches index 0.
    std::size_t s = Draw(2);
    if (n > 2) s = Draw(static_cast<std::uint32_t>(n));
    const auto take = [&](std::size_t i) {
        // Both loops go on to the end of the list; this size test is what stops the picking at
        // two.
        if (ChoicedApplist.size() < 2 && i < n && JumpRewardOpen(list[i])) ChoicedApplist.push_back(list[i]);
    };
    for (std::size_t i = s; i < n; ++i) take(i);
    for (std::size_t i = 0; i < s && i < n; ++i) take(i);
}

bool ShareManager::UpdateShareRedtipShowState() {
    engine::ui::Widget* dot = Sharego ? Sharego->find("newtip") : nullptr;
    if (!dot) return false;
    dot->active = QvCallback::CanReport(SHARE_REPORTID, 1);
    return dot->active;
}

bool ShareManager::UpdateJumpRedtipShowState() {
    engine::ui::Widget* dot = NewGamego ? NewGamego->find("newtip") : nullptr;
    if (!dot) return false;
    bool open = false;
    // Once one game is open the rest are not asked about. An empty list turns the dot off.
    for (const nlohmann::json& game : ChoicedApplist) open = open || JumpRewardOpen(game);
    dot->active = open;
    return open;
}

bool ShareManager::UpdateRedtipShowState(bool forcehide) {
    engine::ui::Widget* mainDot = MainBtnGo ? MainBtnGo->find("newtip") : nullptr;
    // With the share dot on, the cross-promotion dot is not looked at again.
    const bool on = UpdateShareRedtipShowState() || UpdateJumpRedtipShowState();
    // forcehide touches only the main button's dot; the entries' own dots have been updated above.
    // The answer is the state of the main dot, not whether a reward is open.
    if (mainDot) mainDot->active = on && !forcehide;
    return on && !forcehide;
}

// Hides the pages and the tip but not the window around them, so the page openers can switch pages
// and the closers hide Detailgo themselves.
void ShareManager::HideDetail() {
    SetShown(newGame.page, false);
    SetShown(Rankgo, false);
    SetShown(Servicego, false);
    if (tipmanager) SetShown(tipmanager->rootbg, false);
}

void ShareManager::JumpSubBtn() {
    SetShown(MainBtnGo, true);
    // Read before the row is switched, so open is the new state. It is also passed as forcehide:
    // while the row is open its entries carry their own dots and the main one is off.
    const bool open = SubBtnGo && !SubBtnGo->active;
    SetShown(SubBtnGo, open);
    UpdateRedtipShowState(open);
    SetShown(Detailgo, false);
    HideDetail();
    ClickBtnSound(false);
}

void ShareManager::JumpShare() {
    HideDetail();
    if (!QvCallback::IsWeixin()) ShowTip("活动暂未开放");
}

void ShareManager::JumpNewGame() {
    HideDetail();
    // Each click draws the games afresh, so the page may offer others than last time. The rows are
    // filled from this new list by newGame.OnEnable below.
    SetJumpData();
    if (!ChoicedApplist.empty()) {
        SetShown(Detailgo, true);
        SetShown(newGame.page, true);
        newGame.OnEnable(*this);
        ClickBtnSound(false);
        return;
    }
    ShowTip("活动暂不开放");
    ClickBtnSound(true);
}

void ShareManager::JumpRank() {
    HideDetail();
    // Both the ranking switch and WeChat are needed; otherwise the player gets a tip and the error
    // sound, and no page opens.
    if (QvCallback::SupportWxRank && QvCallback::IsWeixin()) {
        SetShown(Detailgo, true);
        SetShown(Rankgo, true);
        return;
    }
    ShowTip("排名暂不开放");
    ClickBtnSound(true);
}

void ShareManager::JumpCenter() {
    HideDetail();
    if (QvCallback::IsWeixin() && QvCallback::SupportWxCenter) return;
    ShowTip("游戏圈暂不开放");
    ClickBtnSound(true);
}

void ShareManager::JumpService() {
    HideDetail();
    SetShown(Detailgo, true);
    SetShown(Servicego, true);
    // Called by hand, just as update calls service.Update, so the page opens with an empty field
    // and no status.
    service.OnEnable();
    ClickBtnSound(false);
}

void ShareManager::CloseJumpWindows() {
    HideDetail();
    SetShown(Detailgo, false);
    SetShown(SubBtnGo, false);
    ClickBtnSound(false);
}

void ShareManager::ClickBtnSound(bool Iserr) {
    // Slot 1 is the error clip. A missing source or clip means silence, so clicks work before
    // SetClickClips has run.
    const engine::AudioClipPtr& clip = CloseBtnClickAudioCliplist[Iserr ? 1 : 0];
    if (CloseBtnClickAudioSource && clip) CloseBtnClickAudioSource->playOneShot(clip);
}

// Only stores the text and mode; nothing shows until ShowTip activates the box and calls SetUp.
void ShareManager::AddFlyText(const std::string& content, int mode) {
    if (!tipmanager) return;
    tipmanager->content = content;
    tipmanager->mode = mode;
}

void ShareManager::ShowTip(const std::string& content) {
    AddFlyText(content, 0);
    if (!tipmanager || !tipmanager->rootbg) return;
    // Position and colour are set anew for each tip, so nothing an earlier one left there carries
    // over. SetUp comes last, when the text is stored and the box is active.
    tipmanager->rootbg->rect.anchoredPosition = {0, 0};
    if (tipmanager->t) tipmanager->t->color = look.label;
    tipmanager->rootbg->active = true;
    tipmanager->SetUp();
}

std::string ShareManager::GetGameCenterPlaceRectStr() const {
    // Without the entry or its canvas there is no screen size to divide by, so the answer is all
    // zeros in the same four-field form.
    if (!GameCentergo || !GameCentergo->canvas()) return "0#0#0#0";
    const engine::Rect r = GameCentergo->screenRect();
    const engine::Vec2 screen = GameCentergo->canvas()->screenSize();
    // Both values are fractions of the screen, moved in by 8. y is measured from the opposite
    // edge: with a height of 720 and a yMax of 700, (720 - 700 + 8) / 720 is about 0.039. With a
    // width of 1280 and an x of 20, 28 / 1280 is 0.021875. The last two fields stay 0.
    const double x = (r.x + 8) / screen.x;
    const double y = (screen.y - r.yMax() + 8) / screen.y;
    return fmt::format("{}#{}#0#0", x, y);
}

}  // namespace ardenfall
