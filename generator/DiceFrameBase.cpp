/*
 * Builds the die roller form. GeneratorForm::Build creates the tabs, the stat block page and
 * Close, then page 0 gets a row of expression widgets, a 3x3 grid of quick buttons and the roll
 * tree. The quick buttons are registered in ButtonGroup under ids 1 to 9 and kept in mQuick from
 * index 0. DiceFrame derives from this class and connects the signals; the form has a fixed size
 * of 555 by 500.
 */
#include "generator/DiceFrameBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range is set before the value, so the value is clamped by the intended range and not by
    // the spin box's default one.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

DiceFrameBase::DiceFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : UIDocFrame(parent, name, flags)
{
    // A null name falls back to the class name as the object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("DiceFrameBase"));
    setFrameShape(QFrame::NoFrame);
    // An empty jump text builds no Jump button, so mJumpButton stays null on this form.
    Build(this, tr("Die Roller"), tr("Generate"), QString());
    setFixedSize(555, 500);

    auto* page = new QVBoxLayout(tab);
    auto* expression = new QHBoxLayout;
    // The count of dice runs from 1 to 999 and starts at 1.
    mNumber = SpinBox(tab, "mNumber", 1, 999, 1);
    expression->addWidget(mNumber);
    mDieCombo = new QComboBox(tab);
    mDieCombo->setObjectName(QStringLiteral("mDieCombo"));
    mDieCombo->setMinimumWidth(70);
    expression->addWidget(mDieCombo);
    TextLabel1 = Label(tab, "TextLabel1", QStringLiteral("+"));
    expression->addWidget(TextLabel1);
    // DiceFrame narrows this minimum when a die is chosen in the combo.
    mModifier = SpinBox(tab, "mModifier", -999, 999, 0);
    expression->addWidget(mModifier);
    TextLabel1_2 = Label(tab, "TextLabel1_2", QStringLiteral("x"));
    expression->addWidget(TextLabel1_2);
    // The number of times the expression is rolled, each time as its own row.
    mSets = SpinBox(tab, "mSets", 1, 999, 1);
    expression->addWidget(mSets);
    mRollButton = new QPushButton(tr("&Roll"), tab);
    mRollButton->setObjectName(QStringLiteral("mRollButton"));
    expression->addWidget(mRollButton);
    mAppendCheck = new QCheckBox(tr("&Append"), tab);
    mAppendCheck->setObjectName(QStringLiteral("mAppendCheck"));
    expression->addWidget(mAppendCheck);
    expression->addStretch();
    page->addLayout(expression);

    ButtonGroup = new QButtonGroup(tab);
    ButtonGroup->setObjectName(QStringLiteral("ButtonGroup"));
    auto* quick = new QGridLayout;
    for (int i = 0; i < kQuickCount; ++i) {
        // Button i gets id i + 1 and the mnemonic text "&i+1"; ReadQuickSets later replaces the
        // text.
        auto* button = new QPushButton(QStringLiteral("&%1").arg(i + 1), tab);
        button->setObjectName(QStringLiteral("mQuick%1").arg(i + 1));
        ButtonGroup->addButton(button, i + 1);
        // Buttons fill rows of three: i = 4, which is button 5, sits at row 1, column 1, the
        // centre.
        quick->addWidget(button, i / 3, i % 3);
        mQuick[i] = button;
    }
    page->addLayout(quick);

    mList = new QTreeWidget(tab);
    mList->setObjectName(QStringLiteral("mList"));
    // DiceFrame hides this header.
    mList->setHeaderLabels({tr("New Column")});
    mList->setFrameShape(QFrame::StyledPanel);
    mList->setFrameShadow(QFrame::Sunken);
    mList->setRootIsDecorated(true);
    // The tree sorts on column 0, ascending.
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);
    page->addWidget(mList);

    // Keyboard focus runs from the tabs to the count, then Roll, Append and the list.
    QWidget::setTabOrder(mMainTabs, mNumber);
    QWidget::setTabOrder(mNumber, mRollButton);
    QWidget::setTabOrder(mRollButton, mAppendCheck);
    QWidget::setTabOrder(mAppendCheck, mList);
}
