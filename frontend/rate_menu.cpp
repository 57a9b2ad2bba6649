/*
 * Turns the buttons of a rating canvas into a stored rating and an opened page. At start the
 * buttons are found by path and given callbacks: a star click stores the rating and relights the
 * stars, and the rate button passes the configured address to a link opener. The first-visit flag
 * and the opener are static, shared by all instances, and the reset entry puts both back to their
 * initial values.
 */
#include "frontend/rate_menu.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/menu_sounds.h"
#include "startup/link_opener.h"

namespace ardenfall {

namespace {
const engine::ResetRegistrar resetEntry("RateMenu", [] {
    RateMenu::firstVisit = true;
    RateMenu::opener = nullptr;
});

// StarName(3) gives "Star3"; start and ButtonStar both build their widget paths from it.
std::string StarName(std::int32_t star) { return "Star" + std::to_string(star); }
}  // namespace

void RateMenu::start() {
    // Set ahead of the canvas check, so a prompt without a canvas also counts as seen.
    firstVisit = false;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    engine::ui::Widget& root = canvas->canvas();
    // Each callback copies `star`, so every button keeps its own number after the loop ends.
    for (std::int32_t star = 1; star <= kStars; ++star)
        if (auto* b = dynamic_cast<engine::ui::Button*>(root.find(rateChoicePanel + "/" + StarName(star))))
            b->onClick.push_back([this, star] { ButtonStar(star); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(root.find(rateChoicePanel + "/RateButton")))
        b->onClick.push_back([this] { Rate(); });
}

void RateMenu::ButtonStar(std::int32_t star) {
    // Keeps the rating within 0 to 5: a 7 becomes 5, and 0 puts every star out.
    rating = std::clamp(star, 0, kStars);
    menu_sounds::PlayButton();
    // The stars up to the chosen one light up.
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    // Walks all the stars, not just the chosen ones, so a lower choice also puts lights out: with
    // a rating of 3, stars 1 to 3 are lit and 4 and 5 are dark.
    for (std::int32_t s = 1; s <= kStars; ++s)
        if (auto* lit = canvas->canvas().find(rateChoicePanel + "/" + StarName(s) + "/Lit")) lit->active = s <= rating;
}

void RateMenu::Rate() {
    if (ratingPageUrl.empty()) {
        engine::logger("frontend")->warn("no rating page is set (misc.ratingPageUrl)");
        return;
    }
    LinkOpener& link = opener ? *opener : LinkOpener::Shared();
    // The address is checked by the opener: only an http(s) page ever reaches the browser.
    if (auto opened = link.Open(ratingPageUrl); !opened)
        engine::logger("frontend")->error("the rating page did not open: {}", opened.error());
}

void RateMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<RateMenu>("RateMenu")
        .field("rateChoicePanel", &RateMenu::rateChoicePanel)
        .field("feedbackPanel", &RateMenu::feedbackPanel)
        .field("pleaseRateOnStorePanel", &RateMenu::pleaseRateOnStorePanel)
        .field("doYouWantToLeaveFeedBack", &RateMenu::doYouWantToLeaveFeedBack)
        .field("thanksForFeedback", &RateMenu::thanksForFeedback)
        .field("mainMenu", &RateMenu::mainMenu)
        .field("feedbackText", &RateMenu::feedbackText)
        .field("rating", &RateMenu::rating)
        .method("Rate", &RateMenu::Rate);
}

void RateStar::registerComponent() { engine::ComponentRegistry::instance().add<RateStar>("RateStar"); }

}  // namespace ardenfall
