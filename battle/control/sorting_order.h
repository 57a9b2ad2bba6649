#pragma once
// Put on scenery: its drawing joins the battlefield's "Stage" layer and its depth follows
// its height, so units in front of it or behind it sort against it correctly.
#include "engine/core/component.h"

namespace ardenfall {

class SortingOrder : public engine::Component {
public:
    void start() override;
};

}  // namespace ardenfall
