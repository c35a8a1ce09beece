/*
 * Turns a UserData and its optional UpgradeData into the byte stream of .NET's BinaryFormatter and
 * reads such a stream back. Save emits a fixed layout through Output: header, library, one or two
 * class records, end mark. Restore is more lenient: a GraphReader walks the whole record graph
 * through the bounds-checked Input, registers objects by id and keeps the member values of the two
 * wanted classes. Once the walk is over, ReadUserData resolves the root and its reference and
 * picks the members by name. Malformed input is thrown as Unreadable from whatever depth it is
 * found at and becomes an error text in Restore.
 */
#include "data/NrbfFormat.h"

#include <array>
#include <deque>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Brindlecap::BCLocalDataManager::Nrbf {

namespace {

using Clutchbound::General::Data::Save::UpgradeData;

// Goes into the library record that Save writes. Reading skips library names, so a stream that
// carries another assembly name or version still restores.
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Used for writing and for matching while reading. The match is exact, so changing either class
// name makes streams stored under the old one fail to restore.
constexpr std::string_view kUserDataClass = "Brindlecap.BCLocalDataManager.UserData";
constexpr std::string_view kUpgradeDataClass = "Clutchbound.General.Data.Save.UpgradeData";
// Ids within one stream. They must be nonzero and the two object ids must differ, because Register
// refuses 0 and repeated ids when the stream is read back.
constexpr int32_t kUserDataId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kUpgradeDataId = 3;

// The C# compiler's names for the fields behind the auto-properties, in
// declaration order (the order of the file).
constexpr std::array<std::string_view, 6> kUserDataMembers = {
    "<Version>k__BackingField",         "<IsFirstPlay>k__BackingField", "<LoopCount>k__BackingField",
    "<CheckPointIndex>k__BackingField", "<Coins>k__BackingField",       "<UpgradeData>k__BackingField",
};
// The positions matter in three places: the header writes the names in this order,
// WriteUpgradeData writes the values in the same order, and ReadUpgradeData addresses its results
// by these indexes. Reordering one without the others swaps the values silently, as all five are
// Int32.
constexpr std::array<std::string_view, 5> kUpgradeDataMembers = {
    "<RefreshRateUpgradeAmount>k__BackingField",  "<MinionHealthUpgradeAmount>k__BackingField",
    "<MinionDamageUpgradeAmount>k__BackingField", "<PlayerHealthUpgradeAmount>k__BackingField",
    "<PlayerDamageUpgradeAmount>k__BackingField",
};

// The values are the type bytes found in the stream and cannot be renumbered. Class, string and
// array records stand for objects and go through ReadObject; typed primitives, references and
// nulls are accepted where a value is expected.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// The declared type of a member or of an array's elements. It decides which extra description
// follows (ReadAdditionalInfo) and how the value is stored: Primitive values are bare bytes, the
// others are records that start with a type byte of their own.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// There is no enumerator for 4, so a range check from Boolean to UInt64 is not enough;
// ReadPrimitiveType refuses 4 separately.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The enumerations above are scoped, so that a record kind never reads as one
// of the byte writer's methods (Byte, Int32, String); the bytes they are read
// from compare with them directly.
template <typename E>
concept NrbfEnum =
    std::is_same_v<E, RecordType> || std::is_same_v<E, BinaryType> || std::is_same_v<E, PrimitiveType>;
template <NrbfEnum E> constexpr uint8_t Code(E e) {
    return static_cast<uint8_t>(e);
}
// C++20 derives != and the swapped operand order from this operator, which is what lets a byte
// just read be compared with != against a record type.
template <NrbfEnum E> constexpr bool operator==(uint8_t b, E e) {
    return b == Code(e);
}
// Unlike !=, the orderings are not derived from one another, so < and > are both spelled out. They
// serve the range checks on type bytes.
template <NrbfEnum E> constexpr bool operator<(uint8_t b, E e) {
    return b < Code(e);
}
template <NrbfEnum E> constexpr bool operator>(uint8_t b, E e) {
    return b > Code(e);
}

// Array kinds whose record carries lower bounds.
constexpr uint8_t kSingleOffset = 3;
// The highest array kind accepted. Kinds 3, 4 and 5 carry lower bounds and 0 to 2 do not, so one
// comparison with kSingleOffset tells the two groups apart.
constexpr uint8_t kRectangularOffset = 5;
// .NET arrays have at most 32 dimensions.
constexpr int32_t kMaxRank = 32;

// ---- Primitives: each writer beside its reader ----

class Output {
public:
    void Byte(uint8_t b) { bytes.push_back(b); }
    template <NrbfEnum E> void Byte(E e) { Byte(Code(e)); }
    void Int32(int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes, low byte first: -1 becomes
        // FF FF FF FF and 300 becomes 2C 01 00 00.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Length-prefixed: the byte count in 7-bit groups, low group first, then UTF-8.
    void String(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // A set high bit means that another group follows. For 300 bytes the first pass writes
        // 0x2C | 0x80 = AC and leaves 300 >> 7 = 2, which is written below as 02. An empty string
        // is the single byte 00.
        while (n >= 0x80) {
            Byte(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        Byte(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};

// Thrown for bad input. It does not derive from std::exception, so a handler has to name this
// type, as the one in Restore does.
struct Unreadable {
    std::string what;
};

// A forward cursor over borrowed bytes. Reads check the remaining length before touching the data,
// so a short stream ends in Unreadable. The buffer must outlive the reader and the views that
// String returns.
class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Remaining() const { return _bytes.size() - _pos; }

    uint8_t Byte() {
        Need(1);
        return _bytes[_pos++];
    }
    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
    // Little-endian, width 1 to 8 bytes.
    uint64_t Unsigned(std::size_t width) {
        Need(width);
        uint64_t v = 0;
        // The bytes 2C 01 with width 2 give 0x2C + (0x01 << 8) = 300. A width above 8 would shift
        // past the 64 bits. The result is unsigned; callers cast it to a narrower signed type when
        // the sign matters.
        for (std::size_t i = 0; i < width; ++i)
            v |= uint64_t{_bytes[_pos + i]} << (8 * i);
        _pos += width;
        return v;
    }
    std::string_view String() {
        // Kept so that a bad length is reported at the start of its prefix and not at the byte
        // after the offending group.
        std::size_t start = _pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = Byte();
            // The fifth group holds bits 28..30 and ends the prefix: lengths stay below 2^31.
            if (shift == 28 && (b & 0xF8) != 0)
                FailAt(start, "string length out of range");
            // AC 02 gives 0x2C + (2 << 7) = 300. The check above also refuses a continuation bit
            // in the fifth byte, so shift does not pass 28 and the loop ends after five bytes at
            // the latest.
            length |= uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0)
                break;
        }
        Need(length);
        std::string_view s(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return s;
    }
    void Skip(std::size_t n) {
        Need(n);
        _pos += n;
    }

    [[noreturn]] void Fail(std::string_view what) const { FailAt(_pos, what); }
    [[noreturn]] static void FailAt(std::size_t offset, std::string_view what) {
        throw Unreadable{std::string(what) + " at byte " + std::to_string(offset)};
    }

private:
    void Need(std::size_t n) const {
        // Compared with what is left instead of adding n to _pos: the sum could wrap for a huge n,
        // while the subtraction cannot, since _pos does not exceed the size.
        if (n > Remaining())
            Fail("stream ends early");
    }
    std::span<const uint8_t> _bytes;
    std::size_t _pos = 0;
};

// ---- Class headers, as every record writes them ----

void WriteClassHeader(Output& out, int32_t id, std::string_view name,
                      std::span<const std::string_view> members) {
    // Writes the record only as far as the member names. The caller must go on with one binary
    // type per member, then the additional type information, the library id and the values, in
    // that order, or a reader loses its place.
    out.Byte(RecordType::ClassWithMembersAndTypes);
    out.Int32(id);
    out.String(name);
    out.Int32(static_cast<int32_t>(members.size()));
    for (std::string_view member : members)
        out.String(member);
}

// ---- Reading the record graph ----

struct MemberType {
    // Holds a BinaryType byte as read. For types other than Primitive and PrimitiveArray the field
    // below stays 0, which is not a valid primitive type and is not consulted.
    uint8_t binary = Code(BinaryType::Primitive);
    uint8_t primitive = 0; // for Primitive and PrimitiveArray members
};

// The layout taken from one class record. Later objects that arrive as ClassWithId share it
// through its index in _classes instead of repeating the names and types.
struct ClassInfo {
    std::string_view name; // views into the input, which outlives the parse
    std::vector<std::string_view> members;
    std::vector<MemberType> types; // empty when the record carries no types
    bool wanted = false;           // one of the record's two classes: its values are kept
};

// One member value reduced to what the save data needs. Kind::Other marks a value that was read
// past but cannot be used, such as a double or a string of digits for a Decimal; it causes an
// error only if a wanted member turns out to hold it.
struct Value {
    enum class Kind : uint8_t { Null, Integer, Boolean, Other, Reference };
    Kind kind = Kind::Other;
    int64_t number = 0; // the integer, 0 or 1, or the referenced id
};

// Stored in _objects for strings and arrays. Their ids still count for the duplicate check, but
// they have no layout and no values to look up.
constexpr int kNotAClass = -1;

// Use it in two phases: Read once, then the lookups. References are kept as plain ids during the
// walk because an object may be referenced before its record appears.
class GraphReader {
public:
    explicit GraphReader(std::span<const uint8_t> bytes) : _in(bytes) {}

    // Reads the whole stream; the root object's id is RootId() then.
    void Read() { ReadStream(); }
    int32_t RootId() const { return _rootId; }

    [[noreturn]] static void Fail(std::string what) { throw Unreadable{std::move(what)}; }

    // The values of object id, which must be of class name; null when id is not such an object.
    const std::vector<Value>* ValuesOf(int64_t id, std::string_view name) const {
        // Only wanted classes have an entry in _values, so name must be kUserDataClass or
        // kUpgradeDataClass. With another class name that does match the object, the at() below
        // would throw.
        auto object = _objects.find(static_cast<int32_t>(id));
        if (object == _objects.end() || object->second == kNotAClass)
            return nullptr;
        if (_classes[static_cast<std::size_t>(object->second)].name != name)
            return nullptr;
        return &_values.at(object->first);
    }

    // Members are found by name; one that is absent reads as zero, as .NET leaves it.
    template <std::size_t N>
    std::array<const Value*, N> Members(int64_t id, const std::array<std::string_view, N>& names) const {
        // Call this only after ValuesOf has returned non-null for the same id. The at() calls
        // throw std::out_of_range otherwise, and Restore does not catch that.
        const auto& info = _classes[static_cast<std::size_t>(_objects.at(static_cast<int32_t>(id)))];
        const auto& values = _values.at(static_cast<int32_t>(id));
        std::array<const Value*, N> found{};
        // The result follows the order of names, not that of the stream. If a stream stores just
        // Coins and Version, in that order, values[1] lands in found[0] and values[0] in found[4],
        // and the rest stay null. Stored members with unknown names are ignored.
        for (std::size_t m = 0; m < info.members.size(); ++m)
            for (std::size_t n = 0; n < N; ++n)
                if (info.members[m] == names[n]) {
                    if (found[n])
                        Fail("member " + std::string(names[n]) + " stored twice");
                    found[n] = &values[m];
                }
        return found;
    }

    static int32_t AsInt32(const Value* v, std::string_view name) {
        if (!v)
            return 0;
        // The stored width does not matter as long as the number fits: a Byte 7 or an Int64 7 both
        // give 7, and a Boolean gives 0 or 1. Null, a reference or an Int64 of 2147483648 is an
        // error.
        bool integral = v->kind == Value::Kind::Integer || v->kind == Value::Kind::Boolean;
        if (!integral || v->number < std::numeric_limits<int32_t>::min() ||
            v->number > std::numeric_limits<int32_t>::max())
            Fail("member " + std::string(name) + " is not an Int32");
        return static_cast<int32_t>(v->number);
    }
    static bool AsBoolean(const Value* v, std::string_view name) {
        if (!v)
            return false;
        if (v->kind != Value::Kind::Integer && v->kind != Value::Kind::Boolean)
            Fail("member " + std::string(name) + " is not a Boolean");
        return v->number != 0;
    }

private:
    // Counts the ReadObject calls in progress. Nested objects are read by recursion, so without a
    // limit a short, deeply nested stream could exhaust the call stack.
    struct DepthGuard {
        explicit DepthGuard(GraphReader& r) : reader(r) {
            if (++reader._depth > kMaxDepth)
                reader._in.Fail("objects nested too deep");
        }
        ~DepthGuard() { --reader._depth; }
        GraphReader& reader;
    };

    void ReadStream() {
        if (_in.Byte() != RecordType::SerializedStreamHeader)
            Input::FailAt(0, "no serialization header");
        // Only noted here. Whether an object of this id exists, and is of the right class, is
        // found out in ReadUserData after the walk.
        _rootId = _in.Int32();
        _in.Int32(); // header id
        int32_t major = _in.Int32();
        int32_t minor = _in.Int32();
        if (major != 1 || minor != 0)
            _in.Fail("unknown format version");
        // Top-level records may come in any order and number. A stream without MessageEnd runs
        // into the length check in Byte and fails, so a truncated save is not taken for a complete
        // one.
        for (;;) {
            uint8_t type = _in.Byte();
            if (type == RecordType::MessageEnd)
                return; // what follows is not part of the stream
            if (type == RecordType::BinaryLibrary)
                ReadLibrary();
            else
                ReadObject(type);
        }
    }

    void ReadLibrary() {
        _in.Int32(); // library id: classes are matched by name alone
        _in.String();
    }

    void Register(int32_t id, int classIndex) {
        if (id == 0)
            _in.Fail("object id 0");
        // emplace leaves an existing entry alone and reports false, so a second object cannot
        // replace the first under the same id.
        if (!_objects.emplace(id, classIndex).second)
            _in.Fail("object id " + std::to_string(id) + " used twice");
    }

    // One record that stands for an object; its type byte is read. Returns its id.
    int32_t ReadObject(uint8_t type) {
        // Recursion from members and from array elements both come back through this method, so
        // guarding it here covers every nesting path.
        DepthGuard guard(*this);
        switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId: {
            int32_t id = _in.Int32();
            int32_t metadataId = _in.Int32();
            // The metadata id is the id of an earlier object whose layout is reused, not a class
            // number. Strings and arrays have no layout to lend, hence the kNotAClass test.
            auto found = _objects.find(metadataId);
            if (found == _objects.end() || found->second == kNotAClass)
                _in.Fail("no class of id " + std::to_string(metadataId));
            // The class index is copied into the call before Register inserts into _objects. That
            // insertion may rehash the map, after which found must not be used.
            ReadClassValues(id, found->second);
            return id;
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            int32_t id = _in.Int32();
            ClassInfo info;
            info.name = _in.String();
            info.wanted = info.name == kUserDataClass || info.name == kUpgradeDataClass;
            int32_t count = _in.Int32();
            // Every member costs at least one byte of name.
            if (count < 0 || static_cast<std::size_t>(count) > _in.Remaining())
                _in.Fail("bad member count");
            info.members.reserve(static_cast<std::size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                info.members.push_back(_in.String());
            // The four class records differ in two independent ways: the AndTypes forms describe
            // the member types, and the forms that are not System carry a library id. Both parts
            // must be consumed exactly when present to stay in step with the stream.
            if (type == RecordType::SystemClassWithMembersAndTypes ||
                type == RecordType::ClassWithMembersAndTypes)
                info.types = ReadMemberTypes(static_cast<std::size_t>(count));
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
                _in.Int32(); // library id
            _classes.push_back(std::move(info));
            ReadClassValues(id, static_cast<int>(_classes.size() - 1));
            return id;
        }
        case RecordType::BinaryObjectString: {
            int32_t id = _in.Int32();
            Register(id, kNotAClass);
            _in.String();
            return id;
        }
        case RecordType::BinaryArray:
            return ReadBinaryArray();
        case RecordType::ArraySinglePrimitive: {
            auto [id, length] = ReadArrayInfo();
            uint8_t primitive = ReadPrimitiveType();
            SkipPrimitives(primitive, length);
            return id;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            auto [id, length] = ReadArrayInfo();
            ReadElements(length);
            return id;
        }
        default:
            _in.Fail("unexpected record type " + std::to_string(type));
        }
    }

    std::vector<MemberType> ReadMemberTypes(std::size_t count) {
        if (count > _in.Remaining())
            _in.Fail("bad member count");
        std::vector<MemberType> types(count);
        // Two passes, because the stream stores all the binary type bytes first and then the
        // additional information in the same member order. Reading both in one loop would take the
        // next member's type for information on this one.
        for (auto& t : types) {
            t.binary = _in.Byte();
            if (t.binary > BinaryType::PrimitiveArray)
                _in.Fail("bad binary type " + std::to_string(t.binary));
        }
        for (auto& t : types)
            ReadAdditionalInfo(t);
        return types;
    }

    void ReadAdditionalInfo(MemberType& t) {
        // String, Object, ObjectArray and StringArray have nothing more to read. Class names are
        // skipped here because the record of the value itself names its class.
        switch (static_cast<BinaryType>(t.binary)) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            _in.String();
            break;
        case BinaryType::Class:
            _in.String();
            _in.Int32(); // library id
            break;
        default:
            break;
        }
    }

    uint8_t ReadPrimitiveType() {
        uint8_t p = _in.Byte();
        if (p < PrimitiveType::Boolean || p > PrimitiveType::UInt64 || p == 4)
            _in.Fail("bad primitive type " + std::to_string(p));
        return p;
    }

    void ReadClassValues(int32_t id, int classIndex) {
        // Registered before the values are read, so a nested ClassWithId can already borrow this
        // object's layout and a nested object cannot claim the same id.
        Register(id, classIndex);
        // By index: nested records may add classes while these values are read.
        std::size_t count = _classes[static_cast<std::size_t>(classIndex)].members.size();
        bool wanted = _classes[static_cast<std::size_t>(classIndex)].wanted;
        std::vector<Value> values;
        if (wanted)
            values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& types = _classes[static_cast<std::size_t>(classIndex)].types;
            // Without type information each value is a full record; with it, primitives are bare
            // bytes. A typed class without members also has empty types, but then the loop does
            // not run.
            Value v = types.empty() ? ReadValueRecord(_in.Byte()) : ReadMember(types[i]);
            if (wanted)
                values.push_back(v);
        }
        // Stored after the last member, so a lookup finds complete objects. Values of other
        // classes were read just to move the cursor past them.
        if (wanted)
            _values.emplace(id, std::move(values));
    }

    Value ReadMember(MemberType type) {
        if (type.binary == BinaryType::Primitive)
            return ReadPrimitive(type.primitive);
        return ReadValueRecord(_in.Byte());
    }

    // A record in the place of a value; its type byte is read.
    Value ReadValueRecord(uint8_t type) {
        // Library records may stand in front of the value they belong to. They are not values, so
        // they are consumed until a real record type turns up.
        while (type == RecordType::BinaryLibrary) {
            ReadLibrary();
            type = _in.Byte();
        }
        switch (static_cast<RecordType>(type)) {
        case RecordType::MemberPrimitiveTyped:
            return ReadPrimitive(ReadPrimitiveType());
        case RecordType::MemberReference:
            // The id is not checked here, as its object may come later: Save writes the reference
            // to object 3 before the record of object 3.
            return {Value::Kind::Reference, _in.Int32()};
        case RecordType::ObjectNull:
            return {Value::Kind::Null, 0};
        default:
            // An object written in place is registered like a top-level one and yields its id, so
            // the lookups need not tell inline objects from referenced ones.
            return {Value::Kind::Reference, ReadObject(type)};
        }
    }

    Value ReadPrimitive(uint8_t type) {
        auto integer = [](int64_t v) { return Value{Value::Kind::Integer, v}; };
        switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean:
            return {Value::Kind::Boolean, _in.Byte() != 0 ? 1 : 0};
        case PrimitiveType::Byte:
            return integer(_in.Byte());
        case PrimitiveType::SByte:
            // The cast through int8_t restores the sign: FF becomes -1, where the unsigned Byte
            // case gives 255. Int16 works the same way on two bytes.
            return integer(static_cast<int8_t>(_in.Byte()));
        case PrimitiveType::Int16:
            return integer(static_cast<int16_t>(_in.Unsigned(2)));
        case PrimitiveType::UInt16:
            return integer(static_cast<int64_t>(_in.Unsigned(2)));
        case PrimitiveType::Int32:
            return integer(_in.Int32());
        case PrimitiveType::UInt32:
            return integer(static_cast<int64_t>(_in.Unsigned(4)));
        case PrimitiveType::Int64:
            return integer(static_cast<int64_t>(_in.Unsigned(8)));
        case PrimitiveType::UInt64: {
            uint64_t v = _in.Unsigned(8);
            // Too large for the signed number field. It becomes Kind::Other rather than wrapping
            // to a negative, and is refused later if a wanted member needs it.
            if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return {};
            return integer(static_cast<int64_t>(v));
        }
        case PrimitiveType::Char: {
            // One UTF-8 encoded character: the lead byte tells how many follow.
            uint8_t lead = _in.Byte();
            // 80 to BF are continuation bytes and cannot start a character; F8 and above lead no
            // sequence. A lead of C3 skips one more byte, E2 two and F0 three.
            if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0))
                _in.Fail("bad character");
            _in.Skip(lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3);
            return {};
        }
        // A Decimal is stored as length-prefixed text, not as a fixed number of bytes, which is
        // why PrimitiveSize returns 0 for it.
        case PrimitiveType::Decimal:
            _in.String();
            return {};
        case PrimitiveType::Single:
            _in.Skip(4);
            return {};
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            _in.Skip(8);
            return {};
        default:
            _in.Fail("bad primitive type " + std::to_string(type));
        }
    }

    static std::size_t PrimitiveSize(uint8_t type) {
        switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0; // variable: Char, Decimal
        }
    }

    void SkipPrimitives(uint8_t type, int64_t count) {
        // Size 0 means that the elements vary in length and have to be walked one by one. Fixed
        // sizes are skipped in one step, which also checks the whole array against the remaining
        // input.
        if (std::size_t size = PrimitiveSize(type)) {
            // count < 2^31 and size <= 8: no overflow.
            _in.Skip(static_cast<std::size_t>(count) * size);
            return;
        }
        // Each costs at least a byte, so a false count runs out of input.
        for (int64_t i = 0; i < count; ++i)
            ReadPrimitive(type);
    }

    std::pair<int32_t, int64_t> ReadArrayInfo() {
        int32_t id = _in.Int32();
        int32_t length = _in.Int32();
        if (length < 0)
            _in.Fail("negative array length");
        Register(id, kNotAClass);
        return {id, length};
    }

    // Elements of an array of references: value records, or runs of nulls.
    void ReadElements(int64_t count) {
        while (count > 0) {
            uint8_t type = _in.Byte();
            while (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                type = _in.Byte();
            }
            // A single value record counts as one element, as does ObjectNull. For a length of 5,
            // one string followed by a run of 4 nulls brings count from 5 to 4 to 0.
            int64_t nulls = 1;
            if (type == RecordType::ObjectNullMultiple256)
                nulls = _in.Byte();
            else if (type == RecordType::ObjectNullMultiple)
                nulls = _in.Int32();
            else
                ReadValueRecord(type);
            // A run below 1 would stall the loop or raise count, and one above count would reach
            // past the array's end.
            if (nulls < 1 || nulls > count)
                _in.Fail("bad run of nulls");
            count -= nulls;
        }
    }

    int32_t ReadBinaryArray() {
        int32_t id = _in.Int32();
        uint8_t kind = _in.Byte();
        if (kind > kRectangularOffset)
            _in.Fail("bad array kind");
        int32_t rank = _in.Int32();
        if (rank < 1 || rank > kMaxRank)
            _in.Fail("bad array rank");
        // Starts at 1 as the neutral factor; a dimension of length 0 makes the array empty. Both
        // factors are below 2^31, so the product fits in int64_t before it is checked: 65536 by
        // 65536 gives 4294967296 and is refused.
        int64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = _in.Int32();
            if (length < 0)
                _in.Fail("negative array length");
            total *= length; // stays below 2^31 by the check below
            if (total > std::numeric_limits<int32_t>::max())
                _in.Fail("array too large");
        }
        // One Int32 per dimension. The bounds do not affect how many elements follow, so they are
        // passed over.
        if (kind >= kSingleOffset)
            _in.Skip(4 * static_cast<std::size_t>(rank)); // lower bounds
        MemberType element;
        element.binary = _in.Byte();
        if (element.binary > BinaryType::PrimitiveArray)
            _in.Fail("bad binary type " + std::to_string(element.binary));
        ReadAdditionalInfo(element);
        Register(id, kNotAClass);
        if (element.binary == BinaryType::Primitive)
            SkipPrimitives(element.primitive, total);
        else
            ReadElements(total);
        return id;
    }

    Input _in;
    int _depth = 0;
    int32_t _rootId = 0;
    // One entry per class record, in stream order. Two records with the same class name get
    // separate entries, each with its own member list.
    std::deque<ClassInfo> _classes;
    std::unordered_map<int32_t, int> _objects;               // id -> class index, or kNotAClass
    std::unordered_map<int32_t, std::vector<Value>> _values; // of the wanted classes only
};

