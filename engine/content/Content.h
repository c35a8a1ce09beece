#pragma once
// Content records: JSON files under assets/ read into C++ structs, with every
// problem reported as one line naming the file, the place and the fault:
//
//   assets/data/grid.json: /Size/x: expected an integer, found string "five"
//
// A record type declares how it is read, either as a member
//
//   struct GridConfig {
//       engine::Vector2Int Size;
//       float Spacing = 1;
//       engine::SpriteName TileSprite;
//       void Read(engine::RecordReader& r) {
//           Size = r.Required<engine::Vector2Int>("Size");
//           Spacing = r.Optional("Spacing", 1.0f);
//           TileSprite = r.Required<engine::SpriteName>("TileSprite");
//       }
//   };
//
// or as a free function `void Read(engine::RecordReader&, T&)` beside T.
// Then `engine::LoadRecord<GridConfig>("data/grid.json")` gives the record,
// or logs the line at error level and gives nullopt.
//
// Rules a record is held to: a required field must be present and not null;
// a value must have the expected JSON type (an integer field takes 3 or 3.0,
// not 3.5 nor "3"); a name of a sprite, font, sound, record or haptic clip
// must exist in the AssetDatabase; an enum is written by name; and an object
// read into a struct may hold no field that its Read did not look at (a
// misspelt optional field would otherwise be silently ignored). Keys that
// begin with "_" are comments and always allowed.
#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/content/AssetDatabase.h"

