/*
 * Builds the Companions form in code, with no designer file. A type combo sits above the
 * single-column candidate tree, a column of four buttons sits beside it with the Clear Cache
 * button at the bottom, and the two-column tree of chosen animals sits above a name row. All of
 * these are arranged on one grid. The buttons belong to a QButtonGroup with ids 0 to 3, so a
 * subclass can handle all four through one idClicked connection. The virtual slots in the header
 * do nothing until a subclass overrides them.
 */
#include "editor/character/CharAnimalFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The context is "CharAnimalFrameBase", so these strings are translated under this class's name
// whatever subclass builds the form.
QString Tr(const char* text) { return QCoreApplication::translate("CharAnimalFrameBase", text); }

// Needs the box's layout to exist already: the QVBoxLayout is made before the first call. The id
// given here is what idClicked sends.
QPushButton* Button(QGroupBox* box, QButtonGroup* group, const char* name, const char* text, int id)
{
    auto* button = new QPushButton(Tr(text), box);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    box->layout()->addWidget(button);
    return button;
}
} // namespace

CharAnimalFrameBase::CharAnimalFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharAnimalFrameBase", flags)
{
    setWindowTitle(Tr("QFrameForm"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(595, 365);

    TextLabel1 = new QLabel(Tr("Type:"), this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mAnimalType = new QComboBox(this);
    mAnimalType->setObjectName(QStringLiteral("mAnimalType"));
    mAnimalType->setEditable(false);
    mAnimalType->setMinimumSize(195, 22);

    mFromList = new QTreeWidget(this);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    mFromList->setColumnCount(1);
    mFromList->setHeaderLabels({Tr("Animal")});
    mFromList->setRootIsDecorated(false);
    mFromList->setMinimumSize(235, 200);

    mActionButtonGroupBox = new QGroupBox(this);
    mActionButtonGroupBox->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroupBox->setFlat(true);
    // Wide enough for "Requirements" in the skins' fonts.
    mActionButtonGroupBox->setMinimumSize(85, 170);
    mActionButtonGroupBox->setMaximumWidth(105);
    auto* buttons = new QVBoxLayout(mActionButtonGroupBox);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The group is parented to the box, so it lives as long as the buttons.
    mActionButtonGroup = new QButtonGroup(mActionButtonGroupBox);
    mAddButton = Button(mActionButtonGroupBox, mActionButtonGroup, "mAddButton", "&Add", 0);
    mRemoveButton = Button(mActionButtonGroupBox, mActionButtonGroup, "mRemoveButton", "&Remove", 1);
    mRequirementsButton = Button(mActionButtonGroupBox, mActionButtonGroup, "mRequirementsButton", "Re&quirements", 2);
    mOpenButton = Button(mActionButtonGroupBox, mActionButtonGroup, "mOpenButton", "O&pen", 3);
    // The stretch after the four buttons keeps them packed at the top of their column.
    buttons->addStretch(1);

    mClearCacheButton = new QPushButton(Tr("&Clear Cache"), this);
    mClearCacheButton->setObjectName(QStringLiteral("mClearCacheButton"));
    mClearCacheButton->setMinimumSize(85, 26);
    mClearCacheButton->setMaximumWidth(105);

    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setColumnCount(2);
    mToList->setHeaderLabels({Tr("Animal"), Tr("Type")});
    mToList->setRootIsDecorated(false);
    mToList->setMinimumSize(235, 180);

    auto* nameBox = new QWidget(this);
    nameBox->setObjectName(QStringLiteral("Layout1"));
    auto* nameLayout = new QHBoxLayout(nameBox);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    mAnimalNameLabel = new QLabel(Tr("Name:"), nameBox);
    mAnimalNameLabel->setObjectName(QStringLiteral("mAnimalNameLabel"));
    mAnimalNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mAnimalName = new QLineEdit(nameBox);
    mAnimalName->setObjectName(QStringLiteral("mAnimalName"));
    mAnimalName->setMinimumSize(195, 22);
    nameLayout->addWidget(mAnimalNameLabel);
    nameLayout->addWidget(mAnimalName);

    // Columns: 0 holds the label; 1 holds the combo and, with column 0, the candidate list
    // spanning rows 1 and 2; 2 holds the buttons in row 1 and Clear Cache in row 2; 3 holds the
    // chosen animals and the name row. Columns 1 and 3 and row 1 share all extra space.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(TextLabel1, 0, 0);
    layout->addWidget(mAnimalType, 0, 1);
    layout->addWidget(mFromList, 1, 0, 2, 2);
    layout->addWidget(mActionButtonGroupBox, 1, 2);
    layout->addWidget(mClearCacheButton, 2, 2, Qt::AlignBottom);
    layout->addWidget(mToList, 1, 3);
    layout->addWidget(nameBox, 2, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(1, 1);

    // Tab order runs from the type combo to the candidates, then Add, Remove and the chosen list.
    setTabOrder(mAnimalType, mFromList);
    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mToList);
}
