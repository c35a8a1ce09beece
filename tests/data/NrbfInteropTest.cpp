// The save file against .NET's own binary serializer (Mono's BinaryFormatter,
// driven by the peer program in tests/data/peer): the same bytes for the
// same record, and each side reads what the other wrote.
#include "NrbfBuilder.h"
#include "SaveTestSupport.h"
#include "data/NrbfFormat.h"
#include "data/SaveTool.h"

#include <array>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace save_test;
using namespace Brindlecap::BCLocalDataManager;
using Clutchbound::General::Data::Save::UpgradeData;

#if defined(CLUTCHBOUND_MONO) && defined(CLUTCHBOUND_NRBF_PEER)
// Both macros must come from the build. If either is absent the same three constants still exist,
// so the tests compile anyway and are reported as skipped.
constexpr bool kHavePeer = true;
constexpr const char* kMono = CLUTCHBOUND_MONO;
constexpr const char* kPeer = CLUTCHBOUND_NRBF_PEER;
#else
constexpr bool kHavePeer = false;
constexpr const char* kMono = "";
constexpr const char* kPeer = "";
#endif

// Belongs in the test body itself, ahead of the first peer call: GTEST_SKIP returns from the
// function it is expanded in, so inside a helper it would end only the helper and the test would
// run on.
#define REQUIRE_PEER()                                                                                       \
    if (!kHavePeer)                                                                                          \
    GTEST_SKIP() << "Mono (mcs, mono) was not found when this build was configured; install mono-mcs and "   \
                    "mono-runtime to test against .NET's serializer"

struct PeerRun {
    // Stays -1 when the peer could not be started or did not exit normally, so neither a check for
    // 0 (done) nor one for 1 (refused) can pass by mistake.
    int code = -1;
    std::string out;
};

// Runs the peer with args; its standard output is returned, its errors go to ours.
PeerRun Peer(const std::vector<std::string>& args) {
    // popen hands the line to a shell. The quotes keep each argument whole, so a path with a space
    // such as '/tmp/a b.bcd' reaches the peer as one argument.
    std::string command = std::string("'") + kMono + "' '" + kPeer + "'";
    for (const auto& a : args)
        command += " '" + a + "'";
    PeerRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer;
    // The output is drained until fread returns 0, and only then is the pipe closed: a peer with
    // more to print than the pipe holds would otherwise never finish. Appending by count keeps
    // zero bytes too.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // The status from pclose is a wait status, not the exit code; WEXITSTATUS has a meaning only
    // after a normal exit.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The peer writes a record of these keys (unnamed ones as in a new record).
bool PeerWrites(const fs::path& file, const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"write", file.string()};
    args.insert(args.end(), keys.begin(), keys.end());
    return Peer(args).code == 0;
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failed run the
// output is not parsed; the caller gets a null JSON value, which matches no record object.
nlohmann::json PeerReads(const fs::path& file) {
    auto run = Peer({"read", file.string()});
    EXPECT_EQ(run.code, 0) << file;
    return run.code == 0 ? nlohmann::json::parse(run.out) : nlohmann::json();
}

// The arguments are five plain ints, so the compiler cannot catch a swap: refresh rate, minion
// health, minion damage, player health, player damage. Counts(4, 2, 5, 2, 5) therefore sets both
// healths to 2 and both damages to 5.
UpgradeDataRef Counts(int a, int b, int c, int d, int e) {
    auto u = std::make_shared<UpgradeData>();
    u->SetRefreshRateUpgradeAmount(a);
    u->SetMinionHealthUpgradeAmount(b);
    u->SetMinionDamageUpgradeAmount(c);
    u->SetPlayerHealthUpgradeAmount(d);
    u->SetPlayerDamageUpgradeAmount(e);
    return u;
}

// One record described twice, as key text and as an object, so an edit to one needs the same edit
// to the other. A key left out keeps the value of a new record: the extremes name no IsFirstPlay,
// and their data passes true.
struct Case {
    const char* name;
    std::vector<std::string> keys; // as the peer (and the save tool) take them
    UserData data;
};

// The extremes include 255 and 65536 beside the limits of int, so a count cut to one or two bytes,
// or stored in the wrong byte order, changes the result.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a new record", {}, UserData(1)},
        {"a record in play",
         {"Version=2", "IsFirstPlay=false", "LoopCount=3", "CheckPointIndex=7", "Coins=815",
          "RefreshRateUpgradeAmount=4", "MinionHealthUpgradeAmount=2", "MinionDamageUpgradeAmount=5",
          "PlayerHealthUpgradeAmount=2", "PlayerDamageUpgradeAmount=5"},
         UserData::FromFields(2, false, 3, 7, 815, Counts(4, 2, 5, 2, 5))},
        {"the extremes of every field",
         {"Version=-2147483648", "LoopCount=2147483647", "CheckPointIndex=-1", "Coins=-2147483648",
          "RefreshRateUpgradeAmount=2147483647", "MinionHealthUpgradeAmount=-2147483648",
          "MinionDamageUpgradeAmount=255", "PlayerHealthUpgradeAmount=65536", "PlayerDamageUpgradeAmount=-1"},
         UserData::FromFields(INT_MIN, true, INT_MAX, -1, INT_MIN, Counts(INT_MAX, INT_MIN, 255, 65536, -1))},
        {"no upgrade counts",
         {"UpgradeData=null", "Coins=12", "IsFirstPlay=false"},
         UserData::FromFields(1, false, 0, 0, 12, nullptr)},
    };
    return cases;
}

