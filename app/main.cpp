// main.cpp - the program entry: runs the application and returns its status as the exit code.
#include "LifeApp.h"
#include "LifeWindow.h"

int main(int argc, char** argv)
{
    int status = 0;
    {
        TLifeApp app(AppTitle, argc, argv);
        app.Run();
        status = app.Status;
    }
    return status;
}