// ---- The two records: each writer beside its reader ----

void WriteUpgradeData(Output& out, const UpgradeData& upgrades) {
    WriteClassHeader(out, kUpgradeDataId, kUpgradeDataClass, kUpgradeDataMembers);
    // Types come as two runs, five binary types and then five primitive types, to match the two
    // passes of ReadMemberTypes.
    for (std::size_t i = 0; i < kUpgradeDataMembers.size(); ++i)
        out.Byte(BinaryType::Primitive);
    for (std::size_t i = 0; i < kUpgradeDataMembers.size(); ++i)
        out.Byte(PrimitiveType::Int32);
    out.Int32(kLibraryId);
    out.Int32(upgrades.RefreshRateUpgradeAmount());
    out.Int32(upgrades.MinionHealthUpgradeAmount());
    out.Int32(upgrades.MinionDamageUpgradeAmount());
    out.Int32(upgrades.PlayerHealthUpgradeAmount());
    out.Int32(upgrades.PlayerDamageUpgradeAmount());
}

UpgradeDataRef ReadUpgradeData(const GraphReader& graph, int64_t id) {
    // The caller has already confirmed with ValuesOf that id is an UpgradeData object, as Members
    // requires. An absent upgrade member leaves a null pointer here and is set to 0.
    auto c = graph.Members(id, kUpgradeDataMembers);
    auto upgrades = std::make_shared<UpgradeData>();
    upgrades->SetRefreshRateUpgradeAmount(GraphReader::AsInt32(c[0], kUpgradeDataMembers[0]));
    upgrades->SetMinionHealthUpgradeAmount(GraphReader::AsInt32(c[1], kUpgradeDataMembers[1]));
    upgrades->SetMinionDamageUpgradeAmount(GraphReader::AsInt32(c[2], kUpgradeDataMembers[2]));
    upgrades->SetPlayerHealthUpgradeAmount(GraphReader::AsInt32(c[3], kUpgradeDataMembers[3]));
    upgrades->SetPlayerDamageUpgradeAmount(GraphReader::AsInt32(c[4], kUpgradeDataMembers[4]));
    return upgrades;
}

