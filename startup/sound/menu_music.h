#pragma once
// The menu theme: starts with the app and plays through the menu scenes; the first load
// of any other scene ends it for good.
#include <memory>
#include <string>

#include "engine/audio/fwd.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fwd.h"

namespace engine {
enum class LoadSceneMode;
}  // namespace engine

namespace ardenfall {

class MenuMusic : public engine::Component {
public:
    static constexpr const char* kThemeAddress = "Assets/Resources_moved/music/EnteringTheStronghold.mp3";
    // The mixer group music plays on.
    static constexpr const char* kMusicGroup = "Music";

    static void Init();
    static MenuMusic* Instance() { return _instance; }
    // The scenes the theme plays on through.
    static bool KeepsPlayingIn(const std::string& sceneName);

    engine::AudioSource* sourceToPlayOn = nullptr;
    bool isInitScene = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void startTheme();
    void onSceneLoaded(engine::Scene& scene);

    static inline MenuMusic* _instance = nullptr;
    bool subscribed_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace ardenfall
