#include "engine/core/reset_registry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

// Reached from other files' static initialisers, so made on first use.
struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void RegisterReset(std::string name, std::function<void()> reset) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto known = std::find_if(r.entries.begin(), r.entries.end(), [&](const Entry& e) { return e.name == name; });
    if (known != r.entries.end())
        known->reset = std::move(reset);
    else
        r.entries.push_back({std::move(name), std::move(reset)});
}

void ResetAll() {
    std::vector<Entry> entries;
    {
        // A reset may register another (a singleton made while forgetting); it runs next time.
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        entries = r.entries;
    }
    for (const Entry& e : entries)
        if (e.reset) e.reset();
}

std::vector<std::string> RegisteredResets() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    names.reserve(r.entries.size());
    for (const Entry& e : r.entries) names.push_back(e.name);
    return names;
}

}  // namespace engine
