/*
 * Wraps IPv4 datagram sockets and host lookups, turning system errors into SocketError or
 * DnsError. UdpEndpoint holds its address and port in host byte order, and they are swapped only
 * around the system calls. The constructor opens the socket, which can then be given timeouts, a
 * fixed peer or a local address; Send needs Connect first, while SendTo names its target each
 * time. In the browser build, lookups and socket creation throw.
 */
#include "engine/services/UdpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const char* what) {
    // errno is copied first because building the text may change it. An expired send or receive
    // timeout arrives here as EAGAIN, hence the plainer wording.
    int code = errno;
    std::string text = std::string(what) + " failed: ";
    if (code == EAGAIN || code == EWOULDBLOCK)
        text += "the operation timed out";
    else
        text += std::strerror(code);
    throw SocketError(text + " (errno " + std::to_string(code) + ")");
}

sockaddr_in ToAddress(const UdpEndpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

timeval ToTimeval(int milliseconds) {
    if (milliseconds < 1)
        milliseconds = 1; // 0 would mean no timeout at all
    // 1500 gives 1 second and 500000 microseconds; tv_usec must stay below one million, so whole
    // seconds are split off.
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    return tv;
}

} // namespace

std::string UdpEndpoint::ToString() const {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" +
           std::to_string(port);
}

bool UdpAvailable() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

// The detached thread cannot be joined, so whatever work uses must live until it ends, and an
// exception leaving it there ends the program. In the browser build the call returns only once
// work is done.
void RunInBackground(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
    work(); // no threads in the browser build; its UDP calls fail at once
#else
    std::thread(std::move(work)).detach();
#endif
}

std::vector<uint32_t> ResolveIPv4(const std::string& host) {
    if (host.empty())
        throw DnsError("No host name to resolve");
#ifdef __EMSCRIPTEN__
    throw DnsError("Could not resolve '" + host + "': a browser page has no UDP");
#endif
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0)
        throw DnsError("Could not resolve '" + host + "': " + gai_strerror(code));
    std::vector<uint32_t> addresses;
    for (addrinfo* it = found; it; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addr)
            addresses.push_back(ntohl(reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr.s_addr));
    }
    freeaddrinfo(found);
    if (addresses.empty())
        throw DnsError("No IPv4 address for '" + host + "'");
    return addresses;
}

std::future<std::vector<uint32_t>> ResolveIPv4Async(const std::string& host) {
#ifdef __EMSCRIPTEN__
    // No threads in the browser build, where the lookup fails at once: the
    // future is ready on return.
    std::promise<std::vector<uint32_t>> result;
    try {
        result.set_value(ResolveIPv4(host));
    } catch (...) {
        result.set_exception(std::current_exception());
    }
    return result.get_future();
#else
    // host is captured by value, since the caller's string may be gone before the lookup ends. The
    // future's destructor waits for the lookup, so dropping it early blocks.
    return std::async(std::launch::async, [host] { return ResolveIPv4(host); });
#endif
}

UdpSocket::UdpSocket() {
#ifdef __EMSCRIPTEN__
    throw SocketError("socket failed: a browser page has no UDP");
#endif
    _fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (_fd < 0)
        Fail("socket");
}

UdpSocket::~UdpSocket() {
    Close();
}

void UdpSocket::Close() {
    if (_fd >= 0)
        ::close(_fd);
    // Makes a second Close, or the destructor after it, do nothing instead of closing a descriptor
    // number the system may have reused.
    _fd = -1;
}

// Sends no packet: it fixes the peer for Send and limits Receive to datagrams from that peer.
void UdpSocket::Connect(const UdpEndpoint& remote) {
    sockaddr_in address = ToAddress(remote);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        Fail("connect");
}

void UdpSocket::SetTimeouts(int sendMilliseconds, int receiveMilliseconds) {
    timeval send = ToTimeval(sendMilliseconds);
    timeval receive = ToTimeval(receiveMilliseconds);
    if (::setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send) != 0)
        Fail("setsockopt(SO_SNDTIMEO)");
    if (::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive) != 0)
        Fail("setsockopt(SO_RCVTIMEO)");
}

void UdpSocket::Send(const uint8_t* data, std::size_t size) {
    if (::send(_fd, data, size, 0) < 0)
        Fail("send");
}

void UdpSocket::SendTo(const uint8_t* data, std::size_t size, const UdpEndpoint& remote) {
    sockaddr_in address = ToAddress(remote);
    if (::sendto(_fd, data, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
        Fail("sendto");
}

std::size_t UdpSocket::Receive(uint8_t* buffer, std::size_t size, UdpEndpoint& from) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // MSG_TRUNC returns the datagram's full length: 600 bytes arriving for a 512-byte buffer
    // return 600 with 512 stored. Callers must compare the result with size before using it as a
    // count of stored bytes.
    ssize_t got = ::recvfrom(_fd, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr*>(&address), &length);
    if (got < 0)
        Fail("recvfrom");
    from.address = ntohl(address.sin_addr.s_addr);
    from.port = ntohs(address.sin_port);
    return static_cast<std::size_t>(got);
}

UdpEndpoint UdpSocket::Bind(uint32_t address, uint16_t port) {
    sockaddr_in local = ToAddress({address, port});
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        Fail("bind");
    // With port 0 the system picks a free port, so the bound address is read back for the caller.
    socklen_t length = sizeof local;
    if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        Fail("getsockname");
    return {ntohl(local.sin_addr.s_addr), ntohs(local.sin_port)};
}

} // namespace engine
