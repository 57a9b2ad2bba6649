/*
 * Works out the month banners' texts, swaps the mission list between its two heights and fills in
 * the offer panel's English labels. The three parts share no state, and each works on widgets set
 * by its owner, skipping those that are null.
 */
#include "modes/saga/saga_map_helpers.h"

#include <cctype>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "modes/saga/missions_data.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

// ASCII only, so a Chinese month name passes unchanged.
std::string AsciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

void MissionMonthBanner::setText(const std::string& str) {
    if (text) text->text = str;
}

std::optional<std::string> MonthBanners::BannerText(const engine::DateTime& start, const engine::DateTime& end,
                                                    std::int32_t i) {
    // Months are counted from 0 here so that the division carries into the year: August 2021 with
    // i = 5 gives 7 + 5 = 12, which is month 1 of 2022.
    const int months = start.month - 1 + i;
    const int year = start.year + months / 12;
    const int month = months % 12 + 1;
    // The end month itself is still shown; the first hidden banner is the one after it.
    if (year > end.year || (year == end.year && month > end.month)) return std::nullopt;
    return AsciiUpper(LangSpecial::GetMonthTrans(month)) + " " + std::to_string(year);
}

void MonthBanners::SetMonthinfo(const MissionsData& data) {
    const engine::DateTime start = data.GetStartDate();
    const engine::DateTime end = data.GetDateDesignedTo();
    for (std::size_t i = 0; i < banners.size(); ++i) {
        MissionMonthBanner& banner = banners[i];
        const auto shown = BannerText(start, end, static_cast<std::int32_t>(i));
        if (banner.widget) banner.widget->active = shown.has_value();
        // A hidden banner keeps its old text.
        if (shown) banner.setText(*shown);
    }
}

bool sagaScrollChange::OnScrollRectChange(engine::Vec2) {
    if (!content || !scrollRect) return false;
    const float height = content->rect.sizeDelta.y;
    const float y = content->rect.anchoredPosition.y;
    // Exact comparison works because both presets are whole numbers that a float holds exactly. At
    // any other height neither branch applies and the list stays as it is.
    if (height == static_cast<float>(_NextY) && y > 0.0f) {
        content->rect.sizeDelta = {0.0f, static_cast<float>(_PreY)};
        // Placed just inside the end rather than on it, after the new height is set; the way back
        // uses 0.001 likewise.
        scrollRect->setNormalizedPosition({scrollRect->normalizedPosition().x, 0.999f});
        return true;
    }
    if (height == static_cast<float>(_PreY) && y <= 0.0f) {
        content->rect.sizeDelta = {0.0f, static_cast<float>(_NextY)};
        scrollRect->setNormalizedPosition({scrollRect->normalizedPosition().x, 0.001f});
        return true;
    }
    return false;
}

void transsagumission::TransTip() {
    // In Chinese the labels keep the text they already have.
    if (LangSpecial::IsChinese()) return;
    for (std::size_t i = 0; i < dealtip.size(); ++i)
        if (dealtip[i]) dealtip[i]->text = kDealTips[i];
    for (std::size_t i = 0; i < buttondealtip.size(); ++i)
        if (buttondealtip[i]) buttondealtip[i]->text = kButtonTips[i];
}

}  // namespace ardenfall
