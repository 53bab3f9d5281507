#pragma once

#include <string_view>
#include <vector>

namespace vantle::test {

// Connections to a 127.0.0.1 port that hold still: either silent after connecting, or stopped
// in the middle of a request line, as a slow or hostile client leaves them. Closed on destruction.
class IdleConnections {
public:
    IdleConnections(int port, int count, std::string_view sendFirst = {});
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    // How many connected.
    int open() const { return static_cast<int>(sockets_.size()); }

private:
    std::vector<int> sockets_;
};

}  // namespace vantle::test
