#pragma once
// The loading scene's logo (Chinese or other) with the version label, and the version
// history label.
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class logomanager : public engine::Component {
public:
    engine::Object* logoc = nullptr;  // shown when the interface language is Chinese
    engine::Object* logo = nullptr;   // shown otherwise
    std::string version;              // what the version label shows
    bool hasVersion = true;

    void start() override;
    void update() override;
};

class VersionManager : public engine::Component {
public:
    std::string context;
    void onEnable() override;
};

}  // namespace ardenfall
