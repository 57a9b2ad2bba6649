// The two start-up steps of the built-in texts the preload runs. The tables they build
// come with the text tables themselves; until then both have nothing to build.
#include "texts/lang_special.h"

namespace ardenfall {

void LangSpecial::InitPersonalityTipChineseMsg() {}

void LangSpecial::GetNeedTransMsgConf() {}

}  // namespace ardenfall
