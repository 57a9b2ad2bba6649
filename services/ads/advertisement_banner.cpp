// The banner frame of the ad controller: the background of the banner's style at its place,
// the rectangle handed to the host, and the game's own close button beside the banner.
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/ads/advertisement.h"
#include "services/ads/advertisement_config.h"
#include "services/gtools.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

using engine::ui::RectTransform;
using engine::ui::Widget;

// Accepts null, so callers can pass frame widgets that were not found or bound.
void Shown(Widget* w, bool shown) {
    if (w) w->active = shown;
}

engine::ui::Text& Label(Widget& parent, const std::string& text, int size, engine::Color color) {
    auto& label = parent.add<engine::ui::Text>("Text");
    label.rect = RectTransform::stretch();
    label.raycastTarget = false;
    label.text = text;
    label.color = color;
    label.style.size = size;
    label.style.align = engine::TextAlign::Center;
    label.style.verticalAlign = engine::TextVerticalAlign::Middle;
    return label;
}

Widget& Background(Widget& canvas, const std::string& name, const BannerCanvasLook::Background& look) {
    auto& bg = canvas.add<engine::ui::Image>(name);
    bg.raycastTarget = false;
    bg.color = look.color;
    bg.rect = RectTransform::fixed({0.5f, 0.5f}, {0, 0}, look.size);
    auto& area = bg.add<engine::ui::Image>("bannerBg");
    area.raycastTarget = false;
    area.color = advertisement::look.area;
    area.rect = RectTransform::fixed({0.5f, 0.5f}, look.areaOffset, look.area);
    Label(area, "广告", 20, {1, 1, 1, 0.5f});
    if (look.tips) {
        // Height left between the area's top and the background's top. Style 2 has heights 220 and
        // 130 and an offset of -24, so (220 - 130) / 2 + 24 = 69 units.
        const float band = (look.size.y - look.area.y) / 2 - look.areaOffset.y;
        auto& strip = bg.add<Widget>("bg");
        strip.rect = RectTransform::fixed({0.5f, 1}, {0, 0}, {look.size.x - 20, band}, {0.5f, 1});
        // The widget is renamed from "Text" because InitBannerTypeBg looks it up by the path
        // "bg/tips".
        Label(strip, "", 20, advertisement::look.label).name = "tips";
    }
    // Backgrounds start hidden; ShowBannerType turns on the one in use.
    bg.active = false;
    return bg;
}

// Turns the draw into thousandths, for the small random shifts of the close button.
float Unit() { return static_cast<float>(Gtools::RandomBelow(1000)) / 1000.0f; }

}  // namespace

advertisement* advertisement::Build(engine::Object& go) {
    auto& canvasComponent = go.addComponent<engine::ui::CanvasComponent>();
    engine::ui::Canvas& canvas = canvasComponent.canvas();
    canvas.sortingOrder = look.sortingOrder;
    // The names "canvasinherit" and "bannerbgfade" must match the lookups in awake, which logs an
    // error when either is missing.
    auto& root = canvas.add<Widget>("canvasinherit");
    root.rect = RectTransform::stretch();
    root.active = false;
    auto& fade = root.add<engine::ui::Image>("bannerbgfade");
    fade.rect = RectTransform::stretch();
    fade.color = look.fade;
    fade.raycastTarget = false;
    fade.active = false;
    std::vector<Widget*> styles;
    for (std::size_t i = 0; i < look.styles.size(); ++i)
        styles.push_back(&Background(root, "Adv" + std::to_string(i), look.styles[i]));
    std::vector<Widget*> stands;
    for (std::size_t i = 0; i < look.stands.size(); ++i)
        stands.push_back(&Background(root, "StandAdv" + std::to_string(i), look.stands[i]));
    auto& close = root.add<engine::ui::Button>("AdvClostBtn");
    close.color = look.closeButton;
    close.rect = RectTransform::fixed({1, 1}, {0, 0}, look.closeButtonSize);
    Label(close, "X", 26, look.label);
    close.active = false;

    // Added after the canvas and its widgets, since awake reads the canvas component and searches
    // it by name.
    auto& ad = go.addComponent<advertisement>();
    ad.Advlist = std::move(styles);
    ad.StandAdvlist = std::move(stands);
    // IsCanUseBannerPlaceid checks styles against this count, so it must follow the real length of
    // Advlist.
    ad.AdvlistCount = static_cast<std::int32_t>(ad.Advlist.size());
    ad.AdvClostBtn = &close;
    ad.CloseBtnClickAudioSource = &go.addComponent<engine::AudioSource>();
    close.onClick.push_back([&ad] { ad.ClickCloseBtn(); });
    return &ad;
}

