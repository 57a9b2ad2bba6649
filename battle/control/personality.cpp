#include "battle/control/personality.h"

#include "texts/lang_special.h"

namespace ardenfall {

std::string Personality::TypeName(Type t) {
    const auto& names = LangSpecial::PersonaTypeNames();
    if (t < 0 || static_cast<std::size_t>(t) >= names.size()) return "";
    return std::string(names[static_cast<std::size_t>(t)]);
}

std::vector<std::string> Personality::GetaiLost() const {
    if (!LangSpecial::IsChinese()) return aiLost;
    const auto& map = LangSpecial::PersonalityTipChineseMsg();
    auto it = map.find(TypeName(type));
    if (it == map.end()) return aiLost;
    return it->second.aiLost.value_or(std::vector<std::string>{});
}

}  // namespace ardenfall
