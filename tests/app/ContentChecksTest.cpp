// The game's own content rules in --check-content: configuration files that must read, level buttons
// that must be named by their number, and references that load but cannot do their job (placeholder
// controls, bars that cannot fill, ad sequences of other screens, drops a form cannot reach).
#include "app/ContentChecks.h"

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/TempFolder.h"

namespace mm::app {
namespace {

// Writes small content folders with one planted fault or none, runs the content checks on them and
// compares the findings. The first fixture covers CheckGameContent, which reads level buttons and
// configuration files; the second covers CheckReferences, which needs an engine and the registered
// types. Both point the global content root at a temporary folder and must put it back, because
// other tests in the process share it. Files go through Write, which also drops the content cache.
// A finding starts with the file and the JSON path of the value at fault, and much of the checking
// is about that address.
class ContentChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build list names the one scene to check. WriteLevels must write that scene before a
        // check runs.
        Write("scenes/build.json", R"({ "scenes": [ { "name": "Levels", "path": "scenes/Levels.json" } ] })");
        SetContentRoot(folder_.path());
    }
    void TearDown() override { SetContentRoot("content"); }

    // The stream is a temporary, so the file is closed and complete by the end of its statement.
    // The cache is cleared after that, or a file rewritten within a test would be read in its old
    // form.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((folder_ / rel).parent_path());
        std::ofstream(folder_ / rel) << text;
        ClearContentCache();
    }
    // A level selection whose buttons are the given references, over buttons named "1", "x2" and "3".
    void WriteLevels(const std::string& buttons) {
        // The references are pasted in as they are, so they must be a JSON array. The screen is
        // the second child of the first root object, which gives the address
        // /objects/0/children/1/components/0 expected in the findings.
        Write("scenes/Levels.json", R"({ "objects": [
            { "name": "Canvas", "children": [
                { "name": "Content", "children": [
                    { "name": "1" }, { "name": "x2", "id": "second" }, { "name": "3" } ] },
                { "name": "Screen", "components": [ { "type": "VKR_LevelSelection", "levelButtons": )" +
                                        buttons + R"( } ] } ] } ] })");
    }

    test::TempFolder folder_;
};

// A button is judged by the name of the object it refers to, however the reference is written.
TEST_F(ContentChecksTest, LevelButtonsMustBeNamedByTheirNumber) {
    struct Case {
        const char* buttons;
        size_t errors;
        const char* where;
    };
    // The object named "x2" is reached by path, by id and by an object with path and component,
    // and is found each time. The number after levelButtons is the place in the list: 1 when a
    // good button stands before it, 0 when it is alone.
    const Case cases[] = {
        {R"(["Canvas/Content/1", "Canvas/Content/3"])", 0, ""},
        {R"(["Canvas/Content/1", "Canvas/Content/x2"])", 1, "/levelButtons/1: level button \"x2\""},
        {R"(["#second"])", 1, "/levelButtons/0: level button \"x2\""},
        {R"([{ "path": "Canvas/Content/x2", "component": "Button" }])", 1, "level button \"x2\""},
    };
    for (const Case& c : cases) {
        WriteLevels(c.buttons);
        const auto errors = CheckGameContent();
        ASSERT_EQ(errors.size(), c.errors) << c.buttons;
        if (c.errors) {
            EXPECT_NE(errors[0].find("scenes/Levels.json:/objects/0/children/1/components/0"), std::string::npos)
                << errors[0];
            EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
        }
    }
}

TEST_F(ContentChecksTest, ConfigurationFilesMustReadWhenPresent) {
    WriteLevels("[]");
    EXPECT_TRUE(CheckGameContent().empty()) << "absent files keep their defaults";
    for (const char* file : {"config/physics.json", "config/navigation.json", "config/input.json"}) {
        // An unknown setting is enough to make a file count as unreadable, so a misspelt key
        // cannot pass unnoticed.
        Write(file, R"({ "noSuchSetting": 1 })");
        const auto errors = CheckGameContent();
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        // Taken away again so that the next round has one bad file and the count stays at one.
        // Removing does not go through Write, so the cache has to be cleared by hand.
        std::filesystem::remove(folder_ / file);
        ClearContentCache();
    }
}

// References that build fine and still cannot work in the game.
class ReferenceChecksTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder exists and the engine is up when
    // the types are registered.
    ReferenceChecksTest() {
        SetLogToStderr(false);
        RegisterAllTypes(Types());
        SetContentRoot(folder_.path());
    }
    ~ReferenceChecksTest() override {
        SetContentRoot("content");
        SetLogToStderr(true);
    }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((folder_ / rel).parent_path());
        std::ofstream(folder_ / rel) << text;
        ClearContentCache();
    }
    // A build list of one scene, written with these root objects.
    void WriteScene(const std::string& name, const std::string& objects) {
        // The scene's name varies with the test but its path does not, so findings in a scene
        // begin with scenes/S.json in each test.
        Write("scenes/build.json", R"({ "scenes": [ { "name": ")" + name + R"(", "path": "scenes/S.json" } ] })");
        Write("scenes/S.json", R"({ "objects": [ )" + objects + " ] }");
    }
    std::vector<std::string> Findings() {
        // A fresh list for each call, so that findings of an earlier case are not counted again.
        std::vector<std::string> errors;
        CheckReferences(errors);
        return errors;
    }

    test::TempFolder folder_;
    // Declared after the folder, so it is destroyed first, while the content files are still
    // there.
    Engine engine_;
};

// The UI a form's health manager uses: an empty rectangle, a shown control, an empty rectangle that
// holds a control, a plain scene object, and a Simple and a Filled image.
constexpr const char* kCanvas = R"(
    { "name": "Canvas", "layer": 5, "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Empty", "components": [ { "type": "RectTransform" } ] },
        { "name": "Shown", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Holder", "components": [ { "type": "RectTransform" } ], "children": [
            { "name": "Inside", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
        { "name": "Simple", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Filled", "components": [ { "type": "RectTransform" }, { "type": "Image", "imageType": "Filled" } ] } ] },
    { "name": "Spot" })";

TEST_F(ReferenceChecksTest, ControlsAndBarsMustBeRealOnes) {
    struct Case {
        const char* fields;
        const char* found;  // the finding's tail, or null for none
    };
    // Empty has a rectangle and nothing else, neither a component nor a child, and is reported.
    // Holder looks the same but has a control inside, and Spot has no rectangle, so both pass. A
    // health bar is drawn by filling, which an image of type Simple cannot do.
    const Case cases[] = {
        {R"("disableControlles": ["Canvas/Shown", "Canvas/Empty"])",
         "/objects/2/components/0/disableControlles/1: HealthManager.disableControlles points at Canvas/Empty, an "
         "empty placeholder"},
        {R"("disableControlles": ["Canvas/Shown", "Canvas/Holder", "Spot"])", nullptr},
        {R"("playerHealthSlider": "Canvas/Simple")",
         "/objects/2/components/0/playerHealthSlider: HealthManager.playerHealthSlider is a bar, but the image at "
         "Canvas/Simple is Simple, not Filled"},
        {R"("playerHealthSlider": "Canvas/Filled")", nullptr},
    };
    for (const Case& c : cases) {
        // The canvas text brings two root objects, Canvas and Spot, so the robot is the third, and
        // its findings start at /objects/2.
        WriteScene("GamePlay", std::string(kCanvas) +
                                   R"(, { "name": "Robot", "components": [ { "type": "HealthManager", )" + c.fields +
                                   " } ] }");
        const auto found = Findings();
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.fields << (found.empty() ? "" : "\n" + found[0]);
        if (c.found) {
            // Searching backwards from position 0 can match at the start alone, so this tests how
            // the finding begins. The rest of the message may follow.
            EXPECT_EQ(found[0].rfind(std::string("scenes/S.json:") + c.found, 0), 0u) << found[0];
        }
    }
}

TEST_F(ReferenceChecksTest, FindingsNameTheFileThatHoldsTheValue) {
    // A prefab's own reference is its file's fault; a scene's override is the scene's. A stand-in
    // placeholder in a prefab no scene uses is no fault: the prefab has no such control there.
    Write("prefabs/Alone.json",
          R"({ "object": { "name": "Alone", "components": [ { "type": "RectTransform" } ], "children": [
        { "name": "Gap", "components": [ { "type": "RectTransform" } ] },
        { "name": "Health", "components": [ { "type": "HealthManager", "disableControlles": ["Alone/Gap"] } ] } ] } })");
    // Gap is child 0 and Health child 1, which gives the address /object/children/1 inside this
    // file.
    Write("prefabs/Robot.json",
          R"({ "object": { "name": "Robot", "components": [ { "type": "RectTransform" } ], "children": [
        { "name": "Gap", "components": [ { "type": "RectTransform" } ] },
        { "name": "Health", "components": [ { "type": "HealthManager", "disableControlles": ["Robot/Gap"] } ] } ] } })");
    // The scene places Robot alone and overrides its health bar with the Simple image. Two faults
    // now sit on the same component, one written in the prefab and one in the scene.
    WriteScene("GamePlay",
               std::string(kCanvas) + R"(, { "name": "Holder", "children": [ { "prefab": "prefabs/Robot.json",
        "overrides": [ { "path": "Health", "component": "HealthManager", "field": "playerHealthSlider", "value": "Canvas/Simple" } ] } ] })");
    const auto found = Findings();
    // Two and not three: the prefab Alone has the same reference to a gap, but no scene places it.
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    // The address is that of the prefab file, while the message names the object by its place in
    // the scene, Holder/Robot/Gap. That tells a reader both where to edit and where it shows.
    EXPECT_EQ(
        found[1].rfind(
            "prefabs/Robot.json:/object/children/1/components/0/disableControlles/0: HealthManager.disableControlles "
            "points at Holder/Robot/Gap,",
            0),
        0u)
        << found[1];
    // The override is reported at its own value in the scene file, not at the field in the prefab.
    // The expectations also fix the order, scene first and prefab second.
    EXPECT_EQ(
        found[0].rfind(
            "scenes/S.json:/objects/2/children/0/overrides/0/value: HealthManager.playerHealthSlider is a bar", 0),
        0u)
        << found[0];
}

