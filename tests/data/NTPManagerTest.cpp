// The network time client against a fake NTP server of our own on 127.0.0.1,
// and the date routines on fixed device clocks.
#include "data/NTPManager.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/TextFile.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/services/Reachability.h"
#include "engine/services/UdpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;
using Brindlecap::BCHelpers::DateRef;
using Brindlecap::BCHelpers::LocalDate;
using Brindlecap::BCHelpers::NTPManager;

// Log lines are matched by these openings, through HasLineStartingWith, so the text that follows
// them is left out of the check. The first marks an exchange that got no reply, the second a reply
// that came and was turned down.
constexpr const char* kConnectPrefix = "Couldn't connect to NTP server!\n";
constexpr const char* kRefusedPrefix = "Refused the NTP server's reply: ";

// 2024-01-01 00:00:00.5 UTC as NTP seconds and fraction.
constexpr uint32_t kSeconds = 3913056000u;
// The fraction counts units of 1/2^32 s, so 2^31 of them are 500 ms.
constexpr uint32_t kHalfSecond = 2147483648u;

// Network byte order, highest byte first: 0x12345678 becomes 12 34 56 78. There is no bounds
// check, so bytes must already hold at + 4 elements.
void PutBigEndian(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// The smallest reply the client accepts: 48 bytes with the mode, the stratum and the transmit time
// (bytes 40 to 47) filled in, the rest zero. 0x1C is 00 011 100 in bits: leap indicator 0, version
// 3, mode 4. Tests for refusals start from this one and spoil a single part of it.
std::vector<uint8_t> ServerReply(uint32_t seconds = kSeconds, uint32_t fraction = kHalfSecond) {
    std::vector<uint8_t> reply(48, 0);
    reply[0] = 0x1C; // version 3, mode 4 (server)
    reply[1] = 2;    // stratum
    PutBigEndian(reply, 40, seconds);
    PutBigEndian(reply, 44, fraction);
    return reply;
}

// Answers every request with reply, or stays silent when reply is empty.
class FakeNtpServer {
public:
    explicit FakeNtpServer(std::vector<uint8_t> reply) : _reply(std::move(reply)) {
        // Port 0 lets the system pick a free port, which Bind returns in the endpoint. Tests hand
        // it to the manager through Port(), so no fixed port has to be free.
        _endpoint = _socket.Bind(engine::kLoopback, 0);
        _socket.SetTimeouts(20, 20);
        // Started last, once the socket is bound and has its timeouts: Serve uses both from its
        // first turn.
        _thread = std::thread([this] { Serve(); });
    }
    // Serve looks at _stop between receives, so the join waits for about one receive timeout at
    // most. Joining here, before the members are destroyed, keeps the thread off a dead socket; a
    // std::thread destroyed while still joinable would end the program.
    ~FakeNtpServer() {
        _stop = true;
        _thread.join();
    }
    uint16_t Port() const { return _endpoint.port; }
    int Requests() const { return _requests; }
    const std::vector<uint8_t>& LastRequest() const { return _lastRequest; } // read after Requests() > 0

private:
    void Serve() {
        while (!_stop) {
            std::vector<uint8_t> request(512);
            engine::UdpEndpoint from;
            std::size_t length;
            try {
                length = _socket.Receive(request.data(), request.size(), from);
            } catch (const engine::SocketError&) {
                continue; // the poll timeout: look at _stop again
            }
            // Cuts the buffer down to what arrived, so that LastRequest compares equal to a
            // 48-byte request. The min keeps a reported length above 512 from growing the vector
            // with bytes that were never received.
            request.resize(std::min(length, request.size()));
            // Stored before the counter goes up: a test thread that reads the new count from the
            // atomic also sees these bytes.
            _lastRequest = request;
            ++_requests;
            // A silent server still counts and keeps the request; it just sends nothing back, and
            // the client runs into its own timeout.
            if (!_reply.empty())
                _socket.SendTo(_reply.data(), _reply.size(), from);
        }
    }

    std::vector<uint8_t> _reply;
    engine::UdpSocket _socket;
    engine::UdpEndpoint _endpoint;
    // Atomic because the test's thread sets it while Serve reads it; _requests is shared the same
    // way in the other direction.
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::vector<uint8_t> _lastRequest;
    std::thread _thread;
};

// Adds nothing to Component: the tests need some component on which to start NTPManager's
// routines.
class Host : public engine::Component {};

// Builds a local wall-clock value with no zone conversion. Expected values therefore include the
// two hours already: midnight UTC on 1 January is written Local(2024y / January / 1, 2h).
LocalDate Local(year_month_day day, system_clock::duration time = {}) {
    return LocalDate{local_days(day) + time};
}

// A fixed local zone and device clock for each test.
class NTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An optional tells an unset TZ from one set to an empty text, so TearDown can put back
        // either state.
        _savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        // POSIX zone strings count westward as positive, hence the minus for a zone east of UTC.
        // tzset makes the C library take up the new value.
        setenv("TZ", "UTC-2", 1); // two hours east of UTC
        tzset();
        // The fake server is on loopback: the device's own reachability does not matter here.
        NTPManager::InternetReachable = [] { return true; };
        // Reads deviceTime at the moment of the call, so a test can move the clock midway by
        // assigning the member.
        NTPManager::DeviceClock = [this] { return deviceTime; };
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
    }
    // The hooks are static and outlast the test, and DeviceClock captures this fixture: left in
    // place, it would point to a destroyed object in the next test. The zone is process-wide too
    // and goes back to what SetUp found.
    void TearDown() override {
        NTPManager::InternetReachable = {};
        NTPManager::DeviceClock = {};
        if (_savedTz)
            setenv("TZ", _savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The manager gets a requestTimeout of 1 frame, which keeps waits counted in frames short. The
    // port, the socket timeout and the listener are set before the test steps its next frame.
    NTPManager* AddManager(uint16_t port, int socketTimeoutMilliseconds = 2000) {
        auto* manager = engine::GameObject::Create("NTPManager")->AddComponent<NTPManager>("127.0.0.1", 1);
        manager->SetPort(port);
        manager->SetSocketTimeoutMilliseconds(socketTimeoutMilliseconds);
        manager->OnSynchronizeResult.push_back([this](bool connected) { heard.push_back(connected); });
        return manager;
    }
    // Steps frames, letting real time pass for the worker, until condition
    // holds; bounded to a few seconds.
    bool StepUntil(const std::function<bool()>& condition) {
        // The condition is checked before stepping, so one that already holds costs no frame, and
        // once more after the last step. The sleep gives the worker real time: 4000 turns take at
        // least 4 s before giving up. The frames are those of the fixture's runner, so a test with
        // an engine of its own needs its own loop.
        for (int i = 0; i < 4000; ++i) {
            if (condition())
                return true;
            runner.Step();
            std::this_thread::sleep_for(milliseconds(1));
        }
        return condition();
    }
    // Runs routine on the host to its end.
    void Run(engine::Routine routine) {
        auto handle = host->StartRoutine(std::move(routine));
        // A failed ASSERT here leaves this helper, not the test that called it; the test goes on
        // with whatever the holder contains.
        ASSERT_TRUE(StepUntil([&] { return !handle.IsRunning(); }));
    }
    // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
    // test. Lines of a level other than Info don't count.
    bool HasLineStartingWith(const std::string& prefix) const {
        for (auto& line : log.Lines())
            if (line.level == engine::LogLevel::Info && line.text.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // Declared before runner, so it is built first and destroyed after it, and covers the engine's
    // whole life.
    engine::LogCapture log;
    engine::HeadlessRunner runner;
    Host* host = nullptr;
    // 11:15 in the test zone. The year is far from the 2024 of the server's reply, so a date shows
    // at once which clock it came from.
    system_clock::time_point deviceTime = sys_days(2030y / March / 5) + 9h + 15min;
    // What OnSynchronizeResult reported, in order. True doesn't mean that a date arrived: a silent
    // server and a name that never resolves give true as well, and false comes when
    // InternetReachable says no.
    std::vector<bool> heard;

private:
    std::optional<std::string> _savedTz;
};

TEST_F(NTPTest, AGoodReplySetsTheServerTimeInLocalTime) {
    FakeNtpServer server(ServerReply());
    auto* manager = AddManager(server.Port());
    ASSERT_TRUE(StepUntil([&] { return manager->DateSynchronized(); }));

    // The request: 48 bytes, 0x1B and zeros.
    ASSERT_EQ(server.Requests(), 1);
    std::vector<uint8_t> expected(48, 0);
    // 00 011 011 in bits: leap indicator 0, version 3, mode 3 (client).
    expected[0] = 0x1B;
    EXPECT_EQ(server.LastRequest(), expected);

    // 2024-01-01 00:00:00.500 UTC, two hours east.
    ASSERT_TRUE(manager->NtpDate());
    EXPECT_EQ(*manager->NtpDate(), Local(2024y / January / 1, 2h + 500ms));
    EXPECT_EQ(heard, std::vector<bool>{true});

    // Now is the server time moved on by the real time since the reply.
    DateRef now;
    Run(NTPManager::Now(now));
    // The real monotonic clock runs here, so the age of the reply isn't known exactly; the hour is
    // a generous upper bound. TheServerTimeMovesOnByWallTimeNotFrameTime checks exact values on a
    // fixed clock.
    EXPECT_GE(now.date, *manager->NtpDate());
    EXPECT_LT(now.date, *manager->NtpDate() + hours(1));
    EXPECT_EQ(server.Requests(), 1) << "synchronisation happens once per run";
    EXPECT_TRUE(log.Lines().empty());
}

// Milliseconds are cut off, not rounded: the fraction 0xFFFFFFFF is 999.9999 ms and gives 999, and
// 4294967 is just under 1 ms and gives 0. The top bit of the seconds picks the era: from
// 0x80000000 up they count from 1900, below it 2^32 is added. So 123010304 becomes 4417977600,
// which is 2040-01-01.
TEST_F(NTPTest, DecodingKeepsWholeMillisecondsOfTheFraction) {
    struct Row {
        uint32_t seconds, fraction;
        LocalDate expected;
    };
    const Row rows[] = {
        {kSeconds, 0, Local(2024y / January / 1, 2h)},
        {kSeconds, kHalfSecond, Local(2024y / January / 1, 2h + 500ms)},
        {kSeconds, 0xFFFFFFFFu, Local(2024y / January / 1, 2h + 999ms)},
        {kSeconds + 86399, 4294967u, Local(2024y / January / 2, 1h + 59min + 59s)}, // just under 1 ms
        {0xFFFFFFFFu, 0, Local(2036y / February / 7, 8h + 28min + 15s)}, // the last second of era 0
        // The next era: the seconds wrapped on 2036-02-07 06:28:16 UTC.
        {0u, kHalfSecond, Local(2036y / February / 7, 8h + 28min + 16s + 500ms)},
        {123010304u, 0, Local(2040y / January / 1, 2h)},
        {0x7FFFFFFFu, 0, Local(2104y / February / 26, 11h + 42min + 23s)}, // the last one read as era 1
        {0x80000000u, 0, Local(1968y / January / 20, 5h + 14min + 8s)},    // the first one read as era 0
    };
    for (const Row& row : rows)
        EXPECT_EQ(NTPManager::DecodeTransmitTime(ServerReply(row.seconds, row.fraction)), row.expected)
            << row.seconds << " " << row.fraction;
}

TEST_F(NTPTest, ASilentServerTimesOutAndTheDeviceClockIsUsed) {
    FakeNtpServer server({});
    auto* manager = AddManager(server.Port(), 100);
    ASSERT_TRUE(StepUntil([&] { return manager->DateSynchronized(); }));
    // DateSynchronized means that the attempt is over, not that it succeeded. An empty NtpDate is
    // what tells that the device clock answers.
    EXPECT_FALSE(manager->NtpDate());
    EXPECT_TRUE(HasLineStartingWith(kConnectPrefix)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the failed exchange gives up without retrying";

    DateRef now;
    Run(NTPManager::Now(now));
    EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
}

TEST_F(NTPTest, UnusableRepliesAreRefused) {
    struct Row {
        const char* what;
        std::vector<uint8_t> reply;
    };
    auto clientMode = ServerReply();
    // Mode 3 instead of 4: a client's request sent back is no answer.
    clientMode[0] = 0x1B;
    auto kissOfDeath = ServerReply();
    kissOfDeath[1] = 0;
    auto short40 = ServerReply();
    // Ends right before the transmit time, which starts at byte 40.
    short40.resize(40);
    auto unsynchronised = ServerReply();
    // 11 011 100 in bits: version and mode are still those of a good reply, so the leap indicator
    // alone causes the refusal.
    unsynchronised[0] = 0xDC; // leap indicator 3
    auto stratum16 = ServerReply();
    // Valid strata end at 15; 16 is the first one refused and 255 the last a byte can hold.
    stratum16[1] = 16;
    auto stratum255 = ServerReply();
    stratum255[1] = 255;
    // Zero seconds are refused here even with a fraction, though DecodeTransmitTime, called
    // directly, reads them as the start of the next era in 2036. The refusal belongs to the
    // exchange, not to the decoding.
    const Row rows[] = {
        {"client mode", clientMode},
        {"stratum 0", kissOfDeath},
        {"leap indicator 3", unsynchronised},
        {"stratum 16", stratum16},
        {"stratum 255", stratum255},
        {"no transmit time", ServerReply(0, 0)},
        {"no transmit seconds, a fraction", ServerReply(0, kHalfSecond)},
        {"40 bytes", short40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engine::HeadlessRunner fresh; // a new engine: a new persistent manager
        FakeNtpServer server(row.reply);
        // The fixture's host lives in the other engine; routines stepped by fresh need a host
        // created while fresh is current.
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        // Without this, the refusal logged for the previous row would satisfy the check for this
        // one.
        log.Clear();
        auto* manager = AddManager(server.Port());
        // The same bounded wait as StepUntil, which would step the fixture's runner instead of
        // fresh.
        for (int i = 0; i < 4000 && !manager->DateSynchronized(); ++i) {
            fresh.Step();
            std::this_thread::sleep_for(milliseconds(1));
        }
        ASSERT_TRUE(manager->DateSynchronized());
        EXPECT_FALSE(manager->NtpDate());
        EXPECT_TRUE(HasLineStartingWith(kRefusedPrefix));

        DateRef now;
        auto handle = host->StartRoutine(NTPManager::Now(now));
        EXPECT_FALSE(handle.IsRunning()) << "a given-up manager answers at once";
        EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
    }
}

TEST_F(NTPTest, WithoutNetworkSynchronisationGivesUpAtOnce) {
    NTPManager::InternetReachable = [] { return false; };
    auto* manager = AddManager(1);
    runner.Step();
    EXPECT_TRUE(manager->DateSynchronized());
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Further frames with no new entry in heard show that giving up is final and no retry follows.
    runner.Frames(3);

    DateRef now;
    auto handle = host->StartRoutine(NTPManager::Now(now));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NTPTest, AFailedLookupIsRetriedAFewTimesWithGrowingPausesThenTheDeviceClockAnswers) {
    auto* manager =
        engine::GameObject::Create("NTPManager")->AddComponent<NTPManager>("", 4); // never resolves
    std::vector<int64_t> attempts; // the frame of each attempt
    manager->OnSynchronizeResult.push_back([&](bool connected) {
        heard.push_back(connected);
        attempts.push_back(engine::Time::FrameCount());
    });
    ASSERT_TRUE(StepUntil([&] { return manager->DateSynchronized(); }));
    EXPECT_FALSE(manager->NtpDate());
    // The device counts as reachable, so each failed lookup is heard as true.
    EXPECT_EQ(heard, std::vector<bool>(NTPManager::kMaxLookups, true));
    ASSERT_EQ(attempts.size(), std::size_t(NTPManager::kMaxLookups));
    // The pauses double from requestTimeout frames (a lookup itself takes frames of its own).
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], int64_t(4) << (i - 1)) << "pause " << i;
    // Compares the whole log: the single failures leave no line, and the summary comes once, at
    // the end.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Couldn't resolve the NTP server  after 4 tries; using the device clock"});
    // Given up: questions are answered at once, from the device clock.
    DateRef now;
    auto asked = host->StartRoutine(NTPManager::Now(now));
    EXPECT_FALSE(asked.IsRunning());
    EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
}

// The question comes one frame after the manager is made, and Run steps until the answer is there.
// Pauses that start from 1 frame keep the wait short.
TEST_F(NTPTest, ADateAskedForWhileLookupsFailStillComes) {
    engine::GameObject::Create("NTPManager")->AddComponent<NTPManager>("", 1);
    runner.Step();
    DateRef now;
    Run(NTPManager::Now(now));
    EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
}

TEST_F(NTPTest, TheDevicesReachabilityIsAnInterfaceOtherThanLoopbackThatIsUpWithAnAddressAndARoute) {
    using engine::NetworkInterface;
    // The flags after the name are, in order: up, loopback, has an address. Down and bare each
    // differ from eth in one flag, so each row fails for one reason.
    const NetworkInterface lo{"lo", true, true, true}, eth{"eth0", true, false, true},
        down{"eth0", false, false, true}, bare{"eth0", true, false, false};
    struct Row {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        std::vector<std::string> routed;
        bool routesKnown, reachable;
    };
    // The route must be on an interface that qualifies itself: a route on lo doesn't help eth0.
    // When the route table can't be read, routes are left out of the decision, and an interface
    // that is up with an address is enough.
    const Row rows[] = {
        {"loopback alone", {lo}, {"lo"}, true, false},
        {"an interface with a route", {lo, eth}, {"eth0"}, true, true},
        {"no route on it", {lo, eth}, {"lo"}, true, false},
        {"down", {lo, down}, {"eth0"}, true, false},
        {"no address", {lo, bare}, {"eth0"}, true, false},
        {"no route table to read", {lo, eth}, {}, false, true},
        {"nothing", {}, {}, false, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(engine::AnyRoutedInterface(row.interfaces, row.routed, row.routesKnown), row.reachable)
            << row.what;

    // The heading is no interface, and wlan0 has flags 0000, without the "up" bit 0x1, so its
    // route doesn't count. eth0 with 0003 does.
    const std::string v4 = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                           "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n"
                           "wlan0\t000200C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\n";
    // In this table the name comes last, with the flags just before it: 00000003 for usb0 and
    // 80200001 for lo both have the lowest bit set.
    const std::string v6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fd000000000000000000000000000001 00000400 0000000b 00000000 00000003     usb0\n"
                           "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
                           "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
    // IPv4 names come first, then IPv6 ones. lo is listed too: leaving out loopback is the task of
    // AnyRoutedInterface.
    EXPECT_EQ(engine::RoutedInterfaces(v4, v6), (std::vector<std::string>{"eth0", "usb0", "lo"}));
    EXPECT_EQ(engine::RoutedInterfaces("", ""), std::vector<std::string>{});
    // The device's own answer, whatever it is, comes without an exception.
    (void)engine::NetworkReachable();
}

// The machine's own route table: /proc reports its files as empty, so the
// reader must read on to their end. Every machine that runs the tests has a
// loopback route at least in the IPv6 table, or a default route in IPv4.
TEST_F(NTPTest, TheRealRouteTableIsRead) {
    std::string v4, v6;
    if (!std::filesystem::exists("/proc/net/route"))
        GTEST_SKIP() << "no /proc/net/route here";
    ASSERT_TRUE(engine::ReadSmallFile("/proc/net/route", v4, 1u << 20));
    EXPECT_EQ(v4.rfind("Iface", 0), 0u) << "the heading is read: '" << v4.substr(0, 40) << "'";
    // The result isn't checked, since a system without IPv6 has no such file; v6 starts empty for
    // that case.
    engine::ReadSmallFile("/proc/net/ipv6_route", v6, 1u << 20);
    const auto lines = std::count(v4.begin(), v4.end(), '\n') + std::count(v6.begin(), v6.end(), '\n');
    // The IPv4 heading is one line by itself, so a route is there to be found from the second line
    // on.
    if (lines > 1) {
        EXPECT_FALSE(engine::RoutedInterfaces(v4, v6).empty()) << v4 << v6;
    }
}

// Unlike WithoutNetworkSynchronisationGivesUpAtOnce, the question is asked before the manager has
// had a frame, so Now may have to wait for it to give up. With a requestTimeout of 1 the limit is
// 2 * 1 + 2 = 4 frames.
TEST_F(NTPTest, OfflineTheDeviceClockAnswersAtOnce) {
    NTPManager::InternetReachable = [] { return false; };
    auto* manager = AddManager(1);
    DateRef now;
    auto handle = host->StartRoutine(NTPManager::Now(now));
    ASSERT_TRUE(StepUntil([&] { return !handle.IsRunning(); }));
    EXPECT_LE(engine::Time::FrameCount(), 2 * manager->RequestTimeout() + 2);
    EXPECT_EQ(now.date, Local(2030y / March / 5, 11h + 15min));
}

TEST_F(NTPTest, DayOffsets) {
    // Sunday = 0 ... Saturday = 6
    const int rows[][3] = {{1, 1, 7}, {0, 1, 1}, {3, 1, 5}, {6, 0, 1}, {1, 0, 6}, {5, 2, 4}};
    for (auto& row : rows)
        EXPECT_EQ(NTPManager::CalculateDayOffset(row[0], row[1]), row[2]) << row[0] << " -> " << row[1];
}

TEST_F(NTPTest, MidnightsAndWeekBeginningsOnTheDeviceClock) {
    // No manager: every routine reads the device clock (local = UTC + 2 h).
    struct Row {
        const char* what;
        system_clock::time_point clock;
        int weeks; // 0: NextMidnight with days below
        int days;
        LocalDate expected;
    };
    // Microseconds that are not a whole millisecond show how midnight is made: hours, minutes,
    // seconds and the 345 ms are taken off, and the 678 µs stay in the expected dates.
    auto wednesday = sys_days(2024y / January / 3) + 13h + 30min + 12s + microseconds(345678);
    // 00:30 on Monday 8 January in the test zone. Counted from the local day, the next Monday is
    // the 15th; counted from the UTC day it would be the 8th.
    auto lateSunday = sys_days(2024y / January / 7) + 22h + 30min; // already Monday locally
    auto monday = sys_days(2024y / January / 8) + 8h;
    auto yearEnd = sys_days(2024y / December / 31) + 20h; // a Tuesday
    // With weeks set, the first Monday strictly after today is taken, plus 7 days for each further
    // week: Wednesday 3 January + 5 gives the 8th, and two weeks give the 15th. Zero days in
    // NextMidnight means the midnight that began today.
    const Row rows[] = {
        {"today", wednesday, 0, 0, Local(2024y / January / 3, microseconds(678))},
        {"tomorrow", wednesday, 0, 1, Local(2024y / January / 4, microseconds(678))},
        {"next week", wednesday, 0, 7, Local(2024y / January / 10, microseconds(678))},
        {"new year", yearEnd, 0, 1, Local(2025y / January / 1)},
        {"Wednesday, 1 week", wednesday, 1, 0, Local(2024y / January / 8, microseconds(678))},
        {"Wednesday, 2 weeks", wednesday, 2, 0, Local(2024y / January / 15, microseconds(678))},
        {"Monday, 1 week", monday, 1, 0, Local(2024y / January / 15)},
        {"Monday local, Sunday UTC", lateSunday, 1, 0, Local(2024y / January / 15)},
        {"Tuesday, across the year", yearEnd, 1, 0, Local(2025y / January / 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        deviceTime = row.clock;
        DateRef date;
        if (row.weeks == 0) {
            Run(NTPManager::NextMidnight(date, row.days));
        } else {
            Run(NTPManager::Now(date)); // the holder holds today, as a caller would set it
            Run(NTPManager::NextBeginningOfTheWeek(date, row.weeks));
        }
        EXPECT_EQ(date.date, row.expected);
    }
}

TEST_F(NTPTest, TheServerNameIsASetting) {
    EXPECT_EQ(NTPManager::DefaultServer(), NTPManager::kDefaultServer);
    EXPECT_EQ(NTPManager(NTPManager::DefaultServer()).NtpServer(), NTPManager::kDefaultServer);
    // The timeout is held between 1 and 10 frames: 30 becomes 10, and 0 becomes 1.
    EXPECT_EQ(NTPManager("127.0.0.1", 30).RequestTimeout(), 10);
    EXPECT_EQ(NTPManager("127.0.0.1", 0).RequestTimeout(), 1);
}

TEST_F(NTPTest, TheServerSettingMayNameAPort) {
    struct Row {
        const char* setting;
        const char* host;
        uint16_t port;
        bool warns;
    };
    // A port is taken when it is a whole number from 1 to 65535. Otherwise the host is kept, the
    // port falls back to 123 and one warning is logged. More than one colon means an IPv6 address,
    // so "::1" isn't split.
    const Row rows[] = {
        {"pool.ntp.org", "pool.ntp.org", 123, false},
        {"127.0.0.1:12345", "127.0.0.1", 12345, false},
        {"time.example:65535", "time.example", 65535, false},
        {"127.0.0.1:0", "127.0.0.1", 123, true},
        {"127.0.0.1:65536", "127.0.0.1", 123, true},
        {"127.0.0.1:12x", "127.0.0.1", 123, true},
        {"127.0.0.1:", "127.0.0.1", 123, true},
        {"::1", "::1", 123, false}, // IPv6, left whole
    };
    for (const Row& row : rows) {
        log.Clear();
        NTPManager manager(row.setting);
        EXPECT_EQ(manager.NtpServer(), row.host) << row.setting;
        EXPECT_EQ(manager.Port(), row.port) << row.setting;
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), row.warns ? 1u : 0u) << row.setting;
    }
}

// A tester's own server, named in the environment, answers a manager made
// with the default setting.
TEST_F(NTPTest, AServerInTheEnvironmentIsAsked) {
    FakeNtpServer server(ServerReply());
    const std::string setting = "127.0.0.1:" + std::to_string(server.Port());
    setenv(NTPManager::kServerVariable, setting.c_str(), 1);
    EXPECT_EQ(NTPManager::DefaultServer(), setting);
    auto* manager = engine::GameObject::Create("NTPManager")->AddComponent<NTPManager>();
    // Removed as soon as the manager exists: the exchange that follows shows that the setting was
    // taken at construction, and later tests find the default again.
    unsetenv(NTPManager::kServerVariable);
    manager->SetSocketTimeoutMilliseconds(2000);
    ASSERT_TRUE(StepUntil([&] { return manager->DateSynchronized(); }));
    EXPECT_EQ(server.Requests(), 1);
    ASSERT_TRUE(manager->NtpDate());
    EXPECT_EQ(*manager->NtpDate(), Local(2024y / January / 1, 2h + 500ms));
}

// The age of the reply is wall time: a pause or a long frame stops frame time,
// not the clock the date is moved on by.
TEST_F(NTPTest, TheServerTimeMovesOnByWallTimeNotFrameTime) {
    // Starts away from zero, so a raw clock reading taken for the reply's age would show up as
    // five hours too many.
    steady_clock::time_point monotonic{hours(5)};
    // Set before the manager is made, so the moment of the reply and the later questions are read
    // from the same clock.
    NTPManager::MonotonicClock = [&monotonic] { return monotonic; };
    FakeNtpServer server(ServerReply());
    auto* manager = AddManager(server.Port());
    ASSERT_TRUE(StepUntil([&] { return manager->DateSynchronized(); }));
    ASSERT_TRUE(manager->NtpDate());
    struct Row {
        system_clock::duration wall;
        system_clock::duration expected;
    };
    const Row rows[] = {{0s, 0s}, {90s, 90s}, {hours(30), hours(30) + 90s}};
    for (const Row& row : rows) {
        // The steps add up, so expected holds totals: 0 s, then 90 s, then 30 h + 90 s.
        monotonic += row.wall; // a frame or two of game time only
        DateRef now;
        Run(NTPManager::Now(now));
        EXPECT_EQ(now.date, *manager->NtpDate() + row.expected);
    }
    // The hook refers to the local variable monotonic and must not be called once that is gone.
    NTPManager::MonotonicClock = {};
}

} // namespace
