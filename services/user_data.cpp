#include "services/user_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {

namespace {
constexpr const char* kKey = "qvcalldata";
}

void UserData::Load() {
    if (isLoaded) return;
    isLoaded = true;
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    if (!prefs->hasKey(kKey)) return;
    // A number stored under the key is no record either: it is kept aside, not written over.
    const bool isText = prefs->holdsText(kKey);
    std::string text = prefs->getString(kKey);
    if (isText && text.empty()) return;
    std::string why = isText ? "not a JSON object" : "not a text";
    auto record = isText ? platform::parseRecordJson<nlohmann::json>(text, &why) : nlohmann::json();
    if (!record.is_object()) {
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
        engine::logger("services")->warn("{}: the user record does not read ({}); kept as \"{}\", starting afresh",
                                         kKey, why, aside);
        return;
    }
    if (auto it = record.find("FSceneDelayed"); it != record.end() && it->is_number())
        FSceneDelayed = it->get<float>();
    if (auto it = record.find("finishedBattles"); it != record.end() && it->is_number_integer())
        finishedBattles = it->get<int>();
    if (auto it = record.find("hasLogined"); it != record.end() && it->is_number_integer()) HasLogined = it->get<int>();
    if (auto it = record.find("loginNums"); it != record.end() && it->is_number_integer()) LoginNums = it->get<int>();
    if (auto it = record.find("loginDate"); it != record.end() && it->is_string()) Logindate = it->get<std::string>();
    extra_ = record.dump();
}

void UserData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    nlohmann::json record = extra_.empty() ? nlohmann::json::object() : platform::parseRecordJson<nlohmann::json>(extra_);
    if (!record.is_object()) record = nlohmann::json::object();
    record["FSceneDelayed"] = FSceneDelayed;
    record["finishedBattles"] = finishedBattles;
    // Written once they mean something, so a record from before they existed reads back as it was.
    if (HasLogined != 0) record["hasLogined"] = HasLogined;
    if (LoginNums != 0) record["loginNums"] = LoginNums;
    if (!Logindate.empty()) record["loginDate"] = Logindate;
    prefs->setString(kKey, record.dump());
    if (auto saved = prefs->save(); !saved)
        engine::logger("services")->warn("saving {} failed: {}", kKey, saved.error());
}

namespace {
const engine::ResetRegistrar resetEntry("UserData", &UserData::Reset);
}  // namespace

void UserData::Reset() {
    isLoaded = false;
    FSceneDelayed = -1.0f;
    finishedBattles = 0;
    HasLogined = 0;
    LoginNums = 0;
    Logindate.clear();
    extra_.clear();
}

}  // namespace ardenfall
