#pragma once
// The statue's shield made visible: a pale dome over the statue while its shield is up (the
// few seconds after a desperation group came, or while the statue turret stands). It only
// reads the statue.
#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class Statue;

class StatueShieldView : public engine::Component {
public:
    // The dome (a child of the statue); hidden while the shield is down.
    engine::Object* dome = nullptr;

    void start() override;
    void update() override;
    bool IsShown() const;

private:
    const Statue* statue_ = nullptr;
};

}  // namespace ardenfall
