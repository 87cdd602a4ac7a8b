#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharLangFrameBase.h"

#include <QUuid>

class DChosenLanguage;
class QTreeWidgetItem;

// The "Languages" page: languages learned with bonus language points or Speak Language
// points, forgotten one by one or all at once; languages known from before stay.
class VALTOR_EDITOR_EXPORT CharLangFrame : public CharLangFrameBase
{
    Q_OBJECT

public:
    CharLangFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;
    void ClearHelpText() override;

public slots:
    void PerformAction(int id);
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);
    void EnforceMax(bool);

private:
    void FillFromList();
    bool IsLanguageAvailable(const QUuid& language);
    void UpdateFromStates();
    void FillToList();
    // The character's languages in the order of its language map.
    QList<DChosenLanguage*> KnownLanguages() const;
    void AddKnownLanguageRow(DChosenLanguage* language);
    void UpdatePoints();
    void UpdateButtons();
    void AddBonusLanguage();
    void AddSkillLanguage();
    void AddLanguage(bool fromSkill);
    void RemoveSelectedLanguage();
    void ClearLanguages();
    void SetHelpLanguage(const QUuid& language);
    // The known languages with their flags: what an action may change.
    QString LanguageSignature() const;

    QUuid mHelpLanguage;
};
