/*
 * Reads JSON records strictly, turning a fault into a ContentError that names the file, the place
 * and the problem. RecordDocument loads and parses the text; a RecordReader then walks the parsed
 * tree, and each child reader carries the JSON pointer of its value for use in messages. The
 * ReadValue overloads convert one value each and fail through the reader on a wrong type or range.
 * Readers note which fields were asked for, so ExpectAllFieldsRead must come after the last read
 * of an object to catch unknown ones. The helpers at the end sort and word these errors for
 * callers and the log.
 */
#include "engine/content/Content.h"

#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

using nlohmann::json;

namespace {

// The pointer of the whole document is empty, which would leave a gap in the message.
// IsOfAnotherKind compares against this same "(root)" text.
std::string Where(const std::string& pointer) {
    return pointer.empty() ? "(root)" : pointer;
}

// RFC 6901: '~' and '/' inside a key are escaped.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Shows at most 40 bytes of the text. The cut can fall inside a multi-byte character, so dump() is
// told to replace broken UTF-8; its default is to throw.
std::string Quoted(std::string_view text) {
    constexpr size_t limit = 40;
    std::string shown(text.substr(0, limit));
    // dump() escapes quotes and control characters, keeping the line one line.
    std::string out = json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
    // Goes in before the closing quote, so a 45-byte text shows as its first 40 bytes and three
    // dots, all within the quotes.
    if (text.size() > limit)
        out.insert(out.size() - 1, "...");
    return out;
}

std::string Describe(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    case json::value_t::string:
        return "string " + Quoted(v.get_ref<const std::string&>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "number " + v.dump();
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    default:
        return "an unreadable value";
    }
}

// 1-based line and column of a byte offset.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message is "[json.exception.parse_error.101] parse error at line
// 3, column 7: syntax error while parsing ... - unexpected '}'; expected ...";
// keep the part after the position.
std::string ParseProblem(const std::string& what) {
    // The first ": " is the one after the column number, so later colons in the problem text are
    // kept.
    auto pos = what.find(": ");
    std::string problem = pos == std::string::npos ? what : what.substr(pos + 2);
    // The parser quotes the bytes it last read, which may be anything; the
    // message must stay one printable line.
    for (char& c : problem)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return "invalid JSON: " + problem;
}

// Follows a parse to where it fails, to name the field a fault of a value
// lies in (a number past the range of a double fails while parsing, before
// any reader sees its field).
class PathAtFault : public nlohmann::json_sax<json> {
public:
    std::string pointer;      // of the value being read when the parse failed
    std::string lastRead;     // the text the parser read last
    std::size_t position = 0; // 1-based: the byte after the last one read

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        _frames.push_back({true, {}, 0});
        return true;
    }
    // The key stays in the frame until the next one arrives, so a value that fails to parse is
    // still named by its own key.
    bool key(string_t& key) override {
        _frames.back().key = key;
        return true;
    }
    // The frame goes first, so that Value() counts the finished object as one element of the array
    // around it, if there is one.
    bool end_object() override {
        _frames.pop_back();
        return Value();
    }
    bool start_array(std::size_t) override {
        _frames.push_back({false, {}, 0});
        return true;
    }
    bool end_array() override {
        _frames.pop_back();
        return Value();
    }
    // Joins the open frames into a JSON pointer. In {"a":[1,1e999]} the object frame holds key "a"
    // and the array frame has moved on to index 1 after reading the 1, which gives "/a/1".
    // Returning false stops the parse.
    bool parse_error(std::size_t at, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        position = at;
        for (const Frame& frame : _frames)
            pointer += "/" + (frame.object ? Escape(frame.key) : std::to_string(frame.index));
        lastRead = lastToken;
        return false;
    }

private:
    struct Frame {
        bool object;
        std::string key;   // the last key read in an object
        std::size_t index; // the next element's index in an array
    };
    // A whole value was read: an array moves on to its next element.
    bool Value() {
        if (!_frames.empty() && !_frames.back().object)
            ++_frames.back().index;
        return true;
    }
    std::vector<Frame> _frames;
};

} // namespace

