// The save file's bytes: what the writer emits, which layouts the reader
// accepts, and how it refuses broken or hostile input.
#include "data/NrbfFormat.h"

#include "NrbfBuilder.h"
#include "SaveTestSupport.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Brindlecap::BCLocalDataManager::UpgradeDataRef;
using Brindlecap::BCLocalDataManager::UserData;
using Clutchbound::General::Data::Save::UpgradeData;
namespace Nrbf = Brindlecap::BCLocalDataManager::Nrbf;
using namespace nrbf_test;

using save_test::Seed;

// Takes the counts in the order UpgradeDataObject writes them, so the same five numbers can be
// given to both.
UpgradeDataRef Upgrades(int refresh, int minionHealth, int minionDamage, int playerHealth, int playerDamage) {
    auto u = std::make_shared<UpgradeData>();
    u->SetRefreshRateUpgradeAmount(refresh);
    u->SetMinionHealthUpgradeAmount(minionHealth);
    u->SetMinionDamageUpgradeAmount(minionDamage);
    u->SetPlayerHealthUpgradeAmount(playerHealth);
    u->SetPlayerDamageUpgradeAmount(playerDamage);
    return u;
}

void ExpectRecord(const Nrbf::Restored& restored, const UserData& expected) {
    // A fatal assertion leaves only this helper, not the calling test, but it does keep the
    // dereference below from running on a failed restore.
    ASSERT_TRUE(restored.data) << restored.error;
    const UserData& d = *restored.data;
    EXPECT_EQ(d.Version(), expected.Version());
    EXPECT_EQ(d.IsFirstPlay(), expected.IsFirstPlay());
    EXPECT_EQ(d.LoopCount(), expected.LoopCount());
    EXPECT_EQ(d.CheckPointIndex(), expected.CheckPointIndex());
    EXPECT_EQ(d.Coins(), expected.Coins());
    // Both must be null or both set; otherwise the comparison below could dereference a null
    // pointer.
    ASSERT_EQ(d.UpgradeData() == nullptr, expected.UpgradeData() == nullptr);
    if (d.UpgradeData()) {
        EXPECT_EQ(*d.UpgradeData(), *expected.UpgradeData());
        // Equal contents but different pointers: the restored record must have its own counts, not
        // share those of the expected one.
        EXPECT_NE(d.UpgradeData(), expected.UpgradeData());
    }
}

TEST(NrbfSave, WritesTheRecordSequenceOfDotNetsSerializer) {
    // The seeds were written by .NET's BinaryFormatter (Mono) for the same values.
    EXPECT_EQ(Nrbf::Save(UserData(1)), Seed("peer-default.bcd"));
    auto values = UserData::FromFields(3, false, 2, 4, 1234, Upgrades(1, 2, 3, 2, 3));
    EXPECT_EQ(Nrbf::Save(values), Seed("peer-values.bcd"));
    EXPECT_EQ(Nrbf::Save(UserData::FromFields(1, true, 0, 0, 99, nullptr)), Seed("peer-null-upgrades.bcd"));
    // Negative numbers and both Int32 limits show sign and byte order; 65536 has its only set bit
    // in the third byte.
    auto extremes = UserData::FromFields(INT_MIN, true, -1, 65536, INT_MAX, Upgrades(0, 0, 0, 0, INT_MIN));
    EXPECT_EQ(Nrbf::Save(extremes), Seed("peer-extremes.bcd"));
    // And record by record, as the layout reads.
    EXPECT_EQ(Nrbf::Save(values), GameFile(3, false, 2, 4, 1234, {1, 2, 3, 2, 3}));
}