TEST_F(ReferenceChecksTest, AdSequencesMustBeLabelledForTheirScreen) {
    // The place in the list is the number a screen uses: MainMenu is 0, LevelSelection 1 and
    // Loading 2.
    Write("config/ads.json", R"({ "_scenes": [ { "_scenes": "MainMenu" }, { "_scenes": "LevelSelection" },
                                               { "_scenes": "Loading" } ] })");
    // This object names the configuration file in use. The scenes below do not place it, so the
    // check has to find it among the prefabs.
    Write(
        "prefabs/Ads.json",
        R"({ "object": { "name": "Ads", "components": [ { "type": "AdqCaller", "_handler": "config/ads.json" } ] } })");
    struct Case {
        int screen, loading;
        const char* found;
    };
    // The right pair is 1 for the screen and 2 for its loading step. The other rows get one of the
    // two wrong: a sequence with another screen's label, or 3, the first index past the three
    // sequences.
    const Case cases[] = {
        {1, 2, nullptr},
        {0, 2,
         "/SequenceID: VKR_LevelSelection.SequenceID is ad sequence 0, labelled \"MainMenu\" in config/ads.json, but "
         "it "
         "serves LevelSelection (\"LevelSelection\" is sequence 1)"},
        {1, 1,
         "/LoadingSequenceID: VKR_LevelSelection.LoadingSequenceID is ad sequence 1, labelled \"LevelSelection\""},
        {1, 3,
         "/LoadingSequenceID: VKR_LevelSelection.LoadingSequenceID is ad sequence 3, outside config/ads.json (3 "
         "sequences)"},
    };
    for (const Case& c : cases) {
        WriteScene("LevelSelection",
                   R"({ "name": "Screen", "components": [ { "type": "VKR_LevelSelection", "SequenceID": )" +
                       std::to_string(c.screen) + R"(, "LoadingSequenceID": )" + std::to_string(c.loading) + " } ] }");
        const auto found = Findings();
        ASSERT_EQ(found.size(), c.found ? 1u : 0u)
            << c.screen << " " << c.loading << (found.empty() ? "" : "\n" + found[0]);
        if (c.found) {
            EXPECT_NE(found[0].find(std::string("scenes/S.json:/objects/0/components/0") + c.found), std::string::npos)
                << found[0];
        }
    }
}

