// LifeApp.h - the application object, which makes the program's one main window.
#pragma once

#include "Framework.h"

#include <optional>
#include <string>

/// The program's application. Its main window is a TLifeWindow titled "Conway's Game of Life".
/// Constructing it registers the program's resources (menu, dialogs, bitmaps, icons).
/// PatternArgument holds the first command-line argument that the windowing layer left alone
/// (its own options, such as -platform, are taken out first) and that is no option, or the one
/// after "--"; the window reads that pattern file instead of the startup file. UnknownOption holds
/// the first remaining argument that looks like an option; the program then does not run.
class TLifeApp : public TApplication {
public:
    TLifeApp(const char* name, int& argc, char** argv);

    void InitMainWindow() override;

    std::optional<std::string> PatternArgument;
    std::optional<std::string> UnknownOption;
};
