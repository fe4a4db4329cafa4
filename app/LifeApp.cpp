// LifeApp.cpp - the application object: the main window and the pattern named on the command line.
#include "LifeApp.h"

#include "CommandLine.h"
#include "LifeResources.h"
#include "LifeWindow.h"

TLifeApp::TLifeApp(const char* name, int& argc, char** argv)
    : TApplication(name, argc, argv)
{
    // The menu, the dialogs, the sprites and the icons must be known before the window is made.
    RegisterLifeResources();
    // The base has already taken the windowing layer's own options out of argv.
    const TProgramArguments arguments = ReadProgramArguments(argc, argv);
    PatternArgument = arguments.PatternFile;
    UnknownOption = arguments.UnknownOption;
}

void TLifeApp::InitMainWindow()
{
    auto* window = new TLifeWindow(nullptr, AppTitle);
    window->RestoreSettings();
    if (PatternArgument) {
        window->StartupPath = *PatternArgument;
        window->StartupPathGiven = true;
    }
    MainWindow = window;
}