void advertisement::SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error) {
    if (!instance) return;
    auto& clips = instance->CloseBtnClickAudioCliplist;
    // A clip that is already set is kept, so repeated calls do no harm and a null clip can be
    // filled by a later call.
    if (!clips[0]) clips[0] = std::move(normal);
    if (!clips[1]) clips[1] = std::move(error);
}

// Drops the hundreds, then takes the tens digit: 239 gives 39 and then style 3, and 105 gives
// style 0. Place 15 is the exception, taking style 0 where its digit would give 1.
std::int32_t advertisement::GetBannerAdidx(std::int32_t placeid) {
    return placeid == 15 ? 0 : (placeid % 100) / 10;
}

bool advertisement::IsPlaceInTable(std::int32_t placeid) { return advertisementConfig::CanUsePlaceid(placeid); }

// A place needs both an entry in the position table and a style below AdvlistCount. With five
// styles, 149 passes with style 4.
bool advertisement::IsCanUseBannerPlaceid(std::int32_t placeid) const {
    if (!IsPlaceInTable(placeid)) return false;
    if (GetBannerAdidx(placeid) < AdvlistCount) return true;
    engine::logger("services")->warn("placeid={} 十位越界了，无法找到Advlist对应的背景，不可用 ", placeid);
    return false;
}

engine::Vec2 advertisement::ScreenSize() const {
    const auto* canvas = getComponent<engine::ui::CanvasComponent>();
    // Without a canvas component a 1280 by 720 screen is assumed, which keeps the divisions by
    // width and height defined.
    return canvas ? canvas->canvas().screenSize() : engine::Vec2{1280, 720};
}

void advertisement::Relayout() {
    // The measurements below read the last layout; the banner was just moved.
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
        canvas->canvas().layoutAll();
}

// The units digit picks the anchor as on a number pad, with y growing upwards: 1 is the bottom
// left, 9 the top right, so 209 anchors at (1, 1). Digits 5 and 0 fall to the centre. Both anchors
// get the same point, so the widget keeps its fixed size instead of stretching.
void advertisement::SetArchors(Widget& rect, std::int32_t placeid) {
    engine::Vec2 a{0.5f, 0.5f};
    switch (placeid % 10) {
        case 1: a = {0, 0}; break;
        case 2: a = {0.5f, 0}; break;
        case 3: a = {1, 0}; break;
        case 4: a = {0, 0.5f}; break;
        case 6: a = {1, 0.5f}; break;
        case 7: a = {0, 1}; break;
        case 8: a = {0.5f, 1}; break;
        case 9: a = {1, 1}; break;
        default: break;
    }
    rect.rect.anchorMin = rect.rect.anchorMax = a;
}