TEST(NrbfInterop, OurBytesAreThePeers) {
    REQUIRE_PEER();
    DataFolder folder;
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto file = folder.root / "peer.bcd";
        // Every case reuses the same file name. Without the ASSERT, a failed write could leave the
        // previous case's file to be compared.
        ASSERT_TRUE(PeerWrites(file, c.keys));
        EXPECT_EQ(Nrbf::Save(c.data), ReadBytes(file));
    }
}

TEST(NrbfInterop, ThePeerReadsOurs) {
    REQUIRE_PEER();
    DataFolder folder;
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto file = folder.root / "ours.bcd";
        WriteBytes(file, Nrbf::Save(c.data));
        // Plain nlohmann::json keeps object keys sorted, so this compares names and values but not
        // the order in which either side prints them.
        EXPECT_EQ(PeerReads(file), nlohmann::json(ToJson(c.data)));
    }
}

TEST(NrbfInterop, WeReadThePeers) {
    REQUIRE_PEER();
    DataFolder folder;
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto file = folder.root / "peer.bcd";
        ASSERT_TRUE(PeerWrites(file, c.keys));
        auto restored = Nrbf::Restore(ReadBytes(file));
        // Must stop the test on failure, since the next check dereferences the data.
        ASSERT_TRUE(restored.data) << restored.error;
        EXPECT_TRUE(restored.data->SameValues(c.data));
        // The save tool shows what the peer reads.
        std::ostringstream out, err;
        ASSERT_EQ(RunSaveTool({"show", file.string()}, out, err), kSaveToolDone) << err.str();
        EXPECT_EQ(nlohmann::json::parse(out.str()), PeerReads(file));
    }
}

// Here both programs start from the same key text, so their reading of Key=Value and of defaults
// is tested along with the bytes.
TEST(NrbfInterop, TheSaveToolWritesWhatThePeerWrites) {
    REQUIRE_PEER();
    DataFolder folder;
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto ours = folder.root / "tool.bcd";
        auto theirs = folder.root / "peer.bcd";
        std::vector<std::string> args = {"write", ours.string()};
        args.insert(args.end(), c.keys.begin(), c.keys.end());
        std::ostringstream out, err;
        ASSERT_EQ(RunSaveTool(args, out, err), kSaveToolDone) << err.str();
        ASSERT_TRUE(PeerWrites(theirs, c.keys));
        EXPECT_EQ(ReadBytes(ours), ReadBytes(theirs));
    }
}

// Streams our writer never makes: the reader must take them as .NET does.
TEST(NrbfInterop, BothSidesReadOtherLayoutsAlike) {
    REQUIRE_PEER();
    using namespace nrbf_test;
    DataFolder folder;
    // A member that holds a class carries the class name and the id of its library in its type
    // information; both uses below share this description.
    auto upgradesMember = [] {
        NrbfBuilder info;
        info.String(kUpgradeData).Int32(2);
        return Member{Field("UpgradeData"), 4, info.bytes};
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> streams;
    {
        // Members missing, others narrower, and reordered. (Mono reads a
        // negative Int16 as unsigned, against the format; hence a positive one.)
        NrbfBuilder b;
        b.Header().Library();
        // The type codes announce an Int16, a byte and an Int64, and the values must follow in
        // that order: Coins 300, LoopCount 9, Version 5. IsFirstPlay, CheckPointIndex and
        // UpgradeData are absent.
        b.Class(1, kUserData, {Primitive("Coins", 7), Primitive("LoopCount", 2), Primitive("Version", 9)});
        b.Int16(300).Byte(9).Int64(5).End();
        streams.emplace_back("missing, narrower and reordered members", b.bytes);
    }
    {
        NrbfBuilder b; // the counts shared through reused metadata
        b.Header().Library();
        b.Class(1, kUserData,
                {{Field("Spare"), 4, upgradesMember().info}, upgradesMember(), Primitive("Version", 8)});
        // Both references point forward, to objects that come later in the stream, so a reader has
        // to fill them in afterwards.
        b.Reference(3).Reference(4).Int32(1);
        b.UpgradeDataObject(3, {1, 1, 1, 1, 1});
        // Record type 1 is an object without its own member list: id 4, laid out like object 3,
        // then the values 6 to 10. Spare points to object 3 with its ones and UpgradeData to
        // object 4, so a mixed-up reference shows in the JSON.
        b.Byte(1).Int32(4).Int32(3).Int32(6).Int32(7).Int32(8).Int32(9).Int32(10).End();
        streams.emplace_back("metadata reused by a second object", b.bytes);
    }
    for (const auto& [name, bytes] : streams) {
        SCOPED_TRACE(name);
        auto file = folder.root / "layout.bcd";
        WriteBytes(file, bytes);
        auto restored = Nrbf::Restore(bytes);
        ASSERT_TRUE(restored.data) << restored.error;
        // No expected record is spelled out; the test asks only that both readers agree.
        EXPECT_EQ(nlohmann::json(ToJson(*restored.data)), PeerReads(file));
    }
}

TEST(NrbfInterop, BothSidesRefuseWhatIsNoRecord) {
    REQUIRE_PEER();
    DataFolder folder;
    for (const char* seed : {"truncated.bcd", "foreign-graph.bcd", "foreign-dictionary.bcd", "garbage.bcd"}) {
        SCOPED_TRACE(seed);
        auto file = folder.root / seed;
        WriteBytes(file, Seed(seed));
        // Exactly 1 is required, so a peer that crashed or never started does not count as a
        // refusal.
        EXPECT_EQ(Peer({"read", file.string()}).code, 1);
        EXPECT_FALSE(Nrbf::Restore(ReadBytes(file)).data);
    }
}

} // namespace
