/*
 * Lets the user pick the animal a lycanthrope-style template gives a creature, and whether the
 * creature was born one or made one by a bite. The constructor builds the widgets and fills the
 * list through FillAnimals. The list holds the races whose class is one of the two animal GUIDs
 * and whose size is within kSizeSteps of the creature's. It then calls UpdateButtons, so OK is
 * enabled only while a row is selected. After the dialog is accepted, the caller reads GetAnimal,
 * which turns the selected row's stored pointer back into a file object, and IsNatural.
 */
#include "editor/character/CharAnimalFormDialog.h"

#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/rules/DHandBook.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/HitDiceText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>

namespace {

// The rules let a lycanthrope's animal be one size larger or smaller than the creature at most.
constexpr int kSizeSteps = 1;
// The order matches the header labels set in the constructor. FillAnimals resizes the columns from
// kColumnName through kColumnSize, so kColumnSize must stay last.
enum Column { kColumnName, kColumnHitDice, kColumnSize };
// Where a row keeps its race document.
constexpr int kFileRole = Qt::UserRole;

} // namespace

CharAnimalFormDialog::CharAnimalFormDialog(QWidget* parent, const DCharacter* creature, const QString& templateName)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CharAnimalFormDialog"));
    setModal(true);
    DialogFlags::Apply(this, DialogFlags::kCloseButtonOnly);
    setWindowTitle(tr("Animal Form"));
    mPrompt = new QLabel(tr("The animal whose form the %1 takes:").arg(templateName), this);
    mAnimals = new QTreeWidget(this);
    mAnimals->setObjectName(QStringLiteral("mAnimals"));
    mAnimals->setRootIsDecorated(false);
    mAnimals->setAllColumnsShowFocus(true);
    mAnimals->setHeaderLabels({tr("Animal"), tr("Hit Dice"), tr("Size")});
    mNatural = new QCheckBox(tr("&Born a lycanthrope (natural); else made one by a bite (afflicted)"), this);
    mNatural->setObjectName(QStringLiteral("mNatural"));
    mNatural->setChecked(true);
    mOkButton = new QPushButton(tr("&OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    mCancelButton = new QPushButton(tr("&Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(mPrompt, 0, 0, 1, 2);
    layout->addWidget(mAnimals, 1, 0, 1, 2);
    layout->addWidget(mNatural, 2, 0, 1, 2);
    layout->addWidget(mOkButton, 3, 0);
    layout->addWidget(mCancelButton, 3, 1);
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(mAnimals, &QTreeWidget::itemSelectionChanged, this, &CharAnimalFormDialog::UpdateButtons);
    connect(mAnimals, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { accept(); });
    // A null creature, or one without size information, is treated as medium.
    const DSizeInfo* size = creature != nullptr ? creature->GetSizeInfo() : nullptr;
    FillAnimals(size != nullptr ? size->GetSizeId() : kSizeMedium);
    UpdateButtons();
    resize(sizeHint().expandedTo(QSize(420, 360)));
}

void CharAnimalFormDialog::FillAnimals(int size)
{
    mAnimals->clear();
    // Sorting is off while rows are added, then switched back on with a sort by name once the list
    // is complete.
    mAnimals->setSortingEnabled(false);
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetRaces, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetRaces, object, cursor)) {
        auto* file = dynamic_cast<DRaceFileObject*>(object);
        if (file == nullptr)
            continue;
        // The kind of a race not yet read is learned from its header, as the other race lists do.
        const unsigned previous = file->EnsureLoaded(kFileObjectHeaderOnly);
        const auto* race = dynamic_cast<const DRace*>(file->GetCoreObjectRaw());
        // Category and class are copied into the file object only while its category is still
        // unknown, so a known value is never overwritten.
        if (race != nullptr && file->GetRaceCategoryId() == DRaceFileObject::kUnknown) {
            file->SetRaceCategoryId(race->GetRaceCategoryId());
            file->SetClassGuid(race->GetRaceClassGuid());
        }
        const bool animal = race != nullptr &&
                            (race->GetRaceClassGuid() == kCreatureAnimal || race->GetRaceClassGuid() == kCreatureAnimalWill);
        // The size test is an absolute difference, so for a creature of size id 4, races of sizes
        // 3, 4 and 5 are listed.
        if (animal && std::abs(race->GetSizeId() - size) <= kSizeSteps) {
            auto* row = new QTreeWidgetItem(mAnimals);
            row->setText(kColumnName, file->GetBaseFileName());
            row->setText(kColumnHitDice, HitDiceText(double(race->GetHitDieCount())));
            row->setText(kColumnSize, DHandBook::BuildSizeTypeString(DSizeType(race->GetSizeId())));
            row->setData(kColumnName, kFileRole, QVariant::fromValue(static_cast<void*>(file)));
        }
        file->RestoreLoadStatus(previous);
    }
    mAnimals->setSortingEnabled(true);
    mAnimals->sortByColumn(kColumnName, Qt::AscendingOrder);
    for (int column = kColumnName; column <= kColumnSize; ++column)
        mAnimals->resizeColumnToContents(column);
}

void CharAnimalFormDialog::UpdateButtons() { mOkButton->setEnabled(GetAnimal() != nullptr); }

DFileObject* CharAnimalFormDialog::GetAnimal() const
{
    // value(0) returns nullptr when nothing is selected, so with no selection the result is null
    // and OK stays disabled.
    const QTreeWidgetItem* row = mAnimals->selectedItems().value(0);
    return row != nullptr ? static_cast<DFileObject*>(row->data(kColumnName, kFileRole).value<void*>()) : nullptr;
}

bool CharAnimalFormDialog::IsNatural() const { return mNatural->isChecked(); }