// Prepares the frame for the banner in the slot without showing it. The order matters: the
// background is placed, then laid out and measured, then the close button is moved into it and
// positioned from the measured corner. The result goes back into the request as BannerTypeIdx,
// PlaceRect and CloseBtnPlaceid. Without a banner nothing happens.
void advertisement::InitBannerTypeBg() {
    if (!BannerCombin) return;
    CombinQvManager& c = *BannerCombin;
    const std::int32_t style = GetBannerAdidx(c.Placeid);
    // Stored ahead of the range test, so ShowBannerType repeats that test before it uses the
    // index.
    c.BannerTypeIdx = style;
    if (style < 0 || style >= static_cast<std::int32_t>(Advlist.size())) return;
    // For styles 0 and 1 the last digit of Bannermode chooses a stand background, which takes over
    // the style's entry in Advlist and stays there for later banners. Other digits leave the entry
    // as it is.
    const std::int32_t form = c.Bannermode % 10;
    if ((style == 0 || style == 1) && form >= 0 && form < static_cast<std::int32_t>(StandAdvlist.size()))
        Advlist[style] = StandAdvlist[form];
    Widget& b = *Advlist[style];
    SetArchors(b, c.Placeid);
    // For places 1 to 9 the pivot matches the anchor, so the background lies flush with its edge
    // or corner: place 3 gives pivot (1, 0), the bottom right. The larger ids use a centred pivot,
    // and their table offsets are measured to the background's centre.
    if (c.Placeid < 10 || c.Placeid == 105) {
        const std::int32_t u = c.Placeid % 10;
        b.rect.pivot = {u % 3 == 1 ? 0.0f : u % 3 == 2 ? 0.5f : 1.0f, u < 4 ? 0.0f : u < 7 ? 0.5f : 1.0f};
    } else {
        b.rect.pivot = {0.5f, 0.5f};
    }
    b.rect.anchoredPosition = advertisementConfig::GetBannerPos(c.Placeid);
    Widget* area = b.find("bannerBg");
    if (!area) {
        engine::logger("services")->error("!!致命错误  advertisement InitBannerPlace 没有找到 bannerBg 布局 选择的样式={}",
                                           style);
        return;
    }
    Relayout();
    c.PlaceRect = GetPlaceRect(*area);
    // The button's anchors refer to its parent, so it has to be a child of the area it sits
    // beside. release hands over the ownership that adopt takes; when the button is already there,
    // nothing moves.
    if (AdvClostBtn && AdvClostBtn->parent() != area) {
        if (Widget* from = AdvClostBtn->parent()) area->adopt(from->release(*AdvClostBtn));
    }
    // Must come before InitCloseBtnPosition, which reads the corner from the request.
    c.CloseBtnPlaceid = GetCloseBtnPlaceid(*area);
    InitCloseBtnPosition();
    // On WeChat the pixel rectangle becomes fractions of the screen. At 1280 by 720, (430, 610,
    // 420, 100) turns into about (0.336, 0.847, 0.328, 0.139). Elsewhere PlaceRect stays in
    // pixels.
    if (QvCallback::IsWeixin()) {
        const engine::Vec2 screen = ScreenSize();
        const float W = screen.x, H = screen.y;
        CombinQvManager::Rect& r = c.PlaceRect;
        const CombinQvManager::Rect px = r;
        r = {px.x / W, px.y / H, px.width / W, px.height / H};
        // y counts down from the top, so adding to it lowers the banner. Form 0 also moves left.
        // Form 1 with the button at corner 3 drops by 0.0075 * 2.8 = 0.021 of the height, about 15
        // pixels on a 720-pixel screen.
        if (form == 0) {
            r.x -= WxOffset.x;
            r.y += WxOffset.y;
        } else if (form == 1) {
            r.y += WxOffset.y * (c.CloseBtnPlaceid == 3 ? 2.8f : 1.0f);
        }
    }
    // An empty tip leaves the text already there; styles built without the tips line are skipped.
    if (!c.Tiptext.empty())
        if (auto* tips = b.findAs<engine::ui::Text>("bg/tips")) tips->text = c.Tiptext;
}

// Flips y from bottom-up to top-down. On a screen 720 high, an area with its bottom at 10 and a
// height of 100 has its top at 110, so y becomes 610. Fractions are cut off, not rounded.
CombinQvManager::Rect advertisement::GetPlaceRect(const Widget& rect) const {
    const engine::Rect r = rect.screenRect();
    const float H = ScreenSize().y;
    return {std::trunc(r.x), std::trunc(H - r.yMax()), std::trunc(r.w), std::trunc(r.h)};
}

