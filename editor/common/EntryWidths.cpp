#include "editor/common/EntryWidths.h"

#include "System/UIPlacement.h"
#include "System/UITitle.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/PageArea.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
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
    KeepLeastSize(window, QSize(width, 0));
}

namespace {
// Holds a window's least size at its floor and its layout's least size, whichever is larger,
// each time the layout asks to be laid out again and as the window is about to show.
class LeastSizeKeeper : public QObject
{
public:
    explicit LeastSizeKeeper(QWidget* window) : QObject(window), mWindow(window)
    {
        setObjectName(QStringLiteral("LeastSizeKeeper"));
        window->installEventFilter(this);
    }

    void Raise(const QSize& floor)
    {
        mFloor = mFloor.expandedTo(floor);
        Apply();
    }

    void Apply()
    {
        QSize least = mFloor;
        if (QLayout* layout = mWindow->layout())
            least = least.expandedTo(layout->totalMinimumSize());
        if (mWindow->minimumSize() != least)
            mWindow->setMinimumSize(least);
        if (mWindow->width() < least.width() || mWindow->height() < least.height()) {
            mWindow->resize(mWindow->size().expandedTo(least));
            // Grown on the screen, it stays whole on it.
            if (mWindow->isVisible())
                UIKeepOnScreen(mWindow);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWindow && event->type() == QEvent::Show) {
            // Filled while hidden, its lists not yet measured and its widgets having told no
            // layout: sized now, before the window system maps it, it does not grow (and, being
            // resized right after it was placed, jump) once on the screen.
            ContentColumns::FitWithin(mWindow);
            RefreshLeastSizes(mWindow);
            Apply();
        } else if (watched == mWindow && event->type() == QEvent::LayoutRequest) {
            Apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mWindow;
    QSize mFloor{0, 0};
};
} // namespace

void KeepLeastSize(QWidget* window, const QSize& floor)
{
    auto* keeper = dynamic_cast<LeastSizeKeeper*>(
        window->findChild<QObject*>(QStringLiteral("LeastSizeKeeper"), Qt::FindDirectChildrenOnly));
    if (keeper == nullptr)
        keeper = new LeastSizeKeeper(window);
    keeper->Raise(floor);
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
