// Transforms: poses through a hierarchy, re-parenting, child order, turning and the Euler convention.
#include <algorithm>
#include <functional>

#include "TestHelpers.h"

namespace mm::test {
namespace {

// Builds small hierarchies and compares the poses they report with values worked out by hand or
// rebuilt link by link from local values. Objects come from Make, the Near overloads compare
// within a tolerance and print the mismatch, and AxisLengths measures the scale an object shows in
// the world. The expected numbers rest on one convention: +Y is up, a yaw of 90 turns +Z to +X,
// and a pitch of 90 turns +Z to -Y. Several tests change the same objects step by step, so their
// later expectations depend on the earlier calls having run in order.
class TransformTest : public CoreFixture {
protected:
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        Transform* t = engine.CreateObject(name)->transform();
        // Passing false keeps the local values, so numbers a test sets afterwards are relative to
        // the parent. Without a parent the object stays a scene root.
        if (parent) t->SetParent(parent, false);
        return t;
    }
};

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    // Written as "within tolerance" rather than "not beyond it", so a NaN distance counts as a
    // failure.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

::testing::AssertionResult Near(Quaternion a, Quaternion b, float degrees = 0.01f) {
    // Compares the angle between the two rotations, not their components, because q and -q stand
    // for the same rotation.
    if (Quaternion::Angle(a, b) <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Quaternion::Angle(a, b) << " degrees apart";
}

/// World length of each local axis: what the object really looks like, scale-wise.
Vector3 AxisLengths(const Transform* t) {
    // TransformVector applies rotation and scale but no translation, so the length of a
    // transformed unit axis is the scale along it, even when the chain skews the object.
    return {t->TransformVector(Vector3::right()).magnitude(), t->TransformVector(Vector3::up()).magnitude(),
            t->TransformVector(Vector3::forward()).magnitude()};
}

TEST_F(TransformTest, WorldPoseComposesThroughTheChain) {
    Transform* grand = Make("Grand");
    grand->SetLocalPosition({1, 2, 3});
    grand->SetLocalEulerAngles({0, 90, 0});  // +Z turns to +X
    grand->SetLocalScale({2, 2, 2});
    Transform* parent = Make("Parent", grand);
    parent->SetLocalPosition({0, 0, 1});
    parent->SetLocalEulerAngles({90, 0, 0});
    parent->SetLocalScale({1, 3, 1});
    Transform* child = Make("Child", parent);
    child->SetLocalPosition({1, 0, 0});

    // By hand: in Parent (1,0,0) stays (1,0,0), plus (0,0,1); in Grand scaled to (2,0,2), turned to
    // (2,0,-2), plus (1,2,3).
    EXPECT_TRUE(Near(child->position(), {3, 2, 1}));
    // Parent's (0,0,1) is scaled by Grand to (0,0,2), turned to (2,0,0), then moved by (1,2,3).
    EXPECT_TRUE(Near(parent->position(), {3, 2, 3}));
    EXPECT_TRUE(Near(child->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));
    // The child has no turn of its own and Grand's scale is uniform, so the scales simply multiply
    // per axis: 2*1, 2*3, 2*1.
    EXPECT_TRUE(Near(child->lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(Near(child->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), child->position()));
    EXPECT_TRUE(
        Near(child->localToWorldMatrix().MultiplyPoint3x4({0.5f, -1, 2}), child->TransformPoint({0.5f, -1, 2})));

    // Setting world values goes through the same chain backwards.
    child->SetPosition({-4, 5, 0.5f});
    // The local position behind this is found by undoing each link, outermost first: less (1,2,3),
    // turned back and halved gives (1.25, 1.5, -2.5); less (0,0,1), turned back and divided by
    // (1,3,1) gives about (1.25, -1.17, -1.5).
    EXPECT_TRUE(Near(child->position(), {-4, 5, 0.5f}));
    const Quaternion turned = Quaternion::Euler(10, 20, 30);
    child->SetRotation(turned);
    EXPECT_TRUE(Near(child->rotation(), turned));
    child->SetPositionAndRotation({7, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(Near(child->position(), {7, 0, 0}));
    EXPECT_TRUE(Near(child->rotation(), Quaternion::identity()));

    // Moving an ancestor moves the child and marks it changed.
    const uint64_t version = child->version();
    // Only Y changes, from 2 to 12, so the child rises by exactly 10. The version must grow
    // although no setter was called on the child itself.
    grand->SetLocalPosition({1, 12, 3});
    EXPECT_TRUE(Near(child->position(), {7, 10, 0}));
    EXPECT_GT(child->version(), version);
}

// A deep child asked for its world pose between changes anywhere in its chain answers as the chain is
// now: every change above it, a re-parenting and the re-parenting of an ancestor count.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
    Transform* grand = Make("Grand");
    Transform* parent = Make("Parent", grand);
    Transform* child = Make("Child", parent);
    Transform* elsewhere = Make("Elsewhere");
    elsewhere->SetLocalPosition({-5, 1, 2});
    elsewhere->SetLocalEulerAngles({0, -45, 0});
    child->SetLocalPosition({1, 0, 2});
    child->SetLocalEulerAngles({0, 30, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and their order matters: putting the child back under the
    // parent, for instance, needs the step that moved it elsewhere.
    const Step steps[] = {
        {"nothing", [] {}},
        {"the grandparent moves",
         [&] {
             grand->SetLocalPosition({4, 0, -1});
         }},
        {"the grandparent turns",
         [&] {
             grand->SetLocalEulerAngles({0, 90, 0});
         }},
        {"the grandparent grows",
         [&] {
             // The child's local (1,0,2) now becomes (2,0,4), turned to (4,0,-2), plus (4,0,-1):
             // world (8,0,-3).
             grand->SetLocalScale({2, 2, 2});
         }},
        {"the parent turns", [&] { parent->Rotate(Vector3::right(), 40); }},
        {"the child moves in world space",
         [&] {
             child->SetPosition({3, 3, 3});
         }},
        {"the child is put under another parent, keeping its pose", [&] { child->SetParent(elsewhere, true); }},
        {"the child is put back, keeping its local values", [&] { child->SetParent(parent, false); }},
        {"the parent is put under another object", [&] { parent->SetParent(elsewhere, false); }},
        {"the child becomes a root", [&] { child->SetParent(nullptr, true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (void)child->position();  // asked before the change, as a game asks every frame
        (void)child->rotation();
        // The reads just above come first so that a world pose remembered from them would be out
        // of date after this call and fail the checks below.
        step.change();
        // The chain worked out afresh, by hand.
        Vector3 want = child->localPosition();
        Quaternion turn = child->localRotation();
        // Starts at the parent, because the child's own turn and scale do not move its origin.
        // Each link scales, then turns, then moves; swapping these gives another point once a
        // scale is uneven. For a root the loop does not run and the local values are the world
        // values.
        for (const Transform* t = child->parent(); t; t = t->parent()) {
            want = t->localRotation() * Vector3::Scale(t->localScale(), want) + t->localPosition();
            turn = t->localRotation() * turn;
        }
        EXPECT_TRUE(Near(child->position(), want));
        EXPECT_TRUE(Near(child->rotation(), turn));
    }
}

TEST_F(TransformTest, LossyScaleFollowsTheChildsOwnAxes) {
    // A child turned 90 degrees under a parent stretched along X is stretched along its own Z.
    Transform* parent = Make("Parent");
    parent->SetLocalScale({2, 1, 1});
    Transform* child = Make("Child", parent);
    child->SetLocalEulerAngles({0, 90, 0});
    // The child's Z lies along the parent's stretched X and its X along the parent's Z.
    // Multiplying the local scales per component would give (2,1,1) instead.
    EXPECT_TRUE(Near(AxisLengths(child), {1, 1, 2}));
    EXPECT_TRUE(Near(child->lossyScale(), {1, 1, 2}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    for (bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world pose stays" : "local values stay");
        Transform* parent = Make("Parent");
        parent->SetLocalPosition({5, 0, 0});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 1, 1});
        Transform* t = Make("Mover");
        t->SetLocalPosition({1, 2, 3});
        // Quarter turns keep the mover's axes lined up with the parent's, so a per-axis local
        // scale can cancel the uneven (2,1,1). At other angles the parent would skew the object
        // and the axis lengths could not all be kept.
        t->SetLocalEulerAngles({90, 180, 0});  // turned a whole number of quarter turns from the parent
        const Vector3 worldPos = t->position();
        const Quaternion worldRot = t->rotation();
        const Vector3 worldAxes = AxisLengths(t);

        t->SetParent(parent, worldStays);
        EXPECT_EQ(t->parent(), parent);
        EXPECT_EQ(parent->GetChild(0), t);
        EXPECT_EQ(t->root(), parent);
        EXPECT_EQ(t->gameObject()->scene(), engine.activeScene());
        // An object with a parent must leave the scene's root list, yet still report the scene it
        // belongs to.
        EXPECT_EQ(
            std::count(engine.activeScene()->roots().begin(), engine.activeScene()->roots().end(), t->gameObject()), 0);
        if (worldStays) {
            // To stay at (1,2,3) the local position has to become (-1.5, 2, -4): less (5,0,0),
            // turned back by 90 degrees, X halved.
            EXPECT_TRUE(Near(t->position(), worldPos));
            EXPECT_TRUE(Near(t->rotation(), worldRot));
            EXPECT_TRUE(Near(AxisLengths(t), worldAxes));
        } else {
            EXPECT_TRUE(Near(t->localPosition(), {1, 2, 3}));
            // The same local numbers now mean another place: (1,2,3) is scaled to (2,2,3), turned
            // to (3,2,-2) and moved to (8,2,-2).
            EXPECT_TRUE(Near(t->position(), parent->TransformPoint({1, 2, 3})));
            EXPECT_TRUE(Near(t->localRotation(), Quaternion::Euler(90, 180, 0)));
        }

        // Back to the root keeps the world pose again.
        const Vector3 before = t->position();
        t->SetParent(nullptr);
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_TRUE(Near(t->position(), before));
        EXPECT_EQ(parent->childCount(), 0);
        // A transform that returns to the root goes to the end of the root list, not to its former
        // place.
        EXPECT_EQ(engine.activeScene()->roots().back(), t->gameObject());

        // A transform cannot go under its own descendant; nothing changes.
        t->SetParent(parent);
        // Emptied first, so that the error found below can only come from the refused call.
        log.Clear();
        parent->SetParent(t);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
        EXPECT_EQ(parent->parent(), nullptr);
        EXPECT_EQ(t->parent(), parent);
        engine.DestroyImmediate(parent->gameObject());
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    Transform* p = Make("P");
    Transform* a = Make("a", p);
    Transform* b = Make("b", p);
    Transform* c = Make("c", p);
    Transform* x = Make("x", b);
    auto names = [&] {
        std::string out;
        for (Transform* t : p->children()) out += t->gameObject()->name;
        return out;
    };
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(p->GetChild(2), c);
    // With three children, 3 is the first index past the end. A bad index throws rather than
    // returning null.
    for (int bad : {3, -1}) EXPECT_THROW(p->GetChild(bad), MissingReference) << bad;
    EXPECT_THROW(x->GetChild(0), MissingReference);
    EXPECT_EQ(c->GetSiblingIndex(), 2);

    b->SetSiblingIndex(0);
    EXPECT_EQ(names(), "bac");
    a->SetAsLastSibling();
    EXPECT_EQ(names(), "bca");
    a->SetAsFirstSibling();
    EXPECT_EQ(names(), "abc");
    // An index past the end is clamped to the last place, where c already stands.
    c->SetSiblingIndex(99);
    EXPECT_EQ(names(), "abc");

    EXPECT_EQ(p->Find("b/x"), x);
    EXPECT_EQ(p->Find("b"), b);
    EXPECT_EQ(p->Find("x"), nullptr) << "a bare name looks at direct children only";
    EXPECT_EQ(p->Find("b/nope"), nullptr);
    EXPECT_TRUE(x->IsChildOf(p));
    EXPECT_FALSE(p->IsChildOf(x));
    EXPECT_EQ(x->gameObject()->Path(), "P/b/x");

    // Roots count among the scene's roots.
    Transform* q = Make("Q");
    // Make creates children as roots and then moves them, so a, b, c and x have left the root list
    // and Q follows P directly.
    EXPECT_EQ(q->GetSiblingIndex(), p->GetSiblingIndex() + 1);

    // Only the direct children are let go; x stays under b.
    p->DetachChildren();
    EXPECT_EQ(p->childCount(), 0);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(x->parent(), b);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* parent = Make("Turned");
    // The parent has a roll too, so a LookAt that worked in the parent's space would tilt the
    // looker and fail the checks below.
    parent->SetLocalEulerAngles({0, 135, 20});
    struct Case {
        Vector3 from, target;
    };
    const Case cases[] = {
        {{1, 0, 1}, {1, 0, 5}},
        {{1, 0, 1}, {4, 0, 1}},
        {{0, 0, 0}, {0, 0, -3}},
        {{2, 1, 0}, {-1, 5, 3}},
    };
    for (bool underParent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (underParent ? "under a turned parent, " : "") << "target " << c.target.x
                                            << "," << c.target.y << "," << c.target.z);
            Transform* t = Make("Looker", underParent ? parent : nullptr);
            t->SetPosition(c.from);
            t->LookAt(c.target);
            EXPECT_TRUE(Near(t->forward(), (c.target - c.from).normalized()));
            // Both checks are needed: a looker hanging upside down would also have a level right
            // axis.
            EXPECT_GE(t->up().y, 0.0f) << "stays upright";
            EXPECT_NEAR(t->right().y, 0.0f, 1e-5f) << "no roll";
            engine.DestroyImmediate(t->gameObject());
        }
    }
}

TEST_F(TransformTest, RotateInSelfOrWorldSpace) {
    // Facing +X; pitch 90 degrees about its own right axis, or about the world's.
    struct Case {
        Space space;
        bool axisAngle;
        bool underParent;
        Vector3 forward, up;
    };
    // Facing +X, the object's own right axis is -Z, so a pitch about it tips the nose down. About
    // the world's X the forward axis is the axis of rotation and stays, while up goes from +Y to
    // +Z.
    const Case cases[] = {
        {Space::Self, false, false, {0, -1, 0}, {1, 0, 0}}, {Space::World, false, false, {1, 0, 0}, {0, 0, 1}},
        {Space::Self, true, false, {0, -1, 0}, {1, 0, 0}},  {Space::World, true, false, {1, 0, 0}, {0, 0, 1}},
        {Space::Self, false, true, {0, -1, 0}, {1, 0, 0}},  {Space::World, false, true, {1, 0, 0}, {0, 0, 1}},
    };
    Transform* parent = Make("Parent");
    parent->SetLocalEulerAngles({0, 90, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.space == Space::Self ? "Self" : "World") << (c.axisAngle ? ", axis" : "")
                                        << (c.underParent ? ", under parent" : ""));
        Transform* t = Make("Spinner", c.underParent ? parent : nullptr);
        // The yaw sits either in the parent or in the object itself, so each case starts from the
        // same world facing and can share the expected axes.
        if (!c.underParent) t->SetLocalEulerAngles({0, 90, 0});
        ASSERT_TRUE(Near(t->forward(), {1, 0, 0}));
        if (c.axisAngle)
            t->Rotate(Vector3::right(), 90, c.space);
        else
            t->Rotate(Vector3{90, 0, 0}, c.space);
        EXPECT_TRUE(Near(t->forward(), c.forward));
        EXPECT_TRUE(Near(t->up(), c.up));
        engine.DestroyImmediate(t->gameObject());
    }
}

TEST_F(TransformTest, ConversionsRoundTrip) {
    Transform* grand = Make("Grand");
    grand->SetLocalPosition({-3, 1, 8});
    grand->SetLocalEulerAngles({15, -40, 70});
    // Uneven scale here, above a turned child, skews the child's space, so the inverses must undo
    // the whole chain and not just one combined scale.
    grand->SetLocalScale({1.5f, 0.5f, 2});
    Transform* t = Make("Child", grand);
    t->SetLocalPosition({2, -1, 0.25f});
    t->SetLocalEulerAngles({-30, 10, 5});
    t->SetLocalScale({3, 1, 0.5f});
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-7, 0.5f, 4}}) {
        EXPECT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(t->TransformPoint(t->InverseTransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(t->InverseTransformDirection(t->TransformDirection(p)), p, 1e-4f));
        EXPECT_TRUE(Near(t->InverseTransformVector(t->TransformVector(p)), p, 1e-3f));
        // A vector is the difference of two points, so the translation cancels out.
        EXPECT_TRUE(Near(t->TransformPoint(p) - t->TransformPoint({0, 0, 0}), t->TransformVector(p), 1e-3f));
        EXPECT_NEAR(t->TransformDirection(p).magnitude(), p.magnitude(), 1e-4f) << "directions ignore scale";
    }
    Vector3 before = t->position();
    t->Translate({0, 0, 2}, Space::Self);
    EXPECT_TRUE(Near(t->position(), before + t->forward() * 2, 1e-3f)) << "own axes, without scale";
    before = t->position();
    t->Translate({0, 1, 0}, Space::World);
    EXPECT_TRUE(Near(t->position(), before + Vector3{0, 1, 0}));
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYInDegrees) {
    struct Case {
        Vector3 euler;
        Vector3 forward, up;
    };
    // The last two rows pin the order. For (90,90,0), pitch takes up to +Z and yaw then takes it
    // to +X; yaw first, then pitch about the world's X, would leave up at +Z.
    const Case cases[] = {
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // positive pitch looks down
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // positive yaw turns right
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // positive roll tips up to the left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch first, then yaw about the world's up
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll first, then yaw
    };
    Transform* t = Make("Gimbal");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        t->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t->forward(), c.forward));
        EXPECT_TRUE(Near(t->up(), c.up));
    }

    const Vector3 e{30, 45, 60};
    t->SetLocalEulerAngles(e);
    // The rightmost factor acts first: roll 60, then pitch 30, then yaw 45.
    EXPECT_TRUE(Near(t->localRotation(), Quaternion::AngleAxis(45, Vector3::up()) *
                                             Quaternion::AngleAxis(30, Vector3::right()) *
                                             Quaternion::AngleAxis(60, Vector3::forward())));
    EXPECT_TRUE(Near(t->localEulerAngles(), e, 1e-3f));

    // World angles of a child combine with its parent's.
    Transform* child = Make("Child", t);
    t->SetLocalEulerAngles({0, 30, 0});
    child->SetLocalEulerAngles({0, 60, 0});
    // Both turns are about Y, so they add up: 30 + 60.
    EXPECT_TRUE(Near(child->eulerAngles(), {0, 90, 0}, 1e-3f));
    child->SetEulerAngles({0, 0, 0});
    // Facing world zero under a parent yawed by 30 takes a local yaw of -30, which reads back as
    // 330. Near compares plain numbers here, so -30 itself would fail.
    EXPECT_TRUE(Near(child->localEulerAngles(), {0, 330, 0}, 1e-3f));
}

}  // namespace
}  // namespace mm::test
