#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QGridLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the details dialog: a two-column list of names and values with OK and Remove.
class VALTOR_EDITOR_EXPORT DetailsBase : public QDialog
{
    Q_OBJECT

public:
    // flags: the window flags number of DialogFlags.
    DetailsBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~DetailsBase() override;

    QTreeWidget* mDetailsList;
    QPushButton* mOkButton;
    QPushButton* mRemoveButton;

public slots:
    virtual void ItemSelected(QTreeWidgetItem* item);

protected:
    QGridLayout* DetailsBaseLayout;

    virtual void languageChange();
};
