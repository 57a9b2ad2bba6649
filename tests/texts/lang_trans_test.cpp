/*
 * Checks how a LangTrans label picks between its English and Chinese strings and writes the choice
 * into a named text widget. Each case builds an inactive object with a canvas and a label, sets
 * the language and then activates the object, which is the moment the choice is made. The outcome
 * depends on the global localiser and on the static channel hook, so both are put back after each
 * test.
 */
#include "texts/lang_trans.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "tests/texts/texts_fixture.h"

namespace ardenfall {
namespace {

class LangTransLabel : public TextsLanguage {
 protected:
  void SetUp() override {
    // The engine is reset before the world is made current, so nothing registered by an earlier
    // test reaches this one.
    engine::ResetAll();
    TextsLanguage::SetUp();
    world.makeCurrent();
  }
  void TearDown() override {
    // The hook is static and holds a lambda that refers to locals of the test, so it must not
    // outlive it.
    LangTrans::channelIsChineseOnly = nullptr;
    engine::ResetAll();
    TextsLanguage::TearDown();
  }

  // A label object, inactive until the case enables it.
  LangTrans& label(engine::Object& o) {
    // Adding components to an active object could enable the label before its strings are filled
    // in.
    o.setActive(false);
    auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
    canvas.canvas().add<engine::ui::Text>("Title").text = "authored";
    auto& t = o.addComponent<LangTrans>();
    t.transText = "Title";
    t.EnglishStr = "Saga";
    t.ChineseStr = "征程";
    return t;
  }
  static const std::string& shown(engine::Object& o) {
    return o.getComponent<engine::ui::CanvasComponent>()->canvas().findAs<engine::ui::Text>("Title")->text;
  }

  engine::World world;
};

TEST_F(LangTransLabel, ChineseOnlyUnderTheExactNameOrAChineseOnlyChannel) {
  struct Case {
    const char* language;
    bool chineseOnlyChannel;
    const char* shows;
  };
  const std::vector<Case> cases = {
      {"English", false, "Saga"},
      {"Chinese (Simplified)", false, "征程"},
      {"Chinese (Traditional)", false, "Saga"},  // the lookups would say Chinese; the label does not
      {"English", true, "征程"},
      {"Chinese (Traditional)", true, "征程"},
  };
  for (const auto& c : cases) {
    Use(c.language);
    // Captures the loop's case by reference, which holds because the label is enabled within the
    // same round.
    LangTrans::channelIsChineseOnly = [&] { return c.chineseOnlyChannel; };
    engine::Object& o = world.createObject("Label");
    label(o);
    o.setActive(true);
    EXPECT_EQ(shown(o), c.shows) << c.language << (c.chineseOnlyChannel ? ", Chinese-only channel" : "");
  }
}

TEST_F(LangTransLabel, ChosenWhenEnabledOnly) {
  Use("English");
  engine::Object& o = world.createObject("Label");
  label(o);
  o.setActive(true);
  EXPECT_EQ(shown(o), "Saga");
  Use("Chinese (Simplified)");
  // A full world step after the language change shows that the label does not follow it by itself.
  world.step(0.1f);
  EXPECT_EQ(shown(o), "Saga");  // no change until the label is enabled again
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(shown(o), "征程");
}

TEST_F(LangTransLabel, WithoutAWidgetNothingHappens) {
  Use("Chinese (Simplified)");
  engine::Object& o = world.createObject("Label");
  LangTrans& t = label(o);
  // No widget has this name, so the canvas text must keep the value it was given at creation.
  t.transText = "Missing";
  o.setActive(true);
  EXPECT_EQ(shown(o), "authored");
}

}  // namespace
}  // namespace ardenfall
