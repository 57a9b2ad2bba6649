#pragma once
// A serialised event without arguments, as templates and scenes wire one object's moment
// to another object's behaviour: a list of calls, each a method registered by name
// (ComponentRegistry::method) on the components of a target object. Code may add
// listeners too. Targets are paths below the event's own object ("" = itself, "A/B"),
// or from a root object of the world when they start with "/".
//
// JSON: [{"target": "Door", "method": "Open", "argument": ""}, ...]
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"

namespace engine {

struct ActionCall {
    std::string target;
    std::string method;
    std::string argument;
};

class ActionEvent {
public:
    std::vector<ActionCall> calls;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the serialised calls in order, then the listeners. A call whose target is
    // missing logs a warning and the others still run.
    void invoke(Object& owner) const;

private:
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<ActionEvent> {
    static constexpr const char* name = "action";
    static Status read(const nlohmann::json& j, ActionEvent& out, FieldContext&);
    static nlohmann::json write(const ActionEvent& e);
};

}  // namespace engine