TEST_F(ReferenceChecksTest, EveryFormMustReachEveryDrop) {
    // A tall form standing on its capsule, a low one on its box, a car riding on wheels below its body.
    const std::string forms = R"(
        { "name": "Tall", "components": [ { "type": "CapsuleCollider", "radius": 0.45, "height": 2.6, "center": [0, 1.3, 0] },
                                          { "type": "WaterCollision" } ] },
        { "name": "Low", "transform": { "position": [5, 0.05, 0] },
          "components": [ { "type": "BoxCollider", "size": [0.9, 1.5, 2], "center": [0, 0.75, 0] }, { "type": "WaterCollision" } ] },
        { "name": "Car", "transform": { "position": [9, 0.3, 0] },
          "components": [ { "type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.95, 0] }, { "type": "Rigidbody" },
                          { "type": "Vehicle", "wheels": [ { "position": [1, 0.55, 1] } ], "wheelRadius": 0.4, "suspensionRestLength": 0.3 },
                          { "type": "WaterCollision" } ] },
        { "name": "Manager", "components": [ { "type": "GamePlayManager", "healthPack": "prefabs/Drop.json" } ] })";
    struct Case {
        const char* drop;
        const char* found;
    };
    // A trigger 0.7 m high around a centre at 2 m spans 1.65 to 2.35 m. Tall reaches into it and
    // is not named, while Car misses it by 5 cm. At 3.6 m high the trigger starts at 0.2 m, within
    // reach of all three. With a solid collider and a Rigidbody the drop falls, so its starting
    // height no longer counts. Without the pickup's tag the height is not judged.
    const Case cases[] = {
        // 0.7 m high, floating 2 m up: above the low form (1.5 m) and the car (body top 1.6 m above the ground).
        {R"("tag": "HealthPack", "components": [ { "type": "BoxCollider", "size": [0.9, 0.7, 0.8], "isTrigger": true } ])",
         " is a pickup whose trigger spans 1.65-2.35 m above the ground where a dead enemy leaves "
         "it, out of reach of Low (0.00-1.50 m), Car (0.00-1.60 m)"},
        // Reaching down to the ground, or falling there.
        {R"("tag": "HealthPack", "components": [ { "type": "BoxCollider", "size": [0.9, 3.6, 0.8], "isTrigger": true } ])",
         nullptr},
        {R"("tag": "HealthPack", "components": [ { "type": "BoxCollider", "size": [0.9, 0.7, 0.8], "isTrigger": true },
                                                  { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "type": "Rigidbody" } ])",
         nullptr},
        // Not something a form collects.
        {R"("tag": "Untagged", "components": [ { "type": "BoxCollider", "size": [0.9, 0.7, 0.8], "isTrigger": true } ])",
         nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A file of its own for each case: prefabs stay cached by path.
        const std::string drop = "prefabs/Drop" + std::to_string(i) + ".json";
        Write(drop, std::string(R"({ "object": { "name": "Drop", )") + c.drop + " } }");
        // The manager's reference is the one place in the text that names the drop, so replacing
        // it points the scene at this case's file.
        WriteScene("GamePlay", std::regex_replace(forms, std::regex("prefabs/Drop.json"), drop));
        const auto found = Findings();
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.drop << (found.empty() ? "" : "\n" + found[0]);
        if (c.found) {
            // Compared in full, so the spans, their rounding to centimetres and the order of the
            // forms are fixed here too. The manager is the fourth root object, hence /objects/3.
            EXPECT_EQ(found[0], "scenes/S.json:/objects/3/components/0/healthPack: the drop " + drop + c.found);
        }
    }
}

}  // namespace
}  // namespace mm::app
