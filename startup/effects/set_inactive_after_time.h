#pragma once
// Pooled effects give themselves back by deactivating after a time. Offline they wait on
// engine time; in an online match they compare match time every frame instead, so they
// keep step with the match however many engine frames that takes.
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class SetInActiveAfterTime : public engine::Component {
public:
    float secondsToWait = 0.0f;
    float startTime = 0.0f;
    std::string effect;  // pool name counted by the battle's memory manager

    void onEnable() override;
    void update() override;

private:
    engine::Routine waitThenReturn();
    void giveBack();
};

class SetInActiveAfterTimeOnDemand : public engine::Component {
public:
    float secondsToWait = 0.0f;
    float startTime = 0.0f;
    bool isStart = false;

    void StartTimer();
    void update() override;

private:
    engine::Routine waitThenReturn();
};

}  // namespace ardenfall
