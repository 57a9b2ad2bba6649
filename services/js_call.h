#pragma once
// Receiver of the WeChat host's messages ("JSCall"). Off that host nothing sends any.
#include "engine/core/component.h"

namespace ardenfall {

class JSCall : public engine::Component {
public:
    static JSCall* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace ardenfall
