#include "editor/common/PageArea.h"

#include "System/UIPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <utility>

PageAreaFit::PageAreaFit(QWidget* area, std::function<QWidget*()> shown) : QObject(area), mArea(area), mShown(std::move(shown))
{
    // A shown page whose least size changes asks the area, which has no layout, to lay out.
    area->installEventFilter(this);
}

void PageAreaFit::Fit()
{
    QWidget* page = mShown();
    if (page == nullptr || page->parentWidget() != mArea)
        return;
    if (QLayout* layout = page->layout())
        layout->activate();
    const QSize needed = page->minimumSizeHint().expandedTo(page->minimumSize());
    if (needed.width() > mArea->minimumWidth() || needed.height() > mArea->minimumHeight()) {
        mArea->setMinimumSize(mArea->minimumSize().expandedTo(needed));
        // The window grows once its layout hears of it; grown, it is kept on its screen.
        QWidget* window = mArea->window();
        if (window != mArea && window->isVisible() && mGrowing != window) {
            window->installEventFilter(this);
            mGrowing = window;
        }
    }
    if (page->size() != mArea->size())
        page->resize(mArea->size());
}

bool PageAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mArea && event->type() == QEvent::LayoutRequest) {
        Fit();
    } else if (watched == mGrowing && event->type() == QEvent::Resize) {
        mGrowing->removeEventFilter(this);
        UIKeepOnScreen(std::exchange(mGrowing, nullptr));
    }
    return QObject::eventFilter(watched, event);
}
