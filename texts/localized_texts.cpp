/*
 * Keeps a canvas's labels in step with the localizer. Waking records each label's authored text,
 * subscribes to language changes and draws once; later changes call Relocalize until destruction
 * ends the subscription.
 */
#include "texts/localized_texts.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"

namespace ardenfall {

void LocalizedTexts::awake() {
    if (widgets.size() != terms.size())
        engine::logger("texts")->warn("{}: {} labels but {} terms; the extra ones are left alone",
                                      gameObject().name(), widgets.size(), terms.size());
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    authored_.clear();
    for (const std::string& path : widgets) {
        const auto* text = canvas ? canvas->canvas().findAs<engine::ui::Text>(path) : nullptr;
        if (!text) engine::logger("texts")->warn("{}: no label \"{}\" to localise", gameObject().name(), path);
        // A missing label still adds an empty entry, so authored_[i] keeps belonging to
        // widgets[i].
        authored_.push_back(text ? text->text : std::string());
    }
    // Subscribing comes after the capture, so a translated text is never recorded as the authored
    // one.
    subscription_ = platform::Localizer::global().subscribe([this] { Relocalize(); });
    Relocalize();
}

// The callback holds a raw this, so it must be removed before the component goes. Zero means not
// subscribed.
void LocalizedTexts::onDestroy() {
    if (subscription_) platform::Localizer::global().unsubscribe(subscription_);
    subscription_ = 0;
}

void LocalizedTexts::Relocalize() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    const auto& loc = platform::Localizer::global();
    // The shortest list sets the limit: 3 widgets with 2 terms update only the first 2.
    const std::size_t n = std::min({widgets.size(), terms.size(), authored_.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (auto* text = canvas->canvas().findAs<engine::ui::Text>(widgets[i]))
            text->text = loc.translate(terms[i], authored_[i]);
}

void LocalizedTexts::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<LocalizedTexts>("LocalizedTexts")
        .field("widgets", &LocalizedTexts::widgets)
        .field("terms", &LocalizedTexts::terms);
}

}  // namespace ardenfall
