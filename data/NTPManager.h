#pragma once
// Network time, asked once per run of a public NTP server, with the device's
// clock as the fallback. A persistent singleton; every date operation is a
// frame routine that leaves its answer in a DateRef:
//
//     DateRef midnight;
//     co_await NTPManager::NextMidnight(midnight, 1);
//
// The name lookup and the UDP exchange run on a worker thread; the main
// thread polls for their end once per frame. A reply is used only if it comes
// from the server's address and port, is 48 bytes or more, is in server mode
// from a synchronised server (leap indicator not 3, stratum 1 to 15) and
// carries transmit seconds; anything else counts as no answer and the device
// clock is used. Without a network (engine::NetworkReachable) the device
// clock is used at once; a name lookup that keeps failing is retried
// kMaxLookups times with a growing pause, then the device clock is used.
#include "core/Singleton.h"
#include "data/DateRef.h"
#include "engine/routine/Routine.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brindlecap::BCHelpers {

class NTPManager : public Base::Singleton<NTPManager> {
public:
    // The preferences key that overrides the server's host name, and the
    // environment variable that overrides both (a tester's own server).
    // Either may name a port: "127.0.0.1:12345".
    static constexpr const char* kServerKey = "NTPServer";
    static constexpr const char* kServerVariable = "CLUTCHBOUND_NTP_SERVER";
    static constexpr const char* kDefaultServer = "pool.ntp.org";
    static constexpr uint16_t kPort = 123;
    static constexpr int kPacketSize = 48;
    // Name lookups tried before the device clock is used; the pause after
    // each doubles from requestTimeout frames.
    static constexpr int kMaxLookups = 4;

    // kServerVariable when set, else the stored server name (kServerKey),
    // else kDefaultServer.
    static std::string DefaultServer();

    // ntpServer is a host name, or "host:port" for a server on another port
    // than kPort; requestTimeout is clamped to 1..10 seconds.
    explicit NTPManager(std::string ntpServer = DefaultServer(), int requestTimeout = 3);

    // Called with true when an attempt starts on a reported network, with
    // false when synchronisation gives up for want of one.
    std::vector<std::function<void(bool)>> OnSynchronizeResult;

    static engine::Routine Now(DateRef& dateRef);
    // The start of the local day days days ahead of now.
    static engine::Routine NextMidnight(DateRef& nextDay, int days);
    // The midnight that begins the next Monday after the holder's date, weeks - 1 weeks on.
    static engine::Routine NextBeginningOfTheWeek(DateRef& beginningOfTheWeek, int weeks);
    // Days from weekday current to the next desired (Sunday = 0); 1 to 7.
    static int CalculateDayOffset(int current, int desired);
    static bool ConnectionEnabled();

    engine::Routine SynchronizeDateAsync();

    // Platform hooks; empty means the device's own. Tests set them.
    static inline std::function<bool()> InternetReachable;
    static inline std::function<std::chrono::system_clock::time_point()> DeviceClock;
    // The monotonic wall clock that times the age of a reply: it goes on while
    // the game is paused or a frame is long, unlike frame time.
    static inline std::function<std::chrono::steady_clock::time_point()> MonotonicClock;

    // The device's local time now.
    static LocalDate DeviceNow();
    static LocalDate ToLocal(std::chrono::system_clock::time_point utc);
    // The transmit time of a reply, converted to local time.
    static LocalDate DecodeTransmitTime(const std::vector<uint8_t>& reply);

    const std::string& NtpServer() const { return ntpServer; }
    int RequestTimeout() const { return requestTimeout; }
    // The server's port: kPort unless the server's name gives one, or a test
    // points it elsewhere.
    uint16_t Port() const { return _port; }
    void SetPort(uint16_t port) { _port = port; }
    // The socket timeouts; requestTimeout seconds unless set.
    void SetSocketTimeoutMilliseconds(int milliseconds) { _socketTimeoutMilliseconds = milliseconds; }
    const std::optional<LocalDate>& NtpDate() const { return _ntpDate; }
    bool DateSynchronized() const { return _dateSynchronized; }

protected:
    bool DontDestroy() const override { return true; }
    void Start() override;

private:
    engine::Routine RequestAndSynchronizeAsync();
    engine::Routine WaitForResponse();
    void Notify(bool connected);

    std::optional<LocalDate> _ntpDate;
    // When the reply was decoded, on MonotonicClock.
    std::chrono::steady_clock::time_point _responseReceivedTime{};
    std::vector<uint8_t> _receivedNtpData;
    engine::RoutineHandle _responseRoutine;
    std::atomic<bool> _responseReceived{false};
    bool _dateSynchronized = false;
    std::string ntpServer;
    int requestTimeout;
    uint16_t _port = kPort;
    int _socketTimeoutMilliseconds = 0;
    int _failedLookups = 0;
};

} // namespace Brindlecap::BCHelpers
