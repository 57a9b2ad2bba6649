#include "battle/core/match/fight_back.h"

#include "engine/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {

platform::PreferencesStore* FightBack::store = nullptr;

void FightBack::AddData(std::int32_t frame, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    frames["frameid" + std::to_string(frame)] = texts;
}

nlohmann::json FightBack::ToJson() const {
    return {{"id", id},           {"surrenderframe", surrenderframe}, {"teamid", teamid},
            {"map", map},         {"levelMode", levelMode},           {"gameTime", gameTime},
            {"extralGold", extralGold}, {"p1", p1}, {"p2", p2}, {"frames", frames}};
}

void FightBack::SaveData() {
    if (!store) {
        engine::logger("online")->warn("replay not stored: no preferences store");
        return;
    }
    // Commands are other devices' texts: a stray byte that is not UTF-8 must not stop the save.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    store->setString("FightBack" + id, ToJson().dump(-1, ' ', false, kReplace));
    auto list = platform::parseRecordJson<nlohmann::json>(store->getString("FightBackListv1", "[]"), nullptr,
                                                          {platform::kMaxJsonBytes, kListMaxDepth});
    if (!list.is_array()) {
        const std::string aside = platform::keepBrokenRecordAside(*store, "FightBackListv1");
        engine::logger("online")->warn("replay list does not read; kept as \"{}\", starting a new one", aside);
        list = nlohmann::json::array();
    }
    list.push_back(id);
    store->setString("FightBackListv1", list.dump(-1, ' ', false, kReplace));
}

}  // namespace ardenfall
