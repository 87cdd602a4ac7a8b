#pragma once

#include "core/core_export.h"
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

// The wait cursor for the time a document is written; nothing without a GUI application.
class VALTOR_CORE_EXPORT DOutputWaitCursor
{
public:
    DOutputWaitCursor() : mShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (mShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~DOutputWaitCursor()
    {
        if (mShown)
            QGuiApplication::restoreOverrideCursor();
    }
    DOutputWaitCursor(const DOutputWaitCursor&) = delete;
    DOutputWaitCursor& operator=(const DOutputWaitCursor&) = delete;

private:
    bool mShown;
};
