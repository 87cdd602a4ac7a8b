/*
 * Builds the special page's widgets and gives them no behaviour. The kind combo sits above a
 * choose-from list and a feature line edit. A fixed-size column in the middle holds Add, Remove
 * and three number boxes, and the chosen list with an Edit button above it fills the right side.
 * Add and Remove share a button group with ids 0 and 1, while Edit stands apart. The tab order is
 * set explicitly.
 */
#include "editor/race/RaceSpecialFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString SpecialBaseTr(const char* text) { return QCoreApplication::translate("RaceSpecialFrameBase", text); }

// Places the spin box at x 15 and its label at x 0 on row y inside the fixed box, and hands the
// label back through label.
QSpinBox* Param(QWidget* parent, const char* name, int y, QLabel** label, const char* letter)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setGeometry(15, y, 55, 20);
    // The range starts at 0, the value that unused boxes are reset to.
    spin->setRange(0, 9999999);
    // The letter stands where the chosen entry's name takes this number.
    *label = new QLabel(QLatin1Char('&') + QString::fromLatin1(letter), parent);
    (*label)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    (*label)->setGeometry(0, y, 13, 20);
    (*label)->setBuddy(spin);
    // With the buddy set, Alt and the letter move focus to this box, and the tooltip repeats the
    // letter.
    spin->setToolTip(SpecialBaseTr("The number that stands for %1 in the chosen entry").arg(QString::fromLatin1(letter)));
    return spin;
}
} // namespace

RaceSpecialFrameBase::RaceSpecialFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceSpecialFrameBase"));
    resize(595, 365);

    mSpecialType = new QComboBox(this);
    mSpecialType->setObjectName(QStringLiteral("mSpecialType"));
    mSpecialType->setMinimumSize(135, 22);
    // The item order must stay Special Attacks, Special Qualities, Other, because RaceSpecialFrame
    // uses the index as its Kind.
    mSpecialType->addItems({SpecialBaseTr("Special Attacks"), SpecialBaseTr("Special Qualities"), SpecialBaseTr("Other")});

    mFromList = new QTreeWidget(this);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    // This header text is replaced by the shown kind's name once the page fills.
    mFromList->setHeaderLabels({SpecialBaseTr("Special Attack")});
    mFromList->setRootIsDecorated(false);
    mFromList->setMinimumSize(235, 300);
    mFromList->setSortingEnabled(true);
    mFromList->sortByColumn(0, Qt::AscendingOrder);
    mRaceFeature = new QLineEdit(this);
    mRaceFeature->setObjectName(QStringLiteral("mRaceFeature"));
    mRaceFeature->setMinimumSize(235, 22);

    mActionButtonBox = new QWidget(this);
    mActionButtonBox->setObjectName(QStringLiteral("mActionButtonBox"));
    // The box is a fixed 80 by 180. The buttons sit at y 0 and 30, and the 20-high boxes at 80,
    // 115 and 150, so the last box ends at 170 inside the box.
    mActionButtonBox->setFixedSize(80, 180);
    mAddButton = new QPushButton(SpecialBaseTr("&Add"), mActionButtonBox);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mAddButton->setGeometry(0, 0, 80, 26);
    mRemoveButton = new QPushButton(SpecialBaseTr("&Remove"), mActionButtonBox);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mRemoveButton->setGeometry(0, 30, 80, 26);
    // The boxes are children of the button box, so they move with it, and their letters X, Y and Z
    // match the renamed choose-from rows.
    mSpinParam1 = Param(mActionButtonBox, "mSpinParam1", 80, &mParamLabel1, "X");
    mSpinParam2 = Param(mActionButtonBox, "mSpinParam2", 115, &mParamLabel2, "Y");
    mSpinParam3 = Param(mActionButtonBox, "mSpinParam3", 150, &mParamLabel3, "Z");
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // This page's group holds only ids 0 and 1.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);

    mEditButton = new QPushButton(SpecialBaseTr("&Edit"), this);
    mEditButton->setObjectName(QStringLiteral("mEditButton"));
    mEditButton->setFixedSize(80, 26);
    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setHeaderLabels({SpecialBaseTr("Special Attack")});
    mToList->setMinimumSize(240, 300);
    mToList->setSortingEnabled(true);
    mToList->sortByColumn(0, Qt::AscendingOrder);

    auto* left = new QVBoxLayout;
    left->addWidget(mFromList, 1);
    left->addWidget(mRaceFeature);
    auto* edit = new QHBoxLayout;
    edit->addStretch();
    edit->addWidget(mEditButton);
    edit->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(edit);
    right->addWidget(mToList, 1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mSpecialType, 0, 0, Qt::AlignLeft);
    layout->addLayout(left, 1, 0);
    layout->addWidget(mActionButtonBox, 1, 1, Qt::AlignTop);
    // The right column spans both grid rows, so the chosen list runs from the combo's row to the
    // bottom.
    layout->addLayout(right, 0, 2, 2, 1);

    // The tab order runs combo, from-list, feature edit, Add, Remove, chosen list and then Edit,
    // so Edit comes last even though it sits above the list.
    setTabOrder(mSpecialType, mFromList);
    setTabOrder(mFromList, mRaceFeature);
    setTabOrder(mRaceFeature, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mToList);
    setTabOrder(mToList, mEditButton);
}
