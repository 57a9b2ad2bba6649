#pragma once
// The rating prompt: the player picks one to five stars and the rate button opens the
// store's rating page (an address from the settings) in the browser. Its panels are widgets
// of the prompt's canvas, named by path.
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class LinkOpener;

class RateMenu : public engine::Component {
public:
    static constexpr std::int32_t kStars = 5;

    std::string rateChoicePanel = "RateChoicePanel";
    std::string feedbackPanel = "FeedbackPanel";
    std::string pleaseRateOnStorePanel = "PleaseRateOnStorePanel";
    std::string doYouWantToLeaveFeedBack = "DoYouWantToLeaveFeedBack";
    std::string thanksForFeedback = "ThanksForFeedback";
    std::string mainMenu = "MainMenu";
    std::string feedbackText = "FeedbackText";
    std::int32_t rating = 0;
    // True until the prompt has been seen in this process.
    static inline bool firstVisit = true;

    // The rating page (misc.ratingPageUrl); "" leaves the rate button without effect.
    static inline std::string ratingPageUrl;
    // What opens the page; null: the desktop's browser (LinkOpener::Shared).
    static inline LinkOpener* opener = nullptr;

    RateMenu() = default;
    RateMenu(const RateMenu& o)
        : Component(o), rateChoicePanel(o.rateChoicePanel), feedbackPanel(o.feedbackPanel),
          pleaseRateOnStorePanel(o.pleaseRateOnStorePanel), doYouWantToLeaveFeedBack(o.doYouWantToLeaveFeedBack),
          thanksForFeedback(o.thanksForFeedback), mainMenu(o.mainMenu), feedbackText(o.feedbackText),
          rating(o.rating) {}

    void ButtonStar(std::int32_t star);
    void Rate();
    static std::string GetAppStoreLink() { return ""; }

    void start() override;

    static void registerComponent();
};

// A star of the rating prompt: a picture the prompt's buttons light; nothing of its own.
class RateStar : public engine::Component {
public:
    static void registerComponent();
};

}  // namespace ardenfall
