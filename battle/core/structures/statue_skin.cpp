/*
 * Turns a skin's shop title and bonus flags into the panel's texts and registers the skin's fields
 * for templates. With `chinese` false the given or stored text is returned as it stands. Otherwise
 * titles are matched by English words and the description is built from the flags, so the title
 * texts and the flag texts do not depend on each other.
 */
#include "battle/core/structures/statue_skin.h"

#include <utility>

#include "engine/core/component_registry.h"

namespace ardenfall {

namespace {

// Case-sensitive, and matches inside words too, so a short key also hits longer words.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// Joins a colour prefix, taken only from the very start of the title, to a kind found anywhere in
// it. "Golden Giant" gives "赤金" + "巨人"; "Golden Statue" matches no kind and gives "赤金神像".
std::string StatueSkin::GetStatueTitle(std::string_view title, bool chinese) const {
    if (!chinese) return std::string(title);
    std::string out;
    if (title.rfind("Glacial", 0) == 0) out = "冰封";
    else if (title.rfind("Golden", 0) == 0) out = "赤金";
    else if (title.rfind("Blazing", 0) == 0) out = "烈焰";
    static const std::pair<const char*, const char*> kinds[] = {
        {"Rodurivu", "阿奇顿"}, {"Swords", "剑魂"}, {"Giant", "巨人"},   {"Tul", "不死族"},     {"King", "国王"},
        {"Dorururu", "法师"},   {"Lusemi", "Lusemi"}, {"Raruzeze", "矛士"}, {"Zazevovaro", "剑士"},
    };
    // The first match in table order wins, not the first word in the title: "King Giant" yields
    // the giant's name.
    for (const auto& [part, name] : kinds) {
        if (Contains(title, part)) return out + name;
    }
    return out + "神像";
}

std::string StatueSkin::GetStatueSkinBonusDesc(std::string_view title, bool chinese) const {
    if (!chinese) return statueColorBonusDescription;
    if (Contains(title, "Golden")) return "矿石额外增加10%";
    if (Contains(title, "Glacial")) return "减速雕像附近的敌人";
    if (Contains(title, "Blazing")) return "烧伤雕像附近的敌人";
    // A title with none of the three colour words gets the health text, whatever the flags say.
    return "雕像生命值增加25%";
}

std::string StatueSkin::GetStatueSkinProertyDesc() const {
    // The order here is the order on the panel. The flags are read afresh on each call.
    const std::pair<bool, const char*> lines[] = {
        {hasDeadUnitsBonus, "使用召唤僵尸的魔法,会自动再召唤1个. "},
        {hasLusemiUnitsBonus, "使用Lusemi魔法时,会自动再召唤1个. "},
        {hasGoldenUnitsBonus, "使用黄金矛士/箭士魔法时,会自动再召唤1个. "},
        {hasMagicSpellsBonus, "使用雕像炮塔魔法时,攻击持续时间翻倍. "},
        {hasMinerHustleAndTrainingHasteBonus, "使用淘金热/训练魔法时,持续时间翻倍. "},
        {hasZazevovaroRageBonus, "使用剑士暴怒魔法时,持续时间翻倍,并自动召唤1个剑士. "},
        {hasRaruzezeMadnessBonus, "使用矛士暴怒魔法时,持续时间翻倍,并自动召唤1个矛士. "},
        {hasRodurivuRainBonus, "使用箭雨魔法时,持续时间翻倍,并自动召唤1个弓箭手. "},
        {hasGiantBonus, "巨人生命提升20%,伤害增加20%,体型变大20%"},
        {hasHealthBonus, "雕像生命提升20%. "},
        {hasBurnDamageRadiusBonus, "燃烧雕像附近的敌入. "},
        {hasGlacialRadiusBonus, "冰冻雕像附近的敌入. "},
        {hasGoldDropOffBonus, "矿石自动增加10%. "},
    };
    std::string out;
    for (const auto& [set, line] : lines) {
        if (!set) continue;
        // The break goes before every line but the first, so the text never ends in one.
        if (!out.empty()) out += "\n";
        out += line;
    }
    return out;
}

std::string StatueSkin::GetStatueDesc(std::string_view description, bool chinese) const {
    if (!chinese) return std::string(description);
    std::string bonuses = GetStatueSkinProertyDesc();
    // A skin with no flag set is shown as the classic one.
    return bonuses.empty() ? "经典" : bonuses;
}

void StatueSkin::registerComponents() {
    // The strings are the keys field data is looked up by, so they must stay in step with that
    // data when a member is renamed.
    engine::ComponentRegistry::instance()
        .add<StatueSkin>("StatueSkin")
        .field("hasHealthBonus", &StatueSkin::hasHealthBonus)
        .field("hasBurnDamageRadiusBonus", &StatueSkin::hasBurnDamageRadiusBonus)
        .field("hasGlacialRadiusBonus", &StatueSkin::hasGlacialRadiusBonus)
        .field("hasGoldDropOffBonus", &StatueSkin::hasGoldDropOffBonus)
        .field("hasGiantBonus", &StatueSkin::hasGiantBonus)
        .field("hasMinerHustleAndTrainingHasteBonus", &StatueSkin::hasMinerHustleAndTrainingHasteBonus)
        .field("hasZazevovaroRageBonus", &StatueSkin::hasZazevovaroRageBonus)
        .field("hasRaruzezeMadnessBonus", &StatueSkin::hasRaruzezeMadnessBonus)
        .field("hasRodurivuRainBonus", &StatueSkin::hasRodurivuRainBonus)
        .field("hasMagicSpellsBonus", &StatueSkin::hasMagicSpellsBonus)
        .field("hasDeadUnitsBonus", &StatueSkin::hasDeadUnitsBonus)
        .field("hasGoldenUnitsBonus", &StatueSkin::hasGoldenUnitsBonus)
        .field("hasLusemiUnitsBonus", &StatueSkin::hasLusemiUnitsBonus)
        .field("statuePrefab", &StatueSkin::statuePrefab)
        .field("statueColorBonusDescription", &StatueSkin::statueColorBonusDescription);
}

}  // namespace ardenfall
