#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharAnimalFrameBase.h"

#include <QElapsedTimer>
#include <QUuid>

class AnimalItem;
class DChosenAnimal;
class DMonsterFileObject;

// The Companions page: familiars, mounts and companions of the character, picked among the
// monster documents that may be that kind of animal. Which monsters may be any kind is kept in
// the rules database's companion cache, rebuilt from the monster documents when it is empty.
class VALTOR_EDITOR_EXPORT CharAnimalFrame : public CharAnimalFrameBase
{
    Q_OBJECT

public:
    CharAnimalFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;

    // How the last fill of the candidates got them: from the cache, or by a rebuild.
    bool LastFillRebuiltCache() const { return mLastFillRebuilt; }

public slots:
    void PerformAction(int id) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void AnimalTypeChanged(int index) override;
    void NameChanged(const QString& text) override;
    void ClearCache() override;

private:
    int CurrentKind() const;
    void FillAnimalTypes();
    void FillAnimalList(int kind);
    // True when the entry's companion kinds are known (its monster loaded once for it).
    bool InitializeEntry(DMonsterFileObject* entry);
    // As InitializeEntry, but a monster that may be no animal is only read, not kept loaded.
    bool InitializeEntryFromDocument(DMonsterFileObject* entry);
    void AddCandidateRow(DMonsterFileObject* entry);
    void Progress(int& done, int count, int& shown);
    void UpdateFromStates();
    void FillToList();
    AnimalItem* AddAnimalRow(DChosenAnimal* animal);
    void UpdateButtons();
    void AddAnimal();
    void RemoveAnimal();
    void ShowRequirements();
    void OpenAnimal();

    bool mLastFillRebuilt = false;
    // Since the fill began or its progress was last shown.
    QElapsedTimer mProgressShown;
};
