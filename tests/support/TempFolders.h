#pragma once
// Fresh folders for tests that touch disk: a data folder for the persistent
// data path, and an asset root to write small asset trees into. Both live in
// one folder per test process, removed at exit, so tests never touch the
// player's real data folder nor each other's files.
#include "engine/content/Paths.h"
#include "engine/services/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

namespace detail {
struct ProcessRoot {
    std::string path;
    ProcessRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchbound-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path = made;
    }
    ~ProcessRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
inline const std::string& Root() {
    static ProcessRoot root;
    return root.path;
}
inline std::string MakeFolder(const char* prefix) {
    static int next = 0;
    std::string path = Root() + "/" + prefix + std::to_string(++next);
    std::filesystem::create_directories(path);
    return path;
}
inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace detail

// Points the persistent data path at a fresh empty folder while it lives.
class TempDataFolder {
public:
    TempDataFolder() : _path(detail::MakeFolder("data")) { engine::Paths::SetPersistentDataPath(_path); }
    ~TempDataFolder() {
        // Park the data path in the process's folder, never the real one.
        engine::Paths::SetPersistentDataPath(detail::Root() + "/idle");
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        detail::WriteText(File(name), text);
    }

    // What the next start of the game sees: the data path moves away (the
    // preferences store saves pending changes, as it does for any move) and
    // back, so everything is read from disk again.
    void Restart() const {
        {
            TempDataFolder elsewhere;
            engine::Preferences::HasKey("");
        }
        engine::Paths::SetPersistentDataPath(_path);
    }

private:
    std::string _path;
};

// Points the asset root at a fresh empty folder while it lives; Write adds
// files ("data/grid.json").
class TempAssetRoot {
public:
    TempAssetRoot() : _old(engine::Paths::AssetRoot()), _path(detail::MakeFolder("assets")) {
        engine::Paths::SetAssetRoot(_path);
    }
    ~TempAssetRoot() {
        engine::Paths::SetAssetRoot(_old);
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::string& Path() const { return _path; }
    void Write(const std::string& relative, const std::string& text) const {
        detail::WriteText(_path + "/" + relative, text);
    }

private:
    std::string _old, _path;
};

// The repository's own assets as the asset root while it lives.
class RealAssets {
public:
    RealAssets() : _old(engine::Paths::AssetRoot()) { engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR); }
    ~RealAssets() { engine::Paths::SetAssetRoot(_old); }
    RealAssets(const RealAssets&) = delete;
    RealAssets& operator=(const RealAssets&) = delete;

private:
    std::string _old;
};

} // namespace testsupport
