// Util: a character's level history as list-view rows, with the hit points and skill points
// of each entry, one row per level of a multi-level entry, the extra hit points and the total.

#include "editor/common/Util.h"

#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "editor/common/EditorListItems.h"
#include "core/records/Class.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// History flags the list reads: no hit points, no skill points for the entry.
constexpr unsigned kHistoryNoHitPoints = 1024;
constexpr unsigned kHistoryNoSkillPoints = 2048;
// A damaged document could claim any number of levels for one entry.
constexpr int kMaxLevelRows = 1000;

// Translates in the "Util" context, the same context the QT_TRANSLATE_NOOP labels in the extras
// table are marked with, so those labels are found at the point of display.
QString Tr(const char* text) { return QCoreApplication::translate("Util", text); }

// Passing the previous row makes each new row follow the last one added, so rows keep the order of
// the history. The first row has no predecessor and goes straight into the view.
CharHistoryItem* AppendRow(QTreeWidget* view, QTreeWidgetItem* previous)
{
    return previous != nullptr ? new CharHistoryItem(view, previous) : new CharHistoryItem(view);
}

} // namespace

// Clears the view and adds one top-level row per history entry. The columns are character level,
// class description with the class level, hit points, and skill points. Multi-level entries get
// child rows from AddMultipleLevels. In brief mode only the first two columns are filled, and
// neither the extra hit point rows nor the total are added.
void Util::FillListViewWithHistory(QTreeWidget* view, DCharacter* character, bool brief)
{
    if (view == nullptr)
        return;
    // The view is cleared before the character check, so a null character leaves an empty list.
    view->clear();
    if (character == nullptr)
        return;
    const int conModifier = DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityConstitution));
    int total = 0;
    float firstLevel = 0.0f;
    FCPointerArray<DCharHistory>& history = character->GetHistoryArray();
    const int count = history.GetSize();
    // The first entry's class is kept so that, when that entry is hidden, its level can be taken
    // off the class level shown for later entries of the same class.
    const QUuid firstClass = count > 0 ? history.GetAt(0)->GetClassGuid() : QUuid();
    QTreeWidgetItem* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        DCharHistory* entry = history.GetAt(i);
        if (entry == nullptr)
            continue;
        // A first entry of one level (the racial hit die of a plain race) is not listed.
        if (i == 0 && count > 1) {
            // firstLevel is set only when there are at least two entries. With a single entry it
            // stays 0 and that entry is listed.
            firstLevel = entry->GetLevel();
            if (firstLevel <= 1.0f)
                continue;
        }
        CharHistoryItem* row = AppendRow(view, previous);
        previous = row;
        row->SetHistory(entry);
        int state = 0;
        // An entry already applied is shown as unusable, but only in brief mode.
        if (brief && entry->HasHistoryFlag(DCharHistory::kFlagApplied))
            state |= UIItemBase::StateUnusable;
        // A class the character's alignment is restricted from marks the row with the error state;
        // both states can be combined.
        if (Class::isAlignmentRestricted(entry->GetClassGuid(), character->GetAlignmentId()))
            state |= UIItemBase::StateError;
        row->SetItemState(state);
        row->setText(0, QString::number(character->GetHistoryCharacterLevel(entry)));
        QString description = entry->GetClassDescription();
        float classLevel = character->GetHistoryClassLevelIsLast(entry->GetClassGuid(), entry);
        if (classLevel > 0.0f) {
            // Example: a hidden first entry of level 1 of class X, and a later X entry whose class
            // level is 3, shows "(2)". When firstLevel is 0 (a single entry), nothing is
            // subtracted.
            if (entry->GetClassGuid() == firstClass && firstLevel <= 1.0f)
                classLevel -= firstLevel;
            description += QStringLiteral("(") + DHandBook::BuildFractionString(classLevel) + QStringLiteral(")");
        }
        row->setText(1, description);
        if (brief)
            continue;
        if (entry->HasHistoryFlag(kHistoryNoHitPoints)) {
            row->setText(2, QStringLiteral("--"));
        } else {
            const int hitPoints = entry->getHitpoints();
            total += hitPoints;
            QString text = QString::number(hitPoints);
            if (conModifier != 0) {
                // The figure without Constitution is hit points minus level times the modifier,
                // never below 1. Example: 20 hp at level 2 with +2 gives "20 (16)"; 5 hp at level
                // 1 with -1 gives "5 (6)".
                const int withoutCon = qMax(1, int(float(hitPoints) - entry->GetLevel() * float(conModifier)));
                text += QStringLiteral(" (") + QString::number(withoutCon) + QStringLiteral(")");
            }
            row->setText(2, text);
        }
        row->setText(3, entry->HasHistoryFlag(kHistoryNoSkillPoints) ? QStringLiteral("--")
                                                                     : QString::number(entry->getSkillpoints()));
        // Only entries that reach this point get level children, so brief rows never have them.
        AddMultipleLevels(view, row, entry, conModifier);
    }
    if (brief)
        return;
    const struct
    {
        const char* label;
        int value;
    } extras[] = {
        {QT_TRANSLATE_NOOP("Util", "Feats"), character->GetCharacterStat(kStatFeatHitPoints)},
        {QT_TRANSLATE_NOOP("Util", "Familiar"), character->GetCharacterStat(kStatFamiliarHitPoints)},
        {QT_TRANSLATE_NOOP("Util", "Features"), character->GetCharacterStat(kStatFeatureHitPoints)},
        {QT_TRANSLATE_NOOP("Util", "Racial"), DHandBook::GetRaceSizeBonusHitPoints(character)},
        {QT_TRANSLATE_NOOP("Util", "User"), character->GetCharacterStat(kStatUserHitPoints)},
    };
    // Zero extras are skipped. A negative value is still listed and lowers the total.
    for (const auto& extra : extras) {
        if (extra.value == 0)
            continue;
        CharHistoryItem* row = AppendRow(view, previous);
        previous = row;
        row->SetItemState(UIItemBase::StateUnusable);
        row->setText(1, Tr(extra.label));
        row->setText(2, QString::number(extra.value));
        total += extra.value;
    }
    // The total row is always added in full mode, even with no history, and then shows 0.
    CharHistoryItem* totalRow = AppendRow(view, previous);
    totalRow->SetItemState(UIItemBase::StateUnusable);
    totalRow->setText(1, Tr("Total"));
    totalRow->setText(2, QString::number(total));
}

