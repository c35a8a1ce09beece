/*
 * Appends the records of a .NET binary object graph to a byte vector, one chained call per record
 * or value. The member helpers describe fields, the class methods turn those descriptions into
 * metadata, and the caller then appends the values in the same order. Nothing checks ids, counts
 * or order, which lets a test write broken streams as easily as good ones. GameFile chains the
 * calls into one complete save.
 */
#pragma once
// Builds MS-NRBF streams record by record, for the tests that feed the
// save-file reader layouts our writer never produces.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nrbf_test {

inline constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kUserData = "Brindlecap.BCLocalDataManager.UserData";
inline constexpr std::string_view kUpgradeData = "Clutchbound.General.Data.Save.UpgradeData";

// The name C# gives the hidden field behind an auto-property, so "Coins" becomes
// "<Coins>k__BackingField".
inline std::string Field(std::string_view property) {
    return "<" + std::string(property) + ">k__BackingField";
}

// A member of a ClassWithMembersAndTypes record: its name, binary type and
// additional type information (already encoded).
struct Member {
    std::string name;
    uint8_t binaryType;
    // Written after all the type bytes; empty for strings and plain objects, which need no more
    // detail.
    std::vector<uint8_t> info;
};
inline Member Primitive(std::string_view property, uint8_t primitiveType) {
    return {Field(property), 0, {primitiveType}};
}
// Takes the stored name as it is; unlike Primitive, it doesn't pass it through Field.
inline Member StringMember(std::string name) {
    return {std::move(name), 1, {}};
}
inline Member ObjectMember(std::string name) {
    return {std::move(name), 2, {}};
}

class NrbfBuilder {
public:
    NrbfBuilder& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    NrbfBuilder& Int16(int16_t v) { return Little(static_cast<uint16_t>(v), 2); }
    NrbfBuilder& Int32(int32_t v) { return Little(static_cast<uint32_t>(v), 4); }
    NrbfBuilder& Int64(int64_t v) { return Little(static_cast<uint64_t>(v), 8); }
    // The length goes first, seven bits per byte with the low group leading and the high bit set
    // while more follow: 200 becomes 0xC8 0x01. It counts bytes, not characters.
    NrbfBuilder& String(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            Byte(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        Byte(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }

    NrbfBuilder& Header(int32_t root = 1, int32_t major = 1, int32_t minor = 0) {
        return Byte(0).Int32(root).Int32(-1).Int32(major).Int32(minor);
    }
    NrbfBuilder& Library(int32_t id = 2, std::string_view name = kLibrary) {
        return Byte(12).Int32(id).String(name);
    }
    // ClassWithMembersAndTypes: values follow.
    NrbfBuilder& Class(int32_t id, std::string_view name, std::initializer_list<Member> members,
                       int32_t library = 2) {
        // Names, type bytes and extra information are three separate runs in the format, hence
        // three loops instead of one per member.
        Byte(5).Int32(id).String(name).Int32(static_cast<int32_t>(members.size()));
        for (const auto& m : members)
            String(m.name);
        for (const auto& m : members)
            Byte(m.binaryType);
        for (const auto& m : members)
            bytes.insert(bytes.end(), m.info.begin(), m.info.end());
        return Int32(library);
    }
    // The UserData class record as the game writes it; six values follow.
    NrbfBuilder& UserDataClass(int32_t id = 1) {
        Member upgrades{Field("UpgradeData"), 4, {}};
        // A scratch builder encodes the extra information of a class-typed member: the class name,
        // then its library id, 2 as in Library's default.
        NrbfBuilder info;
        info.String(kUpgradeData).Int32(2);
        upgrades.info = info.bytes;
        return Class(id, kUserData,
                     {Primitive("Version", 8), Primitive("IsFirstPlay", 1), Primitive("LoopCount", 8),
                      Primitive("CheckPointIndex", 8), Primitive("Coins", 8), upgrades});
    }
    // The UpgradeData class record with its five values.
    NrbfBuilder& UpgradeDataObject(int32_t id, std::initializer_list<int32_t> values = {0, 0, 0, 0, 0}) {
        Class(id, kUpgradeData,
              {Primitive("RefreshRateUpgradeAmount", 8), Primitive("MinionHealthUpgradeAmount", 8),
               Primitive("MinionDamageUpgradeAmount", 8), Primitive("PlayerHealthUpgradeAmount", 8),
               Primitive("PlayerDamageUpgradeAmount", 8)});
        // The record declares five members, so a list of another length shifts everything after
        // it.
        for (int32_t v : values)
            Int32(v);
        return *this;
    }
    NrbfBuilder& Reference(int32_t id) { return Byte(9).Int32(id); }
    NrbfBuilder& Null() { return Byte(10); }
    NrbfBuilder& End() { return Byte(11); }
    NrbfBuilder& StringObject(int32_t id, std::string_view s) { return Byte(6).Int32(id).String(s); }
    NrbfBuilder& Raw(std::initializer_list<uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }

    std::vector<uint8_t> bytes;

private:
    // Low byte first. Callers cast to the unsigned type of the same width beforehand, so an Int16
    // of -2 comes out as FE FF.
    NrbfBuilder& Little(uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            Byte(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// The file the game writes for these values, built record by record.
inline std::vector<uint8_t> GameFile(int32_t version, bool firstPlay, int32_t loop, int32_t checkPoint,
                                     int32_t coins, std::initializer_list<int32_t> upgrades) {
    NrbfBuilder b;
    b.Header().Library().UserDataClass();
    b.Int32(version).Byte(firstPlay ? 1 : 0).Int32(loop).Int32(checkPoint).Int32(coins);
    // The reference to object 3 comes before object 3 itself, so a reader can resolve it only once
    // later records are in.
    b.Reference(3).UpgradeDataObject(3, upgrades).End();
    return b.bytes;
}

} // namespace nrbf_test
