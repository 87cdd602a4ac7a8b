#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomSpellBase.h"
#include "Customize/D_UI/DB_Records.h"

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

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }

    // The abbreviations of the component bits, "V, S, M" for 7.
    static QString ComponentsText(int components);

public slots:
    void slot_tab_add();
    void slot_tab_delete();
    void slot_tab_class(int);
    void slot_tab_domain(int);
    void slot_tab_discipline(int);
    void slot_tab_selected(QTreeWidgetItem* item);

protected:
    Upkeep ListUpkeep() const override { return Upkeep::OwnRows; }
    void FillList() override;
    void FillCombos();
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    bool ChoicesMade() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Spell; }
    void RecordRemoved() override;
    void EditModeChanged(int mode) override;

    void FillLevelChoices();
    void FillLevelList();
    void UpdateLevelButtons();

private:
    QList<DB_Records::Field> CurrentFields() const;
    // The texts of a spell row from the widgets.
    QStringList RowTexts(const QString& setName, const QString& components) const;

    // The fields as the spell was shown: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