#include <concepts>
#include <map>
#include <memory>
#include <nlohmann/json.hpp> // Json() gives the raw value to readers that need it
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// One content fault. what() is the whole one-line message.
class ContentError : public std::runtime_error {
public:
    // where is a JSON pointer ("/Size/x"; "" for the whole document, shown as
    // "(root)"), or a text position such as "line 3, column 7".
    ContentError(std::string file, std::string where, std::string problem);
    const std::string& File() const { return _file; }
    const std::string& Where() const { return _where; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file, _where, _problem;
};

// The name of an asset of one kind; reading one checks that it exists.
template <AssetKind K> struct AssetName {
    std::string value;
    operator const std::string&() const { return value; }
    bool Empty() const { return value.empty(); }
    bool operator==(const AssetName&) const = default;
};
using SpriteName = AssetName<AssetKind::Sprite>;
using FontName = AssetName<AssetKind::Font>;
using SoundName = AssetName<AssetKind::Sound>;
using RecordName = AssetName<AssetKind::Record>;
using HapticName = AssetName<AssetKind::Haptic>;

// An enum is read by name once it has EnumNames (EnumNames.h).

class RecordReader;

template <class T>
concept MemberReadable = requires(T& t, RecordReader& r) {
    t.Read(r);
};
template <class T>
concept FreeReadable = requires(T& t, RecordReader& r) {
    Read(r, t);
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

// A cursor on one value of a parsed record: knows the file and the JSON
// pointer of the value, so every failure can say where it is. Cheap to copy;
// copies of one object's reader share the list of fields read so far.
class RecordReader {
public:
    RecordReader(std::shared_ptr<const nlohmann::json> document, std::string file);

    const std::string& File() const { return _file->text; }
    const std::string& Pointer() const { return _pointer; }
    const nlohmann::json& Json() const { return *_value; }

    // Present and not null.
    bool Has(std::string_view key) const;

    template <class T> T Required(std::string_view key) const { return Field(key).template As<T>(); }
    template <class T> T Optional(std::string_view key, T fallback) const {
        if (!Has(key)) {
            MarkRead(key);
            return fallback;
        }
        return Field(key).template As<T>();
    }
    // Optional<std::string>("Name", "x") reads well; avoid Optional<const char*>.
    std::string Optional(std::string_view key, const char* fallback) const {
        return Optional<std::string>(key, std::string(fallback));
    }
    template <class T> std::vector<T> Array(std::string_view key) const {
        return Required<std::vector<T>>(key);
    }

    // This value read as T.
    template <class T> T As() const {
        T out{};
        RecordReader self = *this;
        ReadValue(self, out);
        return out;
    }

    // The child reader of a field; fails when the field is missing or null.
    RecordReader Field(std::string_view key) const;
    // The child reader of an array element; fails when out of range.
    RecordReader Element(size_t index) const;
    // The number of elements; fails unless this value is an array.
    size_t ArraySize() const;
    // The keys of this object, sorted; fails unless it is an object.
    std::vector<std::string> Keys() const;

    bool IsNull() const;
    void ExpectObject() const;
    // Fails on a field of this object that no Field/Required/Optional asked for.
    void ExpectAllFieldsRead() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void FailAt(std::string_view key, const std::string& problem) const;
    // "string \"five\"", "number 5.5", "an object", ... for messages.
    std::string Describe() const;

private:
    struct FileName {
        std::string text;
    };
    struct ObjectState;
    RecordReader(const RecordReader& parent, const nlohmann::json* value, std::string pointer);
    void MarkRead(std::string_view key) const;

    std::shared_ptr<const nlohmann::json> _document;
    std::shared_ptr<const FileName> _file;
    const nlohmann::json* _value;
    std::string _pointer;
    std::shared_ptr<ObjectState> _object;
};

// Value readers; a record type's Read calls these through Required/Optional.
void ReadValue(RecordReader& r, bool& out);
void ReadValue(RecordReader& r, int& out);
void ReadValue(RecordReader& r, long long& out);
void ReadValue(RecordReader& r, float& out);
void ReadValue(RecordReader& r, double& out);
void ReadValue(RecordReader& r, std::string& out);
void ReadValue(RecordReader& r, Vector2& out);    // {"x": 1, "y": 2}
void ReadValue(RecordReader& r, Vector3& out);    // z optional
void ReadValue(RecordReader& r, Vector2Int& out); // {"x": 1, "y": 2}
void ReadValue(RecordReader& r, Color& out);      // "#rrggbb", "#rrggbbaa" or {"r","g","b","a"}
void ReadAssetName(RecordReader& r, AssetKind kind, std::string& out);
[[noreturn]] void FailEnumName(RecordReader& r, const std::vector<std::string_view>& names);

template <AssetKind K> void ReadValue(RecordReader& r, AssetName<K>& out) {
    ReadAssetName(r, K, out.value);
}

template <NamedEnum E> void ReadValue(RecordReader& r, E& out) {
    std::string name;
    ReadValue(r, name);
    std::vector<std::string_view> names;
    for (auto& [text, value] : EnumNames<E>::values) {
        if (text == name) {
            out = value;
            return;
        }
        names.push_back(text);
    }
    FailEnumName(r, names);
}

template <class T> void ReadValue(RecordReader& r, std::vector<T>& out) {
    size_t n = r.ArraySize();
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(r.Element(i).template As<T>());
}

// An object whose keys are free (a table by name).
template <class T> void ReadValue(RecordReader& r, std::map<std::string, T>& out) {
    out.clear();
    for (auto& key : r.Keys())
        out.emplace(key, r.Field(key).template As<T>());
}

// null reads as nullopt.
template <class T> void ReadValue(RecordReader& r, std::optional<T>& out) {
    if (r.IsNull())
        out.reset();
    else
        out = r.template As<T>();
}

template <MemberReadable T> void ReadValue(RecordReader& r, T& out) {
    r.ExpectObject();
    out.Read(r);
    r.ExpectAllFieldsRead();
}

template <class T>
requires(FreeReadable<T> && !MemberReadable<T>) void ReadValue(RecordReader& r, T& out) {
    r.ExpectObject();
    Read(r, out);
    r.ExpectAllFieldsRead();
}

// Whether a fault of a named record says it is another kind of record
// altogether: its own fields are not there (a required one missing, an
// unknown one present) or it is no object. A fault deeper inside, or of a
// value, belongs to the record itself.
bool IsOfAnotherKind(const ContentError& error);
// The problem told when a named record of another kind does not read.
std::string NamedRecordProblem(const std::string& name, std::string_view kind, const ContentError& error);

// Reads the record that the value at `field` names, through load (a lookup
// such as StageRecords::Minion). A name of the wrong kind of record
// ("effects/coin" where a minion is meant) is the fault of the file that
// wrote it, not of the record it names: it is told as this field's fault,
// with the named file's own line after it. Any other fault of the named
// record is its own, and goes on as it is.
//   assets/data/levels/one.json: /Waves/0/UnitGroups/0/Minions/0: "effects/coin" does not read as
//   a minion record (assets/data/effects/coin.json: /Faction: missing required field)
template <class F>
auto ReadNamed(const RecordReader& field, const std::string& name, std::string_view kind, F&& load)
    -> decltype(load()) {
    try {
        return load();
    } catch (const ContentError& e) {
        if (!IsOfAnotherKind(e))
            throw;
        field.Fail(NamedRecordProblem(name, kind, e));
    }
}

// The same for a required field holding the name.
template <class F>
auto ReadNamedField(const RecordReader& r, std::string_view key, std::string_view kind, F&& load) {
    RecordReader field = r.Field(key);
    const std::string name = field.As<RecordName>().value;
    return ReadNamed(field, name, kind, [&] { return load(name); });
}

// Reads the record file `relativePath` that the field at `pointer` of the
// file `namedIn` names `name`; a fault in it is told as that field's fault,
// as ReadNamed does for a field still being read. Paths inside the asset root.
template <class T>
T ReadRecordNamedIn(const std::string& namedIn, const std::string& pointer, const std::string& name,
                    std::string_view kind, const std::string& relativePath);

// A parsed record file.
class RecordDocument {
public:
    // relativePath is inside the asset root ("data/grid.json"); messages name
    // it as "assets/data/grid.json". Throws ContentError when the file is
    // missing, unreadable, too large or not valid JSON (with line and column).
    static RecordDocument Load(const std::string& relativePath);
    // A file by its own path; messages name it as given.
    static RecordDocument LoadFile(const std::string& path, const std::string& displayName);
    static RecordDocument Parse(std::string_view text, const std::string& displayName);

    RecordReader Root() const { return RecordReader(_json, _file); }
    const std::string& File() const { return _file; }

private:
    RecordDocument(std::shared_ptr<const nlohmann::json> json, std::string file)
        : _json(std::move(json)), _file(std::move(file)) {}
    std::shared_ptr<const nlohmann::json> _json;
    std::string _file;
};

// Reads assets/<relativePath> as a T; throws ContentError.
template <class T> T ReadRecord(const std::string& relativePath) {
    return RecordDocument::Load(relativePath).Root().template As<T>();
}

template <class T>
T ReadRecordNamedIn(const std::string& namedIn, const std::string& pointer, const std::string& name,
                    std::string_view kind, const std::string& relativePath) {
    try {
        return ReadRecord<T>(relativePath);
    } catch (const ContentError& e) {
        if (!IsOfAnotherKind(e))
            throw;
        throw ContentError("assets/" + namedIn, pointer, NamedRecordProblem(name, kind, e));
    }
}

// Logs any failure while reading as one error line (see ContentError).
void LogContentFailure(const std::string& file, const std::exception& error);

// Reads assets/<relativePath> as a T; on any fault logs the one line at error
// level and gives nullopt.
template <class T> std::optional<T> LoadRecord(const std::string& relativePath) {
    try {
        return ReadRecord<T>(relativePath);
    } catch (const std::exception& e) {
        LogContentFailure("assets/" + relativePath, e);
        return std::nullopt;
    }
}

// The same for the record called name in the AssetDatabase ("levels/one" is
// assets/data/levels/one.json); kind Haptic reads from assets/haptics.
template <class T>
std::optional<T> LoadRecordNamed(const std::string& name, AssetKind kind = AssetKind::Record) {
    return LoadRecord<T>(std::string(AssetDatabase::FolderOf(kind)) + "/" + name + ".json");
}

} // namespace engine
