/*
 * Checks the helpers that copy, merge, walk and join JSON-like values. Most inputs are parsed from
 * short JSON texts, and results are compared as values or as key lists, which also fixes the order
 * of members. A null member stands for undefined and shows up as that word when turned into text.
 * Several cases pass a value of the wrong kind, which the helpers answer with a plain result, not
 * an exception.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvx {
namespace {

// The member named "2" sits between b and a, so any sorting of the keys would show, and its null
// is what struct_clone can drop.
Value sample() { return Value::parse(R"({"b":1,"2":null,"a":[1,2],"n":{"x":"y"}})"); }

TEST(Records, CloneKeepsOrDropsUndefinedMembers) {
    const Value src = sample();
    const Value kept = struct_clone(src);
    EXPECT_EQ(kept, src);
    EXPECT_TRUE(kept.contains("2") && kept["2"].is_null());
    EXPECT_EQ(struct_keys(kept), Value::parse(R"(["b","2","a","n"])"));

    const Value dropped = struct_clone(src, false);
    EXPECT_FALSE(dropped.contains("2"));
    EXPECT_EQ(struct_keys(dropped), Value::parse(R"(["b","a","n"])"));

    EXPECT_EQ(struct_clone(Value(5)), Value(5));
    EXPECT_TRUE(struct_clone(Value::object(), false).is_object());
}

// Existing members keep their place and new ones are added behind them: b is overwritten from 0 to
// 1, z stays second, then 2, a and n follow. If either side is not a record, the merge returns
// false and changes nothing.
TEST(Records, MergeCopiesMembersOntoARecord) {
    Value target = Value::parse(R"({"b":0,"z":9})");
    ASSERT_TRUE(struct_merge(target, sample()));
    EXPECT_EQ(target["b"], 1);
    EXPECT_EQ(target["z"], 9);
    EXPECT_EQ(struct_keys(target), Value::parse(R"(["b","z","2","a","n"])"));

    Value not_record = Value::array();
    EXPECT_FALSE(struct_merge(not_record, sample()));
    EXPECT_TRUE(not_record.empty());
    Value untouched = target;
    EXPECT_FALSE(struct_merge(target, Value()));
    EXPECT_EQ(target, untouched);
}

TEST(Records, ForeachWalksArraysAndRecords) {
    std::vector<std::string> seen;
    // The callback gets the value first and then the key, which is the index for an array.
    auto note = [&](const Value& v, const Value& k, const Value&) { seen.push_back(value_as_text(k) + "=" + value_as_text(v)); };

    const Value arr = Value::parse(R"([5,"x",1.5])");
    EXPECT_EQ(foreach(arr, note), &arr);
    EXPECT_EQ(seen, (std::vector<std::string>{"0=5", "1=x", "2=1.50"}));

    seen.clear();
    const Value rec = Value::parse(R"({"k":1,"j":null})");
    EXPECT_EQ(foreach(rec, note), &rec);
    EXPECT_EQ(seen, (std::vector<std::string>{"k=1", "j=undefined"}));

    seen.clear();
    const Value empty = Value::object();
    EXPECT_EQ(foreach(empty, note), &empty);
    EXPECT_TRUE(seen.empty());
    // A value that can be neither walked as an array nor as a record gives nullptr without a call;
    // an empty record still returns its own address.
    EXPECT_EQ(foreach(Value(3), note), nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST(Records, ArrayJoin) {
    struct Case {
        const char* json;
        const char* sep;
        const char* expected;
    };
    // Values are turned into text as they are joined: true becomes 1 and null becomes undefined. A
    // record is not joined and gives empty text.
    const Case cases[] = {
        {R"(["give","wep","3"])", "_", "give_wep_3"},
        {R"(["one"])", "_", "one"},
        {R"([])", "_", ""},
        {R"([1,2.25,true,null])", ", ", "1, 2.25, 1, undefined"},
        {R"({"a":1})", "_", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(array_join(Value::parse(c.json), c.sep), c.expected) << c.json;
    EXPECT_EQ(array_join(Value::parse(R"(["a","b"])")), "a_b");
}

} // namespace
} // namespace hvx
