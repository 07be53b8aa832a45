// Reflection: registered fields and operations, calls by name with argument conversion, inheritance,
// singletons, enumerator names and operation bindings.
#include "TestHelpers.h"
#include "platform/core/Binding.h"

namespace mm::test {
namespace {

// The gap between the values leaves 3 as a number without a name, which the enumerator test uses.
enum class Mood { Calm = 0, Angry = 5 };

// The base of the inheritance tests. Both operations change hp from its initial 10, so one number
// shows which of them ran.
class Fighter : public Behaviour {
public:
    int hp = 10;              ///< content "hp"
    std::string title = "?";  ///< content "title"
    void Hit(int amount) { hp -= amount; }
    void Reset() { hp = 10; }
    // The order of these calls is the order in which the fields are later listed, so moving one
    // changes what the registration test sees.
    static void Describe(TypeInfo<Fighter>& t) {
        t.Field("hp", &Fighter::hp)
            .Field("title", &Fighter::title)
            .Op("Hit", &Fighter::Hit)
            .Op("Reset", &Fighter::Reset);
    }
};

// Adds its own fields and operations to the inherited ones. `mounted` is not registered as a
// field, so by name it can be changed only through Mount.
class Knight : public Fighter {
public:
    float speed = 1;
    bool mounted = false;
    Mood mood = Mood::Calm;
    void SetSpeed(float s) { speed = s; }
    void Mount(bool on) { mounted = on; }
    void Rename(std::string name) { title = std::move(name); }
    void Heal() { hp = 100; }  // the knight's own Reset
    // Base comes first so that hp and title precede speed and mood. "Reset" is registered again
    // with Heal, and the later entry replaces the inherited one: a call sets hp to 100, not 10.
    static void Describe(TypeInfo<Knight>& t) {
        t.Base<Fighter>()
            .Field("speed", &Knight::speed)
            .Field("mood", &Knight::mood)
            .Op("SetSpeed", &Knight::SetSpeed)
            .Op("Mount", &Knight::Mount)
            .Op("Rename", &Knight::Rename)
            .Op("Reset", &Knight::Heal);
    }
};

/// Something game code mixes in before the engine base (an interface with its own data).
struct Scored {
    virtual ~Scored() = default;
    // Works as a canary: a call or write through a wrongly adjusted pointer may land here, so the
    // tests expect 1234 to survive.
    int score = 1234;
};

// With Scored as the first base, the Component part usually doesn't start at the object's own
// address. Code that casts without adjusting the pointer would work for Fighter and break here.
class Mixed : public Scored, public Behaviour {
public:
    int hits = 0;
    void Hit(int n) { hits += n; }
    static void Describe(TypeInfo<Mixed>& t) { t.Op("Hit", &Mixed::Hit).Field("hits", &Mixed::hits); }
};

// Not a Behaviour at all, which shows that a plain struct can be described and called in the same
// way.
struct Director {
    int points = 0;
    void AddPoints(int n) { points += n; }
    static void Describe(TypeInfo<Director>& t) {
        t.Field("points", &Director::points).Op("AddPoints", &Director::AddPoints);
    }
};

class ReflectionTest : public CoreFixture {
protected:
    // The test framework builds a new fixture for each test, so these names are registered before
    // every test body. Fighter goes before Knight, which names it as its base.
    ReflectionTest() {
        Types().Register<Fighter>("Fighter");
        Types().Register<Knight>("Knight");
        Types().Register<Mixed>("Mixed");
    }
    // Supplies the location that error messages start with. Child("hp") extends the path, giving
    // "scenes/Test.json:/objects/0/components/1/hp: ".
    ReadContext Context() const {
        ReadContext ctx;
        ctx.file = "scenes/Test.json";
        ctx.jsonPath = "/objects/0/components/1";
        return ctx;
    }
};

TEST_F(ReflectionTest, FieldsAndOperationsAreRegisteredInOrderWithTheBaseFirst) {
    const TypeDesc* knight = Types().Find("Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->type, std::type_index(typeid(Knight)));
    std::vector<std::string> fields;
    for (const FieldDesc& f : knight->fields) fields.push_back(f.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"hp", "title", "speed", "mood"}));
    // The argument kind follows from the parameter type of the registered method. Hit is
    // inherited, so this also shows that base operations are found through the derived
    // description.
    EXPECT_EQ(knight->FindOp("Hit")->arg, ArgKind::Int);
    EXPECT_EQ(knight->FindOp("SetSpeed")->arg, ArgKind::Float);
    EXPECT_EQ(knight->FindOp("Mount")->arg, ArgKind::Bool);
    EXPECT_EQ(knight->FindOp("Rename")->arg, ArgKind::String);
    EXPECT_EQ(knight->FindOp("Reset")->arg, ArgKind::None);
    EXPECT_EQ(knight->FindField("nope"), nullptr);
    EXPECT_EQ(knight->FindOp("nope"), nullptr);
    // Lookup by type and by name must lead to the same description object, not to two equal ones.
    EXPECT_EQ(Types().Find(std::type_index(typeid(Knight))), knight);

