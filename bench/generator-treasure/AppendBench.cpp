// The Treasure Generator's Generate clicked with Append checked over and over on the staged
// installation folder: the clicks that bring the 10th and the 1,000th hoard against each other
// (and those of the 100th and 300th), and a click without Append for the plain work. Every
// click rolls one of ten hoards (the random generator seeded anew from the click's number), so
// that the clicks compared roll the same ten hoards; each click's time includes the events it
// leaves (the list laid out and drawn). Prints the median click of each ten and the ratios.
// --hidden leaves the panels unshown: the list's own work without the view's layout and drawing.
// Run: QT_QPA_PLATFORM=offscreen generator-treasure-bench [--app-dir=<stage>] [--clicks=N] [--level=L] [--hidden]

#include "generator/TreasureFrame.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "core/documents/DTreasure.h"

#include "bench/common/BundledRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHoards = 10;

// One click of Generate with the hoard of that number; its time in milliseconds.
double Click(TreasureFrame& panel, int number)
{
    FC::SeedRandom(1000 + number % kHoards);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of the clicks from..to (1-based, inclusive): a click held up by another program
// counts no more than any other.
double Middle(const std::vector<double>& clicks, int from, int to)
{
    return bench::Median(std::vector<double>(clicks.begin() + (from - 1), clicks.begin() + to));
}

} // namespace

int main(int argc, char* argv[])
{
    bench::OffscreenByDefault();
    QApplication application(argc, argv);
    const auto [app, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 1);
    int clicks = 1000;
    int level = 10;
    const bool hidden = QCoreApplication::arguments().contains(QStringLiteral("--hidden"));
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QLatin1String("--clicks=")))
            clicks = qMax(20, argument.mid(9).toInt());
        else if (argument.startsWith(QLatin1String("--level=")))
            level = qBound(1, argument.mid(8).toInt(), 30);
    }
    int messages = 0;
    bench::MessagesToStderr(&messages);
    if (!bench::StartInstalledRules(app))
        return 1;

    std::vector<double> plain;
    {
        TreasureFrame panel;
        panel.mLevel->setValue(level);
        if (!hidden) {
            panel.show();
            if (!QTest::qWaitForWindowExposed(&panel))
                return 1;
        }
        for (int run = 0; run < 3; ++run)
            for (int number = 0; number < kHoards; ++number)
                plain.push_back(Click(panel, number));
    }
    const double plainClick = Middle(plain, kHoards + 1, 3 * kHoards);

    std::vector<double> appended;
    int rows = 0;
    {
        TreasureFrame panel;
        panel.mLevel->setValue(level);
        if (!hidden) {
            panel.show();
            if (!QTest::qWaitForWindowExposed(&panel))
                return 1;
        }
        QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
        if (!panel.mAppendBox->isChecked()) {
            std::fprintf(stderr, "Append is not checked.\n");
            return 1;
        }
        for (int number = 1; number <= clicks; ++number)
            appended.push_back(Click(panel, number));
        rows = panel.GetTreasure()->GetItemArray().GetSize();
    }

    // Ten clicks around each hoard compared: every one of the ten hoards once.
    const double tenth = Middle(appended, 6, 15);
    std::printf("level %d, %d hoards appended, %d items%s\n", level, clicks, rows, hidden ? ", panels not shown" : "");
    std::printf("click without Append            %9.3f ms\n", plainClick);
    std::printf("click of the 10th hoard         %9.3f ms\n", tenth);
    for (const int hoard : {100, 300, clicks}) {
        if (hoard > clicks || (hoard == clicks && (hoard == 100 || hoard == 300)))
            continue;
        const double click = Middle(appended, hoard - 9, hoard);
        std::printf("click of the %5dth hoard      %9.3f ms   / 10th: %7.2f   / without Append: %7.2f\n", hoard, click,
                    tenth > 0 ? click / tenth : 0.0, plainClick > 0 ? click / plainClick : 0.0);
    }
    bench::StopInstalledRules();
    FCReport::SetHook({});
    return messages == 0 ? 0 : 1;
}
