#include "engine/content/Paths.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#ifndef CLUTCHBOUND_ASSET_DIR
#define CLUTCHBOUND_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
std::string& AssetRootSlot() {
    static std::string root = [] {
        if (const char* env = std::getenv("CLUTCHBOUND_ASSETS"))
            return std::string(env);
        // Beside the executable first (an installed copy), then the source tree.
        if (char* base = SDL_GetBasePath()) {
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
std::string& FallbackNoteSlot() {
    static std::string note;
    return note;
}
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

std::string Paths::PrivateFolderIn(const std::string& root, std::string& why) {
    const std::string folder = StripSlash(root) + "/clutchbound-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "could not make " + folder + ": " + std::strerror(errno);
        return "";
    }
    // It may have been there before us: only a real folder of this user,
    // open to nobody else, holds a record.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        why = "could not look at " + folder + ": " + std::strerror(errno);
        return "";
    }
    if (!S_ISDIR(info.st_mode)) {
        why = folder + " is not a folder";
        return "";
    }
    if (info.st_uid != ::geteuid()) {
        why = folder + " belongs to another user";
        return "";
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        why = folder + " is open to other users and could not be closed: " + std::strerror(errno);
        return "";
    }
    return folder;
}

const std::string& Paths::PersistentDataPath() {
    auto& path = DataSlot();
    static bool lookedUp = false;
    if (path.empty() && !lookedUp) {
        lookedUp = true; // a machine without a home folder is told once
        if (char* pref = SDL_GetPrefPath("Brindlecap", "Clutchbound")) {
            path = StripSlash(pref);
            SDL_free(pref);
        } else {
            // The shared temporary folder is no place for a record; a folder
            // of this user's own inside it is.
            std::string why;
            std::error_code ec;
            path = PrivateFolderIn(std::filesystem::temp_directory_path(ec).string(), why);
            if (!path.empty()) {
                Log::Warning("No per-user data folder is available (no home folder); progress is kept in " +
                             path);
                FallbackNoteSlot() = "No home folder: progress is kept in " + path;
            } else
                Log::Error("No per-user data folder is available (no home folder) and " + why +
                           ": progress is not kept");
        }
    }
    if (path.empty())
        return path;
    // Created once per path: preferences and sound settings ask for the path
    // on every read, and a file-system call each time costs microseconds.
    static std::string created;
    if (created != path) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        created = path;
    }
    return path;
}

const std::string& Paths::FallbackNote() {
    return FallbackNoteSlot();
}

void Paths::SetPersistentDataPath(std::string path) {
    DataSlot() = StripSlash(std::move(path));
}

namespace {
// The command line is outside input: the folder is made absolute and must be
// (or become) a directory before anything is written into it.
bool UseDataDir(const std::string& value) {
    namespace fs = std::filesystem;
    if (value.empty()) {
        Log::Error("--data-dir needs a folder");
        return false;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(value), ec).lexically_normal();
    if (!ec && !fs::exists(folder, ec))
        fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("--data-dir " + value +
                   " is not a usable folder: " + (ec ? ec.message() : std::string("it is a file")));
        return false;
    }
    Paths::SetPersistentDataPath(folder.string());
    Log::Info("Data folder: " + folder.string());
    return true;
}
} // namespace

bool Paths::UseDataDirArgument(std::vector<std::string>& args) {
    const std::string flag = "--data-dir";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag) {
            // "--data-dir --headless" is a missing value, not a folder named --headless.
            bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
            std::string value = hasValue ? args[i + 1] : "";
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i + (hasValue ? 2 : 1)));
            return UseDataDir(value);
        }
        if (args[i].rfind(flag + "=", 0) == 0) {
            std::string value = args[i].substr(flag.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
            return UseDataDir(value);
        }
    }
    return true;
}

} // namespace engine
