// The casting point: where a point may be picked (clear of both walls, inside the
// battlefield's height), how the mark follows the pointer, and the cast: offline the snow
// storm at the mark, in a match only the point sent.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/select_skill_casting_point.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/item_type.h"
#include "battle/core/spells/spell.h"
#include "battle/kinds/spells/marker_spell.h"
#include "engine/render/renderer.h"
#include "startup/cache/asset_cache.h"
#include "tests/battle/control/interface_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::InterfaceBattle;

constexpr float kMiddle = (BattlefieldPresenter::BattlefieldTop + BattlefieldPresenter::BattlefieldBottom) / 2.0f;

// The interface with the casting point on, laid out for the snow storm (walls at -34 and 34).
class CastingBattle : public InterfaceBattle {
public:
    explicit CastingBattle(BattleMode mode = BattleMode::Offline) : InterfaceBattle(mode) {
        point = ui->CastingPoint();
        if (!point) return;
        ui->SetSelectSkillState(true);
        point->Set(SelectSkillCastingPointType::SNOW_STORM, [this] { ++actions; });
    }
    ~CastingBattle() {
        if (AssetCache::_instance == cache) AssetCache::_instance = nullptr;
    }
    // A snow storm template the cache hands out: a marker spell of that item.
    void ShipSnowStorm() {
        engine::Object& cacheObject = world.createObject("AssetCache");
        cacheObject.setActive(false);  // a started cache would load the catalog
        cache = &cacheObject.addComponent<AssetCache>();
        cache->spellsLoaded = true;
        AssetCache::_instance = cache;
        snow = testing_support::ShippedTemplate("spells/MarkerSpell");
        ASSERT_TRUE(snow);
        const_cast<engine::Object&>(snow->root()).getComponent<MarkerSpell>()->item = Item::SNOW_STORM;
        cache->_spells.push_back(&const_cast<engine::Object&>(snow->root()));
    }
    // The mouse at a world point, the left button as given, for one frame.
    void Mouse(engine::Vec2 at, bool down) {
        input.mouseMoved(Screen(at));
        if (down != held_) input.mouseButton(engine::MouseButton::Left, down);
        held_ = down;
        Step();
    }
    float MarkX() const { return point->selectImage->transform().position().x; }
    engine::Color MarkColor() const { return point->selectImage->color; }

    SelectSkillCastingPoint* point = nullptr;
    AssetCache* cache = nullptr;
    engine::TemplateRef snow;
    int actions = 0;

private:
    bool held_ = false;
};

TEST(CastingPoint, TheSnowStormIsLaidOutBetweenTheWalls) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    ASSERT_NE(b.point->selectImage, nullptr);
    ASSERT_NE(b.point->range, nullptr);
    EXPECT_FLOAT_EQ(b.point->min, -34.0f + 15.0f);
    EXPECT_FLOAT_EQ(b.point->max, 34.0f - 15.0f);
    EXPECT_FLOAT_EQ(b.point->selectImage->transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(b.point->range->transform().localScale().x, 68.0f * 0.135f);
    EXPECT_TRUE(b.point->gameObject().activeSelf());
    EXPECT_TRUE(b.point->selectImage->gameObject().activeSelf());
    EXPECT_TRUE(b.ui->Cancel->activeSelf());
    const engine::Vec3 at = b.point->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, BattlefieldPresenter::PercentDownBattleField(0.5f));

    // A building block's mark is narrow.
    b.point->Set(SelectSkillCastingPointType::CREATE_ROLEBLOCK, nullptr);
    EXPECT_FLOAT_EQ(b.point->selectImage->transform().localScale().x, 0.3f);
}

TEST(CastingPoint, TheMarkIsColouredByWhetherThePointIsAllowed) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    const float top = BattlefieldPresenter::BattlefieldTop;
    const float bottom = BattlefieldPresenter::BattlefieldBottom;
    const struct {
        float x, y;
        bool allowed;
    } cases[] = {
        {0.0f, kMiddle, true},         {-18.9f, kMiddle, true},       {18.9f, kMiddle, true},
        {-19.5f, kMiddle, false},      {19.5f, kMiddle, false},       {-30.0f, kMiddle, false},
        {0.0f, top + 0.05f, false},    {0.0f, bottom - 0.05f, false}, {0.0f, top - 0.05f, true},
        {0.0f, bottom + 0.05f, true},
    };
    for (const auto& c : cases) {
        const float markY = b.point->selectImage->transform().position().y;
        b.point->SelectPosition(c.x, c.y);
        EXPECT_EQ(b.MarkColor(), c.allowed ? b.point->fcolor : b.point->ecolor) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(b.MarkX(), c.x);
        EXPECT_FLOAT_EQ(b.point->selectImage->transform().position().y, markY) << "the mark keeps its own y";
    }
}