// The base class is initialised before the members, so the message is built before file, where and
// problem are moved from.
ContentError::ContentError(std::string file, std::string where, std::string problem)
    : std::runtime_error(file + ": " + (where.empty() ? "" : where + ": ") + problem), _file(std::move(file)),
      _where(std::move(where)), _problem(std::move(problem)) {}

// The field names asked for so far in one object. It is reached through a pointer, which lets the
// const MarkRead add to it.
struct RecordReader::ObjectState {
    std::set<std::string, std::less<>> read;
};

RecordReader::RecordReader(std::shared_ptr<const json> document, std::string file)
    : _document(std::move(document)), _file(std::make_shared<const FileName>(FileName{std::move(file)})),
      _value(_document.get()), _object(std::make_shared<ObjectState>()) {}

// A child shares ownership of the document, so its raw value pointer stays valid even if the
// parent reader is gone. It gets its own ObjectState, so fields read in a nested object are not
// mistaken for fields of the outer one.
RecordReader::RecordReader(const RecordReader& parent, const json* value, std::string pointer)
    : _document(parent._document), _file(parent._file), _value(value), _pointer(std::move(pointer)),
      _object(std::make_shared<ObjectState>()) {}

void RecordReader::Fail(const std::string& problem) const {
    throw ContentError(File(), Where(_pointer), problem);
}

// Names a field by its key alone, so it also works for a missing field, which has no reader of its
// own. For key "id" at the root the place is "/id".
void RecordReader::FailAt(std::string_view key, const std::string& problem) const {
    throw ContentError(File(), _pointer + "/" + Escape(key), problem);
}

std::string RecordReader::Describe() const {
    return engine::Describe(*_value);
}

bool RecordReader::IsNull() const {
    return _value->is_null();
}

void RecordReader::ExpectObject() const {
    if (!_value->is_object())
        Fail("expected an object, found " + Describe());
}

void RecordReader::MarkRead(std::string_view key) const {
    _object->read.emplace(key);
}

// A null field counts as absent, and so does any field of a value that is not an object. Asking
// does not mark the field as read: one that is only tested here is still unknown to
// ExpectAllFieldsRead.
bool RecordReader::Has(std::string_view key) const {
    if (!_value->is_object())
        return false;
    auto it = _value->find(key);
    return it != _value->end() && !it->is_null();
}

// Fails on a missing field and on a null one, with different messages. The child's pointer grows
// by the escaped key, so "a/b" under "/items" becomes "/items/a~1b".
RecordReader RecordReader::Field(std::string_view key) const {
    ExpectObject();
    MarkRead(key);
    auto it = _value->find(key);
    if (it == _value->end())
        FailAt(key, "missing required field");
    if (it->is_null())
        FailAt(key, "required field is null");
    return RecordReader(*this, &*it, _pointer + "/" + Escape(key));
}

size_t RecordReader::ArraySize() const {
    if (!_value->is_array())
        Fail("expected an array, found " + Describe());
    return _value->size();
}

// ArraySize() also refuses a value that is not an array, so indexing below is reached only with a
// valid index.
RecordReader RecordReader::Element(size_t index) const {
    if (index >= ArraySize())
        Fail("expected at least " + std::to_string(index + 1) + " elements, found " +
             std::to_string(_value->size()));
    return RecordReader(*this, &(*_value)[index], _pointer + "/" + std::to_string(index));
}

// Listing the keys does not mark them as read; the caller still has to read each field through the
// reader.
std::vector<std::string> RecordReader::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    for (auto& [key, value] : _value->items())
        keys.push_back(key);
    return keys;
}

