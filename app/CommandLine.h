// CommandLine.h - the program's own command-line options: --help, --version and what is no option.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

/// Exit status for a command line the program does not understand, as other tools use it.
constexpr int BadUsageStatus = 2;

/// Answers --help (or -h) with the usage and --version with the version, both on `out`, before
/// anything else is made: they need no display. Returns the exit status (0) when one of them was
/// given, std::nullopt otherwise. Options after "--" are file names and are not looked at.
std::optional<int> AnswerInfoOption(int argc, char** argv, std::FILE* out);

/// Writes "mossbank: unknown option 'X'" and the usage to `err`.
void ReportUnknownOption(const std::string& option, std::FILE* err);

/// The arguments left once the windowing layer has taken its own options out: the pattern file to
/// start with (the first argument that is no option, or the one after "--"), and the first
/// argument that looks like an option the program does not know.
struct TProgramArguments {
    std::optional<std::string> PatternFile;
    std::optional<std::string> UnknownOption;
};
TProgramArguments ReadProgramArguments(int argc, char** argv);
