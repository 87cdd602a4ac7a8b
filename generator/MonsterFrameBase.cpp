#include "generator/MonsterFrameBase.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

MonsterFrameBase::MonsterFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : UIDocFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("MonsterFrameBase"));
    Build(this, tr("Monster Generator"), tr("Monster"), tr("&Jump to Monster Editor"));
    // The panel is centred at its size hint; the tree needs room for its columns, and more as
    // its rows' texts ask.
    KeepLeastSize(this, QSize(520, 500));

    auto* page = new QVBoxLayout(tab);
    mList = new QTreeWidget(tab);
    mList->setObjectName(QStringLiteral("mList"));
    // The set tells a user's monster from a shipped one of the same name.
    mList->setHeaderLabels({tr("Monster"), tr("Type"), tr("HD"), tr("Set")});
    mList->setAllColumnsShowFocus(true);
    mList->header()->setSortIndicatorShown(true);
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);
    // Type, hit dice and set as wide as their texts, the names the room they leave; the list
    // as wide as its columns, so that the set telling a user's monster from a shipped one is
    // in view.
    ContentColumns::NamesFirstWhole(mList);
    page->addWidget(mList);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // The hit dice the monster is advanced to, within the range its race allows (LabelHD).
    LabelAdvance = new QLabel(tr("Advance to &hit dice:"), tab);
    LabelAdvance->setObjectName(QStringLiteral("LabelAdvance"));
    LabelAdvance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(LabelAdvance);
    mAdvance = new QSpinBox(tab);
    LabelAdvance->setBuddy(mAdvance);
    mAdvance->setObjectName(QStringLiteral("mAdvance"));
    mAdvance->setMinimum(1);
    row->addWidget(mAdvance);
    LabelHD = new QLabel(tab);
    LabelHD->setObjectName(QStringLiteral("LabelHD"));
    LabelHD->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(LabelHD);
    row->addStretch();
    page->addLayout(row);
}
