/*
 * Builds the class feature dialog's widgets and lays them out: the feature list fills the top, a
 * grid editor below it holds the feature, level, data and variable choices with Add and Remove,
 * and Cancel and OK sit at the bottom right under a rule. It only makes and places widgets; it
 * connects no signals and fills no list or combo, so wiring and loading are left to a derived
 * dialog.
 */
#include "Customize/ClassFeatureBase.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

ClassFeatureBase::ClassFeatureBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // A null name falls back to the class name rather than reaching fromLatin1.
    setObjectName(QString::fromLatin1(name != nullptr ? name : "ClassFeatureBase"));
    setModal(modal);
    setWindowTitle(tr("Select Class Features: "));
    resize(560, 460);

    mFeatureList = new QTreeWidget(this);
    mFeatureList->setObjectName(QStringLiteral("mFeatureList"));
    mFeatureList->setColumnCount(5);
    mFeatureList->setHeaderLabels({tr("Level"), tr("Feature"), tr("Group"), tr("Data"), tr("Info")});
    // No tree decoration: the list holds flat rows only.
    mFeatureList->setRootIsDecorated(false);
    mFeatureList->setAllColumnsShowFocus(true);

    TextLabel1 = new QLabel(tr("Feature:"), this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    mFeature = new QComboBox(this);
    mFeature->setObjectName(QStringLiteral("mFeature"));
    TextLabel2 = new QLabel(tr("Level:"), this);
    TextLabel2->setObjectName(QStringLiteral("TextLabel2"));
    mSpinLevel = new QSpinBox(this);
    mSpinLevel->setObjectName(QStringLiteral("mSpinLevel"));
    // Levels start at 1; the upper bound stays QSpinBox's default of 99.
    mSpinLevel->setMinimum(1);
    mComboDataGuid = new QComboBox(this);
    mComboDataGuid->setObjectName(QStringLiteral("mComboDataGuid"));
    mSpinVariable1 = new QSpinBox(this);
    mSpinVariable1->setObjectName(QStringLiteral("mSpinVariable1"));
    // The first variable may be negative, so the default range of 0 to 99 is widened to plus or
    // minus 999999.
    mSpinVariable1->setRange(-999999, 999999);
    mComboVariable1 = new QComboBox(this);
    mComboVariable1->setObjectName(QStringLiteral("mComboVariable1"));
    mComboVariable2 = new QComboBox(this);
    mComboVariable2->setObjectName(QStringLiteral("mComboVariable2"));
    mAddButton = new QPushButton(tr("&Add"), this);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    // Add and Remove start disabled and nothing in this form enables them.
    mAddButton->setEnabled(false);
    mRemoveButton = new QPushButton(tr("&Remove"), this);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mRemoveButton->setEnabled(false);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    mCancelButton = new QPushButton(tr("&Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    mOkButton = new QPushButton(tr("&OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));

    // Four columns: captions in 0, the level and first variable spin boxes in 1, the combos in 2,
    // which alone stretches, and Add and Remove in 3; row 3 holds only the second variable combo,
    // under the first.
    auto* editor = new QGridLayout;
    editor->addWidget(TextLabel1, 0, 0);
    editor->addWidget(mFeature, 0, 1, 1, 2);
    editor->addWidget(mAddButton, 0, 3);
    editor->addWidget(TextLabel2, 1, 0);
    editor->addWidget(mSpinLevel, 1, 1);
    editor->addWidget(mComboDataGuid, 1, 2);
    editor->addWidget(mRemoveButton, 1, 3);
    editor->addWidget(mSpinVariable1, 2, 1);
    editor->addWidget(mComboVariable1, 2, 2);
    editor->addWidget(mComboVariable2, 3, 2);
    editor->setColumnStretch(2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(mCancelButton);
    bottom->addWidget(mOkButton);

    // The list gets stretch 1, so extra height goes to it while the editor and buttons keep their
    // size.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mFeatureList, 1);
    layout->addLayout(editor);
    layout->addWidget(Line1);
    layout->addLayout(bottom);
}

ClassFeatureBase::~ClassFeatureBase() = default;
