// The minimap: icons placed from the markers' positions around the target (north up or turning with
// it), the rim, a change of target, markers leaving at once or fading out, destroyed markers, reuse.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/Register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Register.h"

namespace mm::test {
namespace {

class MiniMapTest : public ::testing::Test {
protected:
    MiniMapTest() {
        SetLogToStderr(false);
        ui::RegisterTypes(Types());
        packages::RegisterTypes(Types());
        // A 200 x 200 panel in the lower-left corner showing 50 m to its rim: 2 canvas units a metre.
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* panel = engine.CreateObject("Map");
        panel->transform()->SetParent(canvas->transform(), false);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {10, 10};
        rt->sizeDelta = {200, 200};
        map = panel->AddComponent<MiniMap>();
        map->worldRange = 50;
        player = engine.CreateObject("Player");
        map->SetTarget(player);
    }
    ~MiniMapTest() override { SetLogToStderr(true); }

    MiniMapMarker* Marker(const std::string& name, Vector3 position) {
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<MiniMapMarker>();
    }
    /// Where the marker's icon sits on the panel (canvas units from its centre).
    Vector2 At(const MiniMapMarker* m) const { return map->IconOf(*m)->rectTransform()->anchoredPosition; }
    bool Shown(const MiniMapMarker* m) const {
        Image* icon = map->IconOf(*m);
        return icon && icon->gameObject()->activeInHierarchy();
    }
    void Run(int frames) { engine.RunFrames(frames, 10); }

