// Transforms: world/local conversion through parents, keep-world reparenting, z angle,
// lossy scale and sibling order.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

using engine::Quaternion;
using engine::Vec3;
using engine::World;

// Compares by component with an absolute tolerance; callers widen eps for angles in degrees, which
// carry larger rounding errors.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Must stay declared before the two references, whose initialisers create objects in it.
    World world;
    engine::Transform& parent = world.createObject("parent").transform();
    engine::Transform& child = world.createObject("child").transform();
};

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    parent.setPosition({10, 0, 1});
    parent.setAngleZ(90);
    parent.setLocalScale({2, 2, 1});
    child.setParent(&parent, false);
    child.setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0), and
    // moves by (10, 0, 1) to (10, 2, 1).
    expectNear(child.position(), {10, 2, 1});
    EXPECT_NEAR(child.angleZ(), 90, 1e-3);
    expectNear(child.lossyScale(), {2, 2, 1});
    expectNear(parent.inverseTransformPoint(child.position()), {1, 0, 0});
    expectNear(parent.transformPoint({0, 1, 0}), {8, 0, 1});
    // Moving the parent moves the cached world values of the child.
    parent.setPosition({0, 0, 0});
    expectNear(child.position(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalValues) {
    parent.setPosition({5, 5, 0});
    parent.setLocalScale({-1, 1, 1});  // facing left
    child.setPosition({6, 5, 0});
    child.setParent(&parent, true);
    expectNear(child.position(), {6, 5, 0});
    // The world offset of 1 divided by the parent's x scale of -1.
    expectNear(child.localPosition(), {-1, 0, 0});
    child.setParent(nullptr, true);
    expectNear(child.position(), {6, 5, 0});
    child.setLocalPosition({1, 0, 0});
    child.setParent(&parent, false);  // keep the local values
    expectNear(child.localPosition(), {1, 0, 0});
    // The mirrored parent turns local x = 1 into 5 - 1 = 4.
    expectNear(child.position(), {4, 5, 0});
}

TEST_F(TransformTest, EulerRoundTripsAndZAngle) {
    // A full turn drops out: 450 - 360 = 90.
    child.setEulerAngles({0, 0, 450});
    EXPECT_NEAR(child.angleZ(), 90, 1e-3);
    child.setEulerAngles({30, 40, 50});
    expectNear(child.eulerAngles(), {30, 40, 50}, 1e-2f);
    child.setAngleZ(-90);
    // Euler angles read back as positive values, so -90 comes out as 270.
    EXPECT_NEAR(child.eulerAngles().z, 270, 1e-2);
    expectNear(Quaternion::euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    auto& a = world.createObject("a").transform();
    auto& b = world.createObject("b").transform();
    a.setParent(&parent);
    b.setParent(&parent);
    child.setParent(&parent);
    // setParent appends, so the order is a, b, child.
    EXPECT_EQ(child.siblingIndex(), 2);
    child.setAsFirstSibling();
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_EQ(a.siblingIndex(), 1);
    b.setSiblingIndex(0);
    // After child moved to the front the order was child, a, b; moving b to index 0 shifts the
    // other two back by one.
    EXPECT_EQ(parent.children(), (std::vector<engine::Transform*>{&b, &child, &a}));
    EXPECT_EQ(parent.find("a"), &a);
    EXPECT_EQ(a.gameObject().path(), "parent/a");
    // No cycles: a parent cannot go under its own child.
    parent.setParent(&a);
    // The refused call leaves the parent a root.
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, SingularScaleDoesNotCrashConversions) {
    parent.setLocalScale({0, 1, 1});
    // A zero x scale has no inverse, and the result is zero on every axis, including y and z whose
    // scale is 1.
    expectNear(parent.inverseTransformPoint({3, 3, 3}), {0, 0, 0});
}

}  // namespace
