#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomFeatBase.h"

#include <QString>
#include <QUuid>

class QTreeWidgetItem;

// The feats page: the user adds, changes and removes his own feats, their prerequisites and
// the classes that have them as bonus feats. Shipped feats are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomFeat : public DB_CustomFeatBase
{
    Q_OBJECT

public:
    explicit DB_CustomFeat(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomFeat() override;

    void ActivatePage() override;

    // The texts of the spellcasting kinds of requirement kinds 22 and 23, by magic kind.
    static QString MagicKindName(int kind);
    // The text of the Data column of a requirement row: kind, Data, SubData, the joined
    // skill, feat, ability and class names, and DataGuid.
    static QString RequirementText(int kind, int data, int subData, const QString& skillName, const QString& featName,
                                   const QString& statName, const QString& className, const QUuid& dataGuid);

public slots:
    void deleteReq();
    void acceptReq();
    void reqRecordSelected(QTreeWidgetItem* item);
    void reqTypeChanged(int index);
    void reqDataChanged(int index);
    void addBonusClass();
    void deleteBonusClass();
    void bonusClassRecordSelected(QTreeWidgetItem* item);
    void slot_bonus();

protected:
    void FillList() override;
    void FillTypeCombos();
    void UpdateAuxTab();
    void FillBonusClassCombo();
    void FillBonusClassList();
    void UpdateBonusClassButtons();
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Feat; }
    void RecordsChanged() override;
    // Mode 0 while a new feat is entered: its tabs stay off until it is stored.
    void EditModeChanged(int mode) override;

    void FillRequirementList();
    void SetRequirementEditEnabled(bool enabled);
    void UpdateRequirementButtons();
    void InsertRequirement();
    void DeleteRequirement();
    // The requirement kind in mReqType; -1 without one.
    int RequirementKind() const;
};
