/*
 * Maps asset names to file paths, one sorted map per kind, in a single index built by walking the
 * kinds' folders. Lookups go through FilesOf and Current, which scans first when nothing has been
 * scanned or the asset root has changed. Rescan forces the walk regardless. Clashing names are
 * settled during the scan, so a lookup is a plain map search.
 */
#include "engine/content/AssetDatabase.h"

#include "engine/base/Log.h"
#include "engine/content/Paths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int KindCount = 5;

struct KindInfo {
    const char* name;
    const char* folder;
    std::array<const char*, 2> extensions; // in order of preference
};

// Indexed by the value of AssetKind, so the rows must stay in the enum's order and KindCount must
// match it.
constexpr std::array<KindInfo, KindCount> Kinds{{
    {"sprite", "art", {".png", ".svg"}},
    {"font", "fonts", {".ttf", ".otf"}},
    {"sound", "sounds", {".wav", ".ogg"}},
    {"record", "data", {".json", nullptr}},
    {"haptic clip", "haptics", {".json", nullptr}},
}};

const KindInfo& Info(AssetKind kind) {
    return Kinds[static_cast<size_t>(kind)];
}

// The rank of an extension, 0 being preferred, or -1 when the kind does not take it. The
// comparison is case-sensitive, so ".PNG" is not a sprite.
int Preference(const KindInfo& info, const std::string& extension) {
    for (size_t i = 0; i < info.extensions.size(); ++i)
        if (info.extensions[i] && extension == info.extensions[i])
            return static_cast<int>(i);
    return -1;
}

struct Index {
    std::string root;
    bool scanned = false;
    std::array<std::map<std::string, std::string>, KindCount> files; // name -> full path
};

Index& State() {
    static Index index;
    return index;
}

void Scan(Index& index) {
    index.root = Paths::AssetRoot();
    // Set even if the folders turn out to be missing, so that an empty result is kept rather than
    // scanned for on each lookup.
    index.scanned = true;
    for (auto& files : index.files)
        files.clear();
    for (size_t k = 0; k < Kinds.size(); ++k) {
        const KindInfo& info = Kinds[k];
        fs::path folder = fs::path(index.root) / info.folder;
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            continue;
        // Sorted, so that which of two same-named files wins never depends
        // on the order the file system lists them in.
        std::vector<fs::path> found;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && Preference(info, it->path().extension().string()) >= 0)
                found.push_back(it->path());
        std::sort(found.begin(), found.end());
        auto& files = index.files[k];
        for (auto& path : found) {
            fs::path relative = path.lexically_relative(folder);
            std::string name = relative.replace_extension().generic_string();
            auto [it, fresh] = files.emplace(name, path.string());
            if (fresh)
                continue;
            // Same name, other extension. With a.ogg and a.wav, the sort puts a.ogg in first; then
            // .wav ranks 0 against 1 and replaces it. With a.png and a.svg the first one stays.
            std::string ext = path.extension().string();
            std::string otherExt = fs::path(it->second).extension().string();
            std::string kept =
                Preference(info, ext) < Preference(info, otherExt) ? path.string() : it->second;
            Log::Warning(std::string("Two ") + info.name + " files are named \"" + name +
                         "\": " + it->second + " and " + path.string() + "; using " + kept);
            it->second = kept;
        }
    }
}

Index& Current() {
    Index& index = State();
    // A scan from here clears the maps, so it also ends references that PathOf returned under the
    // old root.
    if (!index.scanned || index.root != Paths::AssetRoot())
        Scan(index);
    return index;
}

const std::map<std::string, std::string>& FilesOf(AssetKind kind) {
    return Current().files[static_cast<size_t>(kind)];
}

} // namespace

const char* AssetKindName(AssetKind kind) {
    return Info(kind).name;
}

const char* AssetDatabase::FolderOf(AssetKind kind) {
    return Info(kind).folder;
}

bool AssetDatabase::Has(AssetKind kind, const std::string& name) {
    return FilesOf(kind).count(name) > 0;
}

const std::string& AssetDatabase::PathOf(AssetKind kind, const std::string& name) {
    // A static empty string, so that a miss can return a reference as well.
    static const std::string none;
    auto& files = FilesOf(kind);
    auto it = files.find(name);
    return it == files.end() ? none : it->second;
}

std::vector<std::string> AssetDatabase::Names(AssetKind kind) {
    std::vector<std::string> names;
    for (auto& [name, path] : FilesOf(kind))
        names.push_back(name);
    return names;
}

void AssetDatabase::Rescan() {
    Scan(State());
}

} // namespace engine
