#pragma once

#include "D_UI/DB_CustomDomainBase.h"

#include <QUuid>

class QTreeWidgetItem;

// The domains page: the user adds, changes and removes his own cleric domains and links
// them to gods; shipped domains are shown read-only.
class DB_CustomDomain : public DB_CustomDomainBase
{
    Q_OBJECT

public:
    explicit DB_CustomDomain(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomDomain() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    int GetEditMode() const { return mEditMode; }
    bool GetEditable() const { return mEditable; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_tab_add();
    void slot_tab_delete();
    void slot_tab_selected(QTreeWidgetItem* item);

protected:
    void FillList();
    void FillDomainCombos();
    void FillGodList();
    void FillDomainGods();
    void UpdateTabButtons();
    void LoadRecord();
    void ClearForNew();
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    void SetEditEnabled(bool enabled);
    // The god links can be edited only while a stored domain is shown (mode 1).
    void SetEditMode(int mode);

    QUuid mRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;
};
