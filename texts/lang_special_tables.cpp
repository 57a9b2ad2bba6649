// The fixed tables of LangSpecial. The saga rows are drafted by a tool into
// saga_text_data.cpp; the skin rows are written here.
#include <array>
#include <string_view>

#include "texts/lang_special_tables.h"
#include "texts/saga_text_data.h"

namespace ardenfall {

namespace {

using Row4 = std::array<std::string_view, 4>;
using Row2 = std::array<std::string_view, 2>;

// Enhancement number (the row) → key, English name, Chinese text, designers' value. Two
// rows share a key on purpose: the same flag reads differently on the two undead skins.
constexpr Row4 kSkinEnhanceType[] = {
    {"Classic", "Classic", "经典", "0%"},
    {"hasLifeSteal", "Life Steal", "小偷:受到伤害时生命恢复", "10%"},
    {"hasDamageReflect", "Damage Reflect", "反伤:受到的部分伤害反弹给攻击者", "20%"},
    {"hasIncreasedBuildSpeed", "Build speed increase", "神速:训练速度大幅提升", "50%"},
    {"hasStunReduction", "Stun Reduction", "坚韧:被眩晕的时间缩短", "20%"},
    {"hasSlowWhenDamageEnemy", "Slows enemy units", "寒霜:攻击使敌人减速", "75% 1s"},
    {"hasBonusToZombie", "Bonus Damage to Ghouls", "驱魔:对僵尸造成额外伤害", "130%"},
    {"isResistantToPoison", "Poison immunity", "解毒:短时间内不受毒素影响", "2S"},
    {"hasBuildCostDecrease", "Build cost decrease", "节俭:训练花费的矿石减少", "90%"},
    {"hasExtraHealth", "Extra Health", "强体:生命值上限提高", "0"},
    {"hasUserControlledBurn", "User control Burn Danage", "烈焰:手控时攻击附带燃烧伤害", "damage=32,10S"},
    {"hasUserControlledSpeedAndAttackSpeed", "User control Run and Attack Spreed increase",
     "疾风:手控时移动和攻击速度提升", "130%,130%"},
    {"hasUserControlledFreeze", "User control short freeze", "冰封:手控时攻击能短暂冻结敌人", "1.3S"},
    {"hasUserControlledSplash", "User control Splash ", "横扫:手控时攻击波及周围多个敌人", "20% num=5"},
    {"hasUserControlledExtraSpeed", "User control Speed", "飞奔:手控时移动速度提升", "130%"},
    {"doesUnlockExtraSpell", "Earthquaje Ability", "震地:解锁地震技能", ""},
    {"hasSpawnDeadOnDeath", "User Control last hit kills: Spawn back as Ghouls and Convert to your team.",
     "亡魂:手控时最后一击杀死的敌人会化作僵尸加入你的队伍", ""},
    {"hasSpawnDeadOnDeath", "Units that die wearing this armor: Spawn back as a Ghouls",
     "尸变:穿着这套盔甲阵亡的单位会化作僵尸复活", "damage=32,10S"},
    {"hasVoltaicCharge", "Extra Health,Voltaic Charge", "额外的健康\n\n电流充电", "damage=32,10S"},
    {"hasUserControlVoltaicChargeRelease", "User Control Lightning", "手控时可以控制闪电", "damage=32,10S"},
};

// The lookup picks the row by position: the order is part of the table.
constexpr Row2 kSkinClassName[] = {
    {"Classic", "经典"}, {"Leaf", "碧叶"},   {"Ice", "寒冰"},    {"Savage", "虎纹"},
    {"Lava", "熔岩"},    {"Vamp", "嗜血"},   {"Undead", "不死"}, {"Voltaic", "电流"},
};

// Skin id → its enhancement numbers in display order. The archer's leaf and voltaic skins
// carry the archer's own name.
constexpr Row2 kUnitSkinEnhanceType[] = {
    {"archerDefault", "0"},          {"archerFur", "4,6,11"},         {"archerIce", "5,12"},
    {"archerLava", "2,10"},          {"archerPurple", "1,7,9,13"},    {"archerUndead", "16,17"},
    {"rodurivuLeaf", "3,8,14"},      {"rodurivuVoltaic", "18,19"},    {"giantDefault", "0"},
    {"giantFur", "4,6,11,15"},       {"giantIce", "5,12,15"},         {"giantLava", "2,10,15"},
    {"giantLeaf", "3,8,14,15"},      {"giantPurple", "1,7,9,13,15"},  {"giantUndead", "15,16,17"},
    {"giantVoltaic", "18,19,15"},    {"dorururuDefault", "0"},        {"dorururuFur", "4,6,11"},
    {"dorururuIce", "5,12"},         {"dorururuLava", "2,10"},        {"dorururuLeaf", "3,8,14"},
    {"dorururuPurple", "1,7,9,13"},  {"dorururuUndead", "16,17"},     {"dorururuVoltaic", "18,19"},
    {"minerDefault", "0"},           {"minerFur", "4,9,11"},          {"minerIce", "5,9,12"},
    {"minerLava", "2,9,10"},         {"minerLeaf", "3,8,9,14"},       {"minerPurple", "1,7,9,13"},
    {"minerUndead", "16,17"},        {"minerVoltaic", "18,19"},       {"raruzezeDefault", "0"},
    {"raruzezeFur", "4,6,11"},       {"raruzezeIce", "5,12"},         {"raruzezeLava", "2,10"},
    {"raruzezeLeaf", "3,8,14"},      {"raruzezePurple", "1,7,9,13"},  {"raruzezeUndead", "16,17"},
    {"raruzezeVoltaic", "18,19"},    {"zazevovaroDefault", "11"},     {"zazevovaroFur", "4,6,11"},
    {"zazevovaroIce", "5,12"},       {"zazevovaroLava", "2,10"},      {"zazevovaroLeaf", "3,8,14"},
    {"zazevovaroPurple", "1,7,9,13"}, {"zazevovaroUndead", "16,17"},  {"zazevovaroVoltaic", "18,19"},
};

// The array is taken by reference so that the compiler deduces both sizes: a row added to a
// literal above resizes its table with no count to update. kSkinEnhanceType comes out as 20 rows
// by 4 columns, numbered 0 to 19.
template <std::size_t Columns, std::size_t Rows>
TextTable Build(const std::array<std::string_view, Columns> (&rows)[Rows]) {
  // The size is fixed here and each cell starts as an empty string; set only replaces cells and
  // asserts that the position is in range.
  TextTable t(static_cast<int>(Rows), static_cast<int>(Columns));
  // Rows keep their literal order, which lookups by number rely on. Each view is copied into the
  // table's own string.
  for (std::size_t r = 0; r < Rows; ++r)
    for (std::size_t c = 0; c < Columns; ++c) t.set(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  return t;
}

// Overload for the drafted rows, whose two texts are struct members and not array elements. The
// 408 rows of kSagaLevelDesc become 816 cells.
template <std::size_t Rows>
TextTable Build(const texts_data::TextRow (&rows)[Rows]) {
  TextTable t(static_cast<int>(Rows), 2);
  // The key goes to column 0 and the text to column 1, so a lookup is findRow(0, key) followed by
  // at(row, 1). findRow gives -1 for an unknown key, which at must not receive.
  for (std::size_t r = 0; r < Rows; ++r) {
    t.set(static_cast<int>(r), 0, rows[r].key);
    t.set(static_cast<int>(r), 1, rows[r].text);
  }
  return t;
}

// A function-local static is built on the first call, and the language makes other threads wait
// until that is done. The accessors below share this one copy, so the references they return stay
// valid until the program's static objects are destroyed.
LangSpecialTables& AllTables() {
  static LangSpecialTables tables = BuildLangSpecialTables();
  return tables;
}

}  // namespace

// Returns a new value at each call and touches no shared state, so a timing run can call it
// without disturbing the copy in AllTables.
LangSpecialTables BuildLangSpecialTables() {
  // The initialisers match the fields by position. The last six have the same type, so two swapped
  // lines would still compile and put the wrong texts behind an accessor.
  return LangSpecialTables{{},
                           {},
                           Build(kSkinEnhanceType),
                           Build(kSkinClassName),
                           Build(kUnitSkinEnhanceType),
                           Build(texts_data::kSagaLevelTip),
                           Build(texts_data::kSagaLevelDesc),
                           Build(texts_data::kSagaLevelDescEnglish)};
}

// The one accessor that returns a writable reference: the map starts empty and entries added
// through it are seen by later callers. Only the building of the static is guarded, so writes need
// their own ordering between threads.
std::map<std::string, LangSpecial::PersonalityChineseMessage>& LangSpecial::PersonalityTipChineseMsg() {
  return AllTables().personalityTipChineseMsg;
}
const std::map<std::string, std::string>& LangSpecial::SpecialChineseMsg() { return AllTables().specialChineseMsg; }
// Row number equals enhancement number, so at(5, 1) is "Slows enemy units". Inserting a row in the
// middle would shift the numbers listed in kUnitSkinEnhanceType.
const TextTable& LangSpecial::SkinEnhanceType() { return AllTables().skinEnhanceType; }
const TextTable& LangSpecial::SkinClassName() { return AllTables().skinClassName; }
// The numbers come as one comma-separated text that the caller splits. For example, findRow(0,
// "archerIce") is 2 and at(2, 1) is "5,12", meaning rows 5 and 12 of SkinEnhanceType.
const TextTable& LangSpecial::UnitSkinEnhanceType() { return AllTables().unitSkinEnhanceType; }
const TextTable& LangSpecial::SagaLevelTip() { return AllTables().sagaLevelTip; }
const TextTable& LangSpecial::SagaLevelDesc() { return AllTables().sagaLevelDesc; }
const TextTable& LangSpecial::SagaLevelDescEnglish() { return AllTables().sagaLevelDescEnglish; }

// Only forces the build, so its cost falls here and not on the first screen that asks for a text.
// Calling it again builds nothing.
void LangSpecial::GetNeedTransMsgConf() { (void)AllTables(); }

}  // namespace ardenfall
