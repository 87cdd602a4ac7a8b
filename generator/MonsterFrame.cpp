#include "generator/MonsterFrame.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/HitDiceText.h"
#include "editor/common/PageArea.h"

#include "System/FCReport.h"
#include "generator/GeneratorPanel.h"
#include "System/Style.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>

namespace {

class MonsterWaitCursor
{
public:
    MonsterWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~MonsterWaitCursor() { QApplication::restoreOverrideCursor(); }
    MonsterWaitCursor(const MonsterWaitCursor&) = delete;
    MonsterWaitCursor& operator=(const MonsterWaitCursor&) = delete;
};

// The hit dice the monster's document holds: an advanced monster's own, else its race's.
float DocumentHitDice(const DFileObject* document, const DRace* race)
{
    float hitDice = race->GetHitDieCount();
    DCharacter::ReadRacialHitDice(document->GetAccessFilePath(), hitDice);
    return hitDice;
}

QTreeWidgetItem* NextSibling(QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    if (parent != nullptr) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    QTreeWidget* view = item->treeWidget();
    const int index = view->indexOfTopLevelItem(item);
    return index + 1 < view->topLevelItemCount() ? view->topLevelItem(index + 1) : nullptr;
}

} // namespace

MonsterFrame::MonsterFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags) : MonsterFrameBase(parent, name, flags)
{
    centerInParent();
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mJumpButton, &QPushButton::clicked, this, &MonsterFrame::Jump);
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { tabSelected(mMainTabs->widget(index)); });
    connect(mPrintButton, &QPushButton::clicked, this, &MonsterFrame::slotPrintButton);
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { itemSelected(current); });

    mPrintButton->setEnabled(false);
    mJumpButton->setEnabled(false);
    if (QStyle* style = GetStyle(7))
        setStyle(style);
    if (QStyle* style = GetStyle(8))
        mMainTabs->setStyle(style);
    mMainTabs->setTabEnabled(mMainTabs->indexOf(tab_2), false);
    FillList();
    if (mList->topLevelItemCount() > 0)
        mList->setCurrentItem(mList->topLevelItem(0));
    else
        itemSelected(nullptr);
    // As wide as the list's columns need, measured now rather than once shown.
    ContentColumns::FitWithin(this);
    RefreshLeastSizes(this);
    KeepLeastSize(this, minimumSize());
}

MonsterFrame::~MonsterFrame() { DropHiddenWindow(); }

CharWindow* MonsterFrame::StatBlockWindow() const { return mHiddenWindow.data(); }

void MonsterFrame::FillList()
{
    mList->clear();
    mList->setRootIsDecorated(true);
    // Rows move while groups form; the tree sorts once they stand.
    mList->setSortingEnabled(false);
    FCObject* entry = nullptr;
    while (DObjectManager::NextObject(kObjectSetMonsters, entry)) {
        auto* document = dynamic_cast<DFileObject*>(entry);
        if (document == nullptr)
            continue;
        auto* monster = dynamic_cast<DCharacter*>(document->GetCoreObject(kFileObjectHeaderOnly));
        if (monster == nullptr)
            continue;
        DRace* race = monster->GetRace();
        if (race == nullptr) {
            DFileObject* raceDocument = monster->GetRaceFileObject();
            FCReport::Warning(nullptr, QStringLiteral("File not found"),
                              raceDocument != nullptr ? QString(raceDocument->GetAccessFilePath()) : QString());
            continue;
        }
        MonsterRaceItem* leaf = insertName(document->GetBaseFileName());
        leaf->SetFileObject(document);
        if (DClassInfo* raceClass = Class::getInfo(monster->GetRaceClassGuid(true)))
            leaf->setText(1, raceClass->GetClassFullName());
        leaf->setText(2, HitDiceText(double(DocumentHitDice(document, race))));
        if (const DSimpleGuidInfo* set = DDatabase::GetSetInfo(document->GetObjectSet()))
            leaf->setText(3, set->GetInfoName());
    }
    mList->setSortingEnabled(true);
}

