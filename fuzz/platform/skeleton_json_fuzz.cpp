// Skeleton files come with downloaded content: any bytes must give data or an error, and
// good data must pose, animate and draw without faults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::parseSkeletonJson(text, "fuzz");
    if (!parsed) return 0;
    platform::Skeleton skeleton(*parsed);
    platform::AnimationState state(std::make_shared<platform::AnimationStateData>(*parsed));
    state.onEvent = [](platform::TrackEntry&, const platform::AnimationEvent&) {};
    for (const auto& animation : (*parsed)->animations) {
        state.setAnimation(0, animation, true);
        state.addAnimation(1, animation, false, 0);
        state.update(0.37f);
        state.apply(skeleton);
    }
    skeleton.updateWorldTransform();
    platform::SkeletonDrawList list;
    platform::drawSkeleton(skeleton, list, 4);
    return 0;
}
