/*
 * Builds the widgets of the God and Domains form and lays them out; it fills no list and connects
 * no signal. A horizontal splitter holds two columns. The left column has the chosen deity list,
 * an Add/Remove box and the list of deities to choose from. The right column has the chosen
 * domains tree, a column with an Add/Remove box, the points panel and Allow Negative, then the
 * list of domains to choose from and the prerequisites check box. Each column's Add and Remove
 * buttons share one QButtonGroup with ids 0 and 1, so one handler per group can tell them apart.
 */
#include "editor/character/CharGodDomainFrameBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Every text is translated in the base class's context, so its translations do not follow the name
// of a derived page.
QString GodDomainBaseTr(const char* text) { return QCoreApplication::translate("CharGodDomainFrameBase", text); }

// Makes a flat list with the given headings; without root decoration its rows show no expand
// markers.
QTreeWidget* List(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setColumnCount(int(columns.size()));
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    // With two columns the name takes the spare width and the second column fits its contents. A
    // one-column list keeps the header's default stretch of its last section.
    if (columns.size() > 1) {
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
    return view;
}

// The vertical layout made here is the one GodDomainBaseButton reaches through box->layout(). The
// new button group is handed back through the reference, parented to the box.
QGroupBox* Group(QWidget* parent, const char* name, const char* title, QButtonGroup*& group)
{
    auto* box = new QGroupBox(GodDomainBaseTr(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(box);
    group = new QButtonGroup(box);
    return box;
}

// The id given here is the one the button group reports when the button is clicked: 0 for Add and
// 1 for Remove in both columns.
QPushButton* GodDomainBaseButton(QGroupBox* box, QButtonGroup* group, const char* name, const char* text, int id)
{
    auto* button = new QPushButton(GodDomainBaseTr(text), box);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    box->layout()->addWidget(button);
    return button;
}
} // namespace

// A null name falls back to the class name for the object name.
CharGodDomainFrameBase::CharGodDomainFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharGodDomainFrameBase", flags)
{
    setWindowTitle(GodDomainBaseTr("QFrameForm"));
    resize(595, 368);

    Splitter9 = new QSplitter(Qt::Horizontal, this);
    Splitter9->setObjectName(QStringLiteral("Splitter9"));

    auto* gods = new QWidget(Splitter9);
    gods->setObjectName(QStringLiteral("Layout29"));
    auto* godGrid = new QGridLayout(gods);
    godGrid->setContentsMargins(0, 0, 0, 0);
    mToList = List(gods, "mToList", {GodDomainBaseTr("God")});
    // The chosen deity list is capped at 60 pixels high, so the list to choose from below it gets
    // the height.
    mToList->setMaximumHeight(60);
    mActionButtonGroupBox = Group(gods, "mActionButtonGroup", "God", mActionButtonGroup);
    mAddButton = GodDomainBaseButton(mActionButtonGroupBox, mActionButtonGroup, "mAddButton", "&Add", 0);
    mRemoveButton = GodDomainBaseButton(mActionButtonGroupBox, mActionButtonGroup, "mRemoveButton", "&Remove", 1);
    mFromList = List(gods, "mFromList", {GodDomainBaseTr("God"), GodDomainBaseTr("Set")});
    godGrid->addWidget(mToList, 0, 0);
    godGrid->addWidget(mActionButtonGroupBox, 1, 0);
    godGrid->addWidget(mFromList, 2, 0);
    // Only the third row stretches, so all spare height goes to the deity list to choose from.
    godGrid->setRowStretch(2, 1);

    auto* domains = new QWidget(Splitter9);
    domains->setObjectName(QStringLiteral("Layout32"));
    auto* domainGrid = new QGridLayout(domains);
    domainGrid->setContentsMargins(0, 0, 0, 0);
    mToList2 = List(domains, "mToList2", {GodDomainBaseTr("Domain")});
    // The chosen domains list alone shows expand markers, so its rows can hold child rows.
    mToList2->setRootIsDecorated(true);
    mFromList2 = List(domains, "mFromList2", {GodDomainBaseTr("Domain"), GodDomainBaseTr("Set")});
    chkEnforcePrereqs = new QCheckBox(GodDomainBaseTr("&Prerequisites Enabled"), domains);
    chkEnforcePrereqs->setObjectName(QStringLiteral("chkEnforcePrereqs"));
    // The prerequisites check box starts on.
    chkEnforcePrereqs->setChecked(true);

    auto* column = new QWidget(domains);
    column->setObjectName(QStringLiteral("Layout31"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    mActionButtonGroupBox2 = Group(column, "mActionButtonGroup2", "Domains", mActionButtonGroup2);
    mAddButton2 = GodDomainBaseButton(mActionButtonGroupBox2, mActionButtonGroup2, "mAddButton2", "A&dd", 0);
    mRemoveButton2 = GodDomainBaseButton(mActionButtonGroupBox2, mActionButtonGroup2, "mRemoveButton2", "R&emove", 1);
    // The points panel shows 0 until the page writes a value into it.
    mPoints = new QLabel(QStringLiteral("0"), column);
    mPoints->setObjectName(QStringLiteral("mPoints"));
    mPoints->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mPoints->setAlignment(Qt::AlignCenter);
    chkAllowNegative = new QCheckBox(GodDomainBaseTr("Allow &Negative"), column);
    chkAllowNegative->setObjectName(QStringLiteral("chkAllowNegative"));
    columnLayout->addWidget(mActionButtonGroupBox2);
    columnLayout->addWidget(mPoints);
    columnLayout->addWidget(chkAllowNegative);
    columnLayout->addStretch(1);

    domainGrid->addWidget(mToList2, 0, 0);
    domainGrid->addWidget(column, 0, 1);
    // The domain list to choose from and the check box below it span both grid columns, under the
    // chosen list and the button column.
    domainGrid->addWidget(mFromList2, 1, 0, 1, 2);
    domainGrid->addWidget(chkEnforcePrereqs, 2, 0, 1, 2);
    // With stretches of 1 and 2, the list to choose from gets twice the spare height the chosen
    // list gets.
    domainGrid->setRowStretch(0, 1);
    domainGrid->setRowStretch(1, 2);

    // The outer grid holds only the splitter, inside 11 pixel margins.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(Splitter9, 0, 0);
}
