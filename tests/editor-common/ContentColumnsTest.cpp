// Columns sized to their texts as Qt's own sizing to contents makes them, for texts whose
// shaped width is not their characters' widths added up: kerned pairs, ligatures, trailing
// blanks, characters beyond ASCII.

#include "editor/common/ContentColumns.h"
#include "tests/common/Settle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace content_columns_test {

namespace {

// The fitted columns' sizes, and those Qt gives them when it sizes them to their contents.
std::pair<QList<int>, QList<int>> FittedAndQts(QTreeWidget& view, int columns)
{
    QHeaderView* header = view.header();
    QList<int> fitted;
    for (int column = 0; column < columns; ++column)
        fitted.append(header->sectionSize(column));
    header->resizeSections(QHeaderView::ResizeToContents);
    QList<int> qts;
    for (int column = 0; column < columns; ++column)
        qts.append(header->sectionSize(column));
    return {fitted, qts};
}

qreal CharsAdded(const QFontMetricsF& metrics, const QString& text)
{
    qreal sum = 0;
    for (const QChar c : text)
        sum += metrics.horizontalAdvance(c);
    return sum;
}

} // namespace

TEST(ContentColumns, WidthsAsQtSizesThemWhereShapingChangesTheWidth)
{
    const QString kerned = QStringLiteral("AVAVAVAVAVAVAVAV");
    for (const auto& [family, points] : {std::pair{"DejaVu Sans", 9.0}, {"DejaVu Serif", 13.0}, {"DejaVu Sans", 21.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(family)).arg(points).toStdString());
        QFont font{QLatin1String(family)};
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        const qreal shaped = metrics.horizontalAdvance(kerned);
        if (CharsAdded(metrics, kerned) - shaped < 6)
            GTEST_SKIP() << "the font does not kern AV";
        // Digits, which do not kern, as wide as lies between the kerned text's shaped width and
        // its characters' widths added up: the digits are the widest, though their characters
        // add up to less than the kerned text's.
        QString digits = QStringLiteral("0");
        while (metrics.horizontalAdvance(digits) < shaped + 3)
            digits += QLatin1Char('0');
        ASSERT_LT(CharsAdded(metrics, digits), CharsAdded(metrics, kerned));

        QTreeWidget view;
        view.setFont(font);
        view.setColumnCount(6);
        const QList<QStringList> rows = {
            {QStringLiteral("name"), kerned, QStringLiteral("office"), QStringLiteral("WWW   "), QStringLiteral("Ångström"),
             QString()},
            {QStringLiteral("name"), digits, QStringLiteral("Toy Tower"), QStringLiteral("WW"),
             QStringLiteral("a\u2013b \u20ac 5"), QString()},
            {QStringLiteral("name"), QStringLiteral("1,111 gp"), QStringLiteral("fiffle"), QStringLiteral("W"),
             QStringLiteral("i"), QString()},
        };
        for (const QStringList& texts : rows)
            new QTreeWidgetItem(&view, texts);
        ContentColumns columns(&view);
        columns.SetColumns({1, 2, 3, 4});
        columns.FitNow();
        const auto [fitted, qts] = FittedAndQts(view, 5);
        for (int column = 1; column < 5; ++column)
            EXPECT_EQ(fitted.at(column), qts.at(column)) << "column " << column;
        // The digits decide their column, whatever the kerned text's characters add up to.
        EXPECT_GE(fitted.at(1), qRound(metrics.horizontalAdvance(digits)));
    }
}

} // namespace content_columns_test

