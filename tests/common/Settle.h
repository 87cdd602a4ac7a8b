#pragma once

// Waits for a window to settle before a test looks at it or takes its picture.

#include <QHeaderView>
#include <QList>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <optional>

// The places and sizes of the window and its visible widgets, and the widths of the columns of
// its visible lists (fitted to their rows once the event loop comes back).
inline QList<QRect> WidgetPlaces(const QWidget* window)
{
    QList<QRect> all{window->geometry()};
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        all << widget->geometry();
        if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            for (int section = 0; section < header->count(); ++section)
                all << QRect(header->sectionPosition(section), section, header->sectionSize(section), 1);
    }
    return all;
}

// A document window's pages, placed by hand in its page area, are as large as the area; the
// window sizes them on its next check when the area changed without the window.
inline bool PagesFitTheirArea(const QWidget* window)
{
    for (const QWidget* area : window->findChildren<QWidget*>(QStringLiteral("mLocationFrame"))) {
        if (!area->isVisible() || area->layout() != nullptr)
            continue;
        for (const QWidget* page : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (page->isVisible() && page->size() != area->size().expandedTo(page->minimumSize()).boundedTo(page->maximumSize()))
                return false;
    }
    return true;
}

// Waits until the window's widgets keep their places and sizes for two turns of the event loop:
// a list filled or measured late widens its page, the page its window, one step after the other,
// and the window system resizes a window a moment after it asked; the pages of a document window
// fill their area. False when they still move at the timeout.
[[nodiscard]] inline bool Settled(const QWidget* window, int timeout = 10000)
{
    std::optional<QList<QRect>> last;
    int still = 0;
    return QTest::qWaitFor(
        [window, &last, &still] {
            QList<QRect> now = WidgetPlaces(window);
            still = last.has_value() && *last == now ? still + 1 : 0;
            last = std::move(now);
            return still >= 2 && PagesFitTheirArea(window);
        },
        timeout);
}
