#pragma once
// The one call that starts the game in a world: opens the asset catalog, hands it and the
// preferences to the game's loaders (the figures' skeletons and the interface texts
// included), registers the start-up's components and the loading scene, and switches to
// "LoginScene". From there the start-up runs frame by frame until the main menu. The
// session must outlive the world's frames.
//
// The layers above start-up (battle, progress, menus, online) join through the hooks below,
// which the composition root (app/root, InstallGameWiring) fills once per process.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "platform/catalog/fwd.h"
#include "platform/fwd.h"

namespace ardenfall {

struct GameStartOptions {
    std::string contentDir;     // staged content with catalog.json ("" = the build's)
    std::string cacheDir;       // downloaded content ("" = <dataDir>/content-cache)
    std::string contentServer;  // "http://host:port"; "" = no updates
    std::string dataDir;        // analytics file and default cache ("" = the platform's data folder)
    bool analyticsEnabled = true;  // events as JSON lines in <dataDir>/analytics.jsonl
    platform::PreferencesStore* prefs = nullptr;  // null = the game's records are not kept
};

class GameSession {
public:
    ~GameSession();
    platform::AssetCatalog& catalog() { return *catalog_; }

private:
    friend std::unique_ptr<GameSession> startGame(engine::World&, const GameStartOptions&);
    std::unique_ptr<platform::AssetCatalog> catalog_;
};

// Registers the component types of the start-up's own scenes and templates (idempotent).
void registerStartupComponents();

// A higher layer's part of every start: run by startGame once the preferences store is set,
// before the user record is read.
using GameStartHook = std::function<void(const GameStartOptions&)>;
void AddGameStartHook(GameStartHook hook);

std::unique_ptr<GameSession> startGame(engine::World& world, const GameStartOptions& options = {});

}  // namespace ardenfall