    Engine engine;
    MiniMap* map = nullptr;
    GameObject* player = nullptr;
};

TEST_F(MiniMapTest, IconsSitWhereTheMarkersAreAroundTheTarget) {
    struct Case {
        const char* name;
        bool rotate;
        float yaw;       // the target's heading, degrees
        Vector3 offset;  // marker minus target, metres
        MiniMapOutside outside;
        bool shown;
        Vector2 at;
    };
    const Case cases[] = {
        {"north up, east", false, 90, {10, 0, 0}, MiniMapOutside::ClampToRim, true, {20, 0}},
        {"north up, north-west", false, 37, {-5, 0, 15}, MiniMapOutside::ClampToRim, true, {-10, 30}},
        {"height is ignored", false, 0, {0, 30, 5}, MiniMapOutside::ClampToRim, true, {0, 10}},
        {"turning, heading north", true, 0, {10, 0, 0}, MiniMapOutside::ClampToRim, true, {20, 0}},
        {"turning, heading east: east is up", true, 90, {10, 0, 0}, MiniMapOutside::ClampToRim, true, {0, 20}},
        {"turning, heading east: north is left", true, 90, {0, 0, 10}, MiniMapOutside::ClampToRim, true, {-20, 0}},
        {"turning, heading south", true, 180, {0, 0, 10}, MiniMapOutside::ClampToRim, true, {0, -20}},
        {"turning, heading west", true, -90, {0, 0, 10}, MiniMapOutside::ClampToRim, true, {20, 0}},
        {"beyond the range, on the rim", false, 0, {0, 0, 100}, MiniMapOutside::ClampToRim, true, {0, 100}},
        {"beyond the range, diagonal", false, 0, {-300, 0, -400}, MiniMapOutside::ClampToRim, true, {-60, -80}},
        {"beyond the range, hidden", false, 0, {0, 0, 51}, MiniMapOutside::Hide, false, {}},
        {"just inside, kept", false, 0, {0, 0, 49}, MiniMapOutside::Hide, true, {0, 98}},
    };
    player->transform()->SetPosition({7, 2, -3});
    MiniMapMarker* m = Marker("Enemy", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->rotateWithTarget = c.rotate;
        map->outside = c.outside;
        player->transform()->SetEulerAngles({0, c.yaw, 0});
        m->transform()->SetPosition(player->transform()->position() + c.offset);
        Run(1);
        EXPECT_EQ(Shown(m), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(At(m).x, c.at.x, 1e-3f);
        EXPECT_NEAR(At(m).y, c.at.y, 1e-3f);
    }
    // The icon is a child of the panel, drawn in the marker's colour and size.
    Image* icon = map->IconOf(*m);
    EXPECT_EQ(icon->transform()->parent(), map->transform());
    EXPECT_EQ(icon->color, m->iconColor);
    EXPECT_EQ(icon->rectTransform()->sizeDelta, Vector2(12, 12));
}

TEST_F(MiniMapTest, ChangingTheTargetRecentresTheMapAndNoTargetHidesTheIcons) {
    map->rotateWithTarget = false;
    GameObject* car = engine.CreateObject("Car");
    car->transform()->SetPosition({20, 0, 0});
    MiniMapMarker* m = Marker("Enemy", {10, 0, 0});
    Run(1);
    EXPECT_NEAR(At(m).x, 20, 1e-3f);
    map->SetTarget(car);
    Run(1);
    EXPECT_NEAR(At(m).x, -20, 1e-3f);
    map->target = player->transform();  // the reference may be written directly too
    Run(1);
    EXPECT_NEAR(At(m).x, 20, 1e-3f);

    map->SetTarget(nullptr);
    Run(1);
    EXPECT_FALSE(Shown(m));
    EXPECT_EQ(map->markerCount(), 1);
    map->SetTarget(car);
    DestroyImmediate(car);  // a target that dies leaves the map blank, not broken
    Run(1);
    EXPECT_FALSE(Shown(m));
}

TEST_F(MiniMapTest, RemovingAtOnceTakesTheIconThisFrameAndWithoutHasteFadesItOut) {
    MiniMapMarker* now = Marker("Dead", {5, 0, 0});
    MiniMapMarker* later = Marker("Leaving", {-5, 0, 0});
    later->removeDelay = 1;
    Run(1);
    Image* nowIcon = map->IconOf(*now);
    ASSERT_TRUE(Shown(now) && Shown(later));

    now->RemoveMarker(true);
    EXPECT_EQ(map->IconOf(*now), nullptr);
    EXPECT_FALSE(nowIcon->gameObject()->activeSelf());  // before the frame goes on
    EXPECT_FALSE(now->onMap());

    later->RemoveMarker(false);
    EXPECT_FALSE(later->onMap());
    Run(5);  // half the fade
    ASSERT_TRUE(Shown(later));
    EXPECT_NEAR(map->IconOf(*later)->color.a, 0.5f, 0.11f);
    Run(6);
    EXPECT_EQ(map->IconOf(*later), nullptr);
    EXPECT_EQ(map->markerCount(), 0);

    // A marker that is switched off and on again comes back; an explicit removal is undone by AddMarker.
    now->gameObject()->SetActive(false);
    now->gameObject()->SetActive(true);
    EXPECT_TRUE(now->onMap());
    later->AddMarker();
    Run(1);
    EXPECT_TRUE(Shown(now) && Shown(later));
    EXPECT_FLOAT_EQ(map->IconOf(*later)->color.a, 1);
}

TEST_F(MiniMapTest, DestroyedMarkersLeaveTheMapCleanAndTheirIconsAreReused) {
    MiniMapMarker* a = Marker("A", {1, 0, 0});
    MiniMapMarker* b = Marker("B", {2, 0, 0});
    MiniMapMarker* c = Marker("C", {3, 0, 0});
    c->removeDelay = 1;
    Run(1);
    ASSERT_EQ(map->markerCount(), 3);
    c->RemoveMarker(false);
    Destroy(a->gameObject());  // at the end of the frame
    DestroyImmediate(b->gameObject());
    Run(1);
    EXPECT_EQ(map->markerCount(), 1);  // only the one fading out, whose object is gone too now
    DestroyImmediate(c->gameObject());
    Run(12);
    EXPECT_EQ(map->markerCount(), 0);
    int shownIcons = 0;
    for (Transform* child : map->transform()->children()) shownIcons += child->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownIcons, 0);

    // New enemies of the next wave take the old icons: no new objects.
    const size_t objects = engine.AllObjects().size();
    for (int i = 0; i < 3; ++i) Marker("Next" + std::to_string(i), {0, 0, 1});
    EXPECT_EQ(engine.AllObjects().size(), objects + 3);  // the three markers themselves only
    Run(1);
    EXPECT_EQ(map->markerCount(), 3);
}

TEST_F(MiniMapTest, AMapMadeAfterItsMarkersTakesThemIn) {
    GameObject* canvas = map->transform()->parent()->gameObject();
    MiniMapMarker* early = Marker("Early", {0, 0, 10});
    MiniMapMarker* gone = Marker("Gone", {0, 0, 10});
    Run(1);
    DestroyImmediate(map->gameObject());  // the markers' map goes away under them
    gone->RemoveMarker(true);
    Marker("Orphan", {0, 0, 5});  // and this one finds no map at all

    GameObject* panel = engine.CreateObject("Map2");
    panel->transform()->SetParent(canvas->transform(), false);
    panel->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    map = panel->AddComponent<MiniMap>();
    map->rotateWithTarget = false;
    map->SetTarget(player);
    Run(1);
    EXPECT_EQ(map->markerCount(), 2);
    ASSERT_TRUE(Shown(early));
    EXPECT_NEAR(At(early).y, 10, 1e-3f);  // 50 units to the rim of this smaller map
    EXPECT_EQ(map->IconOf(*gone), nullptr);
}

}  // namespace
}  // namespace mm::test
