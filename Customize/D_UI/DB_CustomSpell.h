#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomSpellBase.h"
#include "Customize/D_UI/DB_Records.h"

#include <QUuid>

class QTreeWidgetItem;

// The spells page: every spell of the loaded sets, the shipped ones read-only; the user adds,
// changes and removes his own, and keeps the level a spell has for each class, domain or
// psionic discipline on the page's tab.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomSpell : public DB_CustomSpellBase
{
    Q_OBJECT

public:
    explicit DB_CustomSpell(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomSpell() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mGuid; }
    // 0 while a new spell is entered, 1 otherwise.
    int GetMode() const { return mMode; }
    bool IsUserRecord() const { return mIsUserRecord; }

    // The abbreviations of the component bits, "V, S, M" for 7.
    static QString ComponentsText(int components);

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_tab_add();
    void slot_tab_delete();
    void slot_tab_class(int);
    void slot_tab_domain(int);
    void slot_tab_discipline(int);
    void slot_tab_selected(QTreeWidgetItem* item);

protected:
    void FillList();
    void FillCombos();
    void ShowRecord();
    void SetMode(int mode);
    void PrepareNewRecord();
    void EnableEditing(bool enabled);
    // The new spell's GUID; null when nothing was written.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();

    void FillLevelChoices();
    void FillLevelList();
    void UpdateLevelButtons();

private:
    QList<DB_Records::Field> CurrentFields() const;
    // The texts of a spell row from the widgets.
    QStringList RowTexts(const QString& setName, const QString& components) const;

    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    // The fields as the spell was shown: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
