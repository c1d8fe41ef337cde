// Field tables with their checked restore, and the dynamic value type.
#include "engine/fields.h"
#include "engine/data/json_file.h"
#include "engine/value.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

// These defaults show up again in the restore cases below: a refused field keeps 8, 1, "fish" or
// the empty list.
struct Saved {
    double hp = 8;
    double level = 1;
    std::string name = "fish";
    Value skills = Value::array();
};

const FieldTable<Saved>& saved_fields() {
    // The table is built once, on the first call, and shared by all the tests. The order of the
    // declarations is the order in which the fields are written, and the numbers passed with them
    // are the limits that restore enforces.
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
    // Each field is judged on its own: with hp 150 and level 3, hp keeps its 8 and is reported
    // while level still becomes 3. Values out of range are refused, not clamped, and texts are not
    // converted to numbers. An unknown member is reported by name and does not stop the others.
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
        // A new record for each case, so that an untouched field shows its default and not a value
        // from the case before.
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
    // The list of problems is optional. Three items are within the 30 that the check on skills
    // allows.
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
    // The record goes through text, not just through a Value, so this also covers what the writer
    // does to numbers. The empty list of problems shows that written values pass the checks on the
    // way back.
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
    // Text after a complete value is an error too, not ignored.
    for (const char* bad : {"", "{", R"({"a": })", "[1, 2", "nul", R"({"a": 1} trailing)"})
        EXPECT_FALSE(value_parse(bad).has_value()) << bad;
    // A bool counts as a number, but a text gives the fallback; value_text likewise does not turn
    // the number 3 into text.
    EXPECT_EQ(value_number(Value(true)), 1);
    EXPECT_EQ(value_number(Value("x"), -1), -1);
    EXPECT_EQ(value_text(Value(3), "none"), "none");
    // Whole doubles are written as whole numbers.
    EXPECT_EQ(value_dump(Value(3.0)), "3");
}

std::string nested(int depth, std::string_view inner = "1") {
    // nested(2) gives "[[1]]".
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(ValueTest, TextNestedDeeperThanTheBoundIsRefusedBeforeParsing) {
    struct Case {
        std::string json;
        bool ok;
    };
    // An object counts as a level like an array, so one object around kMaxValueDepth - 1 arrays is
    // exactly at the bound and passes. With 100000 levels, a parser that recursed before checking
    // could run out of stack.
    const Case cases[] = {
        {nested(kMaxValueDepth), true},
        {nested(kMaxValueDepth + 1), false},
        {"{\"x\":" + nested(100000) + "}", false},
        {"{\"x\":" + nested(kMaxValueDepth - 1) + "}", true},
        // Brackets inside texts, escaped quotes included, are no nesting.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const auto& c : cases) {
        // Only the first 80 characters go into a failure message, since one of the texts is over
        // 200000 long.
        EXPECT_EQ(value_parse(c.json).has_value(), c.ok) << c.json.substr(0, 80);
        EXPECT_EQ(json_parse_logged(c.json, "test").has_value(), c.ok) << c.json.substr(0, 80);
    }
}

TEST(ValueTest, WriterCutsWhatNestsPastTheBound) {
    Value deep = 7;
    // Each pass wraps the value once more, so 8 arrays lie past the bound. The writer keeps the
    // outer kMaxValueDepth and puts null in place of the rest, so its output can always be parsed
    // again.
    for (int i = 0; i < kMaxValueDepth + 8; ++i) deep = Value::array({deep});
    const std::string text = value_dump(deep);
    EXPECT_EQ(text, nested(kMaxValueDepth, "null"));
    EXPECT_TRUE(value_parse(text).has_value());
    Value shallow = 7;
    for (int i = 0; i < kMaxValueDepth; ++i) shallow = Value::array({shallow});
    // Exactly at the bound nothing is cut, and the innermost 7 survives.
    EXPECT_EQ(value_dump(shallow), nested(kMaxValueDepth, "7"));
}

TEST(ValueTest, LargeRecordsFindEveryMemberAndKeepTheirOrder) {
    Value rec = Value::object();
    std::vector<std::string> names;
    // 7919 shares no factor with 1000, so the products modulo 1000 hit each number once: k0, k919,
    // k838 and so on. That gives 1000 distinct names that are not in sorted order.
    for (int i = 0; i < 1000; ++i) names.push_back("k" + std::to_string((i * 7919) % 1000));
    for (std::size_t i = 0; i < names.size(); ++i) rec[names[i]] = static_cast<int>(i);
    ASSERT_EQ(rec.size(), 1000u);
    std::size_t at = 0;
    for (auto it = rec.begin(); it != rec.end(); ++it, ++at) EXPECT_EQ(it.key(), names[at]);
    // Erasing shifts the later members down; every one is still found.
    rec.erase("k500");
    // names[3] is k757, since 3 x 7919 = 23757, so this removes a second member and not k500
    // again.
    rec.erase(names[3]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool gone = names[i] == "k500" || i == 3;
        EXPECT_EQ(rec.contains(names[i]), !gone) << names[i];
        // Looked up only if present, because the brackets add a missing member and would change
        // the record being checked.
        if (!gone) EXPECT_EQ(rec[names[i]], static_cast<int>(i));
    }
    // A copy has an index of its own.
    Value copy = rec;
    // Changes to the copy must not reach the first record, in its members or in how it finds them.
    copy["new"] = 1;
    copy.erase(names[0]);
    EXPECT_TRUE(rec.contains(names[0]));
    EXPECT_FALSE(rec.contains("new"));
    EXPECT_TRUE(copy.contains(names[999]));
    // Clearing has to empty the lookup as well, or old names would still be found; the record then
    // takes new members as usual.
    rec.clear();
    EXPECT_FALSE(rec.contains(names[999]));
    rec["again"] = 2;
    EXPECT_EQ(rec.size(), 1u);

    // A repeated member keeps its first place and takes the last value.
    std::string text = "{";
    for (int i = 0; i < 20; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The text has 21 members but only 20 names. The second m3 replaces the value 3 with 99 and
    // stays at position 3.
    text += "\"m3\":99}";
    const auto parsed = value_parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size(), 20u);
    EXPECT_EQ((*parsed)["m3"], 99);
    EXPECT_EQ(std::next(parsed->begin(), 3).key(), "m3");
}

} // namespace
} // namespace hvx
