#pragma once

#include "D_UI/DB_CustomGodBase.h"

#include <QUuid>

class QTreeWidgetItem;

// The gods page: the user adds, changes and removes his own gods, links them to domains and
// opens their favoured weapons; shipped gods are shown read-only.
class DB_CustomGod : public DB_CustomGodBase
{
    Q_OBJECT

public:
    explicit DB_CustomGod(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGod() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    int GetEditMode() const { return mEditMode; }
    bool GetEditable() const { return mEditable; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_addDomain();
    void slot_deleteDomain();
    void slot_domainSelected(QTreeWidgetItem* item);
    void slot_editWeapons();

protected:
    void FillList();
    void FillAlignmentCombo();
    void FillDomainList();
    void FillGodDomains();
    void UpdateDomainButtons();
    void LoadRecord();
    void ClearForNew();
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    void SetEditEnabled(bool enabled);
    // The domain links can be edited only while a stored god is shown (mode 1).
    void SetEditMode(int mode);

    QUuid mRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;
};
