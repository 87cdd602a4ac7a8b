#pragma once

#include "editor/editor_export.h"

#include <QObject>

#include <functional>

class QWidget;

// A window's page area whose pages are placed by hand, not by a layout: it grows to the least
// size of the page shown whenever that page asks for more (a list widened for the texts it was
// filled with), and the window laid out around the area grows with it, staying on its screen.
// It never shrinks, so going from page to page does not make the window jump back and forth.
class VALTOR_EDITOR_EXPORT PageAreaFit : public QObject
{
public:
    // shown: the page shown in area, or null.
    PageAreaFit(QWidget* area, std::function<QWidget*()> shown);

    // Grows the area for the page shown now.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mArea;
    std::function<QWidget*()> mShown;
    // The window the area grew in, until the window has grown with it.
    QWidget* mGrowing = nullptr;
};
