/*
 * Turns the pages of a panel. Bind() resolves the widget paths once into the page list, the arrows
 * and the number label; the arrow handlers, start() and onEnable() then all go through
 * SetPageActive(), which keeps page, number and arrows in step. A language change redraws the
 * number alone.
 */
#include "frontend/info_pages.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/menu_sounds.h"
#include "platform/loc/localizer.h"

namespace ardenfall {

void InfoPages::awake() {
    Bind();
    // The page number is a text of its own making: it follows the language itself.
    subscription_ = platform::Localizer::global().subscribe([this] { ShowPageNumber(); });
}

void InfoPages::onDestroy() {
    // Zero means no subscription. The callback holds this object, so it must be removed before the
    // object goes.
    if (subscription_) platform::Localizer::global().unsubscribe(subscription_);
    subscription_ = 0;
}

// Called from both awake() and onEnable(). bound_ stops a second pass from adding the click
// handlers again, which would turn two pages per click. Without a canvas it stays false, so the
// next enable tries again.
void InfoPages::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        engine::logger("frontend")->error("{}: the paged panel has no canvas", gameObject().name());
        return;
    }
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    pages.clear();
    if (engine::ui::Widget* parent = root.find(pagesPath))
        for (const auto& child : parent->children()) pages.push_back(child.get());
    else
        engine::logger("frontend")->error("{}: no pages at \"{}\"", gameObject().name(), pagesPath);
    pageNumber = root.findAs<engine::ui::Text>(pageNumberPath);
    leftArrow = root.find(leftArrowPath);
    rightArrow = root.find(rightArrowPath);
    // An arrow that is not a button is still shown and hidden, but gets no handler.
    if (auto* b = dynamic_cast<engine::ui::Button*>(leftArrow)) b->onClick.push_back([this] { PreviousPage(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(rightArrow)) b->onClick.push_back([this] { NextPage(); });
}

void InfoPages::start() { SetPageActive(currentPage); }

void InfoPages::onEnable() {
    Bind();
    SetPageActive(0);
    if (auto* animator = getComponent<engine::Animator>()) {
        animator->setEnabled(true);
        // The delay has to cover the opening animation, since DisableAnimator() cuts off whatever
        // is still playing.
        invoke([this] { DisableAnimator(); }, 1.0f, "DisableAnimator");
    }
}

void InfoPages::DisableAnimator() {
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(false);
}

void InfoPages::SetPageActive(std::int32_t i) {
    const auto count = static_cast<std::int32_t>(pages.size());
    // This is the bounds check for the arrows too: with 3 pages, NextPage() on index 2 asks for 3
    // and currentPage stays 2. An empty list refuses even index 0.
    if (i < 0 || i >= count) return;
    for (engine::ui::Widget* page : pages) page->active = false;
    pages[static_cast<std::size_t>(i)]->active = true;
    currentPage = i;
    ShowPageNumber();
    // With a single page, index 0 is both first and last, so both arrows are hidden.
    if (leftArrow) leftArrow->active = i != 0;
    if (rightArrow) rightArrow->active = i != count - 1;
}

void InfoPages::ShowPageNumber() {
    if (!pageNumber || pages.empty()) return;
    // The index counts from 0 and the label from 1: index 0 of 4 pages ends in "1/4".
    pageNumber->text = platform::Localizer::global().translate(kPageTerm, kPageTerm) + " " +
                       std::to_string(currentPage + 1) + "/" + std::to_string(pages.size());
}

void InfoPages::NextPage() {
    menu_sounds::PlayButton();
    SetPageActive(currentPage + 1);
}

void InfoPages::PreviousPage() {
    menu_sounds::PlayButton();
    SetPageActive(currentPage - 1);
}

void InfoPages::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<InfoPages>("InfoPages")
        .field("pages", &InfoPages::pagesPath)
        .field("pageNumber", &InfoPages::pageNumberPath)
        .field("leftArrow", &InfoPages::leftArrowPath)
        .field("rightArrow", &InfoPages::rightArrowPath)
        .field("currentPage", &InfoPages::currentPage)
        .method("NextPage", &InfoPages::NextPage)
        .method("PreviousPage", &InfoPages::PreviousPage)
        .method("DisableAnimator", &InfoPages::DisableAnimator);
}

}  // namespace ardenfall
