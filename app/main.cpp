// main.cpp - the program entry: answers --help and --version, refuses unknown options, else runs
// the application and returns its status as the exit code.
#include "CommandLine.h"
#include "LifeApp.h"
#include "LifeWindow.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Before the application exists: these two need no display.
    if (const std::optional<int> answered = AnswerInfoOption(argc, argv, stdout))
        return *answered;
    int status = 0;
    {
        TLifeApp app(AppTitle, argc, argv);
        if (app.UnknownOption) {
            ReportUnknownOption(*app.UnknownOption, stderr);
            return BadUsageStatus;
        }
        app.Run();
        status = app.Status;
    }
    return status;
}
