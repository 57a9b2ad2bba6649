#pragma once
// The publisher HTTP client component on "QvPrefab". Requests go through the platform's
// HTTP service; here it registers itself so the publisher calls can find it.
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
