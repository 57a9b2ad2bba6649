#include "battle/ai/personality.h"

#include "battle/core/battle_hooks.h"

#include <cctype>

#include "engine/core/installed.h"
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

std::vector<std::string> Lines(Personality::Type type, const std::vector<std::string>& own,
                               LangSpecial::Lines Chinese::*field) {
    const Chinese* chinese = ChineseTexts(type);
    if (!chinese) return own;
    return (chinese->*field).value_or(std::vector<std::string>{});
}

}  // namespace

std::string Personality::TypeName(Type t) {
    const auto& names = LangSpecial::PersonaTypeNames();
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

PersonalityStage& PersonalityStage::Current() { return engine::Installed<PersonalityStage>::get(); }
void PersonalityStage::Install(PersonalityStage* stage) { engine::Installed<PersonalityStage>::install(stage); }

namespace {
const PersonalityPortraits kNoPortraits;
const PersonalityPortraits* installedPortraits = nullptr;
}  // namespace

const PersonalityPortraits& PersonalityPortraits::Current() {
    return installedPortraits ? *installedPortraits : kNoPortraits;
}
void PersonalityPortraits::Install(const PersonalityPortraits* portraits) { installedPortraits = portraits; }

bool Personality::TypeFromName(const std::string& text, Type& out) {
    for (int i = 0; i < kTypeCount; ++i)
        if (TypeName(static_cast<Type>(i)) == text) {
            out = static_cast<Type>(i);
            return true;
        }
    return false;
}

std::string Personality::GetIconName(Type t) {
    std::string s = TypeName(t);
    for (std::size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string Personality::TemplateAddress(Type t) { return "tournament/personas/" + GetIconName(t); }

float Personality::GetBuildModifier() const { return 1.0f; }
void Personality::Say(const std::vector<std::string>&) {}
const engine::ui::ShapeSprite* Personality::GetIcon() const { return nullptr; }
const engine::ui::ShapeSprite* Personality::GetFullIcon() const { return nullptr; }
const engine::ui::ShapeSprite* Personality::GetIconTransparent() const { return nullptr; }
bool Personality::AiShouldCast(const SpecialAbilityConfig*) { return false; }
bool Personality::IsInPassiveMode() { return false; }
void Personality::PickAMinerToControl() {}
void Personality::PickAnAttackingUnitToControl() {}
void Personality::RefreshAiTimer() {}
std::vector<UnitOverrides> Personality::BuildCustomUnitsWithInsane(Difficulty, const std::vector<UnitOverrides>*,
                                                                   const std::vector<UnitOverrides>* insane) {
    return insane ? *insane : std::vector<UnitOverrides>{};
}
void Personality::UpdateUserControl() {}
void Personality::update() {}
void Personality::fixedUpdate() {}

}  // namespace ardenfall