std::int32_t advertisement::GetCloseBtnPlaceid(const Widget& rect) const {
    if (!BannerCombin) return 2;
    const engine::Rect r = rect.screenRect();
    const engine::Vec2 screen = ScreenSize();
    const float H = screen.y;
    std::int32_t corner = 2;
    // Form 0 measures the gap above the area: at a height of 720, a gap of 108 or more puts the
    // button above, a smaller one below. Other forms measure how far down the area's bottom edge
    // lies: past 684 there is little room underneath, so the button goes above.
    if (BannerCombin->Bannermode % 10 == 0) {
        const float d = std::trunc(H - r.yMax());
        corner = d >= 0.15 * H ? 2 : 3;
    } else {
        const float d = std::trunc(H - r.y);
        corner = d > 0.95 * H ? 2 : 3;
    }
    // Overrides the choice above: an area reaching the right screen edge, past 1278.72 of 1280,
    // gets its button at the bottom left.
    if (r.xMax() > 0.999 * screen.x) corner = 0;
    return corner;
}

// The second draw in types 2 and 3 runs only when the first misses, so its number applies to the
// remainder and not to all banners. The recheck state skips the draws and keeps full size.
float advertisement::GetCloseBtnScale() const {
    if (CombinQvManager::IsInReCheckState()) return 1;
    switch (CombinQvManager::GetHighAdvType()) {
        case 1: return Gtools::IsInRandom(40) ? 0.9f : 1.0f;
        case 2:
            if (Gtools::IsInRandom(30)) return 0.8f;
            return Gtools::IsInRandom(50) ? 0.9f : 1.0f;
        case 3:
            if (Gtools::IsInRandom(50)) return 0.8f;
            return Gtools::IsInRandom(60) ? 0.9f : 1.0f;
        default: return 1;
    }
}

void advertisement::InitCloseBtnPosition() {
    if (!BannerCombin || !AdvClostBtn) return;
    const CombinQvManager& c = *BannerCombin;
    engine::ui::RectTransform& t = AdvClostBtn->rect;
    const float s = GetCloseBtnScale();
    t.localScale = {s, s};
    t.pivot = {0.5f, 0.5f};
    // Half the size after scaling: 48 units at scale 0.9 give 21.6. The positions below use these
    // halves, so a smaller button still touches the area's edge.
    const float hw = s * t.sizeDelta.x / 2, hh = s * t.sizeDelta.y / 2;
    // The fraction of the screen's width, in canvas units (the position is in canvas units).
    const auto* canvas = getComponent<engine::ui::CanvasComponent>();
    const float ox = WxOffset.x * (canvas ? canvas->canvas().canvasArea().w : 1280.0f);
    // A small shift that only the two top corners use. The native form draws again with a wider
    // range, replacing this value.
    float j = Gtools::IsInRandom(30) ? 0.0f : Unit() * 3;
    const bool native = CombinQvManager::IsWxNative(c.Bannermode);
    const bool wxForm = native || CombinQvManager::IsWxBanner(c.Bannermode);
    if (native) j = Gtools::IsInRandom(30) ? 0.0f : Unit() * 5;
    const std::int32_t corner = c.CloseBtnPlaceid;
    const auto off = [&](bool isX) {
        return static_cast<float>(native ? advertisementConfig::GetWxNativeCloseBtnOffXY(corner, isX)
                                         : advertisementConfig::GetWxBannerCloseBtnOffXY(corner, isX));
    };
    const float bx = off(true), by = off(false);
    switch (corner) {
        // The pivot is the button's centre, so y = hh rests its lower edge on the area's top. At
        // full size hw is 24, and the centre lies 52.8 units in from the right edge. The WeChat
        // forms add ox, 9.6 units on a canvas 1280 wide, plus the table offsets.
        case 2:
            t.anchorMin = t.anchorMax = {1, 1};
            t.anchoredPosition = wxForm ? engine::Vec2{ox - 2.2f * hw + bx, hh - j + by} : engine::Vec2{-2.2f * hw, hh};
            break;
        case 1:
            t.anchorMin = t.anchorMax = {0, 1};
            t.anchoredPosition = QvCallback::IsWeixin() ? engine::Vec2{2.2f * hw - ox, hh - j} : engine::Vec2{2.2f * hw, hh};
            break;
        // Here y = -hh hangs the button under the area, its upper edge on the area's bottom. The
        // default corner does the same at the left.
        case 3:
            t.anchorMin = t.anchorMax = {1, 0};
            t.anchoredPosition = wxForm ? engine::Vec2{ox - 2.2f * hw + bx, by - hh} : engine::Vec2{-2.2f * hw, -hh};
            break;
        default:
            t.anchorMin = t.anchorMax = {0, 0};
            t.anchoredPosition = wxForm ? engine::Vec2{2.2f * hw - ox + bx, by - hh} : engine::Vec2{2.2f * hw, -hh};
            break;
    }
    // This runs for one banner after another on the same button. Without the clear, handlers would
    // pile up and one click would close and count several times.
    AdvClostBtn->onClick.clear();
    AdvClostBtn->onClick.push_back([this] { ClickCloseBtn(); });
}