void WriteUserData(Output& out, const UserData& data) {
    WriteClassHeader(out, kUserDataId, kUserDataClass, kUserDataMembers);
    // One entry for each name in kUserDataMembers, in the same order. The five primitives get
    // their primitive type below, and the sixth, a class, gets a name and a library id instead.
    for (BinaryType type : {BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive,
                            BinaryType::Primitive, BinaryType::Primitive, BinaryType::Class})
        out.Byte(type);
    for (PrimitiveType type : {PrimitiveType::Int32, PrimitiveType::Boolean, PrimitiveType::Int32,
                               PrimitiveType::Int32, PrimitiveType::Int32})
        out.Byte(type);
    out.String(kUpgradeDataClass);
    // The two equal ids have different owners: the first completes the type description of the
    // UpgradeData member, the second belongs to the UserData record itself. Dropping one shifts
    // all the values that follow by four bytes.
    out.Int32(kLibraryId);
    out.Int32(kLibraryId);

    out.Int32(data.Version());
    out.Byte(data.IsFirstPlay() ? 1 : 0);
    out.Int32(data.LoopCount());
    out.Int32(data.CheckPointIndex());
    out.Int32(data.Coins());
    // The upgrade record follows as a top-level record of its own. Writing it here works because
    // the reference is the last member of UserData; a member added after it would have to be
    // written before WriteUpgradeData is called.
    if (const auto& upgrades = data.UpgradeData()) {
        out.Byte(RecordType::MemberReference);
        out.Int32(kUpgradeDataId);
        WriteUpgradeData(out, *upgrades);
    } else {
        out.Byte(RecordType::ObjectNull);
    }
}

