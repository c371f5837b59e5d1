/*
 * Chooses what the process does from its first argument. Five words each select a command object,
 * which gets the remaining arguments, writes to standard output and supplies the exit status;
 * otherwise the whole list is parsed as game options. A standard exception from either route
 * becomes one line on stderr and status 2.
 */
#include "app/BalanceCommand.h"
#include "app/ClientRunner.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/GridCommand.h"
#include "app/IconCommand.h"
#include "app/PathCommand.h"
#include "app/ProgressCommand.h"
#include "app/StopSignals.h"
#include "engine/reflect/LoadError.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // The command word counts only in first place: after an option such as --data-dir, the
        // list goes to ParseGameOptions instead.
        if (!args.empty() && args.front() == "grid") return app::GridCommand({args.begin() + 1, args.end()}).Run(std::cout);
        if (!args.empty() && args.front() == "path") return app::PathCommand({args.begin() + 1, args.end()}).Run(std::cout);
        if (!args.empty() && args.front() == "icons") return app::IconCommand({args.begin() + 1, args.end()}).Run(std::cout);
        if (!args.empty() && args.front() == "balance") return app::BalanceCommand({args.begin() + 1, args.end()}).Run(std::cout);
        if (!args.empty() && args.front() == "progress") return app::ProgressCommand({args.begin() + 1, args.end()}).Run(std::cout);
        app::GameOptions options = app::ParseGameOptions(args);
        if (options.Help) {
            std::fputs(app::UsageText(), stdout);
            return 0;
        }
        // The exit status is itself the answer: 0 for a windowed client, 1 for none.
        if (options.HasClientQuery) return app::HasWindowedClient() ? 0 : 1;
        // The session is a temporary, destroyed at the end of this statement, so its destructor
        // has run before EndByReceived can end the process.
        const int status = app::GameSession(std::move(options)).Run();
        // A stop asked for by a signal ends the process by that signal, now that all is closed.
        app::StopSignals::EndByReceived();
        return status;
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "tidewell: %s\n", e.what());
        return 2;
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "tidewell: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidewell: %s\n", e.what());
        return 2;
    }
}
