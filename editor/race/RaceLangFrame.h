#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceLangFrameBase.h"

#include <QUuid>

class DChosenLanguage;
class QTreeWidgetItem;

// The languages every member of the race knows (automatic) and those a member may learn
// (bonus); a language clicked in any list shows its help text.
class VALTOR_EDITOR_EXPORT RaceLangFrame : public RaceLangFrameBase
{
    Q_OBJECT

public:
    RaceLangFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    // Shows the help text of the language last selected or clicked.
    void ClearHelpText() override;
    QUuid GetHelpLanguage() const { return mHelpLanguage; }

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void FromItem2Selected(QTreeWidgetItem* item);
    void PerformAction2(int id);
    void ToItem2Selected(QTreeWidgetItem* item);
    void ItemHelp(QTreeWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void UpdateFromStates(QTreeWidget* fromList);
    void FillToList();
    void FillBonusList();
    void UpdateButtons(QTreeWidget* fromList, QTreeWidget* toList);
    void AddLanguageRow(DChosenLanguage* language);
    void AddBonusRow(const QUuid& language);
    void SetHelpLanguage(const QUuid& language);

private:
    void AddBonus(QTreeWidgetItem* row);

    QUuid mHelpLanguage;
};
