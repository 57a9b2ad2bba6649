/*
 * Shows a toast: Show() loads the template, clones it, writes the message into the clone's label
 * and schedules the clone's destruction.
 */
#include "frontend/info_message.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "startup/aa.h"

namespace ardenfall {

// The message is taken by value because the coroutine may still be waiting for the template after
// the caller's string is gone.
engine::Task<> InfoMessage::Show(std::string message) {
    engine::Object* prototype = co_await AA::Resources::LoadWait<engine::Object>({}, kTemplate);
    if (!prototype) {
        engine::logger("frontend")->error("no toast template at {}", kTemplate);
        co_return;
    }
    engine::Object& toast = engine::Object::instantiate(*prototype);
    auto* info = toast.getComponent<InfoMessage>();
    if (!info) co_return;
    auto* canvas = toast.getComponent<engine::ui::CanvasComponent>();
    // A missing canvas also gives a null label here, so both cases end in the same warning.
    if (auto* label = canvas ? canvas->canvas().findAs<engine::ui::Text>(info->text) : nullptr)
        label->text = message;
    else
        engine::logger("frontend")->warn("the toast has no label \"{}\"", info->text);
    // Scheduled even when the label is missing, so a blank toast goes away as well.
    engine::Object::destroy(&toast, kSecondsShown);
}

std::string InfoMessage::Shown() const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    auto* label = canvas ? canvas->canvas().findAs<engine::ui::Text>(text) : nullptr;
    return label ? label->text : std::string();
}

void InfoMessage::registerComponent() {
    engine::ComponentRegistry::instance().add<InfoMessage>("InfoMessage").field("text", &InfoMessage::text);
}

}  // namespace ardenfall