void RecordReader::ExpectAllFieldsRead() const {
    if (!_value->is_object())
        return;
    for (auto& [key, value] : _value->items()) {
        // Keys that begin with an underscore are let through unread, which leaves room for notes
        // in a record.
        if (key.starts_with('_') || _object->read.count(key))
            continue;
        FailAt(key, "unknown field");
    }
}

void ReadValue(RecordReader& r, bool& out) {
    const json& v = r.Json();
    if (!v.is_boolean())
        r.Fail("expected true or false, found " + r.Describe());
    out = v.get<bool>();
}

void ReadValue(RecordReader& r, long long& out) {
    const json& v = r.Json();
    // The JSON library counts an unsigned number as an integer too: one past
    // the signed range would wrap (18446744073709551615 read as -1).
    if (v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<long long>::max())
        r.Fail("integer " + v.dump() + " is out of range");
    // Also true for unsigned numbers; those too large for the signed type were refused above.
    if (v.is_number_integer()) {
        out = v.get<long long>();
        return;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 is an integer written by a tool that only writes floats.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15) {
            out = static_cast<long long>(d);
            return;
        }
    }
    r.Fail("expected an integer, found " + r.Describe());
}

// Reads into the wider type first, so the range is checked before narrowing: 3000000000 passes the
// wide read and is refused here.
void ReadValue(RecordReader& r, int& out) {
    long long wide = 0;
    ReadValue(r, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        r.Fail("integer " + std::to_string(wide) + " is out of range");
    out = static_cast<int>(wide);
}

void ReadValue(RecordReader& r, double& out) {
    const json& v = r.Json();
    if (!v.is_number())
        r.Fail("expected a number, found " + r.Describe());
    out = v.get<double>();
}

void ReadValue(RecordReader& r, float& out) {
    double wide = 0;
    ReadValue(r, wide);
    // Checked before the cast, since converting a double beyond the range of float is undefined.
    // 1e39 is refused here, although it is a valid double.
    if (std::fabs(wide) > std::numeric_limits<float>::max())
        r.Fail("number " + r.Json().dump() + " is out of range");
    out = static_cast<float>(wide);
}

void ReadValue(RecordReader& r, std::string& out) {
    const json& v = r.Json();
    if (!v.is_string())
        r.Fail("expected a string, found " + r.Describe());
    out = v.get<std::string>();
}

void ReadValue(RecordReader& r, Vector2& out) {
    r.ExpectObject();
    // A braced list is evaluated left to right, so when both fields are missing, x is the one
    // reported.
    out = {r.Required<float>("x"), r.Required<float>("y")};
    r.ExpectAllFieldsRead();
}

void ReadValue(RecordReader& r, Vector3& out) {
    r.ExpectObject();
    // A missing z gives 0, so a flat position can be written with x and y alone.
    out = {r.Required<float>("x"), r.Required<float>("y"), r.Optional("z", 0.0f)};
    r.ExpectAllFieldsRead();
}

void ReadValue(RecordReader& r, Vector2Int& out) {
    r.ExpectObject();
    out = {r.Required<int>("x"), r.Required<int>("y")};
    r.ExpectAllFieldsRead();
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

void ReadValue(RecordReader& r, Color& out) {
    if (r.Json().is_string()) {
        const std::string& text = r.Json().get_ref<const std::string&>();
        // Either length leaves an even number of digits after the '#', so the pairs read below
        // never run past the end.
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1; ok && i < text.size(); i += 2) {
            int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // For "#ff8000", i = 1, 3 and 5 fill channels 0, 1 and 2 with 255/255 = 1, 128/255 =
            // about 0.502 and 0. Alpha keeps its initial 1 unless a fourth pair is given.
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok)
            r.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + r.Describe());
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!r.Json().is_object())
        r.Fail("expected a colour \"#rrggbb\" or an object with r, g, b, found " + r.Describe());
    // The object form takes its numbers as they are, without dividing by 255; full red is 1 here,
    // not 255.
    out = {r.Required<float>("r"), r.Required<float>("g"), r.Required<float>("b"), r.Optional("a", 1.0f)};
    r.ExpectAllFieldsRead();
}

