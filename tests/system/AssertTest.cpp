/*
 * Tests FCHandleAssertion and FCDebugWrite. ReportRecorder captures each message the handler would
 * show and answers it with a preset button, and stderr is captured for the debug output. Both
 * kinds of output show only the file's base name and print a percent sign in it literally.
 */
#include "System/FCAssert.h"
#include "tests/common/ReportRecorder.h"

#include <gtest/gtest.h>

namespace assert_test {

TEST(FCAssert, ShowsBaseNameLineAndExpression)
{
    struct Case
    {
        const char* file;
        const char* shown;
    };
    // The shown name is the part after the last slash or backslash. A name with no separator is
    // shown whole.
    for (const Case c : {Case{"C:\\work\\System\\Archive", "Archive"}, Case{"Archive.cpp", "Archive.cpp"},
                         Case{"/src/System/FCArchive.cpp", "FCArchive.cpp"},
                         // A percent sign in the name is shown as it stands.
                         Case{"C:\\work\\50%2done%3.cpp", "50%2done%3.cpp"}}) {
        ReportRecorder recorder;
        recorder.answerNext(QMessageBox::Ignore);
        FCHandleAssertion("p != 0", c.file, 42);
        ASSERT_EQ(recorder.count(), 1);
        const auto& message = recorder.messages.first();
        EXPECT_EQ(message.title, QStringLiteral("FCAssert"));
        EXPECT_EQ(message.text, QStringLiteral("%1 42\np != 0\nContinue?").arg(QLatin1String(c.shown)));
        EXPECT_EQ(message.icon, QMessageBox::Information);
        EXPECT_EQ(message.buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    }
    // Retry without a debugger goes on; a second assertion may follow.
    ReportRecorder recorder;
    recorder.answerNext(QMessageBox::Retry);
    FCHandleAssertion(std::string(2000, 'x').c_str(), "f", 1);
    // The text is "f 1\n", the expression, then "\nContinue?". That is 4 + 2000 + 10 characters,
    // so long expressions are not cut.
    EXPECT_EQ(recorder.messages.first().text.size(), 2000 + 14);
}

TEST(FCAssertDeathTest, AbortAndNestedAssertionEndTheProgram)
{
    // The threadsafe style runs each death test body in a fresh process, so the hook and recorder
    // set there do not leak into other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReportRecorder recorder;
            recorder.answerNext(QMessageBox::Abort);
            FCHandleAssertion("a", "f", 1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            FCReport::SetHook([](const FCReport::Message&) {
                FCHandleAssertion("inner", "f", 2);
                return QMessageBox::Ignore;
            });
            FCHandleAssertion("outer", "f", 1);
        },
        testing::ExitedWithCode(1), "");
}

TEST(FCDebugWrite, FormatsWholeLinesAndKeepsFileNamesLiteral)
{
    testing::internal::CaptureStderr();
    FCDebugWriteHeader("C:\\src\\50%done", 7);
    // The 600-character argument shows each write is emitted whole, without being cut at some
    // fixed length.
    FCDebugWrite("%s|%d\n", std::string(600, 'y').c_str(), 5);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "50%done[7]: " + std::string(600, 'y') + "|5\n");
}

} // namespace assert_test
