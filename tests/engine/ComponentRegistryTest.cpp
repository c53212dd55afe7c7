// Field reading of the component registry, without scene files: every field kind, the errors it reports.
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"

namespace regtest {

enum class Kind : std::uint8_t { NONE = 0, BATH = 1, SLIDE = 2 };
// With names registered, a value can be given in JSON as a name or as a number, and a wrong one is
// answered with the list of names. Bare has no such table and is read by number below.
ENGINE_ENUM_NAMES(Kind, {"NONE", Kind::NONE}, {"BATH", Kind::BATH}, {"SLIDE", Kind::SLIDE})
enum class Bare { A, B };

// A record is a plain struct whose static Reflect binds JSON names to members. The order of the
// Field calls is the order in which the unknown-field error lists them.
struct Speed {
    float _value = 1.0f;
    float _turn = 360.0f;
    static void Reflect(engine::RecordType<Speed>& t) {
        t.Field("_value", &Speed::_value).Field("_turn", &Speed::_turn);
    }
};

struct Task {
    Kind _kind = Kind::NONE;
    int _max = 0;
    static void Reflect(engine::RecordType<Task>& t) {
        t.Field("_kind", &Task::_kind).Field("_max", &Task::_max);
    }
};

// Holds one member for each kind of field the reader handles, including nested records and arrays
// of them. The initialisers matter: a field absent from the JSON keeps its value, so they are the
// defaults.
struct Config {
    bool _flag = false;
    int _count = 5;
    // An 8-bit field accepts 0 to 255; 256 is reported as an error rather than wrapped to 0.
    std::uint8_t _small = 2;
    double _ratio = 0.2;
    std::string _label = "x";
    Bare _bare = Bare::A;
    glm::vec2 _v2{0.0f};
    glm::vec3 _v3{1.0f};
    glm::vec4 _v4{0.0f};
    // The constructor takes w first, so this is the identity. JSON gives a rotation as three
    // angles in degrees, not as four quaternion components.
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> _ints;
    std::vector<Task> _tasks;
    Speed _speed;
    static void Reflect(engine::RecordType<Config>& t) {
        t.Field("_flag", &Config::_flag)
            .Field("_count", &Config::_count)
            .Field("_small", &Config::_small)
            .Field("_ratio", &Config::_ratio)
            .Field("_label", &Config::_label)
            .Field("_bare", &Config::_bare)
            .Field("_v2", &Config::_v2)
            .Field("_v3", &Config::_v3)
            .Field("_v4", &Config::_v4)
            .Field("_rotation", &Config::_rotation)
            .Field("_ints", &Config::_ints)
            .Field("_tasks", &Config::_tasks)
            .Field("_speed", &Config::_speed);
    }
};

class BaseThing : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<BaseThing>& t) { t.Field("_base", &BaseThing::_base); }
    int _base = 1;
};

class DerivedThing : public BaseThing {
  public:
    static void Reflect(engine::ComponentType<DerivedThing>& t) {
        // Base pulls in the fields BaseThing reflects, so one JSON object can set both _base and
        // _own.
        t.Base<BaseThing>().Field("_own", &DerivedThing::_own);
    }
    float _own = 0.5f;
};

}  // namespace regtest

// The string is the name that Find looks up and that TypeName returns; it need not match the C++
// class name.
ENGINE_REGISTER_COMPONENT(regtest::BaseThing, "RegTestBase");
ENGINE_REGISTER_COMPONENT(regtest::DerivedThing, "RegTestDerived");

using nlohmann::json;
using regtest::Config;

TEST(ComponentRegistry, ReadsEveryFieldKindAndKeepsDefaultsOfUnsetFields) {
    Config c;
    // _ratio gets a whole number for a double, and _kind appears once as a name and once as a
    // number. _turn and the second task's _max are left out to show that defaults remain.
    const auto err = engine::ReadRecord(json::parse(R"({
        "_flag": true, "_count": -3, "_small": 255, "_ratio": 2, "_label": "hello", "_bare": 1,
        "_v2": [1, 2], "_v3": [1, 2, 3], "_v4": [1, 2, 3, 4], "_rotation": [0, 90, 0],
        "_ints": [4, 5], "_tasks": [{"_kind": "SLIDE", "_max": 3}, {"_kind": 1}],
        "_speed": {"_value": 4.5}})"),
                                        c);
    // The result is empty on success, so an error is printed only when there is one.
    ASSERT_FALSE(err) << err->ToString();
    EXPECT_TRUE(c._flag);
    EXPECT_EQ(c._count, -3);
    EXPECT_EQ(c._small, 255);
    EXPECT_DOUBLE_EQ(c._ratio, 2.0);
    EXPECT_EQ(c._label, "hello");
    EXPECT_EQ(c._bare, regtest::Bare::B);
    EXPECT_EQ(c._v4, glm::vec4(1, 2, 3, 4));
    EXPECT_NEAR(glm::angle(c._rotation), glm::radians(90.0f), 1e-5);
    EXPECT_NEAR((c._rotation * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5);  // 90 degrees about y turns +z to +x
    EXPECT_EQ(c._ints, (std::vector<int>{4, 5}));
    ASSERT_EQ(c._tasks.size(), 2u);
    EXPECT_EQ(c._tasks[0]._kind, regtest::Kind::SLIDE);
    EXPECT_EQ(c._tasks[0]._max, 3);
    EXPECT_EQ(c._tasks[1]._kind, regtest::Kind::BATH);
    // A task missing from its record's _max takes the initialiser 0; nothing leaks over from the
    // element before it, which has 3.
    EXPECT_EQ(c._tasks[1]._max, 0);
    EXPECT_FLOAT_EQ(c._speed._value, 4.5f);
    EXPECT_FLOAT_EQ(c._speed._turn, 360.0f);  // untouched: the member initialiser
}

