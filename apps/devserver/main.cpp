#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>

#include "apps/ExitCodes.h"
#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FileStore.h"

int main(int argc, char** argv) {
    CLI::App app{"vantle-devserver: serves a built content tree, or a file store, for development"};
    std::string root;
    std::string store;
    std::string host = "127.0.0.1";
    int port = 8080;
    CLI::Option_group* folder = app.add_option_group("folder", "What to serve (one of them)");
    folder->add_option("--root", root, "Folder to serve")->check(CLI::ExistingDirectory);
    folder->add_option("--store", store, "File store: PUT and GET of whole files below this folder")
        ->check(CLI::ExistingDirectory);
    folder->require_option(1);
    app.add_option("--port", port, "Port (0: any free one)")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "Address to listen on");
    std::string analytics;
    app.add_option("--analytics-log", analytics, "Append every POSTed body to this file");
    DevServer::AnalyticsKnob::Setting knob;
    app.add_option("--analytics-status", knob.status,
                   "Answer POSTs with this status without keeping them (0: keep)")->check(CLI::Range(0, 599));
    app.add_option("--analytics-delay", knob.delaySeconds, "Wait this many seconds before answering a POST")
        ->check(CLI::Range(0.0, 60.0));
    app.add_option("--analytics-times", knob.times, "Apply the two above to this many POSTs (-1: all)")
        ->check(CLI::Range(-1, 1 << 30));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitCodes::ReportParseError(app, e);
    }
    try {
        const std::string served = store.empty() ? root : store;
        DevServer::FileStore files(served);
        DevServer::ContentServer server(served);
        if (!store.empty()) files.Install(server.http());
        if (!analytics.empty()) server.SetAnalyticsFile(analytics);
        server.analyticsKnob().Set(knob);
        if (server.Bind(host, port) < 0) {
            std::cerr << "vantle-devserver: cannot listen on " << host << ":" << port
                      << " (taken or not an address of this machine)\n";
            return ExitCodes::kFailure;
        }
        std::cout << "Serving " << served << " on " << server.Url("") << "\n" << std::flush;
        return server.ServeForever() ? ExitCodes::kOk : ExitCodes::kFailure;
    } catch (const std::exception& e) {
        std::cerr << "vantle-devserver: " << e.what() << "\n";
        return ExitCodes::kFailure;
    }
}
