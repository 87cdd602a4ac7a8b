#pragma once

// Runs a Qt Test object as QTest::qExec does, less its screenshot writers unless
// VALTOR_SCREENSHOT_DIR names a folder: scripts/screenshot runs them, a normal test run neither
// runs nor lists them. A test class names its writers, separated by blanks, in its class info:
//     Q_CLASSINFO("ScreenshotWriters", "screenshots pictures")
// Functions named on the command line run as named.

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace testrun {

inline QStringList ScreenshotWriters(const QMetaObject* meta)
{
    const int index = meta->indexOfClassInfo("ScreenshotWriters");
    if (index < 0)
        return {};
    return QString::fromLatin1(meta->classInfo(index).value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace testrun

inline int ExecTests(QObject* test, int argc, char** argv)
{
    const QMetaObject* meta = test->metaObject();
    const QStringList writers = testrun::ScreenshotWriters(meta);
    if (writers.isEmpty() || argc > 1 || !qEnvironmentVariableIsEmpty("VALTOR_SCREENSHOT_DIR"))
        return QTest::qExec(test, argc, argv);
    // The test functions as Qt Test finds them: private slots without arguments, less the
    // fixture's own and the data functions.
    static const QStringList fixture{QStringLiteral("initTestCase"), QStringLiteral("initTestCase_data"),
                                     QStringLiteral("cleanupTestCase"), QStringLiteral("init"), QStringLiteral("cleanup")};
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private || method.parameterCount() != 0 ||
            method.returnType() != QMetaType::Void || fixture.contains(name) || name.endsWith(QStringLiteral("_data")) ||
            writers.contains(name))
            continue;
        arguments << name;
    }
    // A class of writers alone has nothing to run.
    return arguments.size() > 1 ? QTest::qExec(test, arguments) : 0;
}

namespace testrun {

template <class Test> int ExecNew(int argc, char** argv)
{
    Test test;
    return ExecTests(&test, argc, argv);
}

} // namespace testrun

// A test program's main on one world: start makes it (false, with the reason, when it cannot),
// each test class then runs in the order given, made just before it runs, and stop ends the
// world. 1 when the world did not start or a test failed.
template <class... Tests> int RunOnWorld(int argc, char** argv, bool (*start)(QString*), void (*stop)())
{
    QString why;
    if (!start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    ((failures += testrun::ExecNew<Tests>(argc, argv)), ...);
    stop();
    return failures == 0 ? 0 : 1;
}
