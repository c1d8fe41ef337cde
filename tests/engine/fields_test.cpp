// Fields declared in the type registry: a child's list is its parent's plus
// its own, and the one reader sets a record whole or not at all.
#include "core/log_capture.h"
#include "engine/fields.h"
#include "engine/instance.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

// The defaults matter to the tests: a record written from a fresh object shows them, as
// "name":"base" does in the dump below.
class FieldBase : public Instance {
    HVX_OBJECT(FieldBase, Instance)
public:
    double hp = 10, team = 0;
    std::string name = "base";
};

// The inherited team starts at 0, outside the child's range of 1 to 2. Ranges are applied when a
// value is read or set, while writing reports what the object holds.
class FieldChild : public FieldBase {
    HVX_OBJECT(FieldChild, FieldBase)
public:
    double count = 0, lit = 0;
    std::array<double, 3> slots{};
    Value extra = Value::array();
};

// A kind with no fields of its own shares its parent's list.
class FieldGrandchild : public FieldChild {
    HVX_OBJECT(FieldGrandchild, FieldChild)
};

HVX_REGISTER(FieldBase)
HVX_REGISTER(FieldChild)
HVX_REGISTER(FieldGrandchild)

HVX_FIELDS(FieldBase, t) {
    t.number("hp", &FieldBase::hp, 0, 100).number("team", &FieldBase::team, -1, 3).text("name", &FieldBase::name, 8);
}

HVX_FIELDS(FieldChild, t) {
    // The ends of a range belong to it: the tests below set count to 5 and slots to 0 and 9.
    t.whole("count", &FieldChild::count, 0, 5)
        .flag("lit", &FieldChild::lit)
        // Narrowed here, in its parent's place.
        .number("team", &FieldChild::team, 1, 2)
        .numbers("slots", &FieldChild::slots, 0, 9)
        .value("extra", &FieldChild::extra, [](const Value& v) { return v.is_array() && v.size() <= 2; });
}

std::vector<std::string> names(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const auto& f : fields_of(t).defs) out.push_back(f.name);
    return out;
}

TEST(TypeFields, AChildListsItsParentsFieldsThenItsOwn) {
    EXPECT_EQ(names(FieldBase::static_type()), (std::vector<std::string>{"hp", "team", "name"}));
    const std::vector<std::string> child = {"hp", "team", "name", "count", "lit", "slots", "extra"};
    // The narrowed team appears once, still second, and not again among the child's own fields.
    EXPECT_EQ(names(FieldChild::static_type()), child);
    EXPECT_EQ(names(FieldGrandchild::static_type()), child);
    EXPECT_TRUE(fields_of(Instance::static_type()).empty());

    FieldGrandchild g;
    g.hp = 7, g.count = 2, g.slots = {1, 2, 3};
    // Members come out in the order of the list, the flag as the number 0.
    EXPECT_EQ(value_dump(fields_write(g)),
              R"({"hp":7,"team":0,"name":"base","count":2,"lit":0,"slots":[1,2,3],"extra":[]})");
    EXPECT_EQ(field_get(g, "count"), Value(2));
    EXPECT_FALSE(field_get(g, "speed").has_value());
}

TEST(TypeFields, ARefusedValueChangesNothingAndIsLogged) {
    struct Case {
        const char* member;
        Value v;
    };
    // Each entry breaks one rule. For example, 2.5 is not whole, "far too long" has 12 characters
    // against a limit of 8, slots needs exactly three numbers from 0 to 9, and speed is declared
    // nowhere.
    const Case refused[] = {
        {"hp", 101},          {"hp", -1},          {"hp", "5"},         {"hp", Value()},
        {"team", 3},          {"team", 0},         // the child's narrower range
        {"count", 2.5},       {"count", 6},        {"lit", 2},          {"name", "far too long"},
        {"name", 5},          {"slots", Value::array({1, 2})},          {"slots", Value::array({1, 2, 10})},
        {"extra", Value::array({1, 2, 3})},        {"extra", "x"},      {"speed", 1},
    };
    for (const auto& c : refused) {
        FieldChild o;
        // The whole record is compared before and after, so a change to a member other than the
        // refused one would show too.
        const Value before = fields_write(o);
        Value record = Value::object();
        record["hp"] = 50; // a good member beside the bad one is not set either
        // In the hp cases this replaces the good 50, which leaves the bad value as the record's
        // one member.
        record[c.member] = c.v;
        test::LogCapture log;
        EXPECT_EQ(fields_refusal(FieldChild::static_type(), record), std::optional<std::string>(c.member)) << c.member;
        EXPECT_FALSE(fields_read(o, record, "test")) << c.member << " " << value_dump(c.v);
        EXPECT_EQ(fields_write(o), before) << c.member;
        ASSERT_EQ(log.warnings.size(), 1u) << c.member;
        EXPECT_NE(log.warnings[0].find(std::string("\"") + c.member + "\""), std::string::npos) << log.warnings[0];

        // A second capture counts the warning of the single set apart from that of the record.
        test::LogCapture one;
        EXPECT_FALSE(field_set(o, c.member, c.v, "test")) << c.member;
        EXPECT_EQ(fields_write(o), before) << c.member;
        EXPECT_EQ(one.warnings.size(), 1u) << c.member;
    }
    FieldChild o;
    test::LogCapture log;
    EXPECT_FALSE(fields_read(o, Value::array({1}), "test"));
    EXPECT_TRUE(fields_read(o, *value_parse(R"({"hp": 50, "team": 2, "lit": 1, "slots": [0, 9, 4.5]})"), "test"));
    EXPECT_EQ(o.hp, 50);
    EXPECT_EQ(o.team, 2);
    EXPECT_EQ(o.slots[2], 4.5);
    EXPECT_FALSE(fields_read(o, *value_parse(R"({"lit": true})"), "test")); // a flag is a number
    EXPECT_TRUE(field_set(o, "count", 5, "test"));
    EXPECT_EQ(o.count, 5);
    // One warning for the array that is no record and one for the boolean; the accepted reads and
    // the set logged nothing.
    EXPECT_EQ(log.warnings.size(), 2u);
}

TEST(TypeFields, ARefusedValueIsQuotedWithoutControlBytes) {
    FieldBase o;
    test::LogCapture log;
    // The text has 19 bytes against a limit of 8, so it is refused and its value reaches the
    // warning.
    EXPECT_FALSE(field_set(o, "name", "\x1b[2Jtoo long for it", "test"));
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0].find('\x1b'), std::string::npos) << log.warnings[0];
}

} // namespace
} // namespace hvx
