// Field tables with their checked restore, and the dynamic value type.
#include "engine/fields.h"
#include "engine/value.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

struct Saved {
    double hp = 8;
    double level = 1;
    std::string name = "fish";
    Value skills = Value::array();
};

const FieldTable<Saved>& saved_fields() {
    static const FieldTable<Saved> t = [] {
        FieldTable<Saved> f;
        f.number("hp", &Saved::hp, 0, 100)
            .number("level", &Saved::level, 1, 10)
            .text("name", &Saved::name, 16)
            .value("skills", &Saved::skills, [](const Value& v) { return v.is_array() && v.size() <= 30; });
        return f;
    }();
    return t;
}

TEST(FieldTableTest, WritesEveryFieldInOrder) {
    Saved s;
    s.hp = 3;
    s.level = 2.5;
    EXPECT_EQ(value_dump(saved_fields().write(s)), R"({"hp":3,"level":2.5,"name":"fish","skills":[]})");
}

TEST(FieldTableTest, RestoreSetsOnlyDeclaredFieldsThatFit) {
    struct Case {
        const char* json;
        double hp, level;
        std::string name;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {R"({"hp": 50})", 50, 1, "fish", {}},
        {R"({"hp": 150, "level": 3})", 8, 3, "fish", {"hp"}},     // out of range
        {R"({"hp": -0.5})", 8, 1, "fish", {"hp"}},
        {R"({"hp": "50"})", 8, 1, "fish", {"hp"}},                // wrong kind
        {R"({"hp": null})", 8, 1, "fish", {"hp"}},
        {R"({"name": "crystal"})", 8, 1, "crystal", {}},
        {R"({"name": "a name far too long for it"})", 8, 1, "fish", {"name"}},
        {R"({"name": 5})", 8, 1, "fish", {"name"}},
        {R"({"skills": {"a": 1}})", 8, 1, "fish", {"skills"}},    // refused by its check
        {R"({"speed": 5, "hp": 9})", 9, 1, "fish", {"speed"}},    // unknown member
        {R"([1, 2])", 8, 1, "fish", {"(not a record)"}},
    };
    for (const auto& c : cases) {
        Saved s;
        std::vector<std::string> problems;
        auto v = value_parse(c.json);
        ASSERT_TRUE(v.has_value()) << c.json;
        saved_fields().restore(s, *v, &problems);
        EXPECT_EQ(s.hp, c.hp) << c.json;
        EXPECT_EQ(s.level, c.level) << c.json;
        EXPECT_EQ(s.name, c.name) << c.json;
        EXPECT_EQ(problems, c.problems) << c.json;
    }
    Saved s;
    saved_fields().restore(s, *value_parse(R"({"skills": [1, 2, 3]})"));
    EXPECT_EQ(s.skills.size(), 3u);
}

TEST(FieldTableTest, ARoundTripRestoresEverything) {
    Saved a;
    a.hp = 77.25;
    a.level = 9;
    a.name = "eyes";
    a.skills = Value::array({4, 7});
    Saved b;
    std::vector<std::string> problems;
    saved_fields().restore(b, *value_parse(value_dump(saved_fields().write(a))), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(b.hp, 77.25);
    EXPECT_EQ(b.level, 9);
    EXPECT_EQ(b.name, "eyes");
    EXPECT_EQ(b.skills, a.skills);
}

TEST(ValueTest, KeepsMemberOrderAndRejectsMalformedText) {
    auto v = value_parse(R"({"zeta": 1, "alpha": [true, 2.5, "x"], "mid": {"b": 1, "a": 2}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(value_dump(*v), R"({"zeta":1,"alpha":[true,2.5,"x"],"mid":{"b":1,"a":2}})");
    for (const char* bad : {"", "{", R"({"a": })", "[1, 2", "nul", R"({"a": 1} trailing)"})
        EXPECT_FALSE(value_parse(bad).has_value()) << bad;
    EXPECT_EQ(value_number(Value(true)), 1);
    EXPECT_EQ(value_number(Value("x"), -1), -1);
    EXPECT_EQ(value_text(Value(3), "none"), "none");
    // Whole doubles are written as whole numbers.
    EXPECT_EQ(value_dump(Value(3.0)), "3");
}

} // namespace
} // namespace hvx
