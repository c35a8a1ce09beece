// Fighter records: the scaled health and damage, the boosts, and the
// records' own checks.
#include "../StageFixture.h"
#include "engine/content/Content.h"

#include <limits>

namespace stage_test {
namespace {

// A row passes only if both products round up: the second enemy row gives 167.9687 for a health of
// 100 and 16.79687 for a damage of 10, so 168 and 17 are expected where cutting off the fraction
// would give 167 and 16.
TEST(UnitConfigValues, HealthAndDamageScaleBySideAsCeilingsOfFloatProducts) {
    struct Case {
        Faction side;
        float difficulty;
        int health, damage;
    } cases[] = {
        {Faction::Enemy, 1.5f, 150, 15},       // the first repeat of the level
        {Faction::Enemy, 1.679687f, 168, 17},  // the second
        {Faction::Player, 1.679687f, 100, 10}, // the king's side is never scaled
        {static_cast<Faction>(0), 1.5f, 0, 0}, // a record without a side is worth nothing
    };
    for (const Case& c : cases) {
        // One multiplier serves both values. It has to come out as 0 for the record without a
        // side, since 100 and 10 can only reach 0 that way.
        float m = UnitConfig::Multiplier(c.side, c.difficulty);
        EXPECT_EQ(UnitConfig::Scaled(m, 100), c.health) << c.difficulty;
        EXPECT_EQ(UnitConfig::Scaled(m, 10), c.damage) << c.difficulty;
    }
}

// A record's counts and a high loop's difficulty can take a product past
// an int: it stops at the int's end, never wraps into a negative health.
TEST(UnitConfigValues, ProductsPastAnIntStopAtItsEnds) {
    constexpr int top = std::numeric_limits<int>::max();
    // The calls run while the table is filled, before the first check. The products are far out of
    // range: 2.3e17 times 1000000 is about 2.3e23, against an int's end near 2.1e9. Converting
    // such a float straight to int is undefined in C++, so the limit has to apply before the
    // conversion. NaN needs its own answer, because it compares false with both ends.
    struct Case {
        const char* what;
        int got, expected;
    } cases[] = {
        {"a loop's difficulty on the strongest record", UnitConfig::Scaled(2.3e17f, 1000000), top},
        {"an infinite multiplier", UnitConfig::Scaled(std::numeric_limits<float>::infinity(), 1), top},
        {"a NaN multiplier", UnitConfig::Scaled(std::numeric_limits<float>::quiet_NaN(), 100), 0},
        {"the boost of 2147483647 upgrades", Minion::Boost(0.1f * 2147483647.0f, 1000000), top},
        {"a splash of a huge blow", Weapon::SplashDamage(3e38f, top), top},
        {"a negative boost past the end", Minion::Boost(-3e38f, 10), std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// 0.25 and 0.125 are exact in binary, so their products are true halves: 12.5 goes down to the
// even 12, where rounding halves up would give 13.
TEST(UnitConfigValues, BoostsRoundHalvesToEven) {
    EXPECT_EQ(100 + Minion::Boost(0.25f, 100), 125);
    EXPECT_EQ(100 + Minion::Boost(0.125f, 100), 112); // 12.5 goes to 12
    EXPECT_EQ(Minion::Boost(0.135f, 100), 14);        // 13.5 goes to 14
    EXPECT_EQ(Weapon::SplashDamage(0.25f, 10), 2);
    // 0.35f is slightly below 0.35. The product becomes exactly 3.5, and so 4, only when it is
    // rounded to a float; worked out in double it would stay under the half and give 3.
    EXPECT_EQ(Weapon::SplashDamage(0.35f, 10), 4);
}

TEST(UnitConfigRecords, OutOfRangeValuesAreRefusedNamingTheField) {
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    // These are the remaining fields of a record with valid values, so that the one bad field of
    // each row is what gets refused.
    const std::string base = R"("Faction": "Enemy", "HealthBarConfig": "stage/health_bar_enemy",
        "Weapon": "stage/weapons/fists", "Head": "fighters/goblin_head", "Body": "fighters/goblin_body",
        "LeftHand": "fighters/goblin_hand", "RightHand": "fighters/goblin_hand")";
    // The field is a piece of JSON text pasted into the record as it stands; the problem is a part
    // of the message, beginning with a slash and the field's name.
    struct Case {
        const char* field;
        const char* problem;
    } cases[] = {
        {R"("AttackPerSecond": 0)", "/AttackPerSecond: must be greater than 0"},
        {R"("AttackRange": -1)", "/AttackRange: must be greater than 0"},
        {R"("MoveSpeed": -0.5)", "/MoveSpeed: must not be negative"},
        {R"("CoinsOnDeath": -2)", "/CoinsOnDeath: must not be negative"},
        // Bounds a fight can use: a strong record at a high loop stayed in an int.
        {R"("baseHealth": 2147483647)", "/baseHealth: must be at most 1000000"},
        {R"("baseDamage": 2147483647)", "/baseDamage: must be at most 1000000"},
        {R"("baseDamage": 1000001)", "/baseDamage: must be at most 1000000"},
        {R"("CoinsOnDeath": 2147483647)", "/CoinsOnDeath: must be at most 1000"},
        {R"("Faction": "Neutral")", "/Faction"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("{") + c.field + ", " + base + "}";
        // The base already holds a Faction, and putting it after the bad one would give the record
        // that key twice. This row therefore gets the same fields without it.
        if (std::string(c.field).find("Faction") != std::string::npos)
            text = std::string("{") + c.field + R"(, "HealthBarConfig": "stage/health_bar_enemy",
                "Weapon": "stage/weapons/fists", "Head": "fighters/goblin_head", "Body": "fighters/goblin_body",
                "LeftHand": "fighters/goblin_hand", "RightHand": "fighters/goblin_hand"})";
        try {
            engine::RecordDocument::Parse(text, "assets/data/stage/minions/bad.json")
                .Root()
                .As<MinionConfig>();
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const engine::ContentError& e) {
            // The message must name the record's path as well as the field; the path is the one
            // given to Parse with the text.
            EXPECT_NE(std::string(e.what()).find("assets/data/stage/minions/bad.json"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(UnitConfigRecords, TheGamesOwnRecordsReadAndTheEggKindsNameTheirAllies) {
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    for (const char* name :
         {"ally_weak", "ally_normal", "ally_strong", "goblin", "goblin_archer", "orc_brute", "orc_shaman"}) {
        auto record = StageRecords::Minion(std::string("stage/minions/") + name);
        // This stops the test at a missing record, because the next line reads through the
        // pointer.
        ASSERT_TRUE(record) << name;
        EXPECT_TRUE(record->Weapon()) << name;
    }
    // Bare fists are a real weapon record whose type is None, so having no weapon type is not the
    // same as having no record.
    EXPECT_EQ(StageRecords::Weapon("stage/weapons/fists")->Type, WeaponConfig::WeaponType::None);
    EXPECT_EQ(StageRecords::Weapon("stage/weapons/sword")->Type, WeaponConfig::WeaponType::Sword);
    auto staff = StageRecords::Weapon("stage/weapons/staff");
    EXPECT_EQ(staff->Type, WeaponConfig::WeaponType::Staff);
    EXPECT_TRUE(staff->HasAreaDamage);
    EXPECT_EQ(StageRecords::Player("stage/king")->Faction(), Faction::Player);
    // Only the sign is checked, so the king's health can be tuned in the record without touching
    // this test.
    EXPECT_GT(StageRecords::Player("stage/king")->Health(), 0);
}

} // namespace
} // namespace stage_test