TEST(NrbfRestore, ReadsBackEveryValueItWrote) {
    const UserData cases[] = {
        UserData(1),
        UserData::FromFields(7, false, 12, 3, 250, Upgrades(4, 5, 6, 5, 6)),
        UserData::FromFields(INT_MIN, true, INT_MAX, -1, INT_MIN, Upgrades(INT_MAX, INT_MIN, -1, 0, 1)),
        UserData::FromFields(1, false, 0, 0, 0, nullptr),
    };
    for (const auto& data : cases)
        ExpectRecord(Nrbf::Restore(Nrbf::Save(data)), data);
}

// Layouts a .NET writer may produce (other versions of the classes, other
// choices of record) that must still yield the record.
TEST(NrbfRestore, MatchesClassesAndMembersByNameWhateverTheLayout) {
    // Binary type 4 marks a member of a named class, so its extra information is the class name
    // and library id.
    auto upgradesMember = [] {
        NrbfBuilder info;
        info.String(kUpgradeData).Int32(2);
        return Member{Field("UpgradeData"), 4, info.bytes};
    };
    struct Case {
        const char* name;
        // Called inside the loop, so each stream is built under its own trace message. The lambdas
        // capture by reference and must not outlive the test.
        std::function<std::vector<uint8_t>()> bytes;
        UserData expected;
    };
    const Case cases[] = {
        {"members in another order, among unknown ones of every kind",
         [&] {
             NrbfBuilder b;
             b.Header().Library();
             // The values below have to follow this member order exactly, because the stream
             // doesn't repeat names beside them.
             b.Class(1, kUserData,
                     {Primitive("Coins", 8),
                      StringMember("Nickname"),
                      upgradesMember(),
                      Primitive("Version", 8),
                      {"Scores", 7, {8}},
                      Primitive("LoopCount", 8),
                      Primitive("Weight", 6),
                      Primitive("IsFirstPlay", 1),
                      ObjectMember("Extra"),
                      Primitive("CheckPointIndex", 8),
                      Primitive("Letter", 3)});
             // Coins 40, then Nickname as a string object, the counts as a reference to object 3,
             // and Version 2.
             b.Int32(40).StringObject(5, "Ann").Reference(3).Int32(2);
             // Scores: a primitive array written inline.
             b.Byte(15).Int32(6).Int32(3).Byte(8).Int32(1).Int32(2).Int32(3);
             // LoopCount 6, then eight zero bytes for Weight, a Double, and one zero byte for
             // IsFirstPlay.
             b.Int32(6).Int64(0).Byte(0);
             // Extra: an object array holding runs of nulls and a nested object of an unknown class.
             b.Byte(16).Int32(7).Int32(300).Byte(13).Byte(200).Byte(14).Int32(99);
             // The last element of the 300: runs of 200 and 99 nulls come before it, one with a
             // one-byte count and the other with a four-byte count. Its own Int32 member must be
             // consumed too, or the reader loses its place.
             b.Class(8, "Other.Thing", {Primitive("A", 8)}, 2).Int32(5);
             // CheckPointIndex 9, then Letter. A Char is stored as UTF-8 and so varies in width;
             // reading a fixed size would misplace the object after it.
             b.Int32(9).Raw({0xE2, 0x82, 0xAC}); // a three-byte character
             // Object 3 fills the reference left among the root's members.
             b.UpgradeDataObject(3, {1, 2, 3, 4, 5}).End();
             return b.bytes;
         },
         UserData::FromFields(2, false, 6, 9, 40, Upgrades(1, 2, 3, 4, 5))},
        {"upgrade counts written inline, after a library record",
         [&] {
             NrbfBuilder b;
             // The root class names library 2, which is declared only later, among its member
             // values.
             b.Header().Library(7, "other").UserDataClass();
             b.Int32(1).Byte(1).Int32(0).Int32(0).Int32(5);
             // The library record stands where the sixth value is due but doesn't count as that
             // value; the object after it does.
             b.Library(2).UpgradeDataObject(3, {9, 0, 0, 0, 0}).End();
             return b.bytes;
         },
         UserData::FromFields(1, true, 0, 0, 5, Upgrades(9, 0, 0, 0, 0))},
        {"a second object of a class reuses its metadata (ClassWithId)",
         [&] {
             NrbfBuilder b;
             b.Header().Library();
             b.Class(1, kUserData,
                     {Primitive("Version", 8), upgradesMember(), {Field("Spare"), 4, upgradesMember().info}});
             // Version is 1, the counts point at object 4 and Spare at object 3. Neither object
             // has appeared yet.
             b.Int32(1).Reference(4).Reference(3);
             b.UpgradeDataObject(3, {1, 1, 1, 1, 1});
             // Object 4 takes its class from object 3 and brings only its five values. The
             // expected counts are therefore all 2; all 1 would mean that the wrong object was
             // linked.
             b.Byte(1).Int32(4).Int32(3).Int32(2).Int32(2).Int32(2).Int32(2).Int32(2);
             b.End();
             return b.bytes;
         },
         UserData::FromFields(1, false, 0, 0, 0, Upgrades(2, 2, 2, 2, 2))},
        {"members without types, as typed values (ClassWithMembers)",
         [&] {
             NrbfBuilder b;
             b.Header().Library();
             // Record 3 lists member names without any types, so each value below has to state its
             // own.
             b.Byte(3).Int32(1).String(kUserData).Int32(3);
             b.String(Field("Coins")).String(Field("IsFirstPlay")).String(Field("UpgradeData")).Int32(2);
             // Each primitive is wrapped as record 8, a type byte and the value: 8, 8, 77 is the
             // Int32 77, and 8, 1, 1 is the Boolean true. The null upgrade member needs no
             // wrapper.
             b.Byte(8).Byte(8).Int32(77).Byte(8).Byte(1).Byte(1).Null().End();
             return b.bytes;
         },
         UserData::FromFields(0, true, 0, 0, 77, nullptr)},
        {"other integral types convert as .NET converts them",
         [&] {
             NrbfBuilder b;
             b.Header().Library();
             b.Class(1, kUserData,
                     {Primitive("Version", 2), Primitive("IsFirstPlay", 8), Primitive("LoopCount", 9),
                      Primitive("CheckPointIndex", 7), Primitive("Coins", 15)});
             // In member order: a Byte of 200, an Int32 of 1 that must become true, an Int64 of
             // -3, an Int16 of -2 and a UInt32 of 4000000. Widths differ, so each must be read by
             // its declared type before it is converted.
             b.Byte(200).Int32(1).Int64(-3).Int16(-2).Int32(4000000);
             b.End();
             return b.bytes;
         },
         UserData::FromFields(200, true, -3, -2, 4000000, nullptr)},
        {"absent members read as zero; bytes after the end are not read",
         [&] {
             NrbfBuilder b;
             b.Header().Library().Class(1, kUserData, {Primitive("LoopCount", 8)}).Int32(4).End();
             // 0xFF is no record type, so reading on past the end record would fail.
             b.Raw({0xFF, 0x00, 0x42});
             return b.bytes;
         },
         UserData::FromFields(0, false, 4, 0, 0, nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRecord(Nrbf::Restore(c.bytes()), c.expected);
    }
}

TEST(NrbfRestore, ReadsForeignGraphsOfTheRealSerializerToTheEnd) {
    // Strings, arrays of every record kind, runs of nulls, shared metadata and
    // a cycle: the reader gets through them and refuses only the root's class.
    for (const char* name : {"foreign-graph.bcd", "foreign-dictionary.bcd"}) {
        auto restored = Nrbf::Restore(Seed(name));
        EXPECT_FALSE(restored.data) << name;
        EXPECT_EQ(restored.error,
                  "Unreadable save data: the root object is not a Brindlecap.BCLocalDataManager.UserData")
            << name;
    }
}

TEST(NrbfRestore, RefusesEveryTruncationOfAGoodFile) {
    auto good = Seed("peer-values.bcd");
    // Covers every proper prefix, from the empty input up to one byte short of the whole file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto restored = Nrbf::Restore(std::span(good.data(), n));
        ASSERT_FALSE(restored.data) << n;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(restored.error.rfind("Unreadable save data: ", 0), 0u) << n;
    }
}

TEST(NrbfRestore, RefusesBrokenAndHostileStreams) {
    // A well-formed start up to the six values of the root, so that a case can go wrong in the
    // last one, the counts.
    auto prefix = [] {
        NrbfBuilder b;
        b.Header().Library().UserDataClass();
        return b;
    };
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        // A fragment looked for anywhere in the message, not the whole text.
        const char* error;
    };
    const Case cases[] = {
        {"no header", [] { return NrbfBuilder().Library().End().bytes; },
         "no serialization header at byte 0"},
        {"a later format version", [] { return NrbfBuilder().Header(1, 2, 0).End().bytes; },
         "unknown format version"},
        {"a foreign root class",
         [] { return NrbfBuilder().Header().Library().Class(1, "Game.Other", {}).End().bytes; },
         "the root object is not a Brindlecap.BCLocalDataManager.UserData"},
        {"a root that is a string", [] { return NrbfBuilder().Header().StringObject(1, "x").End().bytes; },
         "the root object is not a"},
        {"a root id that names nothing", [] { return NrbfBuilder().Header(5).End().bytes; },
         "the root object is not a"},
        {"counts that reference nothing",
         [&] { return prefix().Int32(1).Byte(1).Int32(0).Int32(0).Int32(0).Reference(3).End().bytes; },
         "<UpgradeData>k__BackingField is not a Clutchbound.General.Data.Save.UpgradeData"},
        {"counts that reference the record itself",
         [&] { return prefix().Int32(1).Byte(1).Int32(0).Int32(0).Int32(0).Reference(1).End().bytes; },
         "is not a Clutchbound.General.Data.Save.UpgradeData"},
        {"coins as a string",
         [] {
             // An object member may hold any object, so this stream is well formed; only the
             // conversion to a number has to fail.
             NrbfBuilder b;
             b.Header()
                 .Library()
                 .Class(1, kUserData, {ObjectMember(Field("Coins"))})
                 .StringObject(2, "7")
                 .End();
             return b.bytes;
         },
         "member <Coins>k__BackingField is not an Int32"},
        {"coins beyond Int32",
         [] {
             // 2147483648 is one more than an Int32 holds. The type itself isn't the problem,
             // since an Int64 of -3 is accepted above.
             return NrbfBuilder()
                 .Header()
                 .Class(1, kUserData, {Primitive("Coins", 9)})
                 .Int64(1LL << 31)
                 .End()
                 .bytes;
         },
         "member <Coins>k__BackingField is not an Int32"},
        {"a member stored twice",
         [] {
             // Both values are valid on their own; the repeated name must be refused instead of
             // letting either one win.
             NrbfBuilder b;
             b.Header()
                 .Class(1, kUserData, {Primitive("Coins", 8), Primitive("Coins", 8)})
                 .Int32(1)
                 .Int32(2)
                 .End();
             return b.bytes;
         },
         "member <Coins>k__BackingField stored twice"},
        {"an object id used twice",
         [] { return NrbfBuilder().Header().StringObject(1, "a").StringObject(1, "b").End().bytes; },
         "object id 1 used twice"},
        {"metadata of an unknown object",
         [] { return NrbfBuilder().Header().Byte(1).Int32(1).Int32(9).End().bytes; }, "no class of id 9"},
        {"a member count beyond the input",
         [] { return NrbfBuilder().Header().Byte(5).Int32(1).String(kUserData).Int32(INT_MAX).bytes; },
         "bad member count"},
        {"a string length beyond 2^31",
         [] {
             // Five length bytes carry 7 bits each: four full groups and a last one of 15 give
             // 2^32 - 1. No text follows, so the length has to be refused for itself.
             return NrbfBuilder().Header().Byte(6).Int32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).bytes;
         },
         "string length out of range"},
        {"a primitive array longer than the input",
         [] { return NrbfBuilder().Header().Byte(15).Int32(2).Int32(INT_MAX).Byte(8).End().bytes; },
         "stream ends early"},
        {"a run of nulls longer than its array",
         [] { return NrbfBuilder().Header().Byte(16).Int32(2).Int32(3).Byte(13).Byte(4).End().bytes; },
         "bad run of nulls"},
        {"an array of 2^31 elements",
         [] {
             NrbfBuilder b;
             // A rectangular array of rank 2. Each dimension fits an Int32, but 65536 times 32768
             // is 2^31, one past the largest Int32, so the product has to be checked without
             // overflowing.
             b.Header().Byte(7).Int32(2).Byte(2).Int32(2).Int32(65536).Int32(32768).Byte(2).End();
             return b.bytes;
         },
         "array too large"},
        {"a run of nulls as a member",
         [] {
             // A run of nulls stands for several array elements, while a member slot takes exactly
             // one value, so even a run of one is refused here.
             return NrbfBuilder()
                 .Header()
                 .Class(1, kUserData, {ObjectMember("x")})
                 .Byte(13)
                 .Byte(1)
                 .End()
                 .bytes;
         },
         "unexpected record type 13"},
        {"a member reference at the top level",
         [] { return NrbfBuilder().Header().Reference(1).End().bytes; }, "unexpected record type 9"},
        {"a method call record", [] { return NrbfBuilder().Header().Byte(21).End().bytes; },
         "unexpected record type 21"},
        {"an unused primitive type",
         [] { return NrbfBuilder().Header().Class(1, kUserData, {Primitive("Coins", 4)}).bytes; },
         "bad primitive type 4"},
        {"a string as a primitive",
         [] { return NrbfBuilder().Header().Class(1, kUserData, {Primitive("Coins", 18)}).bytes; },
         "bad primitive type 18"},
        {"an unknown binary type",
         [] {
             // Binary types run from 0 to 7, so 8 is the first one outside the range.
             return NrbfBuilder().Header().Class(1, kUserData, {{"x", 8, {}}}).bytes;
         },
         "bad binary type 8"},
        {"objects nested without end",
         [] {
             NrbfBuilder b;
             b.Header();
             // Each object is the only member value of the one before it, giving 100000 levels and
             // no end record. The reader has to stop at a depth limit; plain recursion could
             // exhaust the stack.
             for (int i = 1; i <= 100000; ++i)
                 b.Class(i, "Deep", {ObjectMember("Next")});
             return b.bytes;
         },
         "objects nested too deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto restored = Nrbf::Restore(c.bytes());
        EXPECT_FALSE(restored.data);
        // The reason must match as well, so a case can't pass by being refused for some other
        // fault.
        EXPECT_NE(restored.error.find(c.error), std::string::npos) << restored.error;
        EXPECT_EQ(restored.error.rfind("Unreadable save data: ", 0), 0u) << restored.error;
    }
}

TEST(NrbfRestore, HugeCountsCostNoMoreThanTheirBytes) {
    // Runs of nulls may stand for two billion elements in a few bytes: they
    // are counted, not stored, so this reads at once.
    NrbfBuilder b;
    // Object 2 is an array of 2147483647 elements, all covered by a single run of the same length.
    b.Header().Byte(16).Int32(2).Int32(INT_MAX).Byte(14).Int32(INT_MAX);
    // The root comes second in the stream and is found by the header's id 1, not by position.
    // Reading its coins also shows that the reader kept its place after the array.
    b.Class(1, kUserData, {Primitive("Coins", 8)}).Int32(3).End();
    ExpectRecord(Nrbf::Restore(b.bytes), UserData::FromFields(0, false, 0, 0, 3, nullptr));
}

} // namespace
