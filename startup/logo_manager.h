#pragma once
// The loading scene's logo (Chinese or other) with the version label, and the version
// history label.
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class logomanager : public engine::Component {
public:
    engine::Object* logoc = nullptr;            // shown when the interface language is Chinese
    engine::Object* logo = nullptr;             // shown otherwise
    engine::TextRenderer* version = nullptr;    // the version label, when the scene has one

    void start() override;
    void update() override;
};

class VersionManager : public engine::Component {
public:
    engine::TextRenderer* context = nullptr;  // shows the version history

    void onEnable() override;
};

// Registers "logomanager" and "VersionManager" with their scene fields (idempotent).
void registerLogoComponents();

}  // namespace ardenfall