void advertisement::ClickCloseBtn() {
    // Every click closes: a close button that ignores clicks would keep an ad over the game
    // against the player's choice.
    ClickBtnSound(false);
    ClickCloseBtnSucc();
    ++CloseClicknum;
}

// Stays silent while the clip is null, as it is until SetClickClips has supplied it.
void advertisement::ClickBtnSound(bool Iserr) {
    const engine::AudioClipPtr& clip = CloseBtnClickAudioCliplist[Iserr ? 1 : 0];
    if (CloseBtnClickAudioSource && clip) CloseBtnClickAudioSource->playOneShot(clip);
}

// Styles 0 and 1 dim the screen only at their centred places 105 and 115; style 2 and above do so
// at every place. So 113 has no fade and 123 has one.
bool advertisement::NeedFade(std::int32_t placeid) const {
    const std::int32_t style = GetBannerAdidx(placeid);
    if (style <= 0) return placeid == 105;
    if (style == 1) return placeid == 115;
    return true;
}

// The button belongs to the WeChat host and the editor, and only to places with a tens digit above
// 0: 113 shows it, 5 does not.
bool advertisement::NeedShowCloseBtn() const {
    if (!(QvCallback::IsWeixin() || QvCallback::IsEditor()) || !BannerCombin) return false;
    return (BannerCombin->Placeid % 100) / 10 > 0;
}

// Relies on InitBannerTypeBg having set BannerTypeIdx. Style 0 turns on no background, only the
// canvas and, for place 105, the fade.
void advertisement::ShowBannerType() {
    if (!BannerCombin) return;
    const CombinQvManager& c = *BannerCombin;
    bannerCanvasShown = true;
    Shown(bannercanvas, true);
    Shown(Fade, NeedFade(c.Placeid));
    const std::int32_t style = c.BannerTypeIdx;
    if (style > 0 && style < static_cast<std::int32_t>(Advlist.size())) Shown(Advlist[style], true);
    Shown(AdvClostBtn, NeedShowCloseBtn());
}

// Hides the parent canvas alone; the widgets in it keep their own flags, which HideBannerBgAll
// clears one by one.
void advertisement::HideBannerDisplay() {
    bannerCanvasShown = false;
    Shown(bannercanvas, false);
}

void advertisement::HideBannerBgAll() {
    bannerCanvasShown = false;
    Shown(bannercanvas, false);
    Shown(Fade, false);
    // The stands need their own loop, since a stand is found in Advlist only while it replaces a
    // style there.
    for (Widget* w : StandAdvlist) Shown(w, false);
    for (Widget* w : Advlist) Shown(w, false);
    Shown(AdvClostBtn, false);
}

// The editor is tested together with "wx", so it gets that pair whatever the channel is; unlisted
// channels get the last pair.
engine::Vec2 advertisement::GetBannerStandSize() {
    if (QvCallback::Channel == "wx" || QvCallback::IsEditor()) return {0.37f, 2.87f};
    if (QvCallback::Channel == "huawei") return {0.37f, 3.6f};
    if (QvCallback::Channel == "vivo") return {0.37f, 1.142f};
    return {0.37f, 1.12f};
}

// Counts digits from the right, starting at 0: for 325, index 0 gives 5 and index 2 gives 3. An
// index past the first digit gives 0.
std::int32_t advertisement::GetNumOfIdx(std::int32_t data, std::int32_t idx) {
    for (std::int32_t i = 0; i < idx; ++i) data /= 10;
    return data % 10;
}

}  // namespace ardenfall
