#pragma once
// The publisher's HTTP client slot on "QvPrefab": it only keeps `instance` pointing at
// itself while it lives. It sends no requests, and nothing in the game reads `instance`.
#include "engine/core/component.h"

namespace ardenfall {

class HttpClient : public engine::Component {
public:
    static HttpClient* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace ardenfall