UserData ReadUserData(const GraphReader& graph, int64_t id) {
    // Covers a root id that no object has, one that belongs to a string or array, and an object of
    // another class. It must come before Members, which relies on it.
    if (!graph.ValuesOf(id, kUserDataClass))
        GraphReader::Fail("the root object is not a " + std::string(kUserDataClass));
    auto m = graph.Members(id, kUserDataMembers);
    UpgradeDataRef upgrades;
    // An absent member and a stored null both leave upgrades empty. Anything else must be a
    // reference to an UpgradeData object, so a number or a string in this place is an error and
    // not a missing value.
    if (const Value* u = m[5]; u && u->kind != Value::Kind::Null) {
        if (u->kind != Value::Kind::Reference || !graph.ValuesOf(u->number, kUpgradeDataClass))
            GraphReader::Fail("member " + std::string(kUserDataMembers[5]) + " is not a " +
                              std::string(kUpgradeDataClass));
        upgrades = ReadUpgradeData(graph, u->number);
    }
    return UserData::FromFields(
        GraphReader::AsInt32(m[0], kUserDataMembers[0]), GraphReader::AsBoolean(m[1], kUserDataMembers[1]),
        GraphReader::AsInt32(m[2], kUserDataMembers[2]), GraphReader::AsInt32(m[3], kUserDataMembers[3]),
        GraphReader::AsInt32(m[4], kUserDataMembers[4]), std::move(upgrades));
}

} // namespace

