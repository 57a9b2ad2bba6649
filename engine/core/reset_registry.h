#pragma once
// Process-wide state that a new start or a test forgets. Each singleton that keeps some
// registers how to forget it where it is defined (usually a ResetRegistrar in its .cpp, so
// a program that never links the singleton has nothing to forget), and ResetAll forgets
// everything in the order the resets were first registered.
//
// Only state is reset here, never wiring that is installed once per process (hooks,
// component types, start-up steps): that would leave the game half wired.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Adds a reset under `name`; a name registered before keeps its place and gets the new reset.
void RegisterReset(std::string name, std::function<void()> reset);
// Runs every registered reset once, in registration order.
void ResetAll();
// The registered names in the order ResetAll runs them.
std::vector<std::string> RegisteredResets();

// Registers a reset when it is constructed: a namespace-scope object in the singleton's .cpp.
struct ResetRegistrar {
    ResetRegistrar(std::string name, std::function<void()> reset) { RegisterReset(std::move(name), std::move(reset)); }
};

}  // namespace engine