// A single-level entry gets data 0 and no children. A multi-level entry gets data -1, and one
// child per level with data 0, 1, 2 and so on, showing that level's roll.
void Util::AddMultipleLevels(QTreeWidget* view, CharHistoryItem* row, DCharHistory* entry, int conModifier)
{
    if (row == nullptr || entry == nullptr)
        return;
    // Written as a negated comparison, so a NaN level also counts as one level.
    if (!(entry->GetLevel() > 1.0f)) {
        row->SetData(0);
        return;
    }
    if (view != nullptr)
        view->setRootIsDecorated(false);
    row->setExpanded(false);
    row->SetData(-1);
    const QString description = entry->GetClassDescription();
    QTreeWidgetItem* previous = nullptr;
    float remaining = entry->GetLevel();
    // The loop rounds fractional levels up. Example: level 2.5 gives children for rolls 0, 1 and
    // 2, with remaining going 2.5, 1.5, 0.5. kMaxLevelRows caps the count.
    for (int i = 0; remaining > 0.0f && i < kMaxLevelRows; ++i, remaining -= 1.0f) {
        auto* child = previous != nullptr ? new CharHistoryItem(row, previous) : new CharHistoryItem(row);
        previous = child;
        child->SetHistory(entry);
        child->SetData(i);
        child->setText(1, description);
        const int roll = entry->GetRoll(i);
        if (conModifier == 0)
            child->setText(2, QString::number(roll));
        else
            child->setText(2, QString::number(qMax(1, roll + conModifier)) + QStringLiteral(" (") + QString::number(roll) +
                                  QStringLiteral(")"));
    }
}
