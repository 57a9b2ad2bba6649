#pragma once
// Scenes: named sets of root objects. Scenes are registered by name and catalog address
// with a source that yields their description (JSON, same node format as templates:
// {"name": "...", "objects": [node, ...]}). Loading builds every object first and only
// then adds them, so a scene that fails to build leaves nothing behind.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"
#include "engine/core/fwd.h"
#include "engine/core/result.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& address() const { return address_; }
    bool isLoaded() const { return loaded_; }
    // The scene of objects kept across loads.
    bool isPersistent() const { return persistent_; }
    std::uint64_t id() const { return id_; }
    // Live root objects, in creation order.
    std::vector<Object*> rootObjects() const;

private:
    friend class SceneManager;
    friend class World;
    Scene(World& world, std::string name, std::string address, std::uint64_t id)
        : world_(&world), name_(std::move(name)), address_(std::move(address)), id_(id) {}

    World* world_;
    std::string name_;
    std::string address_;
    std::uint64_t id_;
    bool loaded_ = true;
    bool persistent_ = false;
};

// A scene loading in the background. Progress reaches 0.9 once the scene is built; with
// allowSceneActivation false it stays there until activation is allowed, then the scene
// is added (progress 1, done). A failed load is done with succeeded() false.
class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    bool succeeded() const { return done_ && error_.empty(); }
    const std::string& error() const { return error_; }
    // The loaded scene once done and succeeded.
    Scene* scene() const { return scene_; }
    // Called once when done (succeeded or not), on the main thread.
    Event<SceneLoadOperation&> completed;

private:
    friend class SceneManager;
    std::string key_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    std::vector<std::unique_ptr<Object>> built_;
    std::string sceneName_;
    std::string sceneAddress_;
    std::string error_;
    Scene* scene_ = nullptr;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool built = false;
    bool done_ = false;
};

// Yields a scene description (or an error naming what failed).
using SceneSource = std::function<Result<nlohmann::json>()>;
// Resolves template addresses met in scene files and templates.
using TemplateResolver = std::function<Result<std::shared_ptr<const Template>>(std::string_view address)>;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Registers a scene under its name and its address (either finds it).
    void registerScene(std::string name, std::string address, SceneSource source);
    // Same, reading the description from a JSON file when loaded.
    void registerSceneFile(std::string name, std::string address, std::string filePath);
    bool isRegistered(std::string_view nameOrAddress) const;
    // How nested template references in scene files are resolved.
    void setTemplateResolver(TemplateResolver resolver) { resolver_ = std::move(resolver); }
    const TemplateResolver& templateResolver() const { return resolver_; }

    // Builds and adds the scene now (its objects start next frame). Single mode first
    // unloads every scene except the persistent one. Unknown name or bad file: error,
    // nothing changed.
    Result<Scene*> loadScene(std::string_view nameOrAddress, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene during the next frame; see SceneLoadOperation. Never null: an
    // unknown name gives an operation that fails in the next frame.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view nameOrAddress,
                                                       LoadSceneMode mode = LoadSceneMode::Single,
                                                       bool activateOnLoad = true);
    // Builds a scene from a description given directly (tests, tools). `source` names it
    // in errors.
    Result<Scene*> loadSceneFromJson(const nlohmann::json& description, std::string_view source,
                                     LoadSceneMode mode = LoadSceneMode::Additive);
    // Destroys the scene's objects. The persistent scene and the last loaded scene cannot
    // be unloaded.
    Status unloadScene(Scene& scene);

    Scene& activeScene() const { return *active_; }
    bool setActiveScene(Scene& scene);
    Scene* getSceneByName(std::string_view name) const;
    Scene* getSceneByAddress(std::string_view address) const;
    int sceneCount() const;  // loaded scenes, the persistent one not counted
    Scene& sceneAt(int index) const;
    Scene& persistentScene() const { return *persistent_; }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene&, Scene&> activeSceneChanged;  // (previous, next)

    // Frame loop: advances pending asynchronous loads.
    void update();

private:
    struct Entry {
        std::string name;
        std::string address;
        SceneSource source;
    };
    const Entry* findEntry(std::string_view nameOrAddress) const;
    Result<std::vector<std::unique_ptr<Object>>> build(const Entry& entry, std::string& sceneName);
    Scene& activate(std::string name, std::string address, std::vector<std::unique_ptr<Object>> built,
                    LoadSceneMode mode);
    Scene& newScene(std::string name, std::string address);
    void dropScene(Scene& scene);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    TemplateResolver resolver_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
