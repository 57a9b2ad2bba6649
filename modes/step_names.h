#pragma once
// The name of a scripted level's current step, from its table of steps and names ("" for none).
#include <cstddef>
#include <utility>

namespace ardenfall {

template <class Step, std::size_t N>
const char* StepNameOf(const std::pair<Step, const char*> (&steps)[N], Step current) {
    for (const auto& [step, name] : steps)
        if (step == current) return name;
    return "";
}

}  // namespace ardenfall
