#pragma once
// Plain UDP exchange with timeouts and a host-name lookup, for code that runs
// on a worker thread (RunInBackground, std::async) and hands its result back
// to the main thread. Nothing here touches the engine; errors are thrown as
// SocketError (socket calls, timeouts included) or DnsError (name lookup).
// A browser page has no UDP: there every call fails at once.
#include <cstdint>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct SocketError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct DnsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An IPv4 address (host byte order) and a port.
struct UdpEndpoint {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator==(const UdpEndpoint&) const = default;
    std::string ToString() const;
};

// False where the platform has no UDP at all (a browser page), so callers
// take their fallback at once instead of waiting for every call to fail.
bool UdpAvailable();
// Runs work on a detached worker thread; in a build without threads (the
// browser) at once on the caller's, where every UDP call fails fast.
void RunInBackground(std::function<void()> work);

// The IPv4 addresses of host, in the resolver's order; throws DnsError when
// the lookup fails or finds none, or host is empty. Blocking.
std::vector<uint32_t> ResolveIPv4(const std::string& host);
// ResolveIPv4 on a worker thread.
std::future<std::vector<uint32_t>> ResolveIPv4Async(const std::string& host);

// One IPv4 datagram socket, closed by Close or the destructor.
class UdpSocket {
public:
    UdpSocket(); // throws SocketError
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    void Connect(const UdpEndpoint& remote);
    void SetTimeouts(int sendMilliseconds, int receiveMilliseconds);
    void Send(const uint8_t* data, std::size_t size);
    // Receives one datagram into buffer (cut to its size); returns the
    // datagram's full length and sets from to its sender.
    std::size_t Receive(uint8_t* buffer, std::size_t size, UdpEndpoint& from);
    // Binds to address:port (port 0 picks a free one); returns the bound end point.
    UdpEndpoint Bind(uint32_t address, uint16_t port);
    // Sends one datagram to remote without connecting.
    void SendTo(const uint8_t* data, std::size_t size, const UdpEndpoint& remote);
    void Close();

private:
    int _fd = -1;
};

constexpr uint32_t kLoopback = 0x7F000001u;

} // namespace engine