MonsterRaceItem* MonsterFrame::insertName(const QString& name)
{
    QString rest = name;
    QString part;
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* current = mList->topLevelItem(0);
    bool split = true;
    for (;;) {
        if (split) {
            const int comma = rest.indexOf(QLatin1Char(','));
            if (comma < 0) {
                part = rest;
                rest.clear();
            } else {
                part = rest.left(comma).trimmed();
                rest = rest.mid(comma + 2).trimmed();
            }
            split = false;
            // A name used up inside a group gets its leaf at once, so a part with no text
            // can never match (and regroup) the same row for ever.
            if (parent != nullptr && part.isEmpty() && rest.isEmpty())
                current = nullptr;
        }
        if (current != nullptr) {
            if (current->text(0) != part) {
                current = NextSibling(current);
                continue;
            }
            if (current->childCount() > 0) {
                parent = current;
                current = current->child(0);
                split = true;
                continue;
            }
            // A leaf of this name becomes a leaf of a new group of the same name.
            MonsterRaceItem* group = nullptr;
            if (parent != nullptr) {
                const int index = parent->indexOfChild(current);
                parent->takeChild(index);
                group = new MonsterRaceItem(static_cast<QTreeWidgetItem*>(nullptr));
                parent->insertChild(index, group);
            } else {
                const int index = mList->indexOfTopLevelItem(current);
                mList->takeTopLevelItem(index);
                group = new MonsterRaceItem(static_cast<QTreeWidgetItem*>(nullptr));
                mList->insertTopLevelItem(index, group);
            }
            group->setText(0, part);
            group->addChild(current);
            parent = group;
            current = group->child(0);
            split = true;
            continue;
        }
        MonsterRaceItem* item = parent != nullptr ? new MonsterRaceItem(parent) : new MonsterRaceItem(mList);
        if (parent != nullptr && part.isEmpty())
            part = parent->text(0);
        item->setText(0, part);
        parent = item;
        if (rest.isEmpty())
            return item;
        current = nullptr;
        split = true;
    }
}

QString MonsterFrame::SelectedPath() const
{
    const auto* leaf = dynamic_cast<const FileObjectItem*>(mList->currentItem());
    if (leaf == nullptr || leaf->childCount() > 0 || leaf->GetFileObject() == nullptr)
        return QString();
    return leaf->GetFileObject()->GetAccessFilePath();
}

void MonsterFrame::itemSelected(QTreeWidgetItem* item)
{
    const int statBlockPage = mMainTabs->indexOf(tab_2);
    auto* leaf = dynamic_cast<FileObjectItem*>(item);
    DCharacter* monster = nullptr;
    if (leaf != nullptr && leaf->childCount() == 0 && leaf->GetFileObject() != nullptr)
        monster = dynamic_cast<DCharacter*>(leaf->GetFileObject()->GetCoreObject(kFileObjectHeaderOnly));
    DRace* race = monster != nullptr ? monster->GetRace() : nullptr;
    // The box stays in view, so that it is found; it is on for a monster whose race advances.
    mAdvance->setSpecialValueText(QString());
    if (race == nullptr) {
        mMainTabs->setTabEnabled(statBlockPage, false);
        mAdvance->setEnabled(false);
        LabelHD->setText(tr("(choose a monster)"));
        mJumpButton->setEnabled(false);
        return;
    }
    // The box starts at what the document holds, so the stat block shows the monster as saved.
    const float held = DocumentHitDice(leaf->GetFileObject(), race);
    if (race->GetMaxHitDieCount() != 0.0f) {
        const int least = std::min(int(race->GetHitDieCount()), int(held));
        const int most = std::max(int(race->GetMaxHitDieCount()), int(held));
        mAdvance->setMinimum(least);
        mAdvance->setMaximum(most);
        mAdvance->setValue(int(held));
        // Less than one hit die (a grig's 1/2) is the box's least value, written as the rules do.
        const QString lowest = least == 0 ? HitDiceText(double(std::min(race->GetHitDieCount(), held))) : QString::number(least);
        if (least == 0)
            mAdvance->setSpecialValueText(lowest);
        mAdvance->setEnabled(true);
        LabelHD->setText(tr("(%1 to %2)").arg(lowest, QString::number(most)));
    } else {
        mAdvance->setMinimum(0);
        mAdvance->setMaximum(std::max(0, int(held)));
        mAdvance->setValue(int(held));
        if (int(held) == 0)
            mAdvance->setSpecialValueText(HitDiceText(double(held)));
        mAdvance->setEnabled(false);
        LabelHD->setText(tr("(it does not advance)"));
    }
    mMainTabs->setTabEnabled(statBlockPage, true);
    mJumpButton->setEnabled(true);
}

