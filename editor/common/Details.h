#pragma once

#include "editor/editor_export.h"
#include "editor/common/DetailsBase.h"

// The breakdown behind a figure (statistics modifiers, an item's details), shown as name and
// value rows that the caller adds to mDetailsList before running the dialog. Rows the owner
// lets the user remove carry their index among the removable rows as data (0, 1, 2 ...),
// the others -1; each removal is passed to the owner before the row goes.
class VALTOR_EDITOR_EXPORT Details : public DetailsBase
{
    Q_OBJECT

public:
    using RemoveCallback = void (*)(QWidget* owner, QTreeWidgetItem* row);

    // Without both owner and callback the dialog only shows: no Remove button. style: the
    // window style number of GetStyle.
    Details(QWidget* parent, const char* name, bool modal, int flags, int style, QWidget* owner = nullptr,
            RemoveCallback callback = nullptr);
    ~Details() override;

public slots:
    void RemoveDetail();
    void DetailItemSelected(QTreeWidgetItem* row);

private:
    QWidget* mOwner = nullptr;
    RemoveCallback mCallback = nullptr;
};
