/*
 * Decides where assets are read from and where player data is kept. Both are settled on first use
 * and then held in function-local statics, which the setters overwrite. An override should
 * therefore come before other code has asked for a path.
 */
#include "Paths.h"

#include "Log.h"

#include <SDL.h>
#include <filesystem>

#ifndef CLUTCHBOUND_ASSET_DIR
#define CLUTCHBOUND_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
// The search runs once. The environment variable wins without a check that its folder exists.
std::string& AssetRootSlot() {
    static std::string root = [] {
        if (const char* env = std::getenv("CLUTCHBOUND_ASSETS"))
            return std::string(env);
        // Beside the executable first (an installed copy), then the source tree.
        if (char* base = SDL_GetBasePath()) {
            // SDL's base path ends with a separator, so none is added.
            std::string candidate = std::string(base) + "assets";
            SDL_free(base);
            if (std::filesystem::is_directory(candidate))
                return candidate;
        }
        return std::string(CLUTCHBOUND_ASSET_DIR);
    }();
    return root;
}
std::string& DataSlot() {
    static std::string path;
    return path;
}
// Stops at one character so that the root "/" survives.
std::string StripSlash(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
        p.pop_back();
    return p;
}
} // namespace

const std::string& Paths::AssetRoot() {
    return AssetRootSlot();
}
void Paths::SetAssetRoot(std::string root) {
    AssetRootSlot() = StripSlash(std::move(root));
}
std::string Paths::Asset(const std::string& relative) {
    return AssetRootSlot() + "/" + relative;
}

const std::string& Paths::PersistentDataPath() {
    auto& path = DataSlot();
    // Empty means not chosen yet, so setting an empty path brings the default back.
    if (path.empty()) {
        if (char* pref = SDL_GetPrefPath("Brindlecap", "Clutchbound")) {
            path = StripSlash(pref);
            SDL_free(pref);
        } else {
            path = StripSlash((std::filesystem::temp_directory_path() / "clutchbound").string());
            Log::Warning("No per-user data folder is available; using " + path);
        }
    }
    // Repeated on each call, so a folder removed meanwhile is made again. A failure is ignored
    // here and shows up when a file is opened.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void Paths::SetPersistentDataPath(std::string path) {
    DataSlot() = StripSlash(std::move(path));
}

} // namespace engine
