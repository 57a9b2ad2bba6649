// Display names of unit kinds and categories. A kind's own name is its descriptor's; the lookup
// by English name keeps its table on purpose: three kinds read differently by kind and by name.

#include <string_view>
#include <utility>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/kind_descriptor.h"

namespace ardenfall {
namespace {

// Fallback for a lookup by kind whose descriptor has no role name. It differs from the fallback
// for a lookup by English name below.
constexpr std::string_view kDefaultKindName = "僵尸";
constexpr std::string_view kDefaultEnglishName = "缓行僵尸";

// Searched from the top with exact, case-sensitive comparison, so a key must be spelled just as
// callers pass it: "Giant" and "GIANT_LEADER" are separate entries in different styles.
constexpr std::pair<std::string_view, std::string_view> kChineseByName[] = {
    {"Minion", "仆从"},
    {"Zazevovaro", "剑士"},
    {"Archer", "弓箭手"},  // the castle's archer is handled before the lookup
    {"Raruzeze", "矛士"},
    {"Dorururu", "巫师"},
    {"Giant", "巨人"},
    {"Miner", "矿工"},
    {"Tower", "中心塔"},
    {"Vesparo", "忍者"},
    {"Noktaris", "诺克塔"},
    {"Lusemi", "卢瑟米"},
    {"King", "国王"},
    {"GIANT_LEADER", "巨灵大帝"},
    {"GIANT_BOSS", "银甲巨人"},
    {"ARCHER_GOLDEN", "黄金弓箭手"},
    {"ARCHER_ELITE", "精英弓箭手"},
    {"RARUZEZE_ELITE", "精英矛士"},
    {"RARUZEZE_GOLD", "黄金矛士"},
    {"RARUZEZE_DERAROV", "德拉罗夫"},
    {"ZAZEVOVARO_GENERAL", "剑士统领"},
    {"ZAZEVOVARO_ENDLESS_GHOULS", "无尽僵尸剑士"},
    {"Stone Giant", "盔甲巨人僵尸"},
    {"Raruzeze Ghouls", "矛士僵尸"},
    {"Giant Raruzeze Ghouls", "矛僵首领"},
    {"Giant Ghouls", "巨灵僵尸"},
    {"Dead-Tul", "图尔骑士"},
    {"Dead-Tul-Giant", "图尔骑士巨人"},
    {"Riser Ghouls", "地灵僵尸"},
    {"Toxic Ghouls", "掷毒僵尸"},
    {"Pouncer Ghouls", "快跳僵尸"},
};

// The category name table also holds "ELEMENT", which has no row here, so it appears under its
// English name even in Chinese.
constexpr std::pair<UnitCategray, std::string_view> kChineseCategories[] = {
    {UnitCategray::ORDER, "秩序"},
    {UnitCategray::CHAOS, "混沌"},
    {UnitCategray::LIGHT, "轻型单位"},
    {UnitCategray::DEAD, "僵尸"},
    {UnitCategray::HEAVY, "重型单位"},
    {UnitCategray::FLYING, "飞行单位"},
    {UnitCategray::GIANT, "巨人"},
    {UnitCategray::MAGIC, "法师"},
    {UnitCategray::GENERAL, "首领"},
    {UnitCategray::BUILDING, "建筑物"},
};

// Asks the installed services each time, so a language change shows at the next lookup. The
// overloads that take the language do not call this.
bool InterfaceIsChinese() { return UnitTableServices::Current().isChinese(); }

}  // namespace

// In English the castle flag has no effect; the enumeration name is returned as it is.
std::string UnitLockData::GetRoleName(UnitType type, bool isCastle, bool chinese) {
  if (!chinese) {
    const auto name = to_string(type);
    // A value outside the enumeration has no member name; show its number.
    return name.empty() ? std::to_string(ToInt(type)) : std::string(name);
  }
  const KindDescriptor& kind = Kinds::Of(type);
  // The castle name wins only if the descriptor has one; otherwise a castle unit reads like any
  // other of its kind.
  if (isCastle && !kind.castleRoleName.empty()) return kind.castleRoleName;
  return kind.roleName.empty() ? std::string(kDefaultKindName) : kind.roleName;
}

std::string UnitLockData::GetRoleName(const std::string& rolename, bool isCastle, bool chinese) {
  if (!chinese) return rolename;
  // The one name for which isCastle matters. It must come before the loop, whose "Archer" row
  // would otherwise answer first.
  if (rolename == "Archer" && isCastle) return "城防弓箭手";
  for (const auto& [name, text] : kChineseByName) {
    if (name == rolename) return std::string(text);
  }
  // A name without a row gets this generic text, so the English name passed in is lost rather than
  // shown.
  return std::string(kDefaultEnglishName);
}

std::string UnitLockData::GetCategrayName(UnitCategray type, bool chinese) {
  if (chinese) {
    for (const auto& [category, text] : kChineseCategories) {
      if (category == type) return std::string(text);
    }
  }
  // Reached in English, and in Chinese when no row matched. A value beyond the name table yields
  // an empty name and is shown as its number.
  const auto name = to_string(type);
  return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

std::string UnitLockData::GetRoleName(UnitType type, bool isCastle) {
  return GetRoleName(type, isCastle, InterfaceIsChinese());
}

std::string UnitLockData::GetRoleName(const std::string& rolename, bool isCastle) {
  return GetRoleName(rolename, isCastle, InterfaceIsChinese());
}

std::string UnitLockData::GetCategrayName(UnitCategray type) { return GetCategrayName(type, InterfaceIsChinese()); }

}  // namespace ardenfall
