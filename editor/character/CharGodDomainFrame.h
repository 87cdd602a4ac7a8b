#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharGodDomainFrameBase.h"

#include <QUuid>

// The God and Domains page: the character's deity, and the domains its classes grant with
// their granted powers; taking the War domain asks for the deity's weapon.
class VALTOR_EDITOR_EXPORT CharGodDomainFrame : public CharGodDomainFrameBase
{
    Q_OBJECT

public:
    CharGodDomainFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;
    // Shows the help text of the deity or domain last chosen.
    void ClearHelpText() override;

public slots:
    void PerformAction(int id) override;
    void PerformAction2(int id) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void FromItem2Selected(QTreeWidgetItem* item) override;
    void ToItem2Selected(QTreeWidgetItem* item) override;
    void FromItemHelp(QTreeWidgetItem* item) override;
    void ToItemHelp(QTreeWidgetItem* item) override;
    void FromItem2Help(QTreeWidgetItem* item) override;
    void ToItem2Help(QTreeWidgetItem* item) override;
    void EnforcePrereqChanged(bool on) override;

private:
    bool HasDomains() const;
    void FillGodList();
    void UpdateGodStates();
    void FillGodToList();
    void AddGodRow(const QUuid& god);
    void AddGod();
    void RemoveGod();
    void UpdateGodButtons();
    void FillDomainList();
    void UpdateDomainStates();
    void FillDomainToList();
    void AddDomainRow(const QUuid& domain);
    void AddDomain();
    void RemoveDomain();
    void PickDeityWeapon();
    void UpdateDomainButtons();
    void UpdatePoints();
    void SetHelpGod(const QUuid& god);
    void SetHelpDomain(const QUuid& domain);

    QUuid mHelpGod;
    QUuid mHelpDomain;
};
