#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>

#include "apps/devserver/ContentServer.h"

int main(int argc, char** argv) {
    CLI::App app{"vantle-devserver: serves a built content tree for development"};
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8080;
    app.add_option("--root", root, "Folder to serve")->required()->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "Port (0: any free one)")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "Address to listen on");
    std::string analytics;
    app.add_option("--analytics-log", analytics, "Append every POSTed body to this file");
    CLI11_PARSE(app, argc, argv);
    try {
        DevServer::ContentServer server(root);
        if (!analytics.empty()) server.SetAnalyticsFile(analytics);
        if (server.Bind(host, port) < 0) {
            std::cerr << "vantle-devserver: cannot listen on " << host << ":" << port
                      << " (taken or not an address of this machine)\n";
            return 1;
        }
        std::cout << "Serving " << root << " on " << server.Url("") << "\n" << std::flush;
        return server.ServeForever() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "vantle-devserver: " << e.what() << "\n";
        return 1;
    }
}
