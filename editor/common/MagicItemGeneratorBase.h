/*
 * Declares the magic item dialog's form as public widget pointers and virtual slots, so
 * MagicItemGenerator can fill the widgets and supply its own slot bodies. The Intel_ members make
 * up the Intelligent tab, and the Curse members make up the curse controls.
 */
#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the magic item dialog: the tabs of the item, its mind and its curse above the
// list of what the item now is, and OK and Cancel. Flags are the window flags numbers of DialogFlags.
class VALTOR_EDITOR_EXPORT MagicItemGeneratorBase : public QDialog
{
    Q_OBJECT

public:
    MagicItemGeneratorBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~MagicItemGeneratorBase() override;

    QSplitter* Splitter2;
    QTabWidget* mTabs;
    QWidget* mItemTab;
    QFrame* mLocationFrame;
    QWidget* mIntelTab;
    // Intel_SetStatus shows or hides the tab's scores, lists and labels according to this box.
    QCheckBox* mIntelStatus;
    QLabel* Intel_IntLabel;
    QLabel* Intel_WisLabel;
    QLabel* Intel_ChaLabel;
    QSpinBox* mIntel_INT;
    QSpinBox* mIntel_WIS;
    QSpinBox* mIntel_CHA;
    // Each label shows the ability modifier of the score beside it, from
    // DHandBook::GetAbilityModifier.
    QLabel* mIntel_INTMod;
    QLabel* mIntel_WISMod;
    QLabel* mIntel_CHAMod;
    QLabel* Intel_EgoLabel;
    // UpdateEgo fills this label from the record, or from the mind when there is no record.
    QLabel* mIntelEgo;
    QLabel* Intel_AlignLabel;
    QComboBox* mIntelAlignment;
    QCheckBox* mIntelReadLanguages;
    QCheckBox* mIntelReadMagic;
    QComboBox* mIntelCategory;
    // Lists the choices offered in the current category, while mIntelToList lists those the mind
    // holds; offered rows already held are marked unusable.
    QTreeWidget* mIntelFromList;
    QTreeWidget* mIntelToList;
    QGroupBox* mIntelActionButtonGroupBox;
    QButtonGroup* mIntelActionButtonGroup;
    QPushButton* mIntelAddButton;
    QPushButton* mIntelRemoveButton;
    QPushButton* mIntelClearButton;
    QLabel* LabelIntelPts;
    // Shows the languages left to choose, and only on the Languages category.
    QLabel* mIntelPoints;
    QWidget* tab;
    QCheckBox* mCurseStatus;
    QComboBox* mCurseType;
    QComboBox* mCurseSubType;
    QComboBox* mCurseDesc;
    QLabel* mCurseDescLabel;
    QTreeWidget* mGeneratedList;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;

public slots:
    // MagicItemGenerator gives these slots their bodies; each Intel_ slot returns early while the
    // dialog has no mind.
    virtual void CurseStatusChanged(bool on);
    virtual void CurseSubTypeChanged(int index);
    virtual void CurseTypeChanged(int index);
    virtual void Intel_AlignmentChanged(int index);
    virtual void Intel_CHAChanged(int value);
    virtual void Intel_CategoryChanged(int index);
    virtual void Intel_FromListSelected(QTreeWidgetItem* item);
    virtual void Intel_INTChanged(int value);
    virtual void Intel_PerformAction(int id);
    virtual void Intel_StatusChanged(bool on);
    virtual void Intel_ToListSelected(QTreeWidgetItem* item);
    virtual void Intel_ToggleReadLanguages(bool on);
    virtual void Intel_ToggleReadMagic(bool on);
    virtual void Intel_WISChanged(int value);
    virtual void CurseDescriptionChanged(const QString& text);

protected:
    virtual void languageChange();
};
