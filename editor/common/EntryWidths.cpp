#include "editor/common/EntryWidths.h"

#include "System/UITitle.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

void FitWidthToEntries(QListWidget* list)
{
    list->ensurePolished();
    // The view's own measure of its entries: text, icon and the delegate's margins.
    const int entries = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(0);
    if (entries <= 0)
        return;
    // A short window shows the list with a vertical scroll bar, which takes its room from
    // the entries.
    const int bar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int width = entries + 2 * list->frameWidth() + bar + 2 * list->spacing();
    if (list->minimumWidth() < width)
        list->setMinimumWidth(width);
}

void FitWidthToTitle(QWidget* window)
{
    const int width = UITitleBarWidth(window->windowTitle());
    if (width == 0)
        return;
    if (window->minimumWidth() < width)
        window->setMinimumWidth(width);
    if (window->width() < width)
        window->resize(width, window->height());
}

void KeepWidthToEntries(QComboBox* combo, int least)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box forgets its size hint when its rows change, before this hears of it.
    const auto fit = [combo, least] {
        // An entry longer than a third of the screen does not widen a window beyond it.
        const QScreen* screen = combo->screen();
        const int most = screen != nullptr ? screen->availableGeometry().width() / 3 : combo->sizeHint().width();
        combo->setMinimumWidth(qMax(least, qMin(most, combo->sizeHint().width())));
    };
    const QAbstractItemModel* model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, fit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, fit);
    fit();
}
