/*
 * Checks that physics components and the objects they sit on stay in step when a HeadlessDriver
 * runs frames of a World with a PhysicsScene attached. Transforms, layers, enabled flags and
 * fields set by game code have to reach the bodies and colliders, while simulated motion and
 * trigger events have to come back to the transforms and listeners. The fixture has no gravity and
 * builds moving bodies or fixed trigger zones, so positions follow from speed times time. The last
 * two tests cover components whose world has no scene, or whose scene is destroyed before them.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_listener_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

// Being both a component and a listener, it can be added to any object under test and told about
// that object's trigger contacts. It keeps the names of the objects that entered, so a test can
// check who was reported as well as how often.
struct TriggerCounter : Component, PhysicsListener2D {
    int enters = 0;
    int exits = 0;
    std::vector<std::string> others;
    void onTriggerEnter2D(Collider2D& other) override {
        ++enters;
        others.push_back(other.gameObject().name());
    }
    void onTriggerExit2D(Collider2D&) override { ++exits; }
};

class PhysicsComponentsTest : public ::testing::Test {
protected:
    // The scene and the driver are both built on this world, so it has to be declared first:
    // members are constructed in this order and destroyed in reverse.
    World world;
    PhysicsScene physics{world, {0.0f, 0.0f}};
    HeadlessDriver driver{world};

    Object& body(const char* name, Vec2 at, Vec2 velocity = {}) {
        Object& o = world.createObject(name);
        // Depth 0.5 is a marker: the simulation is 2D, and tests check that writing positions back
        // leaves z alone.
        o.transform().setPosition({at.x, at.y, 0.5f});
        auto& rb = o.addComponent<Rigidbody2D>();
        // Gravity is off per body as well as in the scene. A test that wants falling has to set
        // both, as the layer test does.
        rb.setGravityScale(0.0f);
        rb.setVelocity(velocity);
        o.addComponent<BoxCollider2D>();
        return o;
    }
    // A trigger with no Rigidbody2D, so it stays where its transform is and reports overlaps
    // without pushing.
    Object& zone(const char* name, Vec2 at, Vec2 size) {
        Object& o = world.createObject(name);
        o.transform().setPosition({at.x, at.y, 0.0f});
        auto& box = o.addComponent<BoxCollider2D>();
        box.setSize(size);
        box.setIsTrigger(true);
        return o;
    }
};

TEST_F(PhysicsComponentsTest, TimeScaleZeroStepsNothing) {
    Object& unit = body("Unit", {0, 0}, {1, 0});
    world.time().setTimeScale(0.0f);
    driver.run(120, 1.0f / 60.0f);
    EXPECT_EQ(physics.world().stepCount(), 0);
    EXPECT_FLOAT_EQ(unit.transform().position().x, 0.0f);

    world.time().setTimeScale(1.0f);
    driver.run(60, 1.0f / 60.0f);
    // One second of frames at speed 1 should give x near 1. The step count has just a lower bound
    // because physics steps need not match frames one to one; a step of 0.02 s, for example, would
    // give about 50.
    EXPECT_GT(physics.world().stepCount(), 40);
    EXPECT_NEAR(unit.transform().position().x, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(unit.transform().position().z, 0.5f) << "depth is the game's, not the body's";
}

TEST_F(PhysicsComponentsTest, WithoutAutoSimulationOnlyAHandStepMoves) {
    Object& unit = body("Unit", {0, 0}, {1, 0});
    physics.setAutoSimulation(false);
    driver.run(30);
    EXPECT_FLOAT_EQ(unit.transform().position().x, 0.0f);
    // A hand step writes the result to the transform at once, with no driver frame after it: 1
    // unit/s for 0.5 s gives 0.5.
    physics.simulate(0.5f);
    EXPECT_NEAR(unit.transform().position().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, SyncTransformsMovesCollidersForQueriesWithoutAStep) {
    // A collider of its own and one on a rigid body, both moved by their transforms only.
    Object& edge = zone("Edge", {0, 0}, {1, 1});
    Object& unit = body("Unit", {0, 5});
    physics.setAutoSimulation(false);
    physics.syncTransforms();
    ASSERT_EQ(physics.overlapPoint({0, 0}), edge.getComponent<Collider2D>());
    edge.transform().setPosition({20, 0, 0});
    unit.transform().setPosition({-20, 0, 0});
    // No frame and no step runs in this test, so this call alone has to carry the moved transforms
    // to the colliders. The queries then have to miss the old place and find both new ones.
    physics.syncTransforms();
    EXPECT_EQ(physics.world().stepCount(), 0);
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.overlapPoint({20, 0}), edge.getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapPoint({-20, 0}), unit.getComponent<Collider2D>());
}

TEST_F(PhysicsComponentsTest, TriggerFiresOnceOnEnterOnBothSides) {
    Object& wall = zone("Wall", {3, 0}, {1, 4});
    auto& wallCounter = wall.addComponent<TriggerCounter>();
    Object& arrow = body("Arrow", {0, 0}, {5, 0});
    auto& arrowCounter = arrow.addComponent<TriggerCounter>();
    // The zone spans x from 2.5 to 3.5 and the arrow reaches 0.5 ahead of its centre, so they meet
    // at x = 2, after 0.4 s. The remaining frames inside must not fire again.
    driver.run(30, 0.02f);  // 0.6 s: 3 units, inside the zone
    EXPECT_EQ(wallCounter.enters, 1);
    EXPECT_EQ(arrowCounter.enters, 1);
    EXPECT_EQ(wallCounter.others, std::vector<std::string>{"Arrow"});
    EXPECT_EQ(wallCounter.exits, 0);
    // One more second brings the arrow to about x = 8. It left the zone at x = 4, so there is one
    // exit and still the single enter.
    driver.run(50, 0.02f);
    EXPECT_EQ(wallCounter.enters, 1);
    EXPECT_EQ(wallCounter.exits, 1);
}

TEST_F(PhysicsComponentsTest, ChildColliderBelongsToTheParentBodyAndFollowsItsTransform) {
    Object& unit = world.createObject("Unit");
    unit.addComponent<Rigidbody2D>().setGravityScale(0.0f);
    Object& arm = world.createObject("Arm");
    arm.transform().setParent(&unit.transform());
    arm.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    auto& armBox = arm.addComponent<BoxCollider2D>();
    armBox.setSize({0.5f, 0.5f});
    // The counter sits on the parent, while the only collider is on the child, so contacts have to
    // be passed to the object that owns the body.
    auto& counter = unit.addComponent<TriggerCounter>();
    // Fire covers x from -1.2 to -0.8 and the arm starts at 0.75 to 1.25, so nothing may fire
    // until the parent is mirrored.
    zone("Fire", {-1, 0}, {0.4f, 0.4f});
    driver.run(3, 0.02f);
    EXPECT_EQ(armBox.attachedRigidbody(), unit.getComponent<Rigidbody2D>());
    EXPECT_EQ(counter.enters, 0);
    EXPECT_NEAR(armBox.bounds().center().x, 1.0f, 1e-4f);

    unit.transform().setLocalScale({-1, 1, 1});  // face the other way: the arm swings to x = -1
    driver.run(3, 0.02f);
    EXPECT_NEAR(armBox.bounds().center().x, -1.0f, 1e-4f);
    EXPECT_EQ(counter.enters, 1) << "the rigid body's object hears its child's contacts";
}

TEST_F(PhysicsComponentsTest, ColliderAddedBeforeItsRigidBodyMovesWithIt) {
    Object& unit = world.createObject("Unit");
    auto& box = unit.addComponent<BoxCollider2D>();
    // The box already exists when the body arrives, so it has to be attached afterwards instead of
    // staying a fixed collider at the origin.
    auto& rb = unit.addComponent<Rigidbody2D>();
    rb.setGravityScale(0.0f);
    rb.setVelocity({2, 0});
    driver.run(25, 0.02f);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    EXPECT_NEAR(box.bounds().center().x, 1.0f, 0.05f);
    EXPECT_EQ(physics.overlapPoint({1.0f, 0.0f}), &box) << "the collider went along, not left behind";
    // This point was inside the box at its start, from -0.5 to 0.5. At x = 1 the box covers 0.5 to
    // 1.5, so a hit here would mean a collider left behind.
    EXPECT_EQ(physics.overlapPoint({-0.3f, 0.0f}), nullptr);
}

TEST_F(PhysicsComponentsTest, GameMovingTheTransformMovesTheBody) {
    Object& unit = body("Unit", {0, 0}, {1, 0});
    driver.run(10, 0.02f);
    // A transform written by the game wins over the body's own position, which had moved about 0.2
    // by then. The velocity is cleared too, or the next 0.1 s would carry the body on and break
    // the exact comparison.
    unit.transform().setPosition({10.0f, 2.0f, 0.5f});  // e.g. held back at a wall
    unit.getComponent<Rigidbody2D>()->setVelocity({0, 0});
    driver.run(5, 0.02f);
    EXPECT_EQ(unit.getComponent<Rigidbody2D>()->position(), (Vec2{10.0f, 2.0f}));
    EXPECT_EQ(unit.transform().position(), (Vec3{10.0f, 2.0f, 0.5f}));
}

TEST_F(PhysicsComponentsTest, ObjectLayersDecideWhatCollides) {
    physics.world().setGravity({0.0f, -10.0f});
    int bodyCollider = physics.layer("BodyCollider");
    int bodySpace = physics.layer("BodySpaceCollider");
    physics.layers().setCollides(bodyCollider, bodySpace, false);
    Object& floor = world.createObject("Floor");
    floor.setLayer(bodySpace);
    floor.transform().setPosition({0, -1, 0});
    floor.addComponent<BoxCollider2D>().setSize({20, 1});
    Object& a = body("A", {-2, 1});
    Object& b = body("B", {2, 1});
    a.getComponent<Rigidbody2D>()->setGravityScale(1.0f);
    b.getComponent<Rigidbody2D>()->setGravityScale(1.0f);
    // The layer changes after the collider was added, so the change has to reach an existing
    // collider. The floor covers the other order, with its layer set first.
    b.setLayer(bodyCollider);
    driver.run(120, 0.02f);
    // The floor's top is at -1 + 0.5 = -0.5, so a box one unit high rests with its centre at 0.
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f) << "Default lands on the floor";
    EXPECT_LT(b.transform().position().y, -3.0f) << "BodyCollider falls through BodySpaceCollider";
}

TEST_F(PhysicsComponentsTest, DisabledColliderNeitherTouchesNorIsFound) {
    Object& wall = zone("Wall", {0, 0}, {2, 2});
    auto& counter = wall.addComponent<TriggerCounter>();
    Object& unit = body("Unit", {0, 0});
    auto* box = unit.getComponent<BoxCollider2D>();
    box->setEnabled(false);
    driver.run(5, 0.02f);
    EXPECT_EQ(counter.enters, 0);
    // The wall alone is found. The count goes to 2 once the unit's box is enabled, and back to 1
    // when the whole object is made inactive, so both switches have to take the collider out of
    // queries.
    EXPECT_EQ(physics.overlapPointAll({0, 0}).size(), 1u);
    box->setEnabled(true);
    driver.run(5, 0.02f);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(physics.overlapPointAll({0, 0}).size(), 2u);
    unit.setActive(false);
    driver.run(5, 0.02f);
    EXPECT_EQ(physics.overlapPointAll({0, 0}).size(), 1u);
}

TEST_F(PhysicsComponentsTest, IgnoringALayerPairPartsTouchingColliders) {
    int arrows = physics.layer("Arrow");
    Object& wall = zone("Wall", {0, 0}, {2, 2});
    auto& counter = wall.addComponent<TriggerCounter>();
    Object& arrow = body("Arrow", {0, 0});
    arrow.setLayer(arrows);
    driver.run(2, 0.02f);
    ASSERT_EQ(counter.enters, 1);
    ASSERT_TRUE(wall.getComponent<BoxCollider2D>()->isTouching(*arrow.getComponent<BoxCollider2D>()));
    EXPECT_TRUE(wall.getComponent<BoxCollider2D>()->boundsIntersect(*arrow.getComponent<BoxCollider2D>()));
    // Layer 0 is the default one, where the wall still is. The boxes keep overlapping, so the exit
    // below comes from the changed rule and not from movement.
    physics.ignoreLayerCollision(0, arrows);
    driver.run(2, 0.02f);
    EXPECT_EQ(counter.exits, 1);
    EXPECT_FALSE(wall.getComponent<BoxCollider2D>()->isTouching(*arrow.getComponent<BoxCollider2D>()));
}

TEST_F(PhysicsComponentsTest, TemplateFieldsReachTheBody) {
    ASSERT_NE(ComponentRegistry::instance().find("Rigidbody2D"), nullptr) << "the scene registers the classes";
    Object& unit = body("Unit", {0, 0});
    auto* rb = unit.getComponent<Rigidbody2D>();
    FieldContext ctx;
    ctx.source = "test";
    ASSERT_TRUE(ComponentRegistry::setField(*rb, "drag", 12, ctx).ok());
    // Vectors are given with three numbers although the components are 2D; x and y are what the
    // checks read back.
    ASSERT_TRUE(ComponentRegistry::setField(*rb, "velocity", nlohmann::json::array({3, 0, 0}), ctx).ok());
    ASSERT_TRUE(ComponentRegistry::setField(*unit.getComponent<BoxCollider2D>(), "size", nlohmann::json::array({2, 4, 0}), ctx).ok());
    // Drag and velocity show on the body at once, with no frame in between. The collider size is
    // read after two frames.
    EXPECT_FLOAT_EQ(physics.world().linearDrag(rb->body()), 12.0f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 3.0f);
    driver.run(2, 0.02f);
    EXPECT_NEAR(unit.getComponent<BoxCollider2D>()->bounds().size().y, 4.0f, 1e-4f);
    // A value of the wrong type gives an error result, so a caller has to look at ok() to notice
    // it.
    EXPECT_FALSE(ComponentRegistry::setField(*rb, "mass", "heavy", ctx).ok());
    ASSERT_TRUE(ComponentRegistry::setField(*rb, "isKinematic", true, ctx).ok());
    EXPECT_EQ(physics.world().bodyType(rb->body()), BodyType::Kinematic);
}

TEST_F(PhysicsComponentsTest, BadPolygonIsReportedAndLeavesNoCollider) {
    Object& o = world.createObject("Broken");
    auto& poly = o.addComponent<PolygonCollider2D>();
    // Three points on one line enclose no area. The setter returns nothing, so the failure is seen
    // from the id, which names no valid collider.
    poly.setPoints({{0, 0}, {1, 0}, {2, 0}});
    driver.run(2, 0.02f);
    EXPECT_FALSE(physics.world().isValid(poly.id()));
    EXPECT_TRUE(physics.overlapPointAll({1, 0}).empty());
    // Good points on the same component have to recover from the earlier failure, without adding
    // the component again.
    poly.setPoints({{0, 0}, {1, 0}, {1, 1}});
    driver.run(2, 0.02f);
    EXPECT_TRUE(physics.world().isValid(poly.id()));
}

TEST(PhysicsComponentsWithoutScene, DoNothingAndDoNotCrash) {
    World world;
    Object& o = world.createObject("Lonely");
    auto& rb = o.addComponent<Rigidbody2D>();
    o.addComponent<BoxCollider2D>();
    // With no scene there is no body to receive these calls; they must pass quietly, and running
    // frames afterwards must not create one.
    rb.setVelocity({1, 0});
    rb.addForce({1, 0});
    HeadlessDriver(world).run(5);
    EXPECT_FALSE(rb.bodyIfMade());
}

TEST(PhysicsComponentsSceneGone, ComponentsOutlivingTheirSceneGoQuiet) {
    World world;
    // Held by pointer so that the scene can be destroyed while the world and its components live
    // on.
    auto scene = std::make_unique<PhysicsScene>(world, Vec2{0.0f, 0.0f});
    Object& o = world.createObject("Unit");
    auto& rb = o.addComponent<Rigidbody2D>();
    auto& box = o.addComponent<BoxCollider2D>();
    rb.setVelocity({1, 0});
    HeadlessDriver(world).run(30, 1.0f / 60.0f);
    ASSERT_TRUE(rb.bodyIfMade());
    ASSERT_TRUE(box.id());
    const float movedTo = o.transform().position().x;
    ASSERT_GT(movedTo, 0.2f) << "the body moved while its scene lived";

    // The components have to drop their ids when the scene goes, since those ids name things in a
    // physics world that no longer exists.
    scene.reset();
    EXPECT_FALSE(rb.bodyIfMade()) << "the body went with its scene";
    EXPECT_FALSE(box.id());
    EXPECT_FALSE(rb.isAwake());
    rb.setVelocity({1, 0});
    // With no body the force is dropped, not stored: the velocity reads back as exactly the 1 set
    // just before.
    rb.addForce({50, 0});
    EXPECT_FLOAT_EQ(rb.velocity().x, 1.0f) << "settings are still kept for a later body";
    HeadlessDriver(world).run(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(o.transform().position().x, movedTo) << "nothing moves the object any more";
    rb.setPosition({-2, 1});
    EXPECT_FLOAT_EQ(o.transform().position().x, -2.0f) << "the transform is the only place left";
    EXPECT_FLOAT_EQ(rb.position().y, 1.0f);

    // Destroying the quiet components touches nothing of the gone scene (the sanitizer build
    // would stop on a use after free).
    world.destroy(o);
    HeadlessDriver(world).run(1);
    EXPECT_TRUE(world.find("Unit") == nullptr);
}

}  // namespace
}  // namespace engine