std::vector<uint8_t> Save(const UserData& data) {
    Output out;
    out.Byte(RecordType::SerializedStreamHeader);
    // Must be the id that WriteUserData gives its record, since Restore starts from this number
    // and not from the first object.
    out.Int32(kUserDataId); // root
    out.Int32(-1);          // header id
    out.Int32(1);           // major version
    out.Int32(0);           // minor version

    // Placed before the class records because they refer to the library by its id.
    out.Byte(RecordType::BinaryLibrary);
    out.Int32(kLibraryId);
    out.String(kLibraryName);

    WriteUserData(out, data);
    out.Byte(RecordType::MessageEnd);
    // bytes is a member of the local, not a local itself, so without the move the buffer would be
    // copied.
    return std::move(out.bytes);
}

Restored Restore(std::span<const uint8_t> bytes) {
    try {
        // Class and member names inside the graph are views into bytes. The result is built from
        // converted values while the graph is alive, so the caller may release the buffer once
        // this returns.
        GraphReader graph(bytes);
        graph.Read();
        return {ReadUserData(graph, graph.RootId()), {}};
    } catch (const Unreadable& e) {
        return {std::nullopt, "Unreadable save data: " + e.what};
    } catch (const std::bad_alloc&) {
        // Reached when containers sized from the input cannot be allocated; it is reported like
        // malformed data, with no value.
        return {std::nullopt, "Unreadable save data: out of memory"};
    }
}

} // namespace Brindlecap::BCLocalDataManager::Nrbf
