// Long texts of a list's column on as many lines as they need, the rows as high as their lines.

#include "editor/common/WrappedTexts.h"
#include "tests/common/Settle.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wrapped_texts_test {

// A sentence wider than its column takes more lines than a short text's row, and one line again
// once the column is as wide as the sentence; the other column's texts stay on one line.
TEST(WrappedTexts, LongTextsTakeTheLinesTheirColumnLeavesThem)
{
    const QString sentence = QStringLiteral("A lone traveller of that calling shares the road for a while.");
    QTreeWidget view;
    view.setColumnCount(2);
    auto* group = new QTreeWidgetItem(&view, {QStringLiteral("Text"), QString()});
    auto* text = new QTreeWidgetItem(group, {sentence, QStringLiteral("1")});
    auto* shortText = new QTreeWidgetItem(group, {QStringLiteral("Quiet."), QStringLiteral("2")});
    auto* extra = new QTreeWidgetItem(group, {QStringLiteral("Wolf"), QStringLiteral("Lvl 1; Human; Lawful Good")});
    group->setExpanded(true);
    WrapLongTexts(&view, {0});
    view.header()->setStretchLastSection(false);
    view.setColumnWidth(1, 40);
    view.resize(400, 300);
    view.show();
    const int room = view.fontMetrics().horizontalAdvance(sentence) / 3 + 2 * view.indentation();
    view.setColumnWidth(0, room);
    EXPECT_TRUE(Settled(&view));
    const int line = view.visualItemRect(group).height();
    // Three lines at least: a third of the sentence's width, less the room its indentation takes.
    EXPECT_GE(view.visualItemRect(text).height(), 3 * view.fontMetrics().height());
    EXPECT_EQ(view.visualItemRect(shortText).height(), line);
    // The second column is not broken into lines.
    EXPECT_EQ(view.visualItemRect(extra).height(), line);

    view.setColumnWidth(0, view.fontMetrics().horizontalAdvance(sentence) + 4 * view.indentation());
    EXPECT_TRUE(Settled(&view));
    EXPECT_EQ(view.visualItemRect(text).height(), line);
}

} // namespace wrapped_texts_test
