#pragma once
// Where things live on disk: the read-only asset folder and the writable
// persistent data folder (SDL's per-user preference path unless overridden,
// for example by --data-dir or by a test's temporary folder).
#include <string>
#include <vector>

namespace engine {

class Paths {
public:
    static const std::string& AssetRoot();
    static void SetAssetRoot(std::string root);
    // Joins the asset root and a relative name ("art/egg_weak.svg").
    static std::string Asset(const std::string& relative);

    // The persistent data folder, created on first use; no trailing slash.
    // Without a per-user folder (no home folder) it is this user's own folder
    // in the temporary folder (PrivateFolderIn), and empty when even that
    // cannot be had: then nothing is kept. Either is logged once.
    static const std::string& PersistentDataPath();
    // What the player is told when PersistentDataPath is that fallback
    // ("No home folder: progress is kept in /tmp/clutchbound-1000"), else empty.
    static const std::string& FallbackNote();
    // root + "/clutchbound-<user id>", made with mode 0700, or taken when it
    // exists as this user's folder (closed to others if it was open); "" and
    // why when it is not a folder or belongs to another user.
    static std::string PrivateFolderIn(const std::string& root, std::string& why);
    static void SetPersistentDataPath(std::string path);
    // Takes "--data-dir <folder>" or "--data-dir=<folder>" out of args and
    // makes that folder (absolute, created if missing) the persistent data
    // path. A value that is empty, names a file or cannot be created logs one
    // error and leaves the path as it was. Returns false only then.
    static bool UseDataDirArgument(std::vector<std::string>& args);
};

} // namespace engine
