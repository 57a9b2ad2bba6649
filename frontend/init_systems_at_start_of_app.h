#pragma once
// The once-per-process set-up the main menu's first login runs (through the configuration
// preload): analytics, the loading overlay, the shop's saved gems and inventory, the skin
// shop and the frame rate.
namespace ardenfall {

class InitSystemsAtStartOfApp {
public:
    static inline bool _hasSetup = false;
    static void SetupAtGameOpen();
    static void Reset() { _hasSetup = false; }
};

}  // namespace ardenfall
