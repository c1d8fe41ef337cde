// Every weapon id fired once in a booted game on a generated first level,
// at a bandit in open floor: it pays its cost and rads, sets its reload in
// the frame of the shot and makes the shots its row names (a table written
// from the weapon rows, not read from the code).
#include "scenario/first_level.h"

#include "enemies/kinds.h"
#include "player/allies.h"
#include "projectiles/arcs.h"
#include "projectiles/beams.h"
#include "projectiles/bolts.h"
#include "projectiles/bursts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/lightning.h"
#include "projectiles/pellets.h"
#include "projectiles/plasma.h"
#include "projectiles/rockets.h"
#include "render/sound_holders.h"
#include "run/game_cont.h"
#include "weapons/gun_block.h"
#include "weapons/sentry_gun.h"
#include "weapons/weapon_table.h"
#include "weapons/wep_pickup.h"
#include "world/effect_kinds.h"

#include <cmath>
#include <set>
#include <vector>

namespace hvx::test {
namespace {

using Kind = const TypeInfo& (*)();

// One row of the table and the parameter of one test. `kinds` holds functions, not the type
// records themselves; each is called only when the row is checked, and the address it returns is
// what gets compared.
struct Fired {
    WeaponId id;
    std::vector<Kind> kinds; // each made at least once; none for an empty row
};

// GoogleTest finds this through the namespace of `Fired`, so it has to stay beside the struct.
// Without it a failing row would be printed as raw bytes instead of its id.
void PrintTo(const Fired& f, std::ostream* os) { *os << "weapon " << f.id; }

// clang-format off
const Fired kRows[] = {
    {weapon::none, {}},
    {weapon::dog_missile, {}},
    // Melee, with the energy blades: a puff of dust and the arc.
    {weapon::wrench, {kind<Slash>, kind<Dust>}},
    {weapon::shovel, {kind<Slash>, kind<Dust>}},
    {weapon::screwdriver, {kind<Shank>, kind<Dust>}},
    {weapon::golden_wrench, {kind<Slash>, kind<Dust>}},
    {weapon::chicken_sword, {kind<Slash>, kind<Dust>}},
    {weapon::blood_hammer, {kind<BloodSlash>, kind<Dust>}},
    {weapon::lightning_hammer, {kind<LightningSlash>, kind<Dust>}},
    {weapon::sledgehammer, {kind<Slash>, kind<Dust>}},
    {weapon::ultra_shovel, {kind<UltraSlash>, kind<Dust>}},
    {weapon::golden_screwdriver, {kind<Shank>, kind<Dust>}},
    {weapon::guitar, {kind<Slash>, kind<Dust>}},
    {weapon::black_sword, {kind<Slash>, kind<Dust>}},
    {weapon::energy_sword, {kind<EnergySlash>, kind<Dust>}},
    {weapon::energy_hammer, {kind<EnergyHammerSlash>, kind<Dust>}},
    {weapon::energy_screwdriver, {kind<EnergyShank>, kind<Dust>}},
    // Bullets.
    {weapon::revolver, {kind<Bullet1>, kind<Shell>}},
    {weapon::triple_machinegun, {kind<Bullet1>, kind<Shell>}},
    {weapon::machinegun, {kind<Bullet1>, kind<Shell>}},
    {weapon::minigun, {kind<Bullet1>, kind<Shell>}},
    {weapon::smg, {kind<Bullet1>, kind<Shell>}},
    {weapon::golden_revolver, {kind<Bullet1>, kind<Shell>}},
    {weapon::golden_machinegun, {kind<Bullet1>, kind<Shell>}},
    {weapon::quadruple_machinegun, {kind<Bullet1>, kind<Shell>}},
    {weapon::rusty_revolver, {kind<Bullet1>, kind<Shell>}},
    {weapon::smart_gun, {kind<Bullet1>, kind<Shell>}},
    {weapon::pop_gun, {kind<Bullet2>, kind<Shell>}},
    {weapon::double_minigun, {kind<Bullet1>, kind<Shell>}},
    {weapon::ultra_revolver, {kind<UltraBullet>, kind<Shell>}},
    {weapon::heavy_revolver, {kind<HeavyBullet>, kind<Shell>}},
    {weapon::heavy_machinegun, {kind<HeavyBullet>, kind<Shell>}},
    {weapon::incinerator, {kind<FlameShell>}},
    {weapon::bouncer_smg, {kind<BouncerBullet>}},
    {weapon::bouncer_shotgun, {kind<BouncerBullet>}},
    {weapon::frog_pistol, {kind<EnemyBullet2>}},
    {weapon::golden_frog_pistol, {kind<EnemyBullet2>}},
    {weapon::assault_rifle, {kind<Burst>, kind<Bullet1>, kind<Shell>}},
    {weapon::golden_assault_rifle, {kind<Burst>, kind<Bullet1>, kind<Shell>}},
    {weapon::hyper_rifle, {kind<Burst>, kind<Bullet1>, kind<Shell>}},
    {weapon::pop_rifle, {kind<ProjectileBurst>, kind<Bullet2>}},
    {weapon::rogue_rifle, {kind<ROVUBurst>, kind<Bullet1>, kind<Shell>}},
    {weapon::heavy_assault_rifle, {kind<HeavyBurst>, kind<HeavyBullet>, kind<Shell>}},
    {weapon::sentry_gun, {kind<SentryGun>}},
    {weapon::dog_spin_attack, {kind<DogSpinAttack>}},
    // Shells.
    {weapon::shotgun, {kind<Bullet2>}},
    {weapon::double_shotgun, {kind<Bullet2>}},
    {weapon::auto_shotgun, {kind<Bullet2>}},
    {weapon::slugger, {kind<Slug>}},
    {weapon::gatling_slugger, {kind<Slug>}},
    {weapon::super_slugger, {kind<Slug>}},
    {weapon::flak_cannon, {kind<FlakBullet>}},
    {weapon::golden_shotgun, {kind<Bullet2>}},
    {weapon::super_flak_cannon, {kind<SuperFlakBullet>}},
    {weapon::sawed_off_shotgun, {kind<Bullet2>}},
    {weapon::flame_shotgun, {kind<FlameShell>}},
    {weapon::double_flame_shotgun, {kind<FlameShell>}},
    {weapon::auto_flame_shotgun, {kind<FlameShell>}},
    {weapon::heavy_slugger, {kind<HeavySlug>}},
    {weapon::ultra_shotgun, {kind<UltraShell>, kind<Shell>}},
    {weapon::golden_slugger, {kind<Slug>}},
    {weapon::eraser, {kind<Bullet2>}},
    {weapon::hyper_slugger, {kind<HyperSlug>}},
    {weapon::assault_slugger, {kind<SlugBurst>, kind<Slug>, kind<Shell>}},
    {weapon::wave_gun, {kind<WaveBurst>, kind<Bullet2>}},
    // Bolts.
    {weapon::crossbow, {kind<Bolt>}},
    {weapon::auto_crossbow, {kind<Bolt>}},
    {weapon::super_crossbow, {kind<Bolt>}},
    {weapon::disc_gun, {kind<Disc>}},
    {weapon::splinter_gun, {kind<Splinter>}},
    {weapon::toxic_bow, {kind<ToxicBolt>}},
    {weapon::golden_crossbow, {kind<Bolt>}},
    {weapon::splinter_pistol, {kind<Splinter>}},
    {weapon::super_splinter_gun, {kind<SplinterBurst>, kind<Splinter>}},
    {weapon::heavy_crossbow, {kind<HeavyBolt>}},
    {weapon::ultra_crossbow, {kind<UltraBolt>}},
    {weapon::golden_splinter_gun, {kind<Splinter>}},
    {weapon::super_disc_gun, {kind<Disc>}},
    {weapon::heavy_auto_crossbow, {kind<HeavyBolt>}},
    {weapon::seeker_pistol, {kind<Seeker>}},
    {weapon::seeker_shotgun, {kind<Seeker>}},
    {weapon::golden_disc_gun, {kind<Disc>}},
    // Explosives.
    {weapon::grenade_launcher, {kind<Grenade>}},
    {weapon::bazooka, {kind<Rocket>}},
    {weapon::sticky_launcher, {kind<Grenade>}},
    {weapon::blood_launcher, {kind<BloodGrenade>}},
    {weapon::golden_grenade_launcher, {kind<Grenade>}},
    {weapon::nuke_launcher, {kind<Nuke>}},
    {weapon::flare_gun, {kind<Flare>}},
    {weapon::hyper_launcher, {kind<HyperGrenade>}},
    {weapon::toxic_launcher, {kind<ToxicGrenade>}},
    {weapon::flame_cannon, {kind<FlameBall>}},
    {weapon::cluster_launcher, {kind<ClusterNade>}},
    {weapon::grenade_shotgun, {kind<SmallGrenade>}},
    {weapon::party_gun, {kind<ConfettiBall>}},
    {weapon::gatling_bazooka, {kind<Rocket>}},
    {weapon::auto_grenade_shotgun, {kind<SmallGrenade>}},
    {weapon::ultra_grenade_launcher, {kind<UltraGrenade>}},
    {weapon::golden_bazooka, {kind<Rocket>}},
    {weapon::blood_cannon, {kind<BloodBall>}},
    {weapon::super_bazooka, {kind<Rocket>}},
    {weapon::golden_nuke_launcher, {kind<Nuke>}},
    {weapon::heavy_grenade_launcher, {kind<HeavyGrenade>}},
    {weapon::jackhammer, {kind<SawBurst>, kind<Shank>}},
    {weapon::flamethrower, {kind<FlameSound>, kind<FlameBurst>, kind<Flame>}},
    {weapon::dragon, {kind<DragonSound>, kind<DragonBurst>, kind<Flame>}},
    {weapon::grenade_rifle, {kind<ProjectileBurst>, kind<SmallGrenade>}},
    // Energy.
    {weapon::laser_pistol, {kind<Laser>}},
    {weapon::laser_rifle, {kind<Laser>}},
    {weapon::laser_minigun, {kind<Laser>}},
    {weapon::plasma_gun, {kind<PlasmaBall>}},
    {weapon::plasma_cannon, {kind<PlasmaBig>}},
    {weapon::golden_laser_pistol, {kind<Laser>}},
    {weapon::lightning_pistol, {kind<Lightning>, kind<LightningSpawn>}},
    {weapon::lightning_rifle, {kind<Lightning>, kind<LightningSpawn>}},
    {weapon::lightning_shotgun, {kind<Lightning>, kind<LightningSpawn>}},
    {weapon::lightning_smg, {kind<Lightning>, kind<LightningSpawn>}},
    {weapon::lightning_cannon, {kind<LightningBall>}},
    {weapon::plasma_rifle, {kind<PlasmaBall>}},
    {weapon::ultra_laser_pistol, {kind<Laser>}},
    {weapon::plasma_minigun, {kind<PlasmaBall>}},
    {weapon::devastator, {kind<Devastator>}},
    {weapon::golden_plasma_gun, {kind<PlasmaBall>}},
    {weapon::super_plasma_cannon, {kind<PlasmaHuge>}},
    {weapon::ion_cannon, {kind<IonBurst>, kind<PlasmaImpact>}},
    {weapon::laser_cannon, {kind<LaserCannon>, kind<Laser>}},
    {weapon::gun_gun, {kind<WepPickup>, kind<GunGun>}},
};
// clang-format on

constexpr int kAfterFrames = 60; // the slowest spawner (ION CANNON) is done in 40

// Holds no state of its own. Each row boots its own FirstLevel in the test body, so no shot, ammo
// or reload carries over from one weapon to the next.
class EveryWeapon : public ::testing::TestWithParam<Fired> {};

// The order matters: fill the ammo and aim, note what exists and what is held, fire, check the
// payment before any frame runs, then step the game and gather the kinds that appear.
TEST_P(EveryWeapon, FiresItsRowOnceAndPays) {
    const Fired& f = GetParam();
    FirstLevel l;
    World& w = l.w();
    Player& p = *l.p;
    // Asks for 96 px of open floor although the bandit stands at 80, so there is still 16 px of
    // clear lane behind its centre.
    const std::optional<double> dir = l.open_direction(96);
    ASSERT_TRUE(dir);
    Bandit& b = *w.create<Bandit>(p.x + lengthdir_x(80, *dir), p.y + lengthdir_y(80, *dir));
    GameCont& gc = *game_cont(w);
    // Plenty of rads, so a weapon that costs them can pay. The loop below fills each ammo type
    // from 1 up to its own maximum; slot 0 stays as it was.
    gc.rad = 5000;
    for (int t = 1; t < ammo_type::count; ++t) p.ammo[static_cast<std::size_t>(t)] = *p.weapons.typ_amax(t);
    p.wep = f.id;
    p.gunangle = *dir;
    // The pointer is put on the bandit, in line with `gunangle`, so a weapon gets the same aim
    // whichever of the two it reads.
    p.pointer = {b.x, b.y};
    std::set<InstId> before;
    // Everything alive before the shot, the player and the bandit included. Without this set, dust
    // or a pickup left by the level could pass for something the weapon made.
    w.with<Instance>([&](Instance& i) { before.insert(i.id); });
    // A copy, not a reference: it has to keep the old counts while the shot draws on `p.ammo`.
    const auto held = p.ammo;
    const double rads = gc.rad;

    scrFire(p, f.id, 1);

    const WeaponRow* row = weapon_row(f.id);
    // Rows with no shots need a weapon row too, so this holds for every id in the table.
    ASSERT_NE(row, nullptr);
    // Read straight after the shot, with no frame between, so the reload is compared as `scrFire`
    // left it.
    EXPECT_EQ(p.reload, row->wep_load);
    const auto slot = static_cast<std::size_t>(row->wep_type);
    // Only the slot of the weapon's own ammo type is compared. With 50 held and a cost of 2, 48
    // must be left; with a cost of 0 the count must not change.
    EXPECT_EQ(held[slot] - p.ammo[slot], row->wep_cost);
    EXPECT_EQ(rads - gc.rad, row->wep_rads);

    // Kinds are told apart by the address of their type record, so a row has to name the very kind
    // that is made; a parent kind would not match.
    std::set<const TypeInfo*> made;
    // Adds the kinds of all instances that weren't there before the shot. It can be called again
    // and again, since the set only grows and a kind seen once stays in it after its instance is
    // gone.
    auto look = [&] {
        w.with<Instance>([&](Instance& i) {
            if (!before.count(i.id)) made.insert(&i.object_type());
        });
    };
    // The first look comes before any frame, to catch what the shot itself made even if it doesn't
    // outlive its first step.
    look();
    // Checked here because the thrown gun's speed and direction must be read before the frames
    // below move it.
    if (f.id == weapon::gun_gun) {
        const auto* g = w.first<WepPickup>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->curse, 0);
        EXPECT_EQ(g->ammo, 50);
        // Thrown on top of the drift every new pickup is given.
        EXPECT_GT(g->speed, 14);
        // The difference is taken around the circle: 358 against 4 degrees is 6 apart, not 354.
        // `abs` allows the throw to stray to either side of the aim.
        EXPECT_LT(std::abs(angle_difference(g->direction, *dir)), 10);
    }
    // Looks after each frame rather than once at the end, as bursts make their shots over several
    // frames and many shots are gone long before the last one.
    for (int i = 0; i < kAfterFrames; ++i) {
        l.gw->frame();
        look();
    }
    // Each named kind must have turned up at least once. Other kinds may appear as well without
    // failing the row, so hit effects need no entry.
    for (Kind k : f.kinds) EXPECT_TRUE(made.count(&k())) << k().name;
    // For the two empty rows the test is turned round: new instances are allowed, but none of them
    // may be a projectile of any sort.
    if (f.kinds.empty())
        for (const TypeInfo* t : made) EXPECT_FALSE(t->is_a(projectile::static_type())) << t->name;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWeapon, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Fired>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, so the id is used: id 5 becomes `Id5`. The
                             // cast makes sure it is written as a number.
                             return "Id" + std::to_string(static_cast<int>(i.param.id));
                         });

TEST(EveryWeaponTable, CoversEveryWeaponId) {
    std::set<WeaponId> listed;
    // `insert` reports false for an id already in the set, which catches a weapon listed twice.
    for (const Fired& f : kRows) EXPECT_TRUE(listed.insert(f.id).second) << "twice: " << f.id;
    // Works both ways: a weapon row missing from the table fails, and so does a listed id without
    // a weapon row. `WeaponId` has to be able to hold 256, or this loop would never end.
    for (WeaponId id = 0; id <= 255; ++id)
        EXPECT_EQ(listed.count(id) == 1, weapon_row(id) != nullptr) << id;
}

} // namespace
} // namespace hvx::test