TEST(CastingPoint, TheMarkFollowsThePointerOnlyInsideTheBattlefieldsHeight) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    // Held inside the area: the mark follows and the battlefield no longer drags.
    b.Mouse({2.0f, kMiddle}, true);
    b.Mouse({3.0f, kMiddle}, true);
    EXPECT_FLOAT_EQ(b.MarkX(), 3.0f);
    EXPECT_EQ(b.MarkColor(), b.point->fcolor);
    EXPECT_TRUE(b.ui->isSelecting);
    EXPECT_FALSE(b.scrollCanvas->activeSelf());
    // Above the battlefield: the mark stays.
    b.Mouse({4.0f, BattlefieldPresenter::BattlefieldTop + 0.5f}, true);
    EXPECT_FLOAT_EQ(b.MarkX(), 3.0f);
    // Beyond the range but inside the height: it follows, in the outside colour.
    b.Mouse({-25.0f, kMiddle}, true);
    EXPECT_FLOAT_EQ(b.MarkX(), -25.0f);
    EXPECT_EQ(b.MarkColor(), b.point->ecolor);
    // A press outside gives the battlefield back.
    b.Mouse({-25.0f, kMiddle}, false);
    b.Mouse({-25.0f, kMiddle}, true);
    EXPECT_FALSE(b.ui->isSelecting);
    EXPECT_TRUE(b.scrollCanvas->activeSelf());
}

TEST(CastingPoint, ReleasingInsidePlacesTheMarkAndShowsConfirmThereUntilCast) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    b.ShipSnowStorm();
    b.Mouse({5.0f, kMiddle}, true);
    b.Mouse({6.0f, kMiddle}, false);
    ASSERT_TRUE(b.ui->Confirm->activeSelf());
    EXPECT_FLOAT_EQ(b.MarkX(), 6.0f);
    EXPECT_FLOAT_EQ(b.ui->ConfirmButton->transform().position().x, 6.0f);
    EXPECT_FLOAT_EQ(b.ui->ConfirmButton->transform().position().y, BattlefieldPresenter::BattlefieldTop);
    // While Confirm shows the pointer moves nothing.
    b.Mouse({9.0f, kMiddle}, true);
    EXPECT_FLOAT_EQ(b.MarkX(), 6.0f);

    b.ui->OpenSkillConfirm();
    EXPECT_EQ(b.actions, 1);
    Spell* storm = b.friendly->GetSpell(Item::SNOW_STORM);
    ASSERT_NE(storm, nullptr) << "offline the snow storm is cast for the friendly side";
    EXPECT_FLOAT_EQ(storm->positionx, 6.0f);
    EXPECT_EQ(storm->player, 1);
    // And the casting point is off.
    EXPECT_FALSE(b.ui->selectSkill);
    EXPECT_FALSE(b.ui->isSelecting);
    EXPECT_FALSE(b.point->gameObject().activeSelf());
    EXPECT_FALSE(b.ui->Cancel->activeSelf());
    EXPECT_TRUE(b.scrollCanvas->activeSelf());
}

TEST(CastingPoint, OfflineWithoutASnowStormTemplateTheCastDoesNothingMore) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    b.point->SelectPosition(1.0f, kMiddle);
    b.ui->OpenSkillConfirm();
    EXPECT_EQ(b.actions, 1);
    EXPECT_FALSE(b.friendly->IsSpellActive(Item::SNOW_STORM));
    EXPECT_FALSE(b.ui->selectSkill);
}

TEST(CastingPoint, InAMatchOnlyThePointIsSent) {
    CastingBattle b(BattleMode::Match);
    ASSERT_NE(b.point, nullptr);
    b.ShipSnowStorm();
    b.point->SelectPosition(-4.5f, kMiddle);
    b.ui->OpenSkillConfirm();
    EXPECT_EQ(b.actions, 1);
    const std::vector<nlohmann::json> sent = b.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("HandType", -1), 6);
    EXPECT_FLOAT_EQ(sent[0].value("pos", 0.0f), -4.5f);
    EXPECT_EQ(sent[0].value("skillType", -1), static_cast<int>(SelectSkillCastingPointType::SNOW_STORM));
    b.Step(3);
    EXPECT_FALSE(b.friendly->IsSpellActive(Item::SNOW_STORM)) << "nothing applies the point";
}

TEST(CastingPoint, CancelTurnsItOffAtAnyTime) {
    CastingBattle b;
    ASSERT_NE(b.point, nullptr);
    b.Mouse({2.0f, kMiddle}, true);
    ASSERT_TRUE(b.ui->isSelecting);
    b.ui->SetSelectSkillState(false);
    EXPECT_FALSE(b.ui->isSelecting);
    EXPECT_FALSE(b.point->gameObject().activeSelf());
    EXPECT_TRUE(b.scrollCanvas->activeSelf());
    EXPECT_EQ(b.actions, 0);
}

}  // namespace
}  // namespace ardenfall
