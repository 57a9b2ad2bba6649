// The game's own wiring of the texts layer: the two-language label is a scene component and
// follows the host bridge's Chinese-only switch; the start-up fills the persona texts.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "frontend/init_systems_at_start_of_app.h"
#include "services/qv_callback.h"
#include "texts/lang_special.h"
#include "texts/lang_trans.h"

namespace ardenfall {
namespace {

TEST(TextsWiring, LabelFollowsTheChannelSwitchOfTheBridge) {
  EXPECT_NE(engine::ComponentRegistry::instance().find("LangTrans"), nullptr);
  ASSERT_TRUE(LangTrans::channelIsChineseOnly);
  const bool before = QvCallback::isChineseOnly;
  for (bool only : {true, false}) {
    QvCallback::isChineseOnly = only;
    EXPECT_EQ(LangTrans::channelIsChineseOnly(), only);
  }
  QvCallback::isChineseOnly = before;
}

TEST(TextsWiring, StartUpFillsThePersonaTexts) {
  engine::ResetAll();
  engine::World world;
  world.makeCurrent();
  LangSpecial::PersonalityTipChineseMsg().clear();
  InitSystemsAtStartOfApp::Reset();
  InitSystemsAtStartOfApp::SetupAtGameOpen();
  EXPECT_EQ(LangSpecial::PersonalityTipChineseMsg().size(), 43u);
  engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
