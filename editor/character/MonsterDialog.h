#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/character/MonsterDialogBase.h"

class DCharacter;
class DFileObject;
class MonsterRaceItem;
class QTreeWidgetItem;

// New Monster: lists every race document of the loaded source sets, grouped by the
// comma-separated parts of the names, with the creature type and source set; OK makes a
// new character of the chosen race.
class VALTOR_EDITOR_EXPORT MonsterDialog : public MonsterDialogBase
{
    Q_OBJECT

public:
    MonsterDialog(QWidget* parent, const char* name, bool modal, int flags);
    ~MonsterDialog() override;

    // The argument is not used.
    void Setup(DCharacter* character);
    // Null unless accepted; not retained for the caller.
    DCharacter* GetCharacter() const { return mCharacter.get(); }
    // Never set by the dialog: always null.
    DFileObject* GetCharacterTemplate() const { return mTemplate.get(); }
    QObject* qObject() { return this; }

protected:
    void FillRaceList();
    // Every column as wide as its longest text, folded rows too; the dialog widens for them.
    void FitColumns();
    MonsterRaceItem* insertName(const QString& name);
    void accept() override;

protected slots:
    void FromItemSelected(QTreeWidgetItem* item);

private:
    FCRef<DCharacter> mCharacter;
    FCRef<DFileObject> mTemplate;
};

// Monster Advancement: the race's advancement table and the new number of hit dice, from one
// above the monster's level to the race's largest.
class ContentColumns;

class VALTOR_EDITOR_EXPORT MonsterAdvanceDialog : public MonsterAdvanceDialogBase
{
    Q_OBJECT

public:
    MonsterAdvanceDialog(QWidget* parent, const char* name, bool modal, int flags);

    void Setup(DCharacter* character);
    float GetNewHitDice() const;

protected:
    void accept() override;

private:
    ContentColumns* mColumns = nullptr;
};