    // A component made from its name, and found by its own or its base's name.
    GameObject* go = engine.CreateObject("Sir");
    Component* made = go->AddComponent("Knight");
    ASSERT_NE(dynamic_cast<Knight*>(made), nullptr);
    EXPECT_EQ(made->TypeName(), "Knight");
    EXPECT_EQ(Types().TypeOf(*made), knight);
    EXPECT_EQ(go->GetComponent("Fighter"), made);
    EXPECT_EQ(go->GetComponent("Knight"), made);
    // An unknown name gives null from both calls, so content with a wrong component name can be
    // handled without an exception.
    EXPECT_EQ(go->AddComponent("Dragon"), nullptr);
    EXPECT_EQ(go->GetComponent("Dragon"), nullptr);
}

TEST_F(ReflectionTest, FieldsReadAndWriteJsonAndNameTheBadValue) {
    Knight k;
    const TypeDesc* desc = Types().Find("Knight");
    const ReadContext ctx = Context();
    // Must come before the mood field is read, because the reader turns "Angry" into 5 through
    // these names.
    RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 5}});
    // Components are passed as their Component base, the same pointer form that Call gets; the
    // accessor finds the way from there to the field.
    desc->FindField("hp")->read(static_cast<Component*>(&k), Json(42), ctx.Child("hp"));
    desc->FindField("mood")->read(static_cast<Component*>(&k), Json("Angry"), ctx.Child("mood"));
    // A whole number is accepted for a float field. The reverse is not true: 2.5 for hp is refused
    // below.
    desc->FindField("speed")->read(static_cast<Component*>(&k), Json(3), ctx.Child("speed"));
    EXPECT_EQ(k.hp, 42);
    EXPECT_EQ(k.mood, Mood::Angry);
    EXPECT_EQ(k.speed, 3.0f);
    EXPECT_EQ(desc->FindField("hp")->write(static_cast<const Component*>(&k), {}), Json(42));
    EXPECT_EQ(desc->FindField("mood")->write(static_cast<const Component*>(&k), {}), Json("Angry"));

    struct Bad {
        const char* field;
        Json value;
        const char* what;
    };
    const Bad cases[] = {
        {"hp", Json("lots"), "expected an integer, found a string"},
        {"hp", Json(2.5), "expected an integer"},
        {"title", Json(7), "expected a string"},
        {"mood", Json("Sulky"), "unknown enumerator \"Sulky\""},
        {"speed", Json(true), "expected a number"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            // Must throw; reaching the next line means that a bad value was accepted.
            desc->FindField(c.field)->read(static_cast<Component*>(&k), c.value, ctx.Child(c.field));
            ADD_FAILURE() << "accepted " << c.value.dump();
        } catch (const ContentError& e) {
            const std::string text = e.what();
            // rfind with start 0 can match only at the beginning, so this checks that the message
            // opens with the file and path.
            EXPECT_EQ(text.rfind("scenes/Test.json:/objects/0/components/1/" + std::string(c.field) + ": ", 0), 0u)
                << text;
            EXPECT_NE(text.find(c.what), std::string::npos) << text;
        }
    }
    // The value is still the 42 read at the start, although two bad values were aimed at hp.
    // Readers must therefore check before they assign.
    EXPECT_EQ(k.hp, 42) << "a refused value leaves the field alone";
}

