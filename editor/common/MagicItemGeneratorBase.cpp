/*
 * Builds the magic item dialog's widgets in code: a vertical splitter holding a tab widget over a
 * two-column list of the item, with an OK and Cancel row under it. The tabs are the item page, an
 * empty frame for a subclass to fill; the mind page with abilities, ego, alignment and two lists
 * joined by Add, Remove and Clear All; and the curse page. Texts are set in languageChange before
 * the first resize, so sizing measures them. The constructor ends by wiring each control to a
 * virtual slot, so a subclass receives the signals by overriding the slots.
 */
#include "editor/common/MagicItemGeneratorBase.h"

#include "editor/common/DialogFlags.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtGlobal>

using formparts::Make;

MagicItemGeneratorBase::MagicItemGeneratorBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to the class name as the object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MagicItemGeneratorBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    auto* layout = new QVBoxLayout(this);
    Splitter2 = Make<QSplitter>(this, "Splitter2");
    Splitter2->setOrientation(Qt::Vertical);
    layout->addWidget(Splitter2);

    mTabs = Make<QTabWidget>(Splitter2, "mTabs");
    mItemTab = Make<QWidget>(mTabs, "mItemTab");
    auto* itemLayout = new QVBoxLayout(mItemTab);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    // The frame stays empty here; the subclass places the level page in it.
    mLocationFrame = Make<QFrame>(mItemTab, "mLocationFrame");
    itemLayout->addWidget(mLocationFrame);
    // The derived dialog finds tabs through indexOf on their widgets, not by position, since it
    // may remove some.
    mTabs->addTab(mItemTab, QString());

    mIntelTab = Make<QWidget>(mTabs, "mIntelTab");
    // Rows 1 to 3 hold each ability's label, spin box and modifier in columns 0 to 2; ego,
    // alignment and the two reading boxes use columns 3 to 5 of the same rows; row 4 holds the
    // category and points, row 5 the two lists with the buttons between.
    auto* intelLayout = new QGridLayout(mIntelTab);
    mIntelStatus = Make<QCheckBox>(mIntelTab, "mIntelStatus");
    intelLayout->addWidget(mIntelStatus, 0, 0, 1, 4);
    Intel_IntLabel = Make<QLabel>(mIntelTab, "Intel_IntLabel");
    Intel_WisLabel = Make<QLabel>(mIntelTab, "Intel_WisLabel");
    Intel_ChaLabel = Make<QLabel>(mIntelTab, "Intel_ChaLabel");
    mIntel_INT = Make<QSpinBox>(mIntelTab, "mIntel_INT");
    mIntel_WIS = Make<QSpinBox>(mIntelTab, "mIntel_WIS");
    mIntel_CHA = Make<QSpinBox>(mIntelTab, "mIntel_CHA");
    mIntel_INTMod = Make<QLabel>(mIntelTab, "mIntel_INTMod");
    mIntel_WISMod = Make<QLabel>(mIntelTab, "mIntel_WISMod");
    mIntel_CHAMod = Make<QLabel>(mIntelTab, "mIntel_CHAMod");
    // The three lists pair by index, so INT, WIS and CHA land on rows 1, 2 and 3.
    const QList<QLabel*> abilityLabels = {Intel_IntLabel, Intel_WisLabel, Intel_ChaLabel};
    const QList<QSpinBox*> abilitySpins = {mIntel_INT, mIntel_WIS, mIntel_CHA};
    const QList<QLabel*> abilityMods = {mIntel_INTMod, mIntel_WISMod, mIntel_CHAMod};
    for (int i = 0; i < 3; ++i) {
        intelLayout->addWidget(abilityLabels[i], 1 + i, 0);
        intelLayout->addWidget(abilitySpins[i], 1 + i, 1);
        intelLayout->addWidget(abilityMods[i], 1 + i, 2);
    }
    Intel_EgoLabel = Make<QLabel>(mIntelTab, "Intel_EgoLabel");
    mIntelEgo = Make<QLabel>(mIntelTab, "mIntelEgo");
    Intel_AlignLabel = Make<QLabel>(mIntelTab, "Intel_AlignLabel");
    mIntelAlignment = Make<QComboBox>(mIntelTab, "mIntelAlignment");
    mIntelReadLanguages = Make<QCheckBox>(mIntelTab, "mIntelReadLanguages");
    mIntelReadMagic = Make<QCheckBox>(mIntelTab, "mIntelReadMagic");
    intelLayout->addWidget(Intel_EgoLabel, 1, 3);
    intelLayout->addWidget(mIntelEgo, 1, 4);
    intelLayout->addWidget(Intel_AlignLabel, 2, 3);
    intelLayout->addWidget(mIntelAlignment, 2, 4, 1, 2);
    intelLayout->addWidget(mIntelReadLanguages, 3, 3, 1, 2);
    intelLayout->addWidget(mIntelReadMagic, 3, 5);
    mIntelCategory = Make<QComboBox>(mIntelTab, "mIntelCategory");
    LabelIntelPts = Make<QLabel>(mIntelTab, "LabelIntelPts");
    mIntelPoints = Make<QLabel>(mIntelTab, "mIntelPoints");
    intelLayout->addWidget(mIntelCategory, 4, 0, 1, 3);
    intelLayout->addWidget(LabelIntelPts, 4, 3);
    intelLayout->addWidget(mIntelPoints, 4, 4);
    mIntelFromList = Make<QTreeWidget>(mIntelTab, "mIntelFromList");
    mIntelToList = Make<QTreeWidget>(mIntelTab, "mIntelToList");
    // Flat one-column lists; turning off root decoration drops the branch indent.
    for (QTreeWidget* list : {mIntelFromList, mIntelToList}) {
        list->setColumnCount(1);
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
    }
    mIntelActionButtonGroupBox = Make<QGroupBox>(mIntelTab, "mIntelActionButtonGroupBox");
    auto* intelButtons = new QVBoxLayout(mIntelActionButtonGroupBox);
    mIntelAddButton = Make<QPushButton>(mIntelActionButtonGroupBox, "mIntelAddButton");
    mIntelRemoveButton = Make<QPushButton>(mIntelActionButtonGroupBox, "mIntelRemoveButton");
    mIntelClearButton = Make<QPushButton>(mIntelActionButtonGroupBox, "mIntelClearButton");
    // The stretches above and below keep the three buttons centred vertically between the lists.
    intelButtons->addStretch(1);
    intelButtons->addWidget(mIntelAddButton);
    intelButtons->addWidget(mIntelRemoveButton);
    intelButtons->addWidget(mIntelClearButton);
    intelButtons->addStretch(1);
    // The group maps each button to a formparts action id, so the one slot Intel_PerformAction
    // receives every click along with its id.
    mIntelActionButtonGroup = new QButtonGroup(this);
    mIntelActionButtonGroup->setObjectName(QStringLiteral("mIntelActionButtonGroup"));
    mIntelActionButtonGroup->addButton(mIntelAddButton, formparts::kActionAdd);
    mIntelActionButtonGroup->addButton(mIntelRemoveButton, formparts::kActionRemove);
    mIntelActionButtonGroup->addButton(mIntelClearButton, formparts::kActionClear);
    intelLayout->addWidget(mIntelFromList, 5, 0, 1, 3);
    intelLayout->addWidget(mIntelActionButtonGroupBox, 5, 3);
    intelLayout->addWidget(mIntelToList, 5, 4, 1, 2);
    // Row 5 takes the extra height, and columns 0 and 5, the outer edges of the two lists, take
    // the extra width, so both lists grow with the dialog.
    intelLayout->setRowStretch(5, 1);
    intelLayout->setColumnStretch(0, 1);
    intelLayout->setColumnStretch(5, 1);
    mTabs->addTab(mIntelTab, QString());

    // The curse page is the member named tab; the derived dialog removes it through that pointer.
    tab = Make<QWidget>(mTabs, "tab");
    auto* curseLayout = new QGridLayout(tab);
    mCurseStatus = Make<QCheckBox>(tab, "mCurseStatus");
    mCurseType = Make<QComboBox>(tab, "mCurseType");
    mCurseSubType = Make<QComboBox>(tab, "mCurseSubType");
    mCurseDesc = Make<QComboBox>(tab, "mCurseDesc");
    // Editable with NoInsert: typed text stays as edit text and sends editTextChanged, but is
    // never added to the ready descriptions.
    mCurseDesc->setEditable(true);
    mCurseDesc->setInsertPolicy(QComboBox::NoInsert);
    mCurseDescLabel = Make<QLabel>(tab, "mCurseDescLabel");
    curseLayout->addWidget(mCurseStatus, 0, 0, 1, 2);
    curseLayout->addWidget(mCurseType, 1, 0);
    curseLayout->addWidget(mCurseSubType, 1, 1);
    curseLayout->addWidget(mCurseDescLabel, 2, 0, 1, 2);
    curseLayout->addWidget(mCurseDesc, 3, 0, 1, 2);
    // The empty row 4 takes the extra height, which holds the curse controls at the top.
    curseLayout->setRowStretch(4, 1);
    mTabs->addTab(tab, QString());

    // Two columns: the item's description and its cost.
    mGeneratedList = Make<QTreeWidget>(Splitter2, "mGeneratedList");
    mGeneratedList->setColumnCount(2);
    mGeneratedList->setAllColumnsShowFocus(true);

    // The page gets the room; the list of the item shows a few rows.
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mOKButton = Make<QPushButton>(this, "mOKButton");
    // As the default button, OK is pressed by Enter.
    mOKButton->setDefault(true);
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    buttons->addWidget(mOKButton);
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);

    // Texts go in before the first resize, so the minimum size hint accounts for them.
    languageChange();
    // 560 by 560 unless the laid-out content needs more; the splitter then starts at 400 for the
    // tabs and 110 for the list.
    resize(QSize(560, 560).expandedTo(minimumSizeHint()));
    Splitter2->setSizes({400, 110});

    // Combos use activated, which Qt sends only for the user's choice, so refilling them in code
    // starts no handler; checkboxes and spin boxes send toggled and valueChanged for changes made
    // in code too, which is why the subclass blocks their signals while it sets them.
    connect(mCurseStatus, &QCheckBox::toggled, this, &MagicItemGeneratorBase::CurseStatusChanged);
    connect(mCurseType, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::CurseTypeChanged);
    connect(mCurseSubType, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::CurseSubTypeChanged);
    connect(mCurseDesc, &QComboBox::editTextChanged, this, &MagicItemGeneratorBase::CurseDescriptionChanged);
    connect(mIntelStatus, &QCheckBox::toggled, this, &MagicItemGeneratorBase::Intel_StatusChanged);
    connect(mIntel_INT, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemGeneratorBase::Intel_INTChanged);
    connect(mIntel_WIS, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemGeneratorBase::Intel_WISChanged);
    connect(mIntel_CHA, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemGeneratorBase::Intel_CHAChanged);
    connect(mIntelAlignment, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::Intel_AlignmentChanged);
    connect(mIntelReadLanguages, &QCheckBox::toggled, this, &MagicItemGeneratorBase::Intel_ToggleReadLanguages);
    connect(mIntelReadMagic, &QCheckBox::toggled, this, &MagicItemGeneratorBase::Intel_ToggleReadMagic);
    connect(mIntelCategory, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::Intel_CategoryChanged);
    // The from-list reports its current row, which is null when no row is current.
    connect(mIntelFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { Intel_FromListSelected(current); });
    // The to-list reports its selection instead: the first selected row, or null when none is
    // selected, since value(0) gives a default-constructed pointer on an empty list.
    connect(mIntelToList, &QTreeWidget::itemSelectionChanged, this,
            [this] { Intel_ToListSelected(mIntelToList->selectedItems().value(0)); });
    connect(mIntelActionButtonGroup, &QButtonGroup::idClicked, this, &MagicItemGeneratorBase::Intel_PerformAction);
    // Because QDialog::accept and reject are virtual, these connections reach the subclass
    // overrides.
    connect(mOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MagicItemGeneratorBase::~MagicItemGeneratorBase() = default;

void MagicItemGeneratorBase::languageChange()
{
    setWindowTitle(tr("MagicItemGeneratorBase"));
    mTabs->setTabText(mTabs->indexOf(mItemTab), tr("Magic Item"));
    mTabs->setTabText(mTabs->indexOf(mIntelTab), tr("Intelligent"));
    mTabs->setTabText(mTabs->indexOf(tab), tr("Cursed"));
    mIntelStatus->setText(tr("&Item is Intelligent"));
    Intel_IntLabel->setText(tr("INT"));
    Intel_WisLabel->setText(tr("WIS"));
    Intel_ChaLabel->setText(tr("CHA"));
    mIntel_INTMod->setText(tr("0"));
    mIntel_WISMod->setText(tr("0"));
    mIntel_CHAMod->setText(tr("0"));
    Intel_EgoLabel->setText(tr("Ego:"));
    mIntelEgo->setText(tr("0"));
    Intel_AlignLabel->setText(tr("Alignment:"));
    mIntelReadLanguages->setText(tr("Read &Languages"));
    mIntelReadMagic->setText(tr("Read Ma&gic"));
    mIntelFromList->setHeaderLabels({tr("Name")});
    mIntelToList->setHeaderLabels({tr("Name")});
    mIntelAddButton->setText(tr("&Add"));
    mIntelRemoveButton->setText(tr("&Remove"));
    mIntelClearButton->setText(tr("&Clear All"));
    LabelIntelPts->setText(tr("Points:"));
    mIntelPoints->setText(tr("0"));
    mCurseStatus->setText(tr("&Item is Cursed"));
    // clear() comes first so a second call does not add the three entries twice; the subclass
    // refills the combo from a curse table.
    mCurseDesc->clear();
    mCurseDesc->addItems({tr("New Item"), tr("New Item 2"), tr("New Item 3")});
    mCurseDescLabel->setText(tr("Select from list or type in your own description."));
    mGeneratedList->setHeaderLabels({tr("Item"), tr("Cost")});
    mOKButton->setText(tr("&OK"));
    mCancelButton->setText(tr("Ca&ncel"));
}

// Each slot here is virtual, and the connections in the constructor reach the subclass's override;
// MagicItemGenerator overrides every one of them.
void MagicItemGeneratorBase::CurseStatusChanged(bool)
{
    qWarning("MagicItemGeneratorBase::CurseStatusChanged(bool): Not implemented yet!");
}
void MagicItemGeneratorBase::CurseSubTypeChanged(int)
{
    qWarning("MagicItemGeneratorBase::CurseSubTypeChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::CurseTypeChanged(int)
{
    qWarning("MagicItemGeneratorBase::CurseTypeChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::CurseDescriptionChanged(const QString&)
{
    qWarning("MagicItemGeneratorBase::CurseDescriptionChanged(const QString&): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_AlignmentChanged(int)
{
    qWarning("MagicItemGeneratorBase::Intel_AlignmentChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_CHAChanged(int)
{
    qWarning("MagicItemGeneratorBase::Intel_CHAChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_CategoryChanged(int)
{
    qWarning("MagicItemGeneratorBase::Intel_CategoryChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_FromListSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemGeneratorBase::Intel_FromListSelected(QListViewItem*): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_INTChanged(int)
{
    qWarning("MagicItemGeneratorBase::Intel_INTChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_PerformAction(int)
{
    qWarning("MagicItemGeneratorBase::Intel_PerformAction(int): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_StatusChanged(bool)
{
    qWarning("MagicItemGeneratorBase::Intel_StatusChanged(bool): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_ToListSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemGeneratorBase::Intel_ToListSelected(QListViewItem*): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_ToggleReadLanguages(bool)
{
    qWarning("MagicItemGeneratorBase::Intel_ToggleReadLanguages(bool): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_ToggleReadMagic(bool)
{
    qWarning("MagicItemGeneratorBase::Intel_ToggleReadMagic(bool): Not implemented yet!");
}
void MagicItemGeneratorBase::Intel_WISChanged(int)
{
    qWarning("MagicItemGeneratorBase::Intel_WISChanged(int): Not implemented yet!");
}
