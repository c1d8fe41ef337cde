// The world dump of a generated first level, written by the real program:
// every instance shows the fields its type declares.
#include "core/startup_harness.h"
#include "enemies/enemy.h"
#include "engine/fields.h"
#include "engine/types.h"
#include "engine/value.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "world/chest_base.h"
#include "world/props.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvx {
namespace {

using test::quote;

// Keeps the order fields_of gives. The test compares this list with shown() as whole vectors, so a
// missing, extra or moved field fails alike.
std::vector<std::string> declared(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const auto& f : fields_of(t).defs)
        out.push_back(f.name);
    return out;
}

// Takes the keys in the object's own iteration order and does not sort them, since sorting would
// hide a field written out of place.
std::vector<std::string> shown(const Value& fields) {
    std::vector<std::string> out;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        out.push_back(it.key());
    return out;
}

TEST(WorldDump, AGeneratedFirstLevelShowsEveryEnemysHealthAndTheFieldsOfChestsAndProps) {
    test::TempDir dir;
    dir.write("Halvorax.sav", R"({"game_tutorial":0})");
    const std::string dump = dir.file("world.json");
    const auto run = test::run_game_process("--headless --start-run 1 --seed 5 --frames 90 --data-dir " +
                                            quote(dir.path().string()) + " --dump-world " + quote(dump));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // A dump that does not parse becomes a default Value here, so an empty optional is never
    // dereferenced.
    const Value world = value_parse(test::read_file(dump)).value_or(Value());
    ASSERT_TRUE(world["instances"].is_array());

    int enemies = 0;
    // Both point at elements inside world, which the loop walks by reference, so they stay valid
    // after it. Each later match overwrites the earlier one, leaving the last chest and the last
    // prop for the checks at the end.
    const Value *chest = nullptr, *prop_seen = nullptr;
    for (const Value& i : world["instances"]) {
        const std::string name = i["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::get().find(name);
        ASSERT_NE(t, nullptr) << name;
        // Folds the level into one number: area 1 and subarea 1 give 1 * 10 + 1 = 11.
        if (name == "GameCont")
            EXPECT_EQ(i["fields"]["area"].get<double>() * 10 + i["fields"]["subarea"].get<double>(), 11);
        // Its type's whole list, in order, each value one the list itself accepts.
        const auto names = declared(*t);
        // A type that declares nothing must leave the "fields" key out altogether, not write an
        // empty object. The checks further down all read that key, so such an instance is skipped
        // here.
        if (names.empty()) {
            EXPECT_FALSE(i.contains("fields")) << name;
            continue;
        }
        ASSERT_TRUE(i["fields"].is_object()) << name;
        EXPECT_EQ(shown(i["fields"]), names) << name;
        EXPECT_EQ(fields_refusal(*t, i["fields"]), std::nullopt) << name << " " << value_dump(i["fields"]);
        if (t->is_a(enemy::static_type())) {
            ++enemies;
            EXPECT_GT(i["fields"]["hp"].get<double>(), 0) << name;
            EXPECT_GT(i["fields"]["max_hp"].get<double>(), 0) << name;
            EXPECT_TRUE(i["fields"].contains("right")) << name;
        }
        if (t->is_a(chestprop::static_type())) chest = &i;
        if (t->is_a(prop::static_type())) prop_seen = &i;
    }
    EXPECT_GT(enemies, 0);
    ASSERT_NE(chest, nullptr) << "the seed's first level has a chest";
    EXPECT_FALSE((*chest)["fields"].empty()) << (*chest)["type"];
    ASSERT_NE(prop_seen, nullptr) << "the seed's first level has a prop";
    EXPECT_GT((*prop_seen)["fields"]["max_hp"].get<double>(), 0);
    EXPECT_EQ((*prop_seen)["fields"]["team"], 0) << "props are neutral";
}

} // namespace
} // namespace hvx
