#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharBioFrameBase.h"
#include "editor/character/PortraitFrame.h"

class QListWidgetItem;

// The Bio page: names, hair and eyes, age, height and weight with random rolls, the portrait,
// and for monsters alignment and gender.
class VALTOR_EDITOR_EXPORT CharBioFrame : public CharBioFrameBase, public PortraitFrame
{
    Q_OBJECT

public:
    CharBioFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    int GetHelpId() override;

    // PortraitFrame.
    DCharRaceBase* GetCharRaceBase() override;
    QListWidget* GetFileList() override { return mFromList; }
    QLabel* GetPreviewLabel() override { return mPortrait; }
    QComboBox* GetFolderCombo() override { return mActiveType; }

public slots:
    void AgeChanged(int age);
    void HeightFeetChanged(int feet);
    void HeightInchesChanged(int inches);
    void WeightChanged(int pounds);
    void PickRandomAge();
    void PickRandomHeight();
    void PickRandomWeight();
    void PickRandomLinked();
    void AlignmentChanged(int index);
    void GenderChanged(int id);
    void ActiveTypeChanged_Slot(int index);
    void FromItemChanged_Slot(QListWidgetItem* item);
    void CharNameChanged(const QString& text);
    void PlayerNameChanged(const QString& text);
    void HairChanged(const QString& text);
    void EyesChanged(const QString& text);

private:
    bool IsMonster() const;
    bool IsPlainMonster() const;
    // Rolls height and weight on the race's dice and keeps the asked ones.
    void PickRandomBody(bool height, bool weight);
    void FillAlignmentCombo();
    // Writes the shown alignment into the character; true when the stored one changed.
    bool ApplyAlignment();
    void RefreshHeight();
    void RefreshWeight();
};
