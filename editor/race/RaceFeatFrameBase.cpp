/*
 * Builds the widgets of the feats form without connecting any behaviour; the subclass wires the
 * signals. Two sortable two-column lists sit left and right of a vertical Add/Remove column, and a
 * row below holds the prerequisite checkbox and two labelled spin boxes for extra feat points.
 * Both buttons are placed in one button group under formparts ids, so the subclass receives a
 * single idClicked with the action's id. Every widget is parented to this frame and named with
 * setObjectName, so the fields can be found by name.
 */
#include "editor/race/RaceFeatFrameBase.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Translates under the fixed context "RaceFeatFrameBase", whatever class calls it, so all strings
// of this form share one translation context.
QString FeatBaseTr(const char* text) { return QCoreApplication::translate("RaceFeatFrameBase", text); }

// Both lists are built alike: Feat and Type columns, focus drawn across the whole row, sorted by
// name.
QTreeWidget* FeatBaseList(QWidget* parent, const char* name)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setHeaderLabels({FeatBaseTr("Feat"), FeatBaseTr("Type")});
    view->setAllColumnsShowFocus(true);
    view->setSortingEnabled(true);
    // Sorting is enabled, so rows added later fall into ascending name order without further
    // calls.
    view->sortByColumn(0, Qt::AscendingOrder);
    return view;
}

QSpinBox* FeatBaseSpin(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Extra feat points stay between 0 and 99; QSpinBox clamps values outside that range.
    box->setRange(0, 99);
    return box;
}
} // namespace

RaceFeatFrameBase::RaceFeatFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    // The default name is set only when none was passed; a given name was already applied by
    // RaceFrame's constructor.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceFeatFrameBase"));
    resize(595, 365);

    mFromList = FeatBaseList(this, "mFromList");
    mToList = FeatBaseList(this, "mToList");
    mToList->setRootIsDecorated(false);
    mAddButton = new QPushButton(FeatBaseTr("&Add"), this);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mRemoveButton = new QPushButton(FeatBaseTr("&Remove"), this);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // These ids are what idClicked delivers to the subclass's PerformAction.
    mActionButtonGroup->addButton(mAddButton, formparts::kActionAdd);
    mActionButtonGroup->addButton(mRemoveButton, formparts::kActionRemove);
    // The stretches above and below keep the two buttons centred between the lists.
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    // Equal stretch factors give both lists the spare width, while the button column keeps its
    // natural size.
    lists->addWidget(mFromList, 1);
    lists->addLayout(buttons);
    lists->addWidget(mToList, 1);

    mEnforcePrereq = new QCheckBox(FeatBaseTr("Feat &Prerequisites Enabled"), this);
    mEnforcePrereq->setObjectName(QStringLiteral("mEnforcePrereq"));
    mExtraFeatsFirstLabel = new QLabel(FeatBaseTr("Extra Feats at 1st Level"), this);
    mExtraFeatsFirst = FeatBaseSpin(this, "mExtraFeatsFirst");
    mExtraFeatsPerLabel = new QLabel(FeatBaseTr("Extra Feats Per Level"), this);
    mExtraFeatsPer = FeatBaseSpin(this, "mExtraFeatsPer");
    auto* lower = new QHBoxLayout;
    lower->addWidget(mEnforcePrereq);
    lower->addStretch();
    lower->addWidget(mExtraFeatsFirstLabel);
    lower->addWidget(mExtraFeatsFirst);
    lower->addWidget(mExtraFeatsPerLabel);
    lower->addWidget(mExtraFeatsPer);

    auto* layout = new QVBoxLayout(this);
    // The lists take all extra height; the lower row keeps its natural height.
    layout->addLayout(lists, 1);
    layout->addLayout(lower);
}
