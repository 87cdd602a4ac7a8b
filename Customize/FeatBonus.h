#pragma once

#include "Customize/customize_export.h"
#include "System/DInfo.h"
#include "Customize/FeatBonusBase.h"

#include <QUuid>

// One row of "[info Feat Bonuses]": a bonus a feat grants.
class VALTOR_CUSTOMIZE_EXPORT DFeatBonusInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DFeatBonusInfo)

public:
    DFeatBonusInfo() = default;
    DFeatBonusInfo(const DFeatBonusInfo&) = default;
    DFeatBonusInfo& operator=(const DFeatBonusInfo&) = default;
    ~DFeatBonusInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    const QUuid& GetFeatGuid() const { return mId; }
    int GetType() const { return mTypeId; }
    void SetType(int type) { mTypeId = type; }
    int GetTarget() const { return mTarget; }
    void SetTarget(int target) { mTarget = target; }
    const QUuid& GetSkillGuid() const { return mSkillGuid; }
    void SetSkillGuid(const QUuid& guid) { mSkillGuid = guid; }
    int GetBonus() const { return mBonus; }
    void SetBonus(int bonus) { mBonus = bonus; }

private:
    QUuid mId;
    int mTypeId = 1;
    int mTarget = 0;
    QUuid mSkillGuid;
    int mBonus = 0;
};

// The bonuses one feat grants, rows of "[info Feat Bonuses]" under the feat's GUID. Bonuses
// of value 0 are not written.
class VALTOR_CUSTOMIZE_EXPORT FeatBonus : public FeatBonusBase
{
    Q_OBJECT

public:
    FeatBonus(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~FeatBonus() override;

    // What the feat page's Bonus button does: the dialog for the feat, modal over the page,
    // deleted when it closes. Returns the dialog's result.
    static int Edit(QWidget* page, const QUuid& feat, const QString& name, bool editable);

    DFeatBonusInfo* GetFeatBonusAt(int index) const;

public slots:
    void slot_type(int index);
    void slot_skill(int index);

protected:
    int BonusTable() const override;
    FCObject* ReadBonus(odbc::ResultSet* row) const override;
    FCObject* MakeBonus() const override;
    bool InsertOf(const FCObject* bonus, DB_Records::Sql& sql) const override;
    bool RowTexts(const FCObject* bonus, QStringList& texts) const override;
};