bool MonsterFrame::AdvanceMonster(CharWindow* window)
{
    DCharacter* monster = window != nullptr ? window->GetCharacter() : nullptr;
    DRace* race = monster != nullptr ? monster->GetRace() : nullptr;
    if (race == nullptr)
        return false;
    // A creature whose one racial hit die gave way to a class level (a 1st-level warrior) has no
    // racial class to advance: it shows as stored.
    DCharacterClass* raceClass = monster->GetRaceClassPointer();
    if (raceClass != nullptr && race->GetMaxHitDieCount() != 0.0f) {
        // Template effects and the rules derive everything of the monster anew.
        monster->AddChangeFlag(DCharacter::kChangeEverything);
        // The box's least value 0 stands for the race's own fraction of a die.
        const float hitDice = mAdvance->value() == 0 ? race->GetHitDieCount() : float(mAdvance->value());
        DHandBook::AdvanceCharacterWithHD(monster, raceClass->GetLevel(), hitDice, false);
        // The feats and skill ranks of the added dice, taken as the generator takes a character's.
        DHandBook::TakeOpenFeatsAndSkills(monster);
        monster->HandleHasChanged();
    }
    return true;
}

void MonsterFrame::DropHiddenWindow()
{
    // Deleted rather than closed: it was never shown, and its advanced monster is nobody's
    // unsaved work.
    delete mHiddenWindow.data();
    mHiddenWindow.clear();
}

void MonsterFrame::tabSelected(QWidget*)
{
    DropHiddenWindow();
    if (mMainTabs->currentIndex() == 0)
        return;
    const QString path = SelectedPath();
    if (path.isEmpty())
        return;
    auto* window = new CharWindow(nullptr, nullptr, false, Qt::Window, 7);
    window->setAttribute(Qt::WA_DeleteOnClose);
    mHiddenWindow = window;
    // A monster that does not load (the window says so) or has no race gives no stat block.
    if (!window->load(path) || !AdvanceMonster(window)) {
        DropHiddenWindow();
        GeneratorPanel::ShowBlock(mBlock, mPrintButton, QString());
        return;
    }
    UpdateStatblock();
}

void MonsterFrame::UpdateStatblock()
{
    if (mHiddenWindow.isNull() || mHiddenWindow->GetCharacter() == nullptr)
        return;
    MonsterWaitCursor wait;
    QString text;
    if (!DOutput::ExportToText(mHiddenWindow->GetCharacter(), text))
        text.clear();
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
}

void MonsterFrame::Jump()
{
    const QString path = SelectedPath();
    if (path.isEmpty())
        return;
    auto* window = new CharWindow(nullptr, nullptr, false, Qt::Window, 7);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load(path)) {
        delete window;
        return;
    }
    GeneratorPanel::DecorateJumpWindow(window, QStringLiteral("Generated Monster"), QStringLiteral("Buttons/NewMonster.bmp"));
    AdvanceMonster(window);
    window->Setup();
    GeneratorPanel::ReportJumpWindow(window);
    window->show();
    window->PostShowSetup();
}

void MonsterFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Monster"); }
