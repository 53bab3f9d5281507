/*
 * Answers datagrams from one background thread, with switches to drop answers or send them in
 * reverse order. Run polls the socket and hands each datagram to Serve, which decides under the
 * mutex what to send and sends it after unlocking. The owner's calls change or read the same
 * counters under that mutex.
 */
#include "tests/peers/UdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace peers {

// "12345678hi" becomes "12345678ack:hi". A datagram shorter than 8 bytes counts wholly as id, so
// "abc" becomes "abcack:".
std::string UdpPeerAnswer(const std::string& datagram) {
    const size_t idBytes = std::min<size_t>(8, datagram.size());
    return datagram.substr(0, idBytes) + "ack:" + datagram.substr(idBytes);
}

struct UdpPeer::Impl {
    struct Answer {
        sockaddr_in to;
        std::string data;
    };

    int fd = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Guards the fields below it; fd and port are set before the thread starts.
    mutable std::mutex mutex;
    int dropNext = 0;
    int reverseCount = 0;
    std::vector<Answer> held;
    bool hasClient = false;
    sockaddr_in lastClient{};
    size_t received = 0;

    void Run();
    void Serve(const sockaddr_in& from, const std::string& datagram);
    void SendTo(const sockaddr_in& to, const std::string& data) const {
        sendto(fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
};

void UdpPeer::Impl::Run() {
    // Larger than any UDP payload over IPv4, so a datagram is not cut short.
    std::vector<char> buffer(65536);
    while (!stopping) {
        pollfd waiting{fd, POLLIN, 0};
        // The 20 ms time-out limits how long the destructor waits for the loop to see `stopping`.
        if (poll(&waiting, 1, 20) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got =
            recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Zero is a valid result, an empty datagram, and is answered too.
        if (got >= 0) Serve(from, std::string(buffer.data(), static_cast<size_t>(got)));
    }
}

void UdpPeer::Impl::Serve(const sockaddr_in& from, const std::string& datagram) {
    std::vector<Answer> release;
    {
        std::lock_guard lock(mutex);
        // Counting and noting the client come before the drop test, so a dropped datagram still
        // shows in Received and gives Push an address.
        ++received;
        hasClient = true;
        lastClient = from;
        if (dropNext > 0) {
            --dropNext;
            return;
        }
        // With a count of 3, the answers to A, B and C are held until C arrives and then leave as
        // C, B, A. The count then returns to 0 and later datagrams are answered at once. Dropped
        // datagrams do not count towards it.
        if (reverseCount > 0) {
            held.push_back(Answer{from, UdpPeerAnswer(datagram)});
            if (static_cast<int>(held.size()) < reverseCount) return;
            release.assign(held.rbegin(), held.rend());
            held.clear();
            reverseCount = 0;
        } else {
            release.push_back(Answer{from, UdpPeerAnswer(datagram)});
        }
    }
    for (const Answer& answer : release) SendTo(answer.to, answer.data);
}

UdpPeer::UdpPeer() : impl_(std::make_unique<Impl>()) {
    impl_->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (impl_->fd < 0 || bind(impl_->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(impl_->fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("UdpPeer could not bind 127.0.0.1");
    }
    impl_->port = ntohs(address.sin_port);
    impl_->thread = std::thread([this] { impl_->Run(); });
}

UdpPeer::~UdpPeer() {
    // The order matters: the thread uses the descriptor until it is joined, so closing comes last.
    impl_->stopping = true;
    impl_->thread.join();
    close(impl_->fd);
}

int UdpPeer::port() const {
    return impl_->port;
}

std::string UdpPeer::Url() const {
    return "udp://127.0.0.1:" + std::to_string(impl_->port);
}

void UdpPeer::DropNext(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->dropNext = count;
}

void UdpPeer::AnswerInReverse(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->reverseCount = count;
}

bool UdpPeer::Push(const std::string& datagram) {
    sockaddr_in to{};
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->hasClient) return false;
        to = impl_->lastClient;
    }
    // Sent from the caller's thread, outside the lock. True means that an address was known, not
    // that the datagram arrived.
    impl_->SendTo(to, datagram);
    return true;
}

size_t UdpPeer::Received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace peers