namespace content_columns_test {

// The tree's own column indents its rows by their depth: sized as Qt sizes it, roots
// decorated or not.
TEST(ContentColumns, TreeColumnAsQtSizesItWithItsIndentation)
{
    for (const bool decorated : {true, false}) {
        SCOPED_TRACE(decorated ? "decorated" : "plain");
        QTreeWidget view;
        // The last column stretches whatever its contents.
        view.setColumnCount(3);
        view.setRootIsDecorated(decorated);
        auto* group = new QTreeWidgetItem(&view, {QStringLiteral("Armor"), QStringLiteral("3")});
        auto* deep = new QTreeWidgetItem(group, {QStringLiteral("Plate"), QStringLiteral("1,500 gp")});
        new QTreeWidgetItem(deep, {QStringLiteral("Armor Proficiency (Medium)"), QStringLiteral("1")});
        new QTreeWidgetItem(&view, {QStringLiteral("Armor Proficiency (Heavy)"), QStringLiteral("12")});
        view.expandAll();
        ContentColumns columns(&view);
        columns.SetColumns({0, 1});
        columns.FitNow();
        const auto [fitted, qts] = FittedAndQts(view, 2);
        EXPECT_EQ(fitted, qts);
        // The deepest name decides the column: two steps in, beyond the shallower longer one.
        EXPECT_GE(fitted.at(0), view.indentation() * (decorated ? 3 : 2));
    }
}

// The name column takes the room the other columns leave and keeps it as the view is
// resized; where there is less room than its names need it is as wide as they are.
TEST(ContentColumns, NameColumnFillsTheRoomButNeverCutsItsNames)
{
    QTreeWidget view;
    view.setColumnCount(3);
    view.setRootIsDecorated(false);
    new QTreeWidgetItem(&view, {QStringLiteral("Additional Loremaster Secret (Epic Loremaster)"), QStringLiteral("General"),
                                QStringLiteral("Core Rules")});
    new QTreeWidgetItem(&view, {QStringLiteral("Dodge"), QStringLiteral("Item Creation"), QStringLiteral("Revised Psionics")});
    ContentColumns columns(&view);
    columns.SetColumns({1, 2});
    columns.SetNameColumn(0);
    view.resize(900, 200);
    view.show();
    columns.FitNow();
    QHeaderView* header = view.header();
    const int others = header->sectionSize(1) + header->sectionSize(2);
    EXPECT_EQ(header->sectionSize(0), view.viewport()->width() - others);

    // Narrower than the names: the names keep their width, the list scrolls sideways.
    view.resize(200, 200);
    EXPECT_TRUE(Settled(&view));
    const int names = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(0);
    EXPECT_EQ(header->sectionSize(0), names);
    view.resize(1000, 200);
    EXPECT_TRUE(Settled(&view));
    EXPECT_EQ(header->sectionSize(0), view.viewport()->width() - others);
    EXPECT_GT(header->sectionSize(0), names);
}

} // namespace content_columns_test

namespace content_columns_test {

// More than any style's margins and sort mark beside a cell's text.
constexpr int kCellRoom = 40;

// A view that asks for its columns' room is as wide as Qt measures its columns' texts, its
// frame and a vertical scroll bar: never narrower than it was made, never wider than half the
// screen. The window laid out around it widens with it.
TEST(ContentColumns, ViewAsWideAsItsColumns)
{
    const QString longName = QStringLiteral("Additional Loremaster Secret (Epic Loremaster)");
    const struct
    {
        const char* what;
        QStringList names;
        int least;
        bool capped;
    } cases[] = {{"columns' texts", {QStringLiteral("Improved Initiative"), QStringLiteral("Dodge")}, 0, false},
                 {"its own least width", {QStringLiteral("Dodge")}, 380, false},
                 {"half the screen", {longName + QLatin1Char(' ') + longName + QLatin1Char(' ') + longName}, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* view = new QTreeWidget(&window);
        layout->addWidget(view);
        view->setColumnCount(3);
        view->setRootIsDecorated(false);
        view->setMinimumWidth(c.least);
        for (const QString& name : c.names)
            new QTreeWidgetItem(view, {name, QStringLiteral("Item Creation"), QStringLiteral("Core Rules")});
        ContentColumns::NamesFirstWhole(view);
        window.resize(200, 200);
        window.show();
        // The columns are sized once the event loop comes back, the window laid out after.
        EXPECT_TRUE(Settled(&window));
        const int half = view->screen()->availableGeometry().width() / 2;
        if (c.capped) {
            EXPECT_EQ(view->minimumWidth(), half);
            EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "the name too long for half the screen scrolls";
        } else {
            // Every text whole in its column, and no sideways scrolling.
            int texts = 0;
            for (int column = 0; column < 3; ++column) {
                int widest = view->header()->fontMetrics().horizontalAdvance(view->headerItem()->text(column));
                for (int row = 0; row < view->topLevelItemCount(); ++row)
                    widest = qMax(widest, view->fontMetrics().horizontalAdvance(view->topLevelItem(row)->text(column)));
                EXPECT_GE(view->columnWidth(column), widest) << column;
                texts += widest;
            }
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            EXPECT_LE(view->header()->length(), view->viewport()->width());
            EXPECT_LE(view->minimumWidth(), half);
            if (c.least > 0) {
                EXPECT_EQ(view->minimumWidth(), c.least) << "never narrower than it was made";
            } else {
                // No wider than its texts with a cell's margins, its frame and a scroll bar.
                const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
                EXPECT_LE(view->minimumWidth(), texts + 3 * kCellRoom + 2 * view->frameWidth() + bar);
            }
        }
        EXPECT_GE(window.width(), view->minimumWidth());
    }
}

} // namespace content_columns_test
