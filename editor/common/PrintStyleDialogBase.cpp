/*
 * Builds the output style form: a combo box of styles above a default "Continue..." button that
 * accepts the dialog. The combo box starts empty here; filling it is left to the subclass.
 */
#include "editor/common/PrintStyleDialogBase.h"

#include "editor/common/DialogFlags.h"
#include "editor/common/EntryWidths.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

PrintStyleDialogBase::PrintStyleDialogBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("PrintStyleDialogBase"));
    setModal(modal);
    setSizeGripEnabled(false);
    DialogFlags::Apply(this, flags);

    PrintStyleDialogBaseLayout = new QVBoxLayout(this);
    PrintStyleDialogBaseLayout->setObjectName(QStringLiteral("PrintStyleDialogBaseLayout"));

    mStyles = new QComboBox(this);
    mStyles->setObjectName(QStringLiteral("mStyles"));
    // Shows up to ten styles before the popup scrolls.
    mStyles->setMaxVisibleItems(10);
    PrintStyleDialogBaseLayout->addWidget(mStyles);

    PushButton3 = new QPushButton(this);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setDefault(true);
    PrintStyleDialogBaseLayout->addWidget(PushButton3);

    // Texts are set before sizing so the width can fit the translated title and button text.
    languageChange();
    resize(QSize(215, 84).expandedTo(minimumSizeHint()));
    FitWidthToTitle(this);

    // Continue is the only button that accepts; being the default button, Enter accepts too.
    connect(PushButton3, &QPushButton::clicked, this, &QDialog::accept);
}

PrintStyleDialogBase::~PrintStyleDialogBase() = default;

void PrintStyleDialogBase::languageChange()
{
    setWindowTitle(tr("Select Output Style"));
    PushButton3->setText(tr("&Continue..."));
}