TEST_F(ReflectionTest, CallConvertsTheArgumentOrRefuses) {
    struct Case {
        const char* op;
        Arg arg;
        bool ok;
        std::function<bool(const Knight&)> effect;  // checked when ok
        const char* why;                            // checked when refused
    };
    // Conversion goes between numbers and from a number to bool, but not from bool to float or
    // between numbers and strings. Hit with 2.6 leaves 10 - 3 = 7.
    const Case cases[] = {
        {"Hit", 3, true, [](const Knight& k) { return k.hp == 7; }, ""},
        {"Hit", 2.6f, true, [](const Knight& k) { return k.hp == 7; }, ""},  // rounded to 3
        {"SetSpeed", 4, true, [](const Knight& k) { return k.speed == 4.0f; }, ""},
        {"Mount", 1, true, [](const Knight& k) { return k.mounted; }, ""},
        {"Rename", std::string("Bors"), true, [](const Knight& k) { return k.title == "Bors"; }, ""},
        {"Reset", Arg{}, true, [](const Knight& k) { return k.hp == 100; }, ""},  // the knight's own wins
        {"Hit", std::string("x"), false, nullptr, "Knight.Hit takes int"},
        {"Rename", 3, false, nullptr, "takes string"},
        {"SetSpeed", true, false, nullptr, "takes float"},
        {"Charge", Arg{}, false, nullptr, "Knight has no operation Charge"},
    };
    const TypeDesc* desc = Types().Find("Knight");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << ArgToString(c.arg));
        // A new knight for each row, so every effect is measured from hp 10 and title "?".
        Knight k;
        std::string why;
        EXPECT_EQ(desc->Call(static_cast<Component*>(&k), c.op, c.arg, &why), c.ok);
        if (c.ok) {
            // Refused rows have an empty effect, and calling an empty std::function throws, so it
            // is called only when the row expects success.
            EXPECT_TRUE(c.effect(k));
        } else {
            // Only part of the message is compared. After a refusal the knight must also be
            // untouched, so the method can't have run with a substitute argument.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(k.hp, 10);
            EXPECT_EQ(k.title, "?");
        }
    }
}

TEST_F(ReflectionTest, OperationsReachAComponentWithAnotherBaseFirst) {
    GameObject* go = engine.CreateObject("Mixer");
    Mixed* m = go->AddComponent<Mixed>();
    go->SendMessage("Hit", 2);
    // The invoke carries no argument, so it must add nothing: hits stays at the 2 sent by the
    // message above.
    m->Invoke("Hit", 0);
    RunFrames(1);
    EXPECT_EQ(m->hits, 2);
    EXPECT_EQ(m->score, 1234);
    Types().Find("Mixed")->FindField("hits")->read(static_cast<Component*>(m), Json(9), Context());
    EXPECT_EQ(m->hits, 9);
    EXPECT_EQ(m->score, 1234);
    // The reference must lead back to the full Mixed pointer, even if it keeps the object by
    // another base.
    EXPECT_EQ(Ref<Mixed>(m).Get(), m);
}

TEST_F(ReflectionTest, SingletonsAreReachableByName) {
    // Static because the registered getter returns its address and may outlive this test. For the
    // same reason points is reset by hand, or a repeated run would start from 7.
    static Director director;
    director.points = 0;
    Types().RegisterSingleton<Director>("Director", [] { return &director; });
    auto [desc, instance] = Types().FindSingleton("Director");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(instance, &director);
    EXPECT_TRUE(desc->Call(instance, "AddPoints", 5));
    // A whole float converts to the int parameter, so the total is 5 + 2 = 7.
    EXPECT_TRUE(desc->Call(instance, "AddPoints", 2.0f));
    EXPECT_EQ(director.points, 7);
    EXPECT_EQ(desc->FindField("points")->write(instance, {}), Json(7));
    // An unknown singleton gives a pair of nulls, so callers can test the description before using
    // the instance.
    EXPECT_EQ(Types().FindSingleton("Nobody").first, nullptr);
    EXPECT_EQ(Types().FindSingleton("Nobody").second, nullptr);
}

