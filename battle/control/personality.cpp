/*
 * Gives the opponent's description and battle lines in the language of the interface. Each getter
 * looks up a Chinese record by the type's name and falls back to the persona's own text when there
 * is no such record.
 */
#include "battle/control/personality.h"

#include "texts/lang_special.h"

namespace ardenfall {

namespace {

using Chinese = LangSpecial::PersonalityChineseMessage;

// The persona's Chinese record when the interface is Chinese and its kind has one.
const Chinese* ChineseTexts(Personality::Type type) {
    if (!LangSpecial::IsChinese()) return nullptr;
    const auto& map = LangSpecial::PersonalityTipChineseMsg();
    auto it = map.find(Personality::TypeName(type));
    return it == map.end() ? nullptr : &it->second;
}

// The member pointer selects which set of lines to take from the record, so the getters share one
// fallback rule.
std::vector<std::string> Lines(Personality::Type type, const std::vector<std::string>& own,
                               LangSpecial::Lines Chinese::*field) {
    const Chinese* chinese = ChineseTexts(type);
    if (!chinese) return own;
    // Once a record exists it decides alone: a set of lines it lacks comes back empty and is not
    // filled from the persona's own lines.
    return (chinese->*field).value_or(std::vector<std::string>{});
}

}  // namespace

std::string Personality::TypeName(Type t) {
    const auto& names = LangSpecial::PersonaTypeNames();
    // The negative test must come first, because the cast would turn -1 into a huge index.
    if (t < 0 || static_cast<std::size_t>(t) >= names.size()) return "";
    return std::string(names[static_cast<std::size_t>(t)]);
}

std::string Personality::GetDescription() const {
    const Chinese* chinese = ChineseTexts(type);
    return chinese ? chinese->description : description;
}
std::vector<std::string> Personality::GetstartOfBattle() const {
    return Lines(type, startOfBattle, &Chinese::startOfBattle);
}
std::vector<std::string> Personality::GetwhenUsingGlobalSpells() const {
    return Lines(type, whenUsingGlobalSpells, &Chinese::whenUsingGlobalSpells);
}
std::vector<std::string> Personality::GetaiHasAdvantage() const {
    return Lines(type, aiHasAdvantage, &Chinese::aiHasAdvantage);
}
std::vector<std::string> Personality::GetaiHasJustLostAFairBitOfStatueHealth() const {
    return Lines(type, aiHasJustLostAFairBitOfStatueHealth, &Chinese::aiHasJustLostAFairBitOfStatueHealth);
}
std::vector<std::string> Personality::GetaiWon() const { return Lines(type, aiWon, &Chinese::aiWon); }
std::vector<std::string> Personality::GetaiLost() const { return Lines(type, aiLost, &Chinese::aiLost); }

}  // namespace ardenfall
