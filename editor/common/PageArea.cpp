#include "editor/common/PageArea.h"

#include "System/UIPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <utility>

namespace {
// A widget's least size changed: the layouts up to its window hear of it, shown or not (a
// hidden window's widgets post no layout request to a parent without a layout of its own).
void LeastSizeChanged(QWidget* widget)
{
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        at->updateGeometry();
        if (QLayout* layout = at->layout())
            layout->invalidate();
        if (at->isWindow())
            break;
    }
}

QSize LeastOf(const QWidget* window) { return window->minimumSizeHint().expandedTo(window->minimumSize()); }
} // namespace

void RefreshLeastSizes(QWidget* root)
{
    if (root == nullptr)
        return;
    // Every widget before the one it lies in: the children come after their parent here.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        (*it)->updateGeometry();
        if (QLayout* layout = (*it)->layout())
            layout->invalidate();
    }
}

void HoldLayouts(QWidget* root)
{
    if (root == nullptr)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // Innermost first, so that each layout measures its children as they now hold.
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        QWidget* widget = *it;
        if (widget->isWindow() != (widget == root && root->isWindow()))
            continue;
        // Tabs and splitters lay out their pages without a layout; their hint holds what those need.
        QSize needs = widget->minimumSize();
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            needs = needs.expandedTo(layout->totalMinimumSize());
        } else if (qobject_cast<QTabWidget*>(widget) != nullptr || qobject_cast<QSplitter*>(widget) != nullptr ||
                   qobject_cast<QStackedWidget*>(widget) != nullptr) {
            needs = needs.expandedTo(widget->minimumSizeHint());
        }
        if (needs == widget->minimumSize())
            continue;
        if (widget->maximumWidth() < needs.width() || widget->maximumHeight() < needs.height())
            widget->setMaximumSize(widget->maximumSize().expandedTo(needs));
        widget->setMinimumSize(needs);
        LeastSizeChanged(widget);
    }
}

QScrollArea* MakePageView(QWidget* parent, QWidget* area, const QSize& least)
{
    auto* view = new QScrollArea(parent);
    view->setObjectName(QStringLiteral("mPageView"));
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(true);
    view->setMinimumSize(least);
    area->setMinimumSize(least);
    view->setWidget(area);
    return view;
}

PageAreaFit::PageAreaFit(QScrollArea* view, QWidget* area, std::function<QWidget*()> shown)
    : QObject(area), mView(view), mArea(area), mShown(std::move(shown)), mLeast(area->minimumSize())
{
    // A shown page whose least size changes asks the area, which has no layout, to lay out;
    // the view resizes the area, which resizes its pages.
    area->installEventFilter(this);
}

QSize PageAreaFit::Needed(const QList<QWidget*>& pages)
{
    QSize largest;
    for (QWidget* page : pages) {
        if (page == nullptr)
            continue;
        RefreshLeastSizes(page);
        largest = largest.expandedTo(page->minimumSizeHint().expandedTo(page->minimumSize()));
    }
    return largest;
}

void PageAreaFit::Fit()
{
    QWidget* page = mShown();
    if (page != nullptr && page->parentWidget() != mArea)
        page = nullptr;
    const QSize needed = page != nullptr ? mLeast.expandedTo(Needed({page})) : mLeast;
    if (mArea->minimumSize() != needed) {
        mArea->setMinimumSize(needed);
        if (QWidget* window = mView->window(); mGrow && window != mView && window->isVisible()) {
            const QSize was = window->size();
            SizeWindowFor(needed);
            if (window->size() != was)
                UIKeepOnScreen(window);
        }
        // The view lays the area out again: at the view's size, or at the page's with scroll bars.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(mView, &request);
    }
    if (page != nullptr && page->size() != mArea->size())
        page->resize(mArea->size());
}

void PageAreaFit::SizeWindowFor(const QSize& page)
{
    QWidget* window = mView->window();
    if (window == mView)
        return;
    // The window's least size with a view showing the page whole, then with the view's own.
    const QSize least = mView->minimumSize();
    const int frame = 2 * mView->frameWidth();
    mView->setMinimumSize(least.expandedTo(page + QSize(frame, frame)));
    LeastSizeChanged(mView);
    QSize wanted = LeastOf(window);
    mView->setMinimumSize(least);
    LeastSizeChanged(mView);
    const QSize own = LeastOf(window);
    // Within the room the screen leaves the window beside its frame.
    if (const QScreen* screen = window->screen()) {
        const QSize room = screen->availableGeometry().size().shrunkBy(UIFrameMargins(window));
        wanted = wanted.boundedTo(room).expandedTo(window->size().boundedTo(room));
    }
    wanted = wanted.expandedTo(own);
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(wanted);
    else
        window->resize(wanted);
    // A splitter beside the view gives the others their least room and the view the rest, not
    // what their size hints would share out.
    if (auto* splitter = qobject_cast<QSplitter*>(mView->parentWidget())) {
        const bool across = splitter->orientation() == Qt::Horizontal;
        QList<int> sizes;
        for (int i = 0; i < splitter->count(); ++i) {
            const QSize size = splitter->widget(i) == mView ? page + QSize(frame, frame) : LeastOf(splitter->widget(i));
            sizes.append(across ? size.width() : size.height());
        }
        splitter->setSizes(sizes);
    }
}

bool PageAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mArea) {
        if (event->type() == QEvent::LayoutRequest) {
            Fit();
        } else if (event->type() == QEvent::Resize) {
            // Every page as large as the area, the hidden ones too.
            for (QWidget* page : mArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!page->isWindow() && page->size() != mArea->size())
                    page->resize(mArea->size());
        }
    }
    return QObject::eventFilter(watched, event);
}
