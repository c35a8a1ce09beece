/*
 * Asks an NTP server for the time and turns one accepted reply into a local date that later calls
 * extend with the monotonic clock. SynchronizeDateAsync drives the attempts:
 * RequestAndSynchronizeAsync hands a worker thread a shared Exchange, polls it, and starts
 * WaitForResponse, which decodes the reply. Two members carry the result: _ntpDate holds a date
 * only after a usable reply, while _dateSynchronized means no more attempts, with or without one.
 * Now waits for that outcome and falls back to the device clock when _ntpDate is empty; the
 * midnight and week routines build on Now.
 */
#include "data/NTPManager.h"

#include "engine/base/Log.h"
#include "engine/services/Preferences.h"
#include "engine/services/Reachability.h"
#include "engine/services/UdpClient.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace Brindlecap::BCHelpers {

namespace {

using namespace std::chrono;

// What the worker hands back to the main thread.
struct Exchange {
    // Stored last by the worker with release and loaded by the main thread with acquire, so the
    // plain fields below are complete once it reads true.
    std::atomic<bool> done{false};
    bool resolved = false;      // false: the attempt failed before its socket exchange
    std::vector<uint8_t> reply; // the usable reply, or empty
    std::string logLine;        // written on the main thread
};

steady_clock::time_point MonotonicNow() {
    return NTPManager::MonotonicClock ? NTPManager::MonotonicClock() : steady_clock::now();
}

// The casts come before the shifts so that a first byte of 0x80 or more doesn't shift into an
// int's sign bit. Bytes 0, 0, 1, 2 give 258.
uint32_t ReadBigEndian(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

// Why a reply cannot be used, or empty when it can.
std::string RefuseReason(const std::vector<uint8_t>& reply, std::size_t length,
                         const engine::UdpEndpoint& from, const engine::UdpEndpoint& server) {
    if (!(from == server))
        return "it came from " + from.ToString() + ", not " + server.ToString();
    if (length < std::size_t(NTPManager::kPacketSize))
        return "it is " + std::to_string(length) + " bytes long";
    // The low three bits are the mode and the top two the leap indicator: 0x24 is leap 0, version
    // 4, mode 4 and passes.
    int mode = reply[0] & 0x07;
    if (mode != 4)
        return "its mode is " + std::to_string(mode);
    if ((reply[0] >> 6) == 3)
        return "its clock is not synchronised (leap indicator 3)";
    if (reply[1] == 0)
        return "its stratum is 0";
    if (reply[1] >= 16)
        return "its clock is not synchronised (stratum " + std::to_string(reply[1]) + ")";
    // Seconds 0 is "no time" whatever the fraction says.
    if (ReadBigEndian(&reply[40]) == 0)
        return "it has no transmit time";
    return {};
}

// Runs on the worker thread: touches nothing but exchange.
void RequestAsync(std::shared_ptr<Exchange> exchange, std::string host, uint16_t port,
                  int timeoutMilliseconds) {
    // One buffer serves as request and reply, so after a short reply its tail still holds request
    // bytes; RefuseReason checks the length before it reads any field.
    std::vector<uint8_t> ntpData(NTPManager::kPacketSize, 0);
    ntpData[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    engine::UdpEndpoint server;
    try {
        server = {engine::ResolveIPv4(host).front(), port};
        exchange->resolved = true;
    } catch (const std::exception&) {
        // resolved stays false here, which is the one outcome that SynchronizeDateAsync retries.
        // Failures caught after the lookup leave a log line and no reply, and end in the device
        // clock.
        exchange->done.store(true, std::memory_order_release);
        return;
    }
    try {
        engine::UdpSocket socket;
        socket.Connect(server);
        socket.SetTimeouts(timeoutMilliseconds, timeoutMilliseconds);
        socket.Send(ntpData.data(), ntpData.size());
        engine::UdpEndpoint from;
        std::size_t length = socket.Receive(ntpData.data(), ntpData.size(), from);
        std::string reason = RefuseReason(ntpData, length, from, server);
        if (reason.empty())
            exchange->reply = std::move(ntpData);
        else
            exchange->logLine = "Refused the NTP server's reply: " + reason;
    } catch (const engine::SocketError& error) {
        exchange->logLine = std::string("Couldn't connect to NTP server!\n") + error.what();
    } catch (const std::exception& error) {
        exchange->logLine = std::string("An unexpected error occurred!\n") + error.what();
    }
    exchange->done.store(true, std::memory_order_release);
}

} // namespace

std::string NTPManager::DefaultServer() {
    // A variable that is set but empty counts as unset.
    if (const char* variable = std::getenv(kServerVariable); variable && *variable)
        return variable;
    return engine::Preferences::GetString(kServerKey, kDefaultServer);
}

NTPManager::NTPManager(std::string server, int timeout)
    : ntpServer(std::move(server)), requestTimeout(std::clamp(timeout, 1, 10)) {
    // "host:port"; a name with more than one colon is an IPv6 address, which
    // this IPv4 client cannot use anyway, and is left whole.
    const auto colon = ntpServer.find(':');
    if (colon == std::string::npos || ntpServer.find(':', colon + 1) != std::string::npos)
        return;
    // Copied before the resize below cuts the port off the host name.
    const std::string digits = ntpServer.substr(colon + 1);
    unsigned port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    ntpServer.resize(colon);
    // The whole text must be a number: "123x" and an empty port are refused. Parsing into unsigned
    // lets 70000 be seen as out of range, where 16 bits would wrap it to 4464.
    if (ec != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535) {
        engine::Log::Warning("The NTP server's port '" + digits + "' is no port from 1 to 65535; using " +
                             std::to_string(kPort));
        return;
    }
    _port = static_cast<uint16_t>(port);
}

void NTPManager::Start() {
    StartRoutine(SynchronizeDateAsync());
}

bool NTPManager::ConnectionEnabled() {
    // The hook replaces only the reachability test; UDP support is required either way.
    return engine::UdpAvailable() && (InternetReachable ? InternetReachable() : engine::NetworkReachable());
}

LocalDate NTPManager::ToLocal(system_clock::time_point utc) {
    std::time_t seconds = system_clock::to_time_t(utc);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    // tm_gmtoff is the offset from UTC in seconds at that instant, daylight saving included: 23:30
    // UTC at +3600 becomes 00:30 the next day. Adding it to the original time keeps the fraction
    // of a second that tm has no field for.
    return LocalDate{utc.time_since_epoch() + std::chrono::seconds(parts.tm_gmtoff)};
}

LocalDate NTPManager::DeviceNow() {
    return ToLocal(DeviceClock ? DeviceClock() : system_clock::now());
}

// Needs at least 48 bytes: the seconds since 1900 are read from byte 40 and the fraction, in units
// of 1/2^32 second, from byte 44.
LocalDate NTPManager::DecodeTransmitTime(const std::vector<uint8_t>& reply) {
    uint64_t seconds = ReadBigEndian(&reply[40]);
    // The seconds wrap on 2036-02-07 06:28:16 UTC. A value with the top bit
    // clear is taken as the next era, so that times from 1968-01-20 to
    // 2104-02-26 decode right.
    if ((seconds & 0x80000000u) == 0)
        seconds += uint64_t(1) << 32;
    uint64_t fraction = ReadBigEndian(&reply[44]);
    // A fraction of 0x80000000 gives 500 ms. The 64-bit product cannot overflow, as the fraction
    // is below 2^32.
    uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    auto utc = sys_days(year(1900) / January / 1) + std::chrono::milliseconds(milliseconds);
    return ToLocal(time_point_cast<system_clock::duration>(utc));
}

int NTPManager::CalculateDayOffset(int current, int desired) {
    // The remainder is negative when desired is below current, hence the added 7: from 5 to 1 is
    // -4, then 3.
    int offset = ((desired - current) % 7 + 7) % 7;
    return offset == 0 ? 7 : offset;
}

void NTPManager::Notify(bool connected) {
    // Iterates over a copy, so a listener may add or remove entries while it is called.
    auto listeners = OnSynchronizeResult;
    for (auto& listener : listeners)
        if (listener)
            listener(connected);
}

// dateRef is written after the wait, so the caller must keep it alive until the routine completes.
engine::Routine NTPManager::Now(DateRef& dateRef) {
    NTPManager* manager = Instance();
    if (!manager) {
        dateRef.date = DeviceNow();
        co_return;
    }
    engine::RoutineHandle sync = manager->StartRoutine(manager->SynchronizeDateAsync());
    co_await engine::WaitWhile{[sync] { return sync.IsRunning(); }};
    // Looked up again because the manager may have been destroyed during the wait.
    manager = Instance();
    if (manager && manager->_ntpDate) {
        // The stored date is fixed at decoding, so its age is added: decoded at 10:00:00 and asked
        // 90 seconds later, it gives 10:01:30.
        auto elapsed = MonotonicNow() - manager->_responseReceivedTime;
        dateRef.date = *manager->_ntpDate + duration_cast<system_clock::duration>(elapsed);
    } else {
        dateRef.date = DeviceNow();
    }
}

engine::Routine NTPManager::NextMidnight(DateRef& nextDay, int days) {
    co_await Now(nextDay);
    LocalDate date = nextDay.date;
    auto timeOfDay = floor<milliseconds>(date - floor<std::chrono::days>(date));
    // With days 1, 15:30 on the 10th becomes 00:00 on the 11th; days 0 gives the start of today.
    nextDay.date = date + std::chrono::days(days) - timeOfDay;
}

// The weekday comes from the date the holder has on entry, but NextMidnight then overwrites it and
// counts from now, so the holder must already contain today's date. Wednesday (3) gives 5 days,
// Sunday (0) gives 1 and Monday 7; weeks 2 adds 7 more.
engine::Routine NTPManager::NextBeginningOfTheWeek(DateRef& beginningOfTheWeek, int weeks) {
    int weekday = int(std::chrono::weekday(floor<std::chrono::days>(beginningOfTheWeek.date)).c_encoding());
    int offset = (8 - weekday) % 7;
    if (offset == 0)
        offset = 7;
    offset += 7 * (weeks - 1);
    co_await NextMidnight(beginningOfTheWeek, offset);
}

engine::Routine NTPManager::SynchronizeDateAsync() {
    if (_dateSynchronized)
        co_return;
    int pause = requestTimeout;
    while (!_dateSynchronized) {
        if (ConnectionEnabled()) {
            Notify(true);
            engine::RoutineHandle request = StartRoutine(RequestAndSynchronizeAsync());
            co_await engine::WaitWhile{[request] { return request.IsRunning(); }};
            // The server was resolved but gave no usable reply: synchronisation ends without a
            // date and is not retried.
            if (_responseReceived.load(std::memory_order_acquire) && !_ntpDate) {
                _dateSynchronized = true;
            } else if (!_responseReceived.load(std::memory_order_acquire) &&
                       ++_failedLookups >= kMaxLookups) {
                // A name that keeps failing to resolve will not resolve this run:
                // the device clock answers from now on.
                engine::Log::Info("Couldn't resolve the NTP server " + ntpServer + " after " +
                                  std::to_string(kMaxLookups) + " tries; using the device clock");
                _ntpDate.reset();
                _dateSynchronized = true;
            }
        } else {
            Notify(false);
            _ntpDate.reset();
            // Nothing resets this flag, so a network that appears later is not tried by this
            // manager.
            _dateSynchronized = true;
        }
        // Counted in frames, not seconds: with the default of 3 the pauses are 3, 6, 12 and 24.
        // The pause also follows the final attempt, so callers of Now wait through it.
        for (int frame = 0; frame < pause; ++frame)
            co_await engine::NextFrame{};
        pause *= 2; // back off between lookups
    }
}

engine::Routine NTPManager::RequestAndSynchronizeAsync() {
    // After a failed lookup the previous WaitForResponse is still waiting; left running, it would
    // wake on this attempt's reply too.
    _responseRoutine.Stop();
    _responseReceived.store(false, std::memory_order_release);
    // The worker owns its half of the exchange; an abandoned routine leaves it to finish alone.
    auto exchange = std::make_shared<Exchange>();
    int timeout = _socketTimeoutMilliseconds > 0 ? _socketTimeoutMilliseconds : requestTimeout * 1000;
    _receivedNtpData.clear();
    // The host, port and timeout are copied into the task, so the worker never reads the manager,
    // which may be gone before it finishes.
    engine::RunInBackground(
        [exchange, host = ntpServer, port = _port, timeout] { RequestAsync(exchange, host, port, timeout); });
    co_await engine::WaitUntil{[&exchange] { return exchange->done.load(std::memory_order_acquire); }};
    if (exchange->resolved) {
        if (!exchange->logLine.empty())
            engine::Log::Info(exchange->logLine);
        _receivedNtpData = std::move(exchange->reply);
        // Set after the data is in place, since WaitForResponse reads _receivedNtpData as soon as
        // it sees the flag. After a failed lookup it stays false, which is how the caller counts
        // the failure.
        _responseReceived.store(true, std::memory_order_release);
    }
    _responseRoutine = StartRoutine(WaitForResponse());
}

engine::Routine NTPManager::WaitForResponse() {
    co_await engine::WaitUntil{[this] { return _responseReceived.load(std::memory_order_acquire); }};
    // An empty reply leaves _ntpDate unset, which sends Now to the device clock.
    if (_receivedNtpData.empty())
        co_return;
    _responseReceivedTime = MonotonicNow();
    _ntpDate = DecodeTransmitTime(_receivedNtpData);
    _dateSynchronized = true;
}

} // namespace Brindlecap::BCHelpers
