#pragma once

#include "System/system_export.h"
#include "System/FCReport.h"

// A message box of FCReport that the caller dresses (style, size) before it runs; tests'
// hooks see it as any other message. What prepare gives the box as children goes with it.
class VALTOR_SYSTEM_EXPORT FCReportStyled
{
public:
    using Prepare = std::function<void(QMessageBox&)>;
    static QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                           const Prepare& prepare);
};
