/*
 * Builds the dialog's grid. A two-column list spans the top row. Below it, a spacer pushes Remove
 * and OK to the right. Remove starts disabled and OK accepts the dialog. languageChange sets every
 * visible text and has to run after all widgets exist.
 */
#include "editor/common/DetailsBase.h"

#include "editor/common/DialogFlags.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QtGlobal>

DetailsBase::DetailsBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to "DetailsBase".
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("DetailsBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    DetailsBaseLayout = new QGridLayout(this);
    DetailsBaseLayout->setObjectName(QStringLiteral("DetailsBaseLayout"));

    mDetailsList = new QTreeWidget(this);
    mDetailsList->setObjectName(QStringLiteral("mDetailsList"));
    mDetailsList->setColumnCount(2);
    mDetailsList->setAllColumnsShowFocus(true);
    mDetailsList->setRootIsDecorated(false);
    // The list spans all three grid columns, above the spacer and both buttons.
    DetailsBaseLayout->addWidget(mDetailsList, 0, 0, 1, 3);

    DetailsBaseLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);

    mRemoveButton = new QPushButton(this);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mRemoveButton->setEnabled(false);
    DetailsBaseLayout->addWidget(mRemoveButton, 1, 1);

    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    DetailsBaseLayout->addWidget(mOkButton, 1, 2);

    // Texts are set before sizing, so the size hint counts the button labels.
    languageChange();
    // Opens at 314 by 243 unless the layout's least size needs more in either direction.
    resize(QSize(314, 243).expandedTo(minimumSizeHint()));

    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
}

DetailsBase::~DetailsBase() = default;

void DetailsBase::languageChange()
{
    setWindowTitle(tr("Details"));
    mDetailsList->setHeaderLabels({tr("Name"), tr("Value")});
    mOkButton->setText(tr("&OK"));
    mRemoveButton->setText(tr("&Remove"));
}

void DetailsBase::ItemSelected(QTreeWidgetItem*) { qWarning("DetailsBase::ItemSelected(QListViewItem *): Not implemented yet!"); }
