#pragma once

#include "Customize/customize_export.h"
#include <QFrame>

// The base of every page of the customisation window. The window calls ActivatePage each
// time it shows the page, under a wait cursor the window sets and ends itself.
class VALTOR_CUSTOMIZE_EXPORT DB_Frame : public QFrame
{
    Q_OBJECT

public:
    explicit DB_Frame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_Frame() override;

    virtual void ActivatePage() = 0;
};
