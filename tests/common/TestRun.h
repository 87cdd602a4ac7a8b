#pragma once

// Runs a Qt Test object as QTest::qExec does, less its screenshot writers unless
// VALTOR_SCREENSHOT_DIR names a folder: scripts/screenshot runs them, a normal test run neither
// runs nor lists them. A test class names its writers, separated by blanks, in its class info:
//     Q_CLASSINFO("ScreenshotWriters", "screenshots pictures")
// Functions named on the command line run as named.
//
// VALTOR_TEST_PART lets a long program run as several ctest entries side by side
// (valtor_test_parts in cmake/Valtor.cmake): names of test classes or functions, separated by
// blanks, that this run takes; with a leading "-", all but those.

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace testrun {

inline QStringList ScreenshotWriters(const QMetaObject* meta)
{
    const int index = meta->indexOfClassInfo("ScreenshotWriters");
    if (index < 0)
        return {};
    return QString::fromLatin1(meta->classInfo(index).value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The test functions as Qt Test finds them: private slots without arguments, less the fixture's
// own and the data functions.
inline QStringList Functions(const QMetaObject* meta)
{
    static const QStringList fixture{QStringLiteral("initTestCase"), QStringLiteral("initTestCase_data"),
                                     QStringLiteral("cleanupTestCase"), QStringLiteral("init"), QStringLiteral("cleanup")};
    QStringList functions;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private || method.parameterCount() != 0 ||
            method.returnType() != QMetaType::Void || fixture.contains(name) || name.endsWith(QStringLiteral("_data")))
            continue;
        functions << name;
    }
    return functions;
}

// The part of the program's tests this run takes (VALTOR_TEST_PART); none named, all of them.
struct Part
{
    QStringList names;
    bool except = false;

    bool Takes(const QMetaObject* meta, const QString& function) const
    {
        if (names.isEmpty())
            return true;
        return (names.contains(QString::fromLatin1(meta->className())) || names.contains(function)) != except;
    }
    bool TakesAny(const QMetaObject* meta) const
    {
        const QStringList functions = Functions(meta);
        return std::any_of(functions.begin(), functions.end(), [this, meta](const QString& f) { return Takes(meta, f); });
    }
};

inline Part RunPart()
{
    QString text = qEnvironmentVariable("VALTOR_TEST_PART").trimmed();
    Part part;
    if (text.startsWith(QLatin1Char('-'))) {
        part.except = true;
        text.remove(0, 1);
    }
    part.names = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return part;
}

// False, with a message, when the part names a class or function the program does not have: a
// misspelt name would otherwise leave tests that no entry runs.
template <class... Tests> bool KnowsPartNames()
{
    QStringList known;
    ((known << QString::fromLatin1(Tests::staticMetaObject.className()) << Functions(&Tests::staticMetaObject)), ...);
    for (const QString& name : RunPart().names)
        if (!known.contains(name)) {
            qCritical("VALTOR_TEST_PART names %s, no test class or function of this program", qPrintable(name));
            return false;
        }
    return true;
}

} // namespace testrun

inline int ExecTests(QObject* test, int argc, char** argv)
{
    const QMetaObject* meta = test->metaObject();
    const QStringList writers = testrun::ScreenshotWriters(meta);
    const bool shots = !qEnvironmentVariableIsEmpty("VALTOR_SCREENSHOT_DIR");
    const testrun::Part part = testrun::RunPart();
    if (argc > 1 || ((writers.isEmpty() || shots) && part.names.isEmpty()))
        return QTest::qExec(test, argc, argv);
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    for (const QString& name : testrun::Functions(meta))
        if ((shots || !writers.contains(name)) && part.Takes(meta, name))
            arguments << name;
    // A class of writers alone, or none of whose tests this part takes, has nothing to run.
    return arguments.size() > 1 ? QTest::qExec(test, arguments) : 0;
}

namespace testrun {

template <class Test> int ExecNew(int argc, char** argv)
{
    if (argc <= 1 && !RunPart().TakesAny(&Test::staticMetaObject))
        return 0;
    Test test;
    return ExecTests(&test, argc, argv);
}

} // namespace testrun

// A test program's main on one world: start makes it (false, with the reason, when it cannot),
// each test class then runs in the order given, made just before it runs, and stop ends the
// world. 1 when the world did not start or a test failed.
template <class... Tests> int RunOnWorld(int argc, char** argv, bool (*start)(QString*), void (*stop)())
{
    if (!testrun::KnowsPartNames<Tests...>())
        return 1;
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

// QTEST_MAIN for a program of one test class, which takes VALTOR_TEST_PART too.
#define VALTOR_TEST_MAIN(TestObject)                                                                                             \
    int main(int argc, char* argv[])                                                                                             \
    {                                                                                                                            \
        QTest::Internal::callInitMain<TestObject>();                                                                             \
        QTEST_MAIN_SETUP()                                                                                                       \
        if (!testrun::KnowsPartNames<TestObject>())                                                                              \
            return 1;                                                                                                            \
        TestObject tc;                                                                                                           \
        return ExecTests(&tc, argc, argv);                                                                                       \
    }
