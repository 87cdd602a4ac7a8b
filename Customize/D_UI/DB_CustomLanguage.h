#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomLanguageBase.h"

#include <QUuid>

class QTreeWidgetItem;

// The languages page: the user adds, changes and removes his own languages; shipped ones
// are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomLanguage : public DB_CustomLanguageBase
{
    Q_OBJECT

public:
    explicit DB_CustomLanguage(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomLanguage() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    // 0 while a new record is entered, 1 while the selected one is edited.
    int GetEditMode() const { return mEditMode; }
    bool GetEditable() const { return mEditable; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);

protected:
    void FillList();
    void LoadRecord();
    void ClearForNew();
    // The new record's GUID; null when nothing was written.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    void SetEditEnabled(bool enabled);

    QUuid mRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;
};
