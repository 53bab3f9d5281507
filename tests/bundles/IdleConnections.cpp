/*
 * Opens loopback connections one by one, optionally sends the same opening bytes on each, and
 * keeps the sockets until destruction closes them.
 */
#include "tests/bundles/IdleConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace vantle::test {

IdleConnections::IdleConnections(int port, int count, std::string_view sendFirst) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) break;
        // A failed connect or incomplete send ends the loop without an exception, so open() can be
        // less than count. MSG_NOSIGNAL makes sending to a closed peer return an error instead of
        // raising SIGPIPE.
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            (!sendFirst.empty() && send(fd, sendFirst.data(), sendFirst.size(), MSG_NOSIGNAL) !=
                                       static_cast<ssize_t>(sendFirst.size()))) {
            close(fd);
            break;
        }
        sockets_.push_back(fd);
    }
}

IdleConnections::~IdleConnections() {
    for (const int fd : sockets_) close(fd);
}

}  // namespace vantle::test
