#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/ExitCodes.h"
#include "apps/devserver/ApiStandIn.h"
#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FaultSpec.h"
#include "apps/devserver/FileStore.h"
#include "engine/core/FileUtil.h"
#include "shell/startup/PackageSettings.h"

namespace {

// The API stand-in's secret: the one the game's package settings give its signer.
std::string SignatureSecretOf(const std::string& settingsFile) {
    // CLI11 has checked that the file exists, but it may still be unreadable; the exception then
    // ends main with this message.
    const std::optional<std::string> text = Engine::ReadFile(settingsFile);
    if (!text) throw std::runtime_error("--api-settings " + settingsFile + ": the file cannot be read");
    return PackageSettings::Parse(*text, settingsFile).net.signatureSecret;
}

}  // namespace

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
    // Exactly one of --root and --store must be given, which lets the code below take whichever is
    // not empty.
    folder->require_option(1);
    app.add_option("--port", port, "Port (0: any free one)")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "Address to listen on");
    std::string analytics;
    app.add_option("--analytics-log", analytics, "Append every POSTed body to this file");
    // The three options below write straight into this setting. It is handed to the server after
    // parsing, and what they leave out keeps the setting's own default.
    DevServer::AnalyticsKnob::Setting knob;
    app.add_option("--analytics-status", knob.status,
                   "Answer POSTs with this status without keeping them (0: keep)")->check(CLI::Range(0, 599));
    app.add_option("--analytics-delay", knob.delaySeconds, "Wait this many seconds before answering a POST")
        ->check(CLI::Range(0.0, 60.0));
    app.add_option("--analytics-times", knob.times, "Apply the two above to this many POSTs (-1: all)")
        ->check(CLI::Range(-1, 1 << 30));
    std::string apiSettings;
    // -1 means the option was not given. 0 can't serve for that, as it asks for any free port.
    int apiUdpPort = -1;
    app.add_option("--api-settings", apiSettings,
                   "API stand-in: check signed POSTs under /api/ with the secret of this package settings file")
        ->check(CLI::ExistingFile);
    app.add_option("--api-udp-port", apiUdpPort, "API stand-in: check tagged datagrams on this UDP port (0: any)")
        ->check(CLI::Range(0, 65535))
        ->needs("--api-settings");
    std::vector<std::string> faults;
    app.add_option("--fault", faults,
                   "PREFIX=KNOB[,KNOB...]: a fault for every path with this prefix (repeatable)");
    bool control = false;
    app.add_flag("--control", control, "Answer the control endpoint /_devserver/ (faults, request log)");
    std::string requestLog;
    app.add_option("--request-log", requestLog, "Append every request, one a line, to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help, so this path is not only for mistakes.
        return ExitCodes::ReportParseError(app, e);
    }
    try {
        const std::string served = store.empty() ? root : store;
        // Declared before the server so that it is destroyed after it: the installed PUT handler
        // keeps a pointer to this object. With --root it is created but never installed.
        DevServer::FileStore files(served);
        DevServer::ContentServer server(served);
        if (!store.empty()) files.Install(server.http());
        if (!analytics.empty()) server.SetAnalyticsFile(analytics);
        server.analyticsKnob().Set(knob);
        std::unique_ptr<DevServer::ApiStandIn> api;
        if (!apiSettings.empty()) {
            api = std::make_unique<DevServer::ApiStandIn>(SignatureSecretOf(apiSettings), std::cout);
            // The handler refers to the local pointer, so api has to stay in this scope for as
            // long as the server answers requests.
            server.SetPostRoute([&api](const auto& req, auto& res) { return api->HandlePost(req, res); });
        }
        if (api && apiUdpPort >= 0) {
            // Returns the port really in use, which differs from the requested one when that was
            // 0; a negative value means failure.
            const int bound = api->StartUdp(host, apiUdpPort);
            if (bound < 0) {
                std::cerr << "vantle-devserver: cannot listen for datagrams on " << host << ":" << apiUdpPort << "\n";
                return ExitCodes::kFailure;
            }
            // Flushed because ServeForever blocks later, and a script reading this through a pipe
            // would otherwise wait for the port number.
            std::cout << "API datagrams on udp://" << host << ":" << bound << "\n" << std::flush;
        }
        if (!requestLog.empty()) server.SetRequestLog(requestLog);
        for (const std::string& text : faults) {
            // A malformed fault throws here, before the port is bound, so the server never starts
            // with only some of its faults.
            const DevServer::FaultSpec spec = DevServer::FaultSpec::Parse(text);
            server.SetPrefixFault(spec.prefix, spec.fault);
        }
        if (control) server.EnableControl();
        // Everything is attached before this point, so the first request already meets the
        // complete setup. The address is printed only once binding has succeeded.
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
