#pragma once
// A developer aid: a badge with the campaign difficulty, shown only when the game runs in
// the editor. The badge's first image shows the difficulty's picture.
#include <optional>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace ardenfall {

class DifficultyDisplay : public engine::Component {
public:
    // The "DifficultyDisplay" scene component; idempotent.
    static void registerComponents();

    void start() override;

    std::optional<engine::Sprite> normal, hard, insane;
};

}  // namespace ardenfall
