#pragma once
// The persistent start-up component: created first by the loading scene, it starts the
// menu music and the asset cache on its first frame, runs the game's queued per-frame
// actions until each reports it is finished, offers the start-up data steps the main menu
// awaits, and runs background pre-downloads of single catalog keys.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace ardenfall {

class ResourcesInit : public engine::Component {
public:
    using InvolkeAction = std::function<bool()>;  // true = finished
    using InvolkeActionKey = std::function<void(const std::vector<std::string>& keys)>;

    // Pre-load list: (address, kind) with kind 0 one asset, 1 a label, 2 a scene.
    static inline std::vector<std::pair<std::string, std::int32_t>> resources;
    static inline std::int32_t loadedCount = 0;
    static inline ResourcesInit* ins = nullptr;
    static inline bool DataInited = false;
    // Start-up data steps of the layers above (the shop data, then the skin shop, then the
    // saga missions' loader), awaited in turn, and the checks that all have loaded. The
    // composition root adds them once per process; a reset keeps them.
    static inline std::vector<std::function<engine::Task<>()>> moreStartSteps;
    static inline std::vector<std::function<bool()>> moreLoadChecks;

    std::vector<InvolkeAction> actions;
    std::vector<std::pair<InvolkeActionKey, std::vector<std::string>>> actionKeys;

    static void InitResourceGo();
    static engine::Task<> StartInit();
    static bool IsLoadEnd();
    static void InitLoad();
    static void PreLoad();
    // Between tests: forgets the instance and the first-frame flag.
    static void Reset();

    void setAction(InvolkeAction action);
    void addAction(InvolkeAction action);
    void perload(const std::string& key);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static engine::Task<> preLoadAll();
    void InitDataInUpdate();
};

}  // namespace ardenfall