// The path walks from the record's root through member names and array indices: /_tasks/1/_kind is
// the _kind of the second task. An error about the root itself has an empty path.
TEST(ComponentRegistry, WrongValuesNameTheirPathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* path;
        const char* message;  // part of the message
    };
    // 1e39 is a valid JSON number and fits a double, but the largest float is about 3.4e38, so
    // float members refuse it, inside vectors as well.
    const Case cases[] = {
        {R"({"_cout": 1})", "/_cout", "has no field '_cout'"},
        {R"({"_count": "1"})", "/_count", "expected a whole number, got a string"},
        {R"({"_count": 1.5})", "/_count", "expected a whole number, got 1.5"},
        {R"({"_small": 256})", "/_small", "256 does not fit an 8-bit integer (from 0 to 255)"},
        {R"({"_speed": {"_value": 1e39}})", "/_speed/_value",
         "number out of range: 1e+39 does not fit a float"},
        {R"({"_v3": [1, 2, -1e39]})", "/_v3/2", "number out of range"},
        {R"({"_flag": 1})", "/_flag", "expected true or false"},
        {R"({"_ratio": null})", "/_ratio", "expected a number, got null"},
        {R"({"_v3": [1, 2]})", "/_v3", "expected an array of 3 numbers, got 2 elements"},
        {R"({"_v3": [1, "2", 3]})", "/_v3/1", "expected a number"},
        {R"({"_tasks": [{}, {"_kind": "SLID"}]})", "/_tasks/1/_kind",
         "expected one of NONE (0), BATH (1), SLIDE (2)"},
        {R"({"_tasks": [{"_kind": 7}]})", "/_tasks/0/_kind", "got 7"},
        {R"({"_speed": {"_velue": 1}})", "/_speed/_velue", "has no field '_velue' (fields: _value, _turn)"},
        {R"({"_ints": {"a": 1}})", "/_ints", "expected an array, got an object"},
        {R"([1])", "", "expected a record (an object), got an array"},
    };
    for (const Case& k : cases) {
        // Each case starts from a new Config, so fields set before an earlier error can't affect
        // the next one.
        Config c;
        const auto err = engine::ReadRecord(json::parse(k.json), c, "config/Test.json");
        ASSERT_TRUE(err) << k.json;
        EXPECT_EQ(err->file, "config/Test.json");
        EXPECT_EQ(err->path, k.path) << k.json;
        // The file name passed to ReadRecord is returned in the error; the message is matched in
        // part, which lets a case name just the words it cares about.
        EXPECT_NE(err->message.find(k.message), std::string::npos) << k.json << " -> " << err->message;
    }
}

TEST(ComponentRegistry, RegisteredTypesAreFoundByNameWithBaseFields) {
    auto& reg = engine::ComponentRegistry::Instance();
    const engine::ComponentTypeInfo* info = reg.Find("RegTestDerived");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(reg.Find("NoSuchType"), nullptr);
    // Create returns a component that belongs to no object yet, and ReadFields fills it in through
    // its type info.
    auto c = reg.Create(*info);
    EXPECT_EQ(c->TypeName(), "RegTestDerived");
    engine::FieldReader reader("x.json");
    ASSERT_TRUE(reg.ReadFields(*info, *c, json::parse(R"({"_base": 7, "_own": 2.5})"), reader));
    // Create was given the info for RegTestDerived, which is registered for DerivedThing, so the
    // downcast matches the real type.
    auto& d = static_cast<regtest::DerivedThing&>(*c);
    EXPECT_EQ(d._base, 7);
    EXPECT_FLOAT_EQ(d._own, 2.5f);
}
