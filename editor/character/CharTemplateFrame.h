#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharTemplateFrameBase.h"

#include <QUuid>

class QTreeWidgetItem;
class UIListViewGuidItem;

// The "Templates" page: creature templates applied to the character in order and removed
// in the reverse order, each within its requirements while they are enforced.
class VALTOR_EDITOR_EXPORT CharTemplateFrame : public CharTemplateFrameBase
{
    Q_OBJECT

public:
    CharTemplateFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);
    void EnforcePrereqChanged(bool checked);
    void showRequirements();
    void FromItemHelp(QTreeWidgetItem* item);

private:
    void FillFromList();
    void FillToList();
    void UpdateFromListStates();
    void UpdateActionButtons();
    // True when the template was applied or removed.
    bool AddSelectedTemplate();
    bool RemoveSelectedTemplate();
    // The applied template's row stays unusable when the template cannot come off again.
    void MarkPermanent(UIListViewGuidItem* row);

    QUuid mHelpTemplate;
};