TEST_F(ReflectionTest, EnumeratorsHaveNames) {
    RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 5}});
    EXPECT_EQ(EnumToString(Mood::Calm), "Calm");
    EXPECT_EQ(EnumToString(Mood::Angry), "Angry");
    EXPECT_EQ(EnumToString(static_cast<Mood>(3)), "3") << "an unnamed value shows its number";
}

TEST_F(ReflectionTest, RegisteringANameAgainForgetsTheOldType) {
    // A type local to this test, so no other test can depend on the registration that is dropped
    // here.
    struct Old : Behaviour {
        static void Describe(TypeInfo<Old>& t) { t.Op("Ping", &Old::Ping); }
        void Ping() {}
    };
    Types().Register<Old>("Reused");
    // Takes the name away from Old. The lookup by type must forget Old too, or it would lead to a
    // description that the name no longer reaches.
    Types().Register<Fighter>("Reused");
    EXPECT_EQ(Types().Find(std::type_index(typeid(Old))), nullptr);
    EXPECT_EQ(Types().Find("Reused")->type, std::type_index(typeid(Fighter)));
    // Fighter was registered last as "Reused"; registering it again makes its description report
    // the name "Fighter" once more.
    Types().Register<Fighter>("Fighter");
    EXPECT_EQ(Types().Find(std::type_index(typeid(Fighter)))->name, "Fighter");
}

TEST_F(ReflectionTest, BindingsCallTheBoundOperation) {
    GameObject* go = engine.CreateObject("Sir");
    Knight* k = go->AddComponent<Knight>();
    // The last value in a binding chooses the argument's source. With true the stored 4 wins over
    // the caller's 99 and hp becomes 6; with false the caller's 3 is used and hp becomes 7.
    struct Case {
        const char* what;
        OpBinding binding;
        Arg dynamicArg;
        bool ok;
        int hp;  // afterwards
        const char* error;
    };
    const Case cases[] = {
        {"argument from content", {go, "Knight", "Hit", 4, true}, 99, true, 6, ""},
        {"argument from the caller", {go, "Knight", "Hit", {}, false}, 3, true, 7, ""},
        {"through the base type's name", {go, "Fighter", "Hit", 1, true}, {}, true, 9, ""},
        {"missing target", {nullptr, "Knight", "Hit", 1, true}, {}, false, 10, "target object is missing"},
        {"component not on the target", {go, "Mixed", "Hit", 1, true}, {}, false, 10, "has no Mixed"},
        {"unknown operation", {go, "Knight", "Charge", {}, false}, {}, false, 10, "no operation Charge"},
        {"argument that does not fit", {go, "Knight", "Hit", std::string("x"), true}, {}, false, 10, "takes int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one knight and one log, so both are reset or a row would see the result
        // of the one before it.
        k->hp = 10;
        log.Clear();
        EXPECT_EQ(c.binding.Call(c.dynamicArg), c.ok);
        EXPECT_EQ(k->hp, c.hp);
        // An empty error text marks a row that should succeed, and then the log must hold no line
        // at all, not just no error.
        if (*c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }

    // A list keeps going after a failing entry.
    k->hp = 10;
    // The first entry has no target and fails; the other two still run, so hp is 10 - 2 - 3 = 5.
    CallAll({{nullptr, "Knight", "Hit", 1, true}, {go, "Knight", "Hit", 2, true}, {go, "Knight", "Hit", 3, true}});
    EXPECT_EQ(k->hp, 5);
}

}  // namespace
}  // namespace mm::test
