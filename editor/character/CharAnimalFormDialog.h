#pragma once

#include "editor/editor_export.h"

#include <QDialog>

class DCharacter;
class DFileObject;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The animal form a template asks for when it is added (a lycanthrope's): the bestiary's animals
// within one size of the creature, with their hit dice and size, and whether the creature was
// born a lycanthrope or made one.
class VALTOR_EDITOR_EXPORT CharAnimalFormDialog : public QDialog
{
    Q_OBJECT

public:
    CharAnimalFormDialog(QWidget* parent, const DCharacter* creature, const QString& templateName);

    // The chosen animal's race document, or null; the document manager keeps it.
    DFileObject* GetAnimal() const;
    // Born to it (a natural lycanthrope) rather than made one (afflicted).
    bool IsNatural() const;

    QLabel* mPrompt;
    QTreeWidget* mAnimals;
    QCheckBox* mNatural;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

private:
    void FillAnimals(int size);
    void UpdateButtons();
};
