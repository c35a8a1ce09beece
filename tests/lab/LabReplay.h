#pragma once
// What the board lab's and the battle lab's tests share: running a lab as
// the executable would, and replaying every case of a folder against the
// run kept beside it (NAME.json -> NAME.expected.json).
#include "engine/content/Paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct LabRun {
    int code;
    std::string out, err;
};

using LabMain = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

inline LabRun RunLab(LabMain lab, const std::vector<std::string>& args) {
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    std::ostringstream out, err;
    int code = lab(args, out, err);
    return {code, out.str(), err.str()};
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every case in folder reproduces its expected run; a folder without cases fails.
inline void ExpectEveryCaseReplays(LabMain lab, const std::filesystem::path& folder) {
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name.ends_with(".expected.json"))
            continue;
        SCOPED_TRACE(name);
        ++cases;
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".expected.json");
        ASSERT_TRUE(std::filesystem::exists(expected)) << "no " << expected.filename();
        LabRun run = RunLab(lab, {entry.path().string()});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(ReadAll(expected))) << run.out;
    }
    EXPECT_GT(cases, 0);
}

} // namespace testsupport
