#pragma once
// Small pieces around a finished level: the saga's result record with its star award, the
// animated fill bar of the reward panels, the notification set-up (empty on this platform)
// and the records of a cloud copy of the progress (nothing makes or uses them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace ardenfall {

struct LevelCompletedReturnData {
    bool ShouldGiveLevelReward = false;
    std::int32_t NumStarsToGive = 0;

    // The stars of the result; nothing for none.
    void AwardStars() const;
};

// Fills a reward panel's bar toward a target over a number of frames, showing the fill in
// percent, optionally running a second fill from 0 afterwards.
class ProgressManager : public engine::Component {
public:
    // The panel binds its bar and label widgets.
    engine::ui::Image* processimage = nullptr;
    engine::ui::Text* processtip = nullptr;
    bool animfromenable = true;
    bool beginfromzero = true;
    float targetfillcount = 0.0f;
    float intervalfillcount = 0.0f;  // fill per frame; 0 idle
    float nextbeginfillamount = -1.0f;

    void DoFillmount(float targetfillamount, float nextbeginfillamount);
    float Fill() const;

    void onEnable() override;
    void update() override;

    // The interface sound of a fill ("BuyItem"); unset: the sound manager.
    static inline std::function<void(const std::string&)> playSound;
    static void registerComponent();

private:
    void SetFill(float fill);
};

class INotifications {
public:
    virtual ~INotifications() = default;
};

class AndroidNotifications : public INotifications {
    static void SetupAndroid() {}
    static void AndroidMissionsReminder() {}
};

// Makes the notification object when it starts; nothing is scheduled.
class NotificationController : public engine::Component {
public:
    void start() override;
    static inline std::unique_ptr<INotifications> _notifications;
    static void registerComponent();
};

// The saved texts under the preference keys of the same names.
struct CloudSyncData {
    std::string items, skinData, lootBoxSaveData, campaign0, campaign1, campaign2, sagaSaveData, tournament;
    std::int32_t endlessGhouls_bestDaysSurvived = 0;
    std::int32_t endlessGhouls_zombiesKilled = 0;
    std::int32_t endlessGhouls_totalZombiesKilled = 0;
};

class ICloudDataStore {
public:
    virtual ~ICloudDataStore() = default;
};

class CloudSyncManager : public engine::Component {
public:
    static inline CloudSyncManager* _instance = nullptr;
    bool _alreadyLoadedPreviousSave = false;
    std::unique_ptr<ICloudDataStore> _dataStore;
    CloudSyncData _previousCloudSyncDataState;
};

// The components above, for the templates.
void RegisterLevelResultComponents();

}  // namespace ardenfall
