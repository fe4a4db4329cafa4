// GuiTestMain.cpp - main of the GUI test programs: one headless QApplication for every test.
#include "LifeResources.h"
#include "PlatformTesting.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    PlatformTesting::InitHeadless(argc, argv);
    RegisterLifeResources();
    const int result = RUN_ALL_TESTS();
    PlatformTesting::ShutDown();
    return result;
}
