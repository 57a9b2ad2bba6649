/*
 * Exercises the physics world on its own, without objects or components, through body and collider
 * ids. Bodies are made from definitions, colliders are attached to them, and fixed steps then move
 * the bodies and report contacts to a listener. The tests cover motion with drag and force, layer
 * filtering, triggers, queries, rejected shapes and reuse of ids, and they work out expected
 * positions from the step length. The final test checks the polygon splitter separately, comparing
 * a reused result with a fresh one.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_pieces.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Seconds per step, so 50 steps make one second; the step counts in the tests are chosen from
// this.
constexpr float kStep = 0.02f;

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Starts without gravity. Tests that need falling set it themselves, and bodies from box()
    // then react only if they are dynamic.
    PhysicsWorld world{{0.0f, 0.0f}};

    BodyId box(Vec2 at, BodyType type, int layer = 0, bool trigger = false, Vec2 size = {1, 1}) {
        BodyDef def;
        def.type = type;
        def.position = at;
        def.gravityScale = type == BodyType::Dynamic ? 1.0f : 0.0f;
        BodyId b = world.createBody(def);
        ColliderDef c;
        c.size = size;
        c.layer = layer;
        c.isTrigger = trigger;
        auto made = world.createCollider(b, c);
        // A failed collider is reported here, but the body is still returned, without a collider.
        // A later first() on it would then read from an empty list.
        EXPECT_TRUE(made.ok()) << made.error();
        return b;
    }
    // The body must have a collider, as front() on an empty list is undefined. Bodies from box()
    // have exactly one, so for them this is their collider.
    ColliderId first(BodyId b) { return world.collidersOf(b).front(); }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }
};

// --- drag

struct DragCase {
    // Has to be above zero, because the travel bound divides by it.
    float drag;
    float speed;
};

class PhysicsDragTest : public PhysicsWorldTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PhysicsDragTest, DragBringsAMovingBodyToRest) {
    BodyDef def;
    def.linearDrag = GetParam().drag;
    def.gravityScale = 0.0f;
    def.velocity = {GetParam().speed, 0.0f};
    BodyId b = world.createBody(def);

    // One step keeps 1 / (1 + h * drag) of the speed: the integer match body uses the
    // same model, so offline and online units walk alike.
    world.step(kStep);
    // For drag 12 and speed 3 this is 3 / (1 + 0.02 * 12) = 3 / 1.24, about 2.419. The tolerance
    // grows with the speed so that fast and slow cases are judged alike.
    EXPECT_NEAR(world.velocity(b).x, GetParam().speed / (1.0f + kStep * GetParam().drag),
                1e-4f * GetParam().speed);

    float lastX = world.position(b).x;
    // Forty seconds are enough even for the weakest drag: at 0.5 a step divides the speed by 1.01,
    // and 2000 steps leave about a billionth of a unit per second.
    run(2000);
    EXPECT_NEAR(world.velocity(b).x, 0.0f, 1e-3f);
    // Summing h * v over all later steps gives at most speed / drag, for example 10 / 2 = 5 units.
    // The extra 0.5 is slack.
    EXPECT_NEAR(world.position(b).x, lastX + 0.0f, GetParam().speed / GetParam().drag + 0.5f);
    float restX = world.position(b).x;
    run(50);
    EXPECT_NEAR(world.position(b).x, restX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, PhysicsDragTest,
                         ::testing::Values(DragCase{12.0f, 3.0f}, DragCase{2.0f, 10.0f},
                                           DragCase{40.0f, 1.0f}, DragCase{0.5f, 0.5f}));

TEST_F(PhysicsWorldTest, WithoutDragABodyKeepsItsSpeedAndForceAccelerates) {
    BodyDef def;
    def.gravityScale = 0.0f;
    def.mass = 2.0f;
    BodyId b = world.createBody(def);
    world.addForce(b, {10.0f, 0.0f});
    world.step(kStep);
    // v = F / m * h; the force lasts one step only.
    EXPECT_NEAR(world.velocity(b).x, 10.0f / 2.0f * kStep, 1e-5f);
    // The speed stays at 10 / 2 * 0.02 = 0.1 over ten more steps. Had the force stayed on, it
    // would have grown to 1.1.
    run(10);
    EXPECT_NEAR(world.velocity(b).x, 10.0f / 2.0f * kStep, 1e-5f);
}

TEST_F(PhysicsWorldTest, RunForceAgainstDragFollowsTheMatchBodyModel) {
    // The integer match body steps v = (v + h F / m) / (1 + h c), then x += h v; offline
    // units must walk the same way or battles would play differently on and off line.
    const float h = 204.0f / 4096.0f, c = 12.0f, m = 2.0f, F = 50.0f;
    BodyDef def;
    def.gravityScale = 0.0f;
    def.mass = m;
    def.linearDrag = c;
    def.freezeRotation = true;
    BodyId b = world.createBody(def);
    // Attaching a collider must not disturb the mass of 2 set in the definition, or every step
    // below would differ from the model.
    ASSERT_TRUE(world.createCollider(b, ColliderDef{}).ok());
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // A force is used up by one step, so a steady push has to be added again before each of
        // them.
        world.addForce(b, {F, 0.0f});
        world.step(h);
        v = (v + h * F / m) / (1.0f + h * c);
        x += h * v;
        // Stops at the first step that differs, since every later one would differ too and hide
        // where it began.
        ASSERT_NEAR(world.velocity(b).x, v, 1e-4f) << "step " << i;
        ASSERT_NEAR(world.position(b).x, x, 1e-4f) << "step " << i;
    }
    // Speed settles where push and drag balance: 50 / (2 * 12), about 2.08. After 40 steps the
    // remaining gap is far below the tolerance.
    EXPECT_NEAR(v, F / (m * c), 0.01f) << "reached the walking speed";
}

TEST_F(PhysicsWorldTest, MassIsTheOwnersNotTheColliderArea) {
    BodyId big = box({0, 0}, BodyType::Dynamic, 0, false, {10, 10});
    // The box covers 100 square units, yet the mass stays at the body's own 1. Taking mass from
    // the area would make large units hard to push.
    EXPECT_FLOAT_EQ(world.mass(big), 1.0f);
    world.setGravityScale(big, 0.0f);
    world.setMass(big, 4.0f);
    world.addForce(big, {4.0f, 0.0f});
    world.step(kStep);
    // 4 / 4 * 0.02 = 0.02, so the force is divided by the mass that was set last.
    EXPECT_NEAR(world.velocity(big).x, kStep, 1e-5f);
}

// --- layers

struct LayerCase {
    const char* moving;
    const char* ground;
    bool collide;
};

class PhysicsLayerTest : public PhysicsWorldTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayerTest, LayersThatMustNotCollideDoNot) {
    world.setGravity({0.0f, -10.0f});
    PhysicsLayers& layers = world.layers();
    // add gives an empty result when the table is full, so the dereference relies on there being
    // room left.
    int bodyCollider = *layers.add("BodyCollider");
    int bodySpace = *layers.add("BodySpaceCollider");
    int ground = *layers.add("Ground");
    // Each pair is switched off in one order, while the cases try both orders, so the setting has
    // to be symmetric.
    layers.setCollides(bodyCollider, bodySpace, false);
    layers.setCollides(bodySpace, bodySpace, false);
    layers.setCollides(bodyCollider, bodyCollider, false);

    BodyId floor = box({0, -1}, BodyType::Static, *layers.indexOf(GetParam().ground), false, {20, 1});
    BodyId faller = box({0, 1}, BodyType::Dynamic, *layers.indexOf(GetParam().moving));
    (void)ground;
    // Three seconds of falling. The floor's top is at -0.5, so a one-unit box rests at 0; with
    // nothing in its way it would be about 45 units lower.
    run(150);
    if (GetParam().collide) {
        EXPECT_NEAR(world.position(faller).y, 0.0f, 0.05f) << "should rest on the floor";
        EXPECT_TRUE(world.touching(first(faller), first(floor)));
    } else {
        EXPECT_LT(world.position(faller).y, -3.0f) << "should fall through";
    }
    // The table has to give the same answer as the simulation just did.
    EXPECT_EQ(layers.collides(*layers.indexOf(GetParam().moving), *layers.indexOf(GetParam().ground)),
              GetParam().collide);
}

INSTANTIATE_TEST_SUITE_P(Matrix, PhysicsLayerTest,
                         ::testing::Values(LayerCase{"BodyCollider", "BodySpaceCollider", false},
                                           LayerCase{"BodySpaceCollider", "BodyCollider", false},
                                           LayerCase{"BodySpaceCollider", "BodySpaceCollider", false},
                                           LayerCase{"BodyCollider", "Ground", true},
                                           LayerCase{"Default", "BodyCollider", true}));

TEST_F(PhysicsWorldTest, ChangingTheMatrixLetsTouchingBodiesPart) {
    world.setGravity({0.0f, -10.0f});
    int a = *world.layers().add("A");
    BodyId floor = box({0, -1}, BodyType::Static, a, false, {20, 1});
    BodyId faller = box({0, 1}, BodyType::Dynamic, 0);
    run(100);
    ASSERT_TRUE(world.touching(first(faller), first(floor)));
    world.layers().setCollides(0, a, false);
    // Both colliders were made under the old rule and have been in contact for a while. The
    // refresh has to end that contact and set the faller moving again; a body left at rest would
    // still be near y = 0.
    world.refreshLayerFilters();
    run(100);
    EXPECT_FALSE(world.touching(first(faller), first(floor)));
    EXPECT_LT(world.position(faller).y, -3.0f);
}

TEST_F(PhysicsWorldTest, LayerTableAddsAndFindsNames) {
    PhysicsLayers& layers = world.layers();
    EXPECT_EQ(layers.indexOf("Default"), 0);
    int first = *layers.add("BodyCollider");
    // Adding a known name returns its existing index and uses up no slot.
    EXPECT_EQ(layers.add("BodyCollider"), first);
    // Fills the slots that are left, counted from what is already there, so that the next new name
    // has to be refused.
    for (int i = layers.count(); i < PhysicsLayers::kMaxLayers; ++i) ASSERT_TRUE(layers.add("L" + std::to_string(i)));
    EXPECT_FALSE(layers.add("OneTooMany"));
    // An unknown name adds no bit to the mask and is not an error, so a misspelled layer simply
    // matches nothing.
    EXPECT_EQ(layers.maskOf({"BodyCollider", "Nope"}), 1u << first);
}

// --- triggers

TEST_F(PhysicsWorldTest, TriggerFiresOnceOnEnterAndOnceOnExit) {
    BodyId zone = box({0, 0}, BodyType::Static, 0, true, {2, 2});
    BodyDef def;
    def.gravityScale = 0.0f;
    def.position = {-5, 0};
    def.velocity = {5, 0};
    BodyId arrow = world.createBody(def);
    ASSERT_TRUE(world.createCollider(arrow, ColliderDef{}).ok());

    std::vector<ContactEvent> seen;
    // The listener holds a reference to a local while the world belongs to the fixture, so no step
    // may run once the test body has ended.
    world.setContactListener([&](const ContactEvent& e) { seen.push_back(e); });
    // The zone covers -1 to 1 and the arrow reaches 0.5 to each side, so it enters at x = -1.5
    // after 0.7 s, leaves at 1.5 after 1.3 s, and ends near x = 15.
    run(200);  // flies through the zone and out again
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(seen[1].kind, ContactKind::TriggerExit);
    ColliderId z = first(zone), a = first(arrow);
    // Which collider comes as a and which as b is left open, so listeners have to handle both
    // orders.
    EXPECT_TRUE((seen[0].a == z && seen[0].b == a) || (seen[0].a == a && seen[0].b == z));
    EXPECT_NEAR(world.velocity(arrow).x, 5.0f, 1e-4f) << "a trigger does not push";
}

TEST_F(PhysicsWorldTest, ConcavePolygonOfSeveralPiecesEntersOnce) {
    BodyDef zoneDef;
    zoneDef.type = BodyType::Static;
    BodyId zone = world.createBody(zoneDef);
    ColliderDef l;
    l.shape = ColliderShape::Polygon;
    l.isTrigger = true;
    l.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // an L, split into pieces
    ASSERT_TRUE(world.createCollider(zone, l).ok());

    BodyId probe = box({0.5f, 0.5f}, BodyType::Dynamic);  // overlaps both arms of the L
    world.setGravityScale(probe, 0.0f);
    int enters = 0;
    world.setContactListener([&](const ContactEvent& e) { enters += e.kind == ContactKind::TriggerEnter; });
    run(5);
    // The probe may overlap several pieces at once, but events are per collider pair, so the
    // listener hears of one enter.
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(world.touching(first(zone), first(probe)));
}

TEST_F(PhysicsWorldTest, DisabledColliderStopsTouchingAndIsNotQueried) {
    BodyId zone = box({0, 0}, BodyType::Static, 0, true, {2, 2});
    BodyId unit = box({0, 0}, BodyType::Dynamic);
    world.setGravityScale(unit, 0.0f);
    int enters = 0;
    world.setContactListener([&](const ContactEvent& e) { enters += e.kind == ContactKind::TriggerEnter; });
    run(2);
    ASSERT_EQ(enters, 1);
    world.setColliderEnabled(first(unit), false);
    // Steps follow each switch because the contact state and its events are brought up to date by
    // stepping.
    run(2);
    EXPECT_FALSE(world.touching(first(zone), first(unit)));
    EXPECT_EQ(world.overlapPointAll({0, 0}), std::vector<ColliderId>{first(zone)});
    world.setColliderEnabled(first(unit), true);
    run(2);
    EXPECT_EQ(enters, 2) << "enabling again is a fresh enter";
}

TEST_F(PhysicsWorldTest, ListenerMayDestroyWhatItIsToldAbout) {
    BodyId zone = box({0, 0}, BodyType::Static, 0, true, {4, 4});
    std::vector<BodyId> arrows;
    for (int i = 0; i < 3; ++i) {
        // The arrows overlap each other and the zone from the start, so more than one event can be
        // due in the same step.
        arrows.push_back(box({float(i) * 0.1f, 0}, BodyType::Dynamic));
        world.setGravityScale(arrows.back(), 0.0f);
    }
    int calls = 0;
    world.setContactListener([&](const ContactEvent& e) {
        ++calls;
        for (BodyId b : arrows)
            if (world.isValid(b)) world.destroyBody(b);  // all gone after the first event
    });
    run(3);
    // Events still waiting for destroyed colliders have to be dropped, and destroying them must
    // not report exits either.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.bodyCount(), 1u);
    (void)zone;
}

TEST_F(PhysicsWorldTest, NotSimulatedBodyNeitherMovesNorCollides) {
    BodyId b = box({0, 0}, BodyType::Dynamic);
    world.setVelocity(b, {1, 0});
    world.setSimulated(b, false);
    run(10);
    EXPECT_EQ(world.position(b), (Vec2{0, 0}));
    EXPECT_FALSE(world.overlapPoint({0, 0}));
    // The velocity is not set again, so the movement below shows that it was kept while the body
    // was switched off.
    world.setSimulated(b, true);
    run(1);
    EXPECT_GT(world.position(b).x, 0.0f);
}

TEST_F(PhysicsWorldTest, ZeroOrNegativeStepDoesNothing) {
    BodyId b = box({0, 0}, BodyType::Dynamic);
    world.setVelocity(b, {1, 0});
    world.step(0.0f);
    world.step(-1.0f);
    // Refused steps are not counted, so stepCount tells how often the world really advanced.
    EXPECT_EQ(world.stepCount(), 0);
    EXPECT_EQ(world.position(b), (Vec2{0, 0}));
}

TEST_F(PhysicsWorldTest, MovePositionTakesEffectAtTheNextStep) {
    BodyId b = box({0, 0}, BodyType::Kinematic);
    // The target is stored and applied by the next step, so a read in between still gives the old
    // position.
    world.movePosition(b, {3, 4});
    EXPECT_EQ(world.position(b), (Vec2{0, 0}));
    world.step(kStep);
    EXPECT_EQ(world.position(b), (Vec2{3, 4}));
}

// --- queries

TEST_F(PhysicsWorldTest, QueriesRespectLayersAndTriggers) {
    int hidden = *world.layers().add("Hidden");
    BodyId wall = box({5, 0}, BodyType::Static, 0, false, {1, 4});
    BodyId ghost = box({2, 0}, BodyType::Static, hidden, false, {1, 4});
    BodyId sensor = box({3.5f, 0}, BodyType::Static, 0, true, {1, 4});

    // The mask leaves out the hidden layer and the last argument leaves out triggers, so the ray
    // passes the ghost and the sensor. It hits the wall's near face at 5 - 0.5 = 4.5, with a
    // normal pointing back at the ray.
    auto hit = world.raycast({0, 0}, {1, 0}, 10.0f, ~(1u << hidden), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, first(wall));
    EXPECT_NEAR(hit->distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

    // Without a mask or trigger argument everything is hit. Results come nearest first, at 1.5, 3
    // and 4.5, although the wall was created first.
    auto all = world.raycastAll({0, 0}, {1, 0}, 10.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, first(ghost));
    EXPECT_EQ(all[1].collider, first(sensor));
    EXPECT_EQ(all[2].collider, first(wall));

    EXPECT_FALSE(world.raycast({0, 0}, {-1, 0}, 10.0f));
    // The ray ends at x = 1, short of the ghost's face at 1.5.
    EXPECT_FALSE(world.raycast({0, 0}, {1, 0}, 1.0f));
    // A box 4 wide around x = 3.5 reaches from 1.5 to 5.5 and so covers all three.
    EXPECT_EQ(world.overlapBox({3.5f, 0}, {4, 1}, 0.0f).size(), 3u);
    EXPECT_EQ(world.overlapBox({3.5f, 0}, {4, 1}, 0.0f, 1u << hidden).size(), 1u);
    EXPECT_EQ(world.overlapPoint({2, 1.9f}), first(ghost));
    EXPECT_FALSE(world.overlapPoint({2, 2.5f}));
    EXPECT_EQ(world.overlapCollider(first(sensor)).size(), 0u) << "neighbours do not touch the sensor";
}

TEST_F(PhysicsWorldTest, BoundsFollowTheBodyAndIgnoreEnabled) {
    BodyId b = box({1, 2}, BodyType::Dynamic, 0, false, {2, 4});
    // A disabled collider is hidden from queries but still has bounds: centre (1, 2) and size (2,
    // 4) give x from 0 to 2 and y from 0 to 4.
    world.setColliderEnabled(first(b), false);
    Bounds bb = world.bounds(first(b));
    EXPECT_FLOAT_EQ(bb.min.x, 0.0f);
    EXPECT_FLOAT_EQ(bb.max.y, 4.0f);
    EXPECT_FLOAT_EQ(bb.size().x, 2.0f);
}

// --- bad data and ids

struct BadShape {
    const char* what;
    ColliderDef def;
    // Part of the expected error text. It is searched for inside the message, so the rest of the
    // wording may change.
    const char* message;
};

class PhysicsBadShapeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(PhysicsBadShapeTest, BadColliderDataIsReportedNotAsserted) {
    BodyId b = world.createBody(BodyDef{});
    auto made = world.createCollider(b, GetParam().def);
    ASSERT_FALSE(made.ok()) << GetParam().what;
    EXPECT_NE(made.error().find(GetParam().message), std::string::npos) << made.error();
    // A refused shape must leave nothing attached, so the body can still be given a correct one.
    EXPECT_TRUE(world.collidersOf(b).empty());
}

ColliderDef polygon(std::vector<Vec2> pts) {
    ColliderDef d;
    d.shape = ColliderShape::Polygon;
    d.points = std::move(pts);
    return d;
}
ColliderDef boxOf(Vec2 size) {
    ColliderDef d;
    d.size = size;
    return d;
}
// Keeps the default shape, so the layer is the one thing wrong with the definition.
ColliderDef onLayer(int layer) {
    ColliderDef d;
    d.layer = layer;
    return d;
}

// NAN needs its own case because every ordered comparison with it is false, so a check for size <=
// 0 alone would let it pass. Four equal points give the same message as two points, since repeats
// are dropped before counting.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsBadShapeTest,
    ::testing::Values(BadShape{"zero box", boxOf({0, 1}), "box collider size must be positive"},
                      BadShape{"nan box", boxOf({NAN, 1}), "box collider size"},
                      BadShape{"two points", polygon({{0, 0}, {1, 1}}), "fewer than 3"},
                      BadShape{"collinear", polygon({{0, 0}, {1, 0}, {2, 0}}), "no area"},
                      BadShape{"repeated", polygon({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), "fewer than 3"},
                      BadShape{"bow tie", polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), "polygon"},
                      BadShape{"layer", onLayer(40), "out of range"}));

TEST_F(PhysicsWorldTest, LargeConvexPolygonIsSplitAndStillCollides) {
    // Twenty corners at radius 2, each 0.314159 rad further on, which closes the circle. Points in
    // different parts of it have to return the same collider id, whichever piece they fall in.
    std::vector<Vec2> circle;
    for (int i = 0; i < 20; ++i)
        circle.push_back({std::cos(float(i) * 0.314159f) * 2.0f, std::sin(float(i) * 0.314159f) * 2.0f});
    BodyId b = world.createBody(BodyDef{});
    auto made = world.createCollider(b, polygon(circle));
    ASSERT_TRUE(made.ok()) << made.error();
    for (Vec2 p : {Vec2{0, 0}, Vec2{1.8f, 0}, Vec2{-1.2f, -1.2f}, Vec2{0, 1.9f}})
        EXPECT_EQ(world.overlapPoint(p), *made) << p.x << "," << p.y;
    EXPECT_FALSE(world.overlapPoint({2.1f, 0}));
}

TEST_F(PhysicsWorldTest, StaleIdsNeverNameAReusedSlot) {
    BodyId a = box({0, 0}, BodyType::Dynamic);
    ColliderId ca = first(a);
    world.destroyBody(a);
    BodyId b = box({0, 0}, BodyType::Dynamic);
    // The slot really is reused, otherwise the checks below would prove little. The old ids share
    // its index and still have to be told apart from the new ones.
    EXPECT_EQ(a.index, b.index);
    EXPECT_FALSE(world.isValid(a));
    EXPECT_FALSE(world.isValid(ca));
    EXPECT_TRUE(world.isValid(b));
    EXPECT_TRUE(world.isValid(first(b)));
}

// Shapes change every step for colliders that follow an animation, and their memory is
// passed between records: each collider must keep exactly its own latest shape.
TEST_F(PhysicsWorldTest, ReshapedCollidersEachKeepTheirLatestShape) {
    const std::vector<Vec2> ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    BodyDef def;
    def.type = BodyType::Static;
    BodyId left = world.createBody(def);
    def.position = {10, 0};
    BodyId right = world.createBody(def);
    ColliderId a = *world.createCollider(left, boxOf({1, 1}));
    ColliderId b = *world.createCollider(right, boxOf({1, 1}));
    for (int round = 0; round < 6; ++round) {
        // The two colliders swap shapes every round, so memory given up by one is likely to be
        // wanted by the other. A shared or stale shape would show up as a hit in the wrong place.
        const bool aIsEll = round % 2 == 0;
        ASSERT_TRUE(world.reshape(a, aIsEll ? polygon(ell) : boxOf({1, 1})).ok());
        ASSERT_TRUE(world.reshape(b, aIsEll ? boxOf({1, 1}) : polygon(ell)).ok());
        world.step(kStep);
        // (2.5, 0.5) lies in the L's long arm and outside the unit box.
        EXPECT_EQ(world.overlapPoint({2.5f, 0.5f}).has_value(), aIsEll) << "round " << round;
        // The right body stands at x = 10, so this is the same local point (2.5, 0.5) as above,
        // with the opposite answer expected.
        EXPECT_EQ(world.overlapPoint({12.5f, 0.5f}).has_value(), !aIsEll) << "round " << round;
        EXPECT_EQ(world.overlapPoint({0.5f, 2.5f}).has_value(), aIsEll) << "round " << round;
        // (0.2, 0.2) lies inside both the L and the unit box, so the collider has to be found
        // under its own id in every round.
        EXPECT_TRUE(world.overlapPoint({0.2f, 0.2f}) == a);
        EXPECT_TRUE(world.overlapPoint({10.2f, 0.2f}) == b);
    }
}

// A result split into again and again gives what a fresh split gives, whatever it held.
TEST(PolygonPiecesTest, ReusedResultSplitsAsAFreshOne) {
    // Twelve corners of a unit circle, 0.5236 rad apart, which is more than the 8 passed to the
    // splitter below.
    std::vector<Vec2> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back({std::cos(float(i) * 0.5236f), std::sin(float(i) * 0.5236f)});
    // The order matters, because each outline is split into what the one before left behind. The
    // box after the no-area outline has to clear the error, and the L at the end has to grow the
    // result again after smaller ones.
    const std::vector<std::vector<Vec2>> outlines{
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // concave: several pieces
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                  // a box
        twelve,                                            // convex, too many corners: a fan
        {{0, 0}, {1, 0}, {2, 0}},                          // no area: an error
        {{0, 1}, {1, 1}, {1, 0}, {0, 0}},                  // clockwise box
        {{0, 0}, {0, 0}, {1, 0}, {1, 1}},                  // a repeated corner dropped
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},
    };
    PolygonPieces reused;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const PolygonPieces fresh = splitIntoConvexPieces(outlines[i], 8, 0.005f);
        // This overload writes into the caller's result, which still holds the previous outline's
        // pieces and error.
        splitIntoConvexPieces(outlines[i], 8, 0.005f, reused);
        EXPECT_EQ(reused.error, fresh.error) << "outline " << i;
        // Stops on a different count, because the loop below indexes both lists with the same k.
        ASSERT_EQ(reused.pieces.size(), fresh.pieces.size()) << "outline " << i;
        for (size_t k = 0; k < fresh.pieces.size(); ++k) EXPECT_EQ(reused.pieces[k], fresh.pieces[k]) << i << "/" << k;
    }
}

}  // namespace
}  // namespace engine
