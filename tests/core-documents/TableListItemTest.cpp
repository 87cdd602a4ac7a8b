/*
 * Checks that a list item's column key is its sort value zero-padded to ten digits, so 7 sorts
 * before 12 even as text, or the column's text when no value is set, and that attaching a row item
 * adds one reference to it.
 */
#include "core/documents/DTableItem.h"
#include "core/documents/DTableListItem.h"

#include <gtest/gtest.h>

namespace table_list_item_test {

namespace {

TEST(TableListItem, ColumnsSortByTheirNumberOrTheirText)
{
    DTableListItem seven(static_cast<QTreeWidget*>(nullptr));
    DTableListItem twelve(static_cast<QTreeWidget*>(nullptr));
    seven.setText(0, QStringLiteral("b"), 7);
    twelve.setText(0, QStringLiteral("a"), 12);
    EXPECT_EQ(seven.key(0, true), QStringLiteral("0000000007"));
    EXPECT_EQ(twelve.key(0, true), QStringLiteral("0000000012"));
    EXPECT_LT(seven.key(0, true), twelve.key(0, true));
    // Without a sort value the text is the key.
    seven.setText(1, QStringLiteral("zeta"));
    // Passing -1 gives the same text key as passing no sort value at all.
    twelve.setText(1, QStringLiteral("alpha"), -1);
    EXPECT_EQ(seven.key(1, true), QStringLiteral("zeta"));
    EXPECT_EQ(twelve.key(1, true), QStringLiteral("alpha"));
    EXPECT_EQ(seven.sortValue(9), -1);

    DTableItem row;
    EXPECT_EQ(seven.Item(), nullptr);
    seven.setItem(&row);
    EXPECT_EQ(seven.Item(), &row);
    EXPECT_EQ(row.GetReferenceCount(), 1);
}

} // namespace

} // namespace table_list_item_test
