#pragma once
// A disk of our own for tests of a full or read-only disk: a small tmpfs
// mounted on a fresh folder, unmounted when the object goes. Mounting needs
// the rights to (root in a container); without them Mounted() is false and
// the test skips itself.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchbound-disk-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        _path = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        _mounted = ::mount("tmpfs", _path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (_mounted)
            ::umount2(_path.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return _mounted; }
    const std::string& Path() const { return _path; }

    // Makes the disk read-only (or writable again); false when refused.
    bool SetReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", _path.c_str(), "tmpfs", flags, nullptr) == 0;
    }
    // Fills every byte left with one file, filler; returns its path.
    std::string Fill() const {
        const std::string filler = _path + "/filler";
        FILE* f = std::fopen(filler.c_str(), "ab");
        if (!f)
            return filler;
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::setvbuf(f, nullptr, _IONBF, 0);
        while (std::fwrite(block, 1, 1, f) == 1) {
        }
        std::fclose(f);
        return filler;
    }

private:
    std::string _path;
    bool _mounted = false;
};

} // namespace testsupport
