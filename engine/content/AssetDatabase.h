#pragma once
// The index of the asset folder by kind and name, so that a record naming a
// sprite or a sound that does not exist is caught while loading, not when the
// name is first used.
//
//   sprites  art/**/*.svg|png     fonts    fonts/**/*.ttf|otf
//   sounds   sounds/**/*.wav|ogg  records  data/**/*.json
//   haptic clips  haptics/**/*.json
//
// A name is the path inside the kind's folder without the extension, with
// '/' between folders: art/egg_weak.svg is the sprite "egg_weak",
// data/levels/one.json the record "levels/one". The folders are scanned on
// first use and again whenever Paths::AssetRoot changes.
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Sprite, Font, Sound, Record, Haptic };

// "sprite", "font", "sound", "record", "haptic clip".
const char* AssetKindName(AssetKind kind);

class AssetDatabase {
public:
    static bool Has(AssetKind kind, const std::string& name);
    // The full path of the file, or "" when there is no such asset (valid
    // until the next Rescan; a lookup allocates nothing).
    static const std::string& PathOf(AssetKind kind, const std::string& name);
    // Every name of that kind, sorted.
    static std::vector<std::string> Names(AssetKind kind);
    // The kind's folder relative to the asset root ("art", "sounds", ...).
    static const char* FolderOf(AssetKind kind);
    // Re-reads the folders, for files added while running.
    static void Rescan();
};

} // namespace engine
