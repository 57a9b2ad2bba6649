/*
 * Gives tests a world and a headless driver on top of the shop's stores. SetUp registers the
 * components, flights and popups, clears what an earlier test displayed, and only then loads the
 * shop record. Templates requested through ShopAnimations are read from the source tree and
 * counted by path in loads. Tests place tagged pads, start an animation, and step the driver until
 * its objects are gone.
 */
#pragma once
// A world stepped in real time over the shop's stores, with the shipped flight and popup
// templates handed straight to ShopAnimations and the displayed counts starting afresh.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/render_fields.h"
#include "engine/ui/widget_reader.h"
#include "progress/award_popups.h"
#include "progress/reward_flight.h"
#include "progress/shop_presenter.h"
#include "tests/progress/shop_fixture.h"

namespace flight_test {

using namespace ardenfall;

class FlightWorld : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        engine::registerRenderComponents();
        engine::registerAnimationComponents();
        engine::ui::registerUiComponents();
        RegisterRewardFlights();
        RegisterAwardPopups();
        ShopPresenter::Reset();
        AwardedChestPopup::Reset();
        ShopAnimations::source = [this](const std::string& path) -> engine::TemplateRef {
            // Counted before the file is read, so a failed load counts too; it also fails the test
            // and hands back null.
            ++loads[path];
            auto t = engine::Template::loadFile(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + path +
                                                ".template");
            EXPECT_TRUE(t) << path << ": " << (t ? "" : t.error());
            return t ? *t : nullptr;
        };
        world.makeCurrent();
        ShopSaveData::Load();
    }
    void TearDown() override {
        // The hook captures this, so it must not outlive the fixture.
        ShopAnimations::source = nullptr;
        ShopPresenter::Reset();
        AwardedChestPopup::Reset();
        ShopStores::TearDown();
    }
    engine::Object& Pad(const char* tag, engine::Vec3 at) {
        engine::Object& pad = world.createObject(tag);
        pad.setTag(tag);
        pad.transform().setPosition(at);
        return pad;
    }
    template <class T>
    std::size_t Live() {
        return world.findObjectsOfType<T>(true).size();
    }
    // Runs until nothing of that kind is left; false after 60 s of frames.
    template <class T>
    bool RunUntilGone() {
        // 3600 frames are 60 s at 60 frames per second. The condition also holds if nothing of
        // that kind was ever created.
        return driver.runUntil([this] { return Live<T>() == 0; }, 60 * 60);
    }

    // Declared before driver, which is built from a reference to it and is destroyed first.
    engine::World world;
    engine::HeadlessDriver driver{world};
    std::map<std::string, int> loads;
};

}  // namespace flight_test
