// A GET of a small file while 200 connections sit silent and 32 stop half-way through their
// request line: the dev server against nginx serving the same folder on loopback. The argument
// is the number of silent connections (0: none held).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/devserver/ContentServer.h"
#include "tests/bundles/IdleConnections.h"
#include "tests/bundles/NginxPeer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStuck = 32;

// Both servers over one folder with one small file, so a request costs them the same disk work.
struct Servers {
    fs::path dir = fs::temp_directory_path() / ("vantle-bench-devserver-" + std::to_string(getpid()));
    std::unique_ptr<DevServer::ContentServer> ours;
    std::unique_ptr<vantle::test::NginxPeer> nginx;

    Servers() {
        fs::create_directories(dir / "www/1.0.0");
        std::ofstream(dir / "www/1.0.0/catalog.hash") << std::string(64, 'a');
        ours = std::make_unique<DevServer::ContentServer>(dir / "www");
        nginx = std::make_unique<vantle::test::NginxPeer>(dir / "www", dir / "nginx");
        if (!ours->Start() || !nginx->Start()) throw std::runtime_error("a server did not start");
    }
    // Stops both servers before deleting the folder they serve.
    ~Servers() {
        ours.reset();
        nginx.reset();
        fs::remove_all(dir);
    }
};

Servers& Shared() {
    static Servers servers;
    return servers;
}

// Both groups of connections are locals, so they stay open for the whole loop and close on return.
// Argument 200 holds 200 silent and 32 stuck ones, 232 in all; argument 0 holds none.
void GetWhileHeld(benchmark::State& state, int port) {
    const vantle::test::IdleConnections silent(port, static_cast<int>(state.range(0)));
    // The text ends inside the Host header, without the blank line that closes a request's
    // headers, so the server is left waiting for more.
    const vantle::test::IdleConnections stuck(port, state.range(0) ? kStuck : 0, "GET / HTTP/1.1\r\nHost: x");
    httplib::Client client("127.0.0.1", port);
    // Each GET opens a new connection, so accepting one among those held is part of the time.
    client.set_keep_alive(false);
    for (auto _ : state) {
        const auto res = client.Get("/1.0.0/catalog.hash");
        if (!res || res->status != 200) state.SkipWithError("no answer");
    }
}

void DevServerGet(benchmark::State& state) {
    GetWhileHeld(state, Shared().ours->port());
}

void NginxGet(benchmark::State& state) {
    GetWhileHeld(state, Shared().nginx->port());
}

}  // namespace

// Real time counts the wait for the answer, which this thread's CPU time would leave out.
BENCHMARK(DevServerGet)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(NginxGet)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
