/*
 * Builds the widgets of the schools page and does nothing else. A horizontal splitter holds two
 * panes. The left pane has the specialist school or discipline, and the right pane has the
 * prohibited schools with a count combo above them. Each pane has a source list, a chosen list and
 * a group of Add, Remove and Clear All buttons. In each group those buttons carry the ids 0, 1 and
 * 2, which is how a handler of the group tells them apart. The two hint labels start hidden, and
 * every slot declared here is empty.
 */
#include "editor/character/CharSchoolFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The translation context is fixed to "CharSchoolFrameBase", so these texts are looked up under
// that context and not under the subclass's class name.
QString SchoolBaseTr(const char* text) { return QCoreApplication::translate("CharSchoolFrameBase", text); }

// The list has a single column and flat rows, so no root decoration is drawn, and focus covers the
// whole row.
QTreeWidget* SchoolBaseList(QWidget* parent, const char* name, const char* column)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setColumnCount(1);
    view->setHeaderLabels({SchoolBaseTr(column)});
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    return view;
}

// The button joins the group, which gives it its id, and the box's layout, which places it. The
// box must already have a layout, which SchoolBaseGroup gives it.
QPushButton* SchoolBaseButton(QGroupBox* box, QButtonGroup* group, const char* name, const char* text, int id)
{
    auto* button = new QPushButton(SchoolBaseTr(text), box);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    box->layout()->addWidget(button);
    return button;
}

// The box gets its vertical layout here, before any button is added, and a maximum width of 95 so
// the button column stays narrow between the two lists.
QGroupBox* SchoolBaseGroup(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QGroupBox(SchoolBaseTr(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(6);
    box->setMaximumWidth(95);
    return box;
}
} // namespace

CharSchoolFrameBase::CharSchoolFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharSchoolFrameBase", flags)
{
    setWindowTitle(SchoolBaseTr("QFrameForm"));
    resize(595, 365);

    Splitter6 = new QSplitter(Qt::Horizontal, this);
    Splitter6->setObjectName(QStringLiteral("Splitter6"));

    auto* left = new QWidget(Splitter6);
    left->setObjectName(QStringLiteral("Layout46"));
    auto* leftGrid = new QGridLayout(left);
    leftGrid->setContentsMargins(0, 0, 0, 0);
    mFromList = SchoolBaseList(left, "mFromList", "School");
    mToList = SchoolBaseList(left, "mToList", "School");
    mActionButtonGroupBox = SchoolBaseGroup(left, "mActionButtonGroup", "School");
    mActionButtonGroup = new QButtonGroup(mActionButtonGroupBox);
    mAddButton = SchoolBaseButton(mActionButtonGroupBox, mActionButtonGroup, "mAddButton", "&Add", 0);
    mRemoveButton = SchoolBaseButton(mActionButtonGroupBox, mActionButtonGroup, "mRemoveButton", "&Remove", 1);
    mClearButton = SchoolBaseButton(mActionButtonGroupBox, mActionButtonGroup, "mClearButton", "&Clear All", 2);
    // The cast relies on SchoolBaseGroup installing a QVBoxLayout. The stretch pushes the three
    // buttons to the top of the box.
    static_cast<QVBoxLayout*>(mActionButtonGroupBox->layout())->addStretch(1);
    // The source list spans rows 0 and 1 of column 0. The buttons sit at row 0 and the chosen list
    // at row 1 of column 1. Row 1 stretches, so the chosen list takes any extra height.
    leftGrid->addWidget(mFromList, 0, 0, 2, 1);
    leftGrid->addWidget(mActionButtonGroupBox, 0, 1);
    leftGrid->addWidget(mToList, 1, 1);
    mSchoolHint = new QLabel(left);
    mSchoolHint->setObjectName(QStringLiteral("mSchoolHint"));
    mSchoolHint->setWordWrap(true);
    // The label stays hidden and takes no space until code outside this constructor shows it. It
    // spans both columns under the lists.
    mSchoolHint->hide();
    leftGrid->addWidget(mSchoolHint, 2, 0, 1, 2);
    leftGrid->setRowStretch(1, 1);

    auto* right = new QWidget(Splitter6);
    right->setObjectName(QStringLiteral("Layout45"));
    auto* rightGrid = new QGridLayout(right);
    rightGrid->setContentsMargins(0, 0, 0, 0);
    mFromList2 = SchoolBaseList(right, "mFromList2", "Prohibited School");
    mNumProhibited = new QComboBox(right);
    mNumProhibited->setObjectName(QStringLiteral("mNumProhibited"));
    mNumProhibited->setEditable(false);
    mActionButtonGroupBox2 = SchoolBaseGroup(right, "mActionButtonGroup2", "Prohibited");
    mActionButtonGroup2 = new QButtonGroup(mActionButtonGroupBox2);
    mAddButton2 = SchoolBaseButton(mActionButtonGroupBox2, mActionButtonGroup2, "mAddButton2", "A&dd", 0);
    mRemoveButton2 = SchoolBaseButton(mActionButtonGroupBox2, mActionButtonGroup2, "mRemoveButton2", "R&emove", 1);
    mClearButton2 = SchoolBaseButton(mActionButtonGroupBox2, mActionButtonGroup2, "mClearButton2", "C&lear All", 2);
    static_cast<QVBoxLayout*>(mActionButtonGroupBox2->layout())->addStretch(1);
    mToList2 = SchoolBaseList(right, "mToList2", "Prohibited School");
    // Says which number of prohibited schools lets the greyed schools be chosen.
    mProhibitedHint = new QLabel(right);
    mProhibitedHint->setObjectName(QStringLiteral("mProhibitedHint"));
    mProhibitedHint->setWordWrap(true);
    mProhibitedHint->hide();
    // The right grid is two rows lower than the left one: the combo and the hint fill rows 0 and
    // 1, so the lists start at row 2, and row 3, the chosen list's row, stretches.
    rightGrid->addWidget(mNumProhibited, 0, 0, 1, 2);
    rightGrid->addWidget(mProhibitedHint, 1, 0, 1, 2);
    rightGrid->addWidget(mFromList2, 2, 0, 2, 1);
    rightGrid->addWidget(mActionButtonGroupBox2, 2, 1);
    rightGrid->addWidget(mToList2, 3, 1);
    rightGrid->setRowStretch(3, 1);

    // The outer grid holds only the splitter. Both panes were parented to the splitter, so they
    // become its two resizable sections.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(Splitter6, 0, 0);
}
