#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessRunner.h"

int main(int argc, char** argv) {
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (!options.headless)
        std::puts("The game window is not there yet: running headless on the start scene.");
    return RunHeadless(options);
}
