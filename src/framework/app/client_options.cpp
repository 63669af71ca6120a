/*
 * Turns the command line into ClientOptions, or into the help text when that was asked for. CLI11
 * writes most values straight into the options through references, while the screen size and the
 * network name pass through strings and are converted after parsing. Input that cannot be used
 * ends in an OptionError, so callers handle one error type.
 */
#include "framework/app/client_options.h"

#include "base/error.h"
#include "base/text.h"

#include <CLI/CLI.hpp>

#include <filesystem>

namespace kv {

namespace {

/// "WxH" with both sides from 1 to 16384.
std::pair<int, int> ParseSize(const std::string& size) {
    // Splits at the first "x": "1280x720" gives 1280 and 720, while "1280" leaves both sides unset
    // and is refused below.
    auto cross = size.find('x');
    std::optional<int64_t> width, height;
    if (cross != std::string::npos) {
        width = text::ParseInt(std::string_view(size).substr(0, cross));
        height = text::ParseInt(std::string_view(size).substr(cross + 1));
    }
    // The range is checked on the 64-bit values, so the casts to int below cannot lose anything.
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        throw OptionError("--size: \"" + size + "\" is not WIDTHxHEIGHT, such as 1280x720");
    return {static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace

std::variant<ClientOptions, ClientHelp> ParseClientOptions(int argc, const char* const* argv) {
    ClientOptions options;
    auto& engine = options.engine;
    engine.headless = false;
    // Empty means the option was not given, and the engine options' own defaults then stay.
    std::string size, network;
    CLI::App app{"The game client: checks and updates its resources, then runs the game's scripts."};
    app.add_option("--package", engine.packageFolder, "the installed package: DIR/ANDROID/ holds the packaged data");
    app.add_option("--data", engine.dataFolder, "the persistent data folder");
    app.add_option("--version-url", options.versionUrl, "the version endpoint, whole address without query");
    app.add_option("--inner-version-url", options.innerVersionUrl, "the second version endpoint");
    app.add_option("--order-url", options.orderUrl, "the order server (scheme, host, port)");
    app.add_option("--ca-file", engine.caFile, "further trusted certificates")->check(CLI::ExistingFile);
    app.add_option("--app-version", engine.device.appVersion, "the application version the device reports");
    app.add_option("--size", size, "the screen size the device reports, WxH");
    app.add_flag("--mobile", engine.mobile, "report a phone; the mouse is a finger");
    app.add_option("--network", network, "how the device reaches the network")
        ->check(CLI::IsMember({"wifi", "carrier", "none"}));
    app.add_flag("--headless", engine.headless, "no window and no sound device");
    app.add_flag("--fixed-step", engine.fixedStep, "every clock advances 1/30 s a frame, and nothing waits");
    app.add_option("--frames", options.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", options.screenshot, "save the last frame as PNG");
    app.add_option("--input", engine.inputFile, "play timed touches and keys")->check(CLI::ExistingFile);
    try {
        // Fills the variables bound above, so they must still be alive here and hold nothing from
        // the command line before it.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return ClientHelp{app.help()};
    } catch (const CLI::ParseError& error) {
        throw OptionError(error.what());
    }
    // Outside the try block, as ParseSize already raises OptionError itself.
    if (!size.empty()) std::tie(engine.width, engine.height) = ParseSize(size);
    // The dereference relies on the IsMember check having let through only "wifi", "carrier" or
    // "none". A name added there must also be known to ReachabilityFromName.
    if (!network.empty()) engine.device.network = *engine::ReachabilityFromName(network);
    // The folders become addresses and paths far from the working folder; anchor them to it once, here.
    for (auto* folder : {&engine.packageFolder, &engine.dataFolder})
        if (!folder->empty()) *folder = std::filesystem::absolute(*folder).lexically_normal().string();
    return options;
}

}  // namespace kv
