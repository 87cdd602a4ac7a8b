#pragma once

#include "Customize/customize_export.h"
#include "System/UIDocFrame.h"

class QFrame;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QWidget;

// The form of the customisation window's frame: the kinds list with the close button on the
// left, the page area on the right, a splitter between them.
class VALTOR_CUSTOMIZE_EXPORT DB_WindowFrameBase : public UIDocFrame
{
    Q_OBJECT

public:
    explicit DB_WindowFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_WindowFrameBase() override;

    QSplitter* Splitter7;
    QWidget* Layout10;
    QListWidget* mFrameList;
    QPushButton* mCloseButton;
    // The pages are its children, sized by hand; it lies in a view that scrolls a page larger
    // than the window shows.
    QFrame* mLocFrame;
    QScrollArea* mPageView;
};
