#pragma once

#include "editor/editor_export.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <functional>

class QScrollArea;
class QWidget;

// Makes the least size hints within a widget not shown yet hold what their content asks for
// now: a widget of a window never shown tells no layout around it that it changed, so each
// layout from the innermost out is told.
VALTOR_EDITOR_EXPORT void RefreshLeastSizes(QWidget* root);

// Raises the least size of every widget within root (root too) whose own least size, set by
// hand for one font, is smaller than its layout needs: such a widget is squeezed below its
// layout, which then cuts or overlaps its buttons and boxes.
VALTOR_EDITOR_EXPORT void HoldLayouts(QWidget* root);

// The scroll area a window's page area lies in, made by the window's form: frameless, the area
// (a plain frame of at least least's size, the parent of the pages) its widget, shown at the
// view's size or at the area's least size where that is larger. The view itself is never
// smaller than least.
VALTOR_EDITOR_EXPORT QScrollArea* MakePageView(QWidget* parent, QWidget* area, const QSize& least);

// A window's page area whose pages are placed by hand, not by a layout: every page is as large
// as the area, and the area as large as the page shown needs. The area lies in a scroll area,
// its view, so a page asks its window for no room: the window keeps its size from page to page
// (no button moves under the mouse), and a page that needs more room than the window gives
// scrolls. The window is sized once, before it shows, for the largest of its pages within its
// screen (SizeWindowFor).
class VALTOR_EDITOR_EXPORT PageAreaFit : public QObject
{
public:
    // view: the scroll area around area; shown: the page shown in area, or null.
    PageAreaFit(QScrollArea* view, QWidget* area, std::function<QWidget*()> shown);

    // The area as large as the page shown now needs, and at least its least size; in a shown
    // window that grows for its pages, the window grown for it too.
    void Fit();

    // A window whose pages are made as they are first chosen, not when it opens, cannot be sized
    // for them beforehand: shown, it grows for a page that needs more room than the view gives,
    // as far as its screen has room, and moves to stay whole on the screen; the page scrolls for
    // the rest. It never shrinks, so going back to a smaller page moves nothing.
    void SetGrowWindow(bool grow) { mGrow = grow; }

    // The least size each page needs, the largest of them in either direction: what the
    // view shows whole.
    static QSize Needed(const QList<QWidget*>& pages);

    // Sizes the window (not shown yet) so that the view shows a page of that size whole, as far
    // as the window's screen has room for it, its frame included; never below the window's own
    // least size.
    void SizeWindowFor(const QSize& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* mView;
    QWidget* mArea;
    std::function<QWidget*()> mShown;
    // The area's least size before any page asked for more.
    QSize mLeast;
    bool mGrow = false;
};
