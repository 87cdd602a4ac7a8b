// The editor-common tests run with a widget application (offscreen).

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The screenshot writers run under scripts/screenshot alone (which names them); a normal run
    // neither runs nor lists them.
    if (qEnvironmentVariableIsEmpty("VALTOR_SCREENSHOT_DIR") && GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, "-*.Screenshot:PickerPicture.*");
    return RUN_ALL_TESTS();
}
