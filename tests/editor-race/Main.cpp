// The race editor tests: window, type dialog and pages on one small rules database.
#include "RaceEditorTest.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    RaceEditorTest editor;
    return QTest::qExec(&editor, argc, argv);
}