void ReadAssetName(RecordReader& r, AssetKind kind, std::string& out) {
    ReadValue(r, out);
    // Checked while the record is being read, so the error can point at the field that holds the
    // name.
    if (!AssetDatabase::Has(kind, out))
        r.Fail(std::string("no ") + AssetKindName(kind) + " named " + Quoted(out) + " in assets/" +
               AssetDatabase::FolderOf(kind));
}

void FailEnumName(RecordReader& r, const std::vector<std::string_view>& names) {
    std::string list;
    for (auto& n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    r.Fail("expected one of " + list + ", found " + r.Describe());
}

RecordDocument RecordDocument::Load(const std::string& relativePath) {
    // Messages show the path from "assets/" on, not the full path on this machine.
    return LoadFile(Paths::Asset(relativePath), "assets/" + relativePath);
}

RecordDocument RecordDocument::LoadFile(const std::string& path, const std::string& displayName) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is reported as not
    // found too.
    if (!std::filesystem::exists(path, ec))
        throw ContentError(displayName, "", "file not found");
    std::string text;
    if (!ReadSmallFile(path, text))
        throw ContentError(displayName, "", "cannot be read (not a regular file, or larger than 16 MB)");
    return Parse(text, displayName);
}

RecordDocument RecordDocument::Parse(std::string_view text, const std::string& displayName) {
    try {
        auto parsed = std::make_shared<const json>(json::parse(text));
        return RecordDocument(std::move(parsed), displayName);
    } catch (const json::parse_error& e) {
        // e.byte is 1-based: the byte after the last one read.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        throw ContentError(displayName, "line " + std::to_string(line) + ", column " + std::to_string(column),
                           ParseProblem(e.what()));
    } catch (const json::out_of_range&) {
        // A number too large for a double is well-formed JSON the parser
        // cannot hold: told as a fault of its field, like one a reader refuses.
        PathAtFault path;
        // Parses the text a second time, only after a failure, since the exception does not tell
        // which field it was in. PathAtFault returns false instead of throwing, so this call just
        // ends at the same number.
        json::sax_parse(text, &path);
        // The number's first character: the parser stops after its last.
        const std::size_t start =
            path.position > path.lastRead.size() ? path.position - path.lastRead.size() : 0;
        auto [line, column] = LineAndColumn(text, start);
        throw ContentError(displayName, Where(path.pointer),
                           "number " + path.lastRead.substr(0, 40) + " is out of range (line " +
                               std::to_string(line) + ", column " + std::to_string(column) + ")");
    }
}

// Tells a record of some other kind from a faulty record of the expected kind: the root is no
// object, or a top-level field is missing or unknown. The tests compare the exact wording used by
// ExpectObject, Field and ExpectAllFieldsRead, so a change there has to be made here as well.
bool IsOfAnotherKind(const ContentError& error) {
    const std::string& where = error.Where();
    if (where == "(root)")
        return error.Problem().rfind("expected an object", 0) == 0;
    const bool topLevel = where.size() > 1 && where[0] == '/' && where.find('/', 1) == std::string::npos;
    return topLevel && (error.Problem() == "missing required field" || error.Problem() == "unknown field");
}

std::string NamedRecordProblem(const std::string& name, std::string_view kind, const ContentError& error) {
    return Quoted(name) + " does not read as " + std::string(kind) + " (" + error.what() + ")";
}

void LogContentFailure(const std::string& file, const std::exception& error) {
    // A ContentError's text already starts with its file name; other exceptions get it put in
    // front.
    if (dynamic_cast<const ContentError*>(&error))
        Log::Error(error.what());
    else
        Log::Error(file + ": " + error.what());
}

} // namespace engine
