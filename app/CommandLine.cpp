// CommandLine.cpp - the usage text, --help and --version, and the reading of the remaining arguments.
#include "CommandLine.h"

#include <cstring>

namespace {

constexpr const char* Usage =
    "Usage: mossbank [OPTION]... [FILE]\n"
    "Conway's Game of Life. Starts with the pattern FILE (native .LIF, RLE .rle, plaintext\n"
    ".cells, Life 1.05 or 1.06 .lif/.life), else with MOSSBANK.LIF from the working folder.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "  --             end of options: the next argument is the file, even if it starts with -\n"
    "\n"
    "Qt's own options (-platform, -display, -style, ...) are taken as Qt takes them.\n";

bool Is(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

} // namespace

std::optional<int> AnswerInfoOption(int argc, char** argv, std::FILE* out)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (Is(argv[i], "--"))
            break;
        if (Is(argv[i], "--help") || Is(argv[i], "-h")) {
            std::fputs(Usage, out);
            return 0;
        }
        if (Is(argv[i], "--version")) {
            std::fprintf(out, "mossbank %s\n", MOSSBANK_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

void ReportUnknownOption(const std::string& option, std::FILE* err)
{
    std::fprintf(err, "mossbank: unknown option '%s'\n", option.c_str());
    std::fputs(Usage, err);
}

TProgramArguments ReadProgramArguments(int argc, char** argv)
{
    TProgramArguments arguments;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* argument = argv[i];
        if (Is(argument, "--")) {
            if (i + 1 < argc && argv[i + 1] && !arguments.PatternFile)
                arguments.PatternFile = argv[i + 1];
            break;
        }
        // A lone "-" is a file name, as for most tools; anything else with a dash is an option.
        if (argument[0] == '-' && argument[1] != '\0') {
            if (!arguments.UnknownOption)
                arguments.UnknownOption = argument;
            continue;
        }
        if (!arguments.PatternFile)
            arguments.PatternFile = argument;
    }
    return arguments;
}
