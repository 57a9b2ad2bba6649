/*
 * Runs an event's calls and converts them to and from JSON. Invoking looks up each target afresh
 * and sends it the named method as a message, then runs the listeners, which the JSON leaves out.
 * A renamed target is therefore noticed only when the event fires.
 */
#include "engine/core/action_event.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

void ActionEvent::invoke(Object& owner) const {
    for (const ActionCall& call : calls) {
        Object* target = nullptr;
        // "/Gate/Door" searches the world for "Gate/Door", while "Gate/Door" searches below the
        // owner. A rooted path finds nothing when the owner has no world.
        if (call.target.empty()) target = &owner;
        else if (call.target.front() == '/') target = owner.world() ? owner.world()->find(call.target.substr(1)) : nullptr;
        else target = owner.findChild(call.target);
        if (!target) {
            logger("engine")->warn("event of \"{}\": no object \"{}\" for {}", owner.path(), call.target, call.method);
            continue;
        }
        target->sendMessage(call.method, call.argument);
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

Status FieldCodec<ActionEvent>::read(const nlohmann::json& j, ActionEvent& out, FieldContext&) {
    if (!j.is_array()) return fail("expected a list of calls");
    // Built aside, so one bad entry leaves the event's present calls untouched.
    ActionEvent e;
    for (const auto& c : j) {
        if (!c.is_object()) return fail("a call is an object");
        ActionCall call;
        for (auto [key, field] : {std::pair{"target", &call.target}, std::pair{"method", &call.method},
                                  std::pair{"argument", &call.argument}}) {
            // A missing key stays empty, so a call without a target goes to the owner.
            if (!c.contains(key)) continue;
            if (!c[key].is_string()) return fail(std::string("\"") + key + "\": expected text");
            *field = c[key].get<std::string>();
        }
        if (call.method.empty()) return fail("a call names its \"method\"");
        e.calls.push_back(std::move(call));
    }
    out.calls = std::move(e.calls);
    return {};
}

nlohmann::json FieldCodec<ActionEvent>::write(const ActionEvent& e) {
    auto a = nlohmann::json::array();
    for (const auto& c : e.calls) a.push_back({{"target", c.target}, {"method", c.method}, {"argument", c.argument}});
    return a;
}

}  // namespace engine
