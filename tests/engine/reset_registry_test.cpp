// The one reset of process-wide state: registered where each state is defined (also from
// static initialisers, before main), run in the order of first registration, a repeated
// name replacing its reset in place.
#include "engine/core/reset_registry.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}

// Ours only: the process may hold other registrations.
std::vector<std::string> Ours(const std::vector<std::string>& names, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

const engine::ResetRegistrar atLoad("registry-test/at load", [] { ran().push_back("registry-test/at load"); });

TEST(ResetRegistry, RunsEveryResetOnceInFirstRegistrationOrderAndARepeatedNameKeepsItsPlace) {
    for (const char* name : {"order/b", "order/a", "order/c"})
        engine::RegisterReset(name, [n = std::string(name)] { ran().push_back(n); });
    engine::RegisterReset("order/a", [] { ran().push_back("order/a again"); });

    ran().clear();
    engine::ResetAll();
    EXPECT_EQ(Ours(ran(), "order/"), (std::vector<std::string>{"order/b", "order/a again", "order/c"}));
    EXPECT_EQ(Ours(engine::RegisteredResets(), "order/"), (std::vector<std::string>{"order/b", "order/a", "order/c"}));

    // A registrar at namespace scope has registered before the first case.
    EXPECT_EQ(std::count(ran().begin(), ran().end(), "registry-test/at load"), 1);
}

TEST(ResetRegistry, AResetRegisteredWhileResettingRunsFromTheNextResetOn) {
    int late = 0;
    engine::RegisterReset("nested/outer", [&late] {
        engine::RegisterReset("nested/inner", [&late] { ++late; });
    });
    engine::ResetAll();
    EXPECT_EQ(late, 0);
    engine::ResetAll();
    EXPECT_EQ(late, 1);
    // Nothing of this case may run after it.
    engine::RegisterReset("nested/outer", nullptr);
    engine::RegisterReset("nested/inner", nullptr);
    engine::ResetAll();
    EXPECT_EQ(late, 1);
}

}  // namespace
