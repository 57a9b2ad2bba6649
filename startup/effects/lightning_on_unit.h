#pragma once
// A bolt from this object straight up by a unit's height (a strike on the unit).
#include "engine/core/component.h"
#include "engine/core/template.h"

namespace ardenfall {

class Unit;

class LightningOnUnit : public engine::Component {
public:
    engine::TemplateRef lightningPrefab;  // a template carrying a Lightning
    Unit* unit = nullptr;
    void start() override;
};

}  // namespace ardenfall
