// korvalesta: the game client.
#include "framework/app/client_app.h"

#include <iostream>

// Runs the client and turns the outcome into an exit status: 0 after printing help, 2 for options
// that cannot be parsed or that the run rejects with an OptionError, 1 for another standard
// exception, otherwise whatever RunClient returns.
int main(int argc, char** argv) {
    kv::ClientOptions options;
    try {
        auto parsed = kv::ParseClientOptions(argc, argv);
        if (auto* help = std::get_if<kv::ClientHelp>(&parsed)) {
            std::cout << help->text;
            return 0;
        }
        options = std::get<kv::ClientOptions>(std::move(parsed));
    } catch (const std::exception& error) {
        std::cerr << "korvalesta: " << error.what() << "\n";
        return 2;
    }
    try {
        return kv::RunClient(options);
    } catch (const kv::OptionError& error) {
        std::cerr << "korvalesta: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "korvalesta: " << error.what() << "\n";
        return 1;
    }
}
