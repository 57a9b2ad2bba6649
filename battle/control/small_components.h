#pragma once
// Small components placed on interface objects of the battle and the menus, and the shared
// term lookup with a fallback. Each does one thing: the engine components act when their
// object starts or when an interface control calls their public operation.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"

namespace ardenfall {

// The term lookup callers use wherever a text must survive a missing term.
class Localization {
public:
    static std::string Localize(const std::string& phrase) { return Localize(phrase, phrase); }
    // `defaultValue` for an empty key or one the term tables lack; otherwise the key's
    // text in the current language.
    static std::string Localize(const std::string& key, const std::string& defaultValue);
};

// Switches for the developers' log; the game keeps none.
class Logging {
public:
    static void LoggingSetup() {}
    static void TurnOnLoggingIfDeveloper() {}
};

// Shown exactly when the friendly side of the level can field the king.
class ShowIfKingWasInLoadout : public engine::Component {
public:
    // A level with the friendly side's set-up listing KING in its unit types, its starting
    // units or the units of any of its spawn groups.
    static bool ShouldShowKing();
    void start() override;
    static void registerComponents();
};

// One spear model per upgrade level; the spear fighter shows the one of its level.
class SpearUpgradePicker : public engine::Component {
public:
    // By upgrade level; left empty, the object's children in order.
    std::vector<engine::Object*> spears;
    // Shows the spear at this index and hides the others (all of them for an index
    // outside the list).
    void SetSpear(int upgradeLevel);
    static void registerComponents();
};

// A button's way to the shop's gem page.
class OpenGemShop : public engine::Component {
public:
    void Open();
    static void registerComponents();
};

// Plays its clip as an interface sound.
class PlaySoundClip : public engine::Component {
public:
    std::string clip;                // the clip's file (loaded when first played)
    engine::AudioClipPtr clipAsset;  // or the clip itself, set from code
    void Play();
    static void registerComponents();
};

// A decoration that, shaken five times within five seconds, gives the player five basic
// loot boxes once per installation.
class ShakableEasterEgg : public engine::Component {
public:
    static constexpr const char* Shake1 = "shake";  // the animator's trigger
    static constexpr int kShakesNeeded = 5;
    static constexpr float kWithinSeconds = 5.0f;

    engine::Animator* _animator = nullptr;
    // The preferences key that marks the reward as granted.
    std::string easterEggRewardId = "christmas2020";
    std::vector<float> _lastShakeTimes;

    void awake() override;
    // Bound to a tap on the decoration.
    void Shake();
    static void registerComponents();
};

// Hidden until a date: shown exactly when the local time is at or after it.
class ShowGameObjectAfterDate : public engine::Component {
public:
    // "yyyy-mm-dd", "yyyy-mm-ddThh:mm:ss" or "mm/dd/yyyy"; a text that is none of these
    // leaves the object as the scene has it.
    std::string dateToShowAfter;
    // The local time now; tests replace it.
    static inline std::function<engine::DateTime()> clock;
    void start() override;
    static void registerComponents();
};

// Kept on scene objects for the layout; it has no behaviour.
class Snapshots : public engine::Component {
public:
    static void registerComponents();
};

// Writes the build's version into the first text among its object's children.
class VersionDisplay : public engine::Component {
public:
    void start() override;
    static void registerComponents();
};

// Registers every component above (idempotent).
void RegisterSmallComponents();

}  // namespace ardenfall
