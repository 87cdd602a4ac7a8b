// The output tests run with a widget application (offscreen), the staged installation folder
// and a cache folder of their own.

#include "System/DOptions.h"
#include "System/FCObject.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    FCClassInfo::InitializeClasses();
    const QByteArray stage = qgetenv("VALTOR_STAGE_DIR");
    DOptions::SetAppPath(FCString(stage.isEmpty() ? QStringLiteral(VALTOR_STAGE) : QString::fromLocal8Bit(stage)));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
