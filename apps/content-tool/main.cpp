/*
 * Command line of the content builder: parses the "build" subcommand into BuildOptions, runs
 * ContentBuilder once and prints the bundle and asset counts. Parse errors end through
 * ReportParseError, while exceptions from the build go to stderr and give the failure code.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/ExitCodes.h"
#include "apps/content-tool/ContentBuilder.h"

int main(int argc, char** argv) {
    CLI::App app{"vantle-content: builds content bundles and catalogs"};
    app.require_subcommand(1);
    ContentTool::BuildOptions options;
    CLI::App* build =
        app.add_subcommand("build", "Build SRC (Assets/... and groups.json) into OUT/<version>/");
    // ExistingDirectory makes a missing SRC a parse error, so it exits as bad usage and no build
    // starts.
    build->add_option("SRC", options.source, "Content folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("OUT", options.output, "Output folder")->required();
    build->add_option("--version", options.version, "Content version (the folder name)")->required();
    build->add_option("--inpack-version", options.inpackVersion, "In-package version (names the catalog)")
        ->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitCodes::ReportParseError(app, e);
    }
    try {
        const auto catalog = ContentTool::ContentBuilder(options).Build();
        std::cout << "Built " << catalog.bundles().size() << " bundles, " << catalog.assets().size()
                  << " assets into " << (options.output / options.version).string() << "\n";
        return ExitCodes::kOk;
    } catch (const std::exception& e) {
        std::cerr << "vantle-content: " << e.what() << "\n";
        return ExitCodes::kFailure;
    }
}
