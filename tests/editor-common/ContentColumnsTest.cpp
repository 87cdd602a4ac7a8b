// Columns sized to their texts as Qt's own sizing to contents makes them, for texts whose
// shaped width is not their characters' widths added up: kerned pairs, ligatures, trailing
// blanks, characters beyond ASCII.

#include "common/ContentColumns.h"

#include <QFontMetricsF>
#include <QHeaderView>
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
            {QStringLiteral("name"), kerned, QStringLiteral("office"), QStringLiteral("WWW   "), QStringLiteral("Ångström"), QString()},
            {QStringLiteral("name"), digits, QStringLiteral("Toy Tower"), QStringLiteral("WW"), QStringLiteral("a\u2013b \u20ac 5"), QString()},
            {QStringLiteral("name"), QStringLiteral("1,111 gp"), QStringLiteral("fiffle"), QStringLiteral("W"), QStringLiteral("i"), QString()},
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
