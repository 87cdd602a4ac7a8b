#pragma once

// How many top rows of a shown list are laid out at another height than their cells ask for:
// none when the list's uniform heights, if it keeps them, fit every row.

#include <QTreeWidget>

inline int RowsOfAnotherHeight(QTreeWidget* list)
{
    int other = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        int natural = 0;
        for (int column = 0; column < list->columnCount(); ++column)
            natural = qMax(natural, list->sizeHintForIndex(list->model()->index(i, column)).height());
        if (list->visualItemRect(list->topLevelItem(i)).height() != natural)
            ++other;
    }
    return other;
}
