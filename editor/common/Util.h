#pragma once

#include "editor/editor_export.h"
#include "System/FCString.h"

#include <QUuid>

class DCharacter;
class DCharHistory;
class DChosenFeature;
class DChosenSpell;
class DItem;
class DFeatInfo;
class DRace;
class DSkillInfo;
class DSpecialQuality;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class CharHistoryItem;
class ChosenFeatureItem;
class ChosenSpellItem;
class UIListViewItem;
class UIListViewGuidItem;
enum DCreatureClassType : int;

// The editor's static helpers: filling combo boxes, list boxes and list views from the
// rules database, finding and selecting their rows again, and listing a character's or a
// race's contents.
//
// A combo box holds the same rows as a list box (UIListBoxItem and its kin): ListBox gives
// the list widget behind it. Until somebody asks for it, the rows the fillers give a combo box
// stay in the combo box's own model (common/ComboRows.h), which the helpers read as they would
// the list.
// Every SQL filler runs one statement; a failing one keeps the rows it inserted and shows one
// "Query failed" warning with the driver's message. Without a connection nothing runs.
class VALTOR_EDITOR_EXPORT Util
{
public:
    Util() = delete;

    // The second argument of the fill workers: what the widget is.
    enum WidgetKind { kWidgetListBox = 1, kWidgetListView = 2 };
    // Column modes of the skill rows: 1 leaves column 1 free.
    enum SkillColumnMode { kSkillColumnsPacked = 0, kSkillColumnsShifted = 1 };

    // The list widget that holds the combo box's rows; made on first use (the combo box's
    // earlier rows move into it as the list-box rows they stand for, or with their texts and
    // user data).
    static QListWidget* ListBox(QComboBox* combo);

    // ---- Fillers by table and Id range (text "Name", data the key column) ----
    static void FillComboBoxWithTable(QComboBox* combo, int table, int lowId, int highId, const FCString& ordering);
    static void FillComboWithTable(QComboBox* combo, int table, int lowId, int highId, const FCString& keyColumn,
                                   const FCString& ordering);
    static void AddTableToCombo(QComboBox* combo, int table, int lowId, int highId, const FCString& keyColumn,
                                const FCString& ordering);
    static void FillListBoxWithTable(QListWidget* list, int table, int lowId, int highId, const FCString& keyColumn,
                                     const FCString& ordering);
    static void FillListViewWithTable(QTreeWidget* view, int table, int lowId, int highId, const FCString& keyColumn);

    // ---- Fillers by table and GUID column ----
    static void FillComboBoxWithGuidTable(QComboBox* combo, int table, bool skipNull);
    static void FillComboWithGuidTable(QComboBox* combo, int table, bool skipNull, const FCString& keyColumn,
                                       const FCString& ordering);
    static void AddGuidTableToCombo(QComboBox* combo, int table, const FCString& keyColumn, const FCString& ordering);
    static void FillListBoxWithGuidTable(QListWidget* list, int table, const FCString& keyColumn, const FCString& ordering);
    static void FillListViewWithGuidTable(QTreeWidget* view, int table, const FCString& keyColumn);
    // Name in column 0 and the source set's name in column 1.
    static void FillListViewWithGuidTableAndSet(QTreeWidget* view, int table, const FCString& keyColumn);
    // Runs the caller's query: GUID from the key column, text from "NAME".
    static void FillWidgetWithGuidTable(QWidget* widget, int kind, FCString query, bool skipNull, const FCString& keyColumn);

    // ---- Fillers from a query the caller builds (with its own source filter) ----
    static void FillComboBoxWithGuidQuery(QComboBox* combo, const FCString& query, bool skipNull, const FCString& textColumn,
                                          const FCString& guidColumn);
    static void FillListViewWithGuidQuery(QTreeWidget* view, const FCString& query, bool skipNull, const FCString& textColumn);

    // ---- Rules fillers ----
    // One row per number from first to last, the number as text and data.
    // A GUID row put in at index, as a UIListBoxGuidItem would be.
    static void InsertGuidRow(QComboBox* combo, int index, const QString& text, const QUuid& guid);
    // The rows removed, or sorted by text as a list box sorts them, wherever the combo box
    // keeps them.
    static void ClearRows(QComboBox* combo);
    static void SortRows(QComboBox* combo);
    static void FillComboWithRange(QComboBox* combo, int first, int last);
    // Appends the coins that have a row, copper to platinum, the coin type as data.
    static void FillComboWithCoins(QComboBox* combo);
    // The spell-casting classes that cast spells of that level (any level when negative),
    // by full name, sorted.
    static void FillComboWithSpellCasters(QComboBox* combo, int spellLevel);
    // Appends the spells of a class at a level (negative: every level; with a null class
    // every spell, level 0).
    static void FillListViewWithSpells(QTreeWidget* view, const QUuid& classGuid, int spellLevel);
    static void FillListWithWondrousSubItems(QTreeWidget* view, const QUuid& wondrousItem);
    static void FillComboWithClasses(QComboBox* combo, DCreatureClassType classType);
    // The hit dice of the racial classes named exactly so.
    static void FillComboWithDieMatching(QComboBox* combo, const FCString& className);
    // Empty when there is no such family or the query fails (nothing is shown).
    static FCString GetRacialFamilyName(int familyId);
    // A creature type (a racial class) by its full name; "Unknown" when the rules lack it.
    static QString GetCreatureTypeName(const QUuid& raceClass);
    static void AddSkillItems(QTreeWidget* view, int columnMode);
    static void AddSkillItems(QTreeWidget* view, DFeatInfo* feat, int columnMode);
    static void AddSkillItems(QTreeWidgetItem* parent, DFeatInfo* feat, int columnMode);
    static void AddSubSkillsToItem(QTreeWidgetItem* skillRow, DSkillInfo* skill, DFeatInfo* feat);
    // Skills, and "skill: sub-skill" for each sub-skill of a skill that has them, unsorted.
    static void AddSkillItems(QListWidget* list);

    // ---- Finding and selecting rows ----
    // Rows that are not the system's rows have no data (-1) and the null GUID.
    static QListWidgetItem* GetItemWithData(QComboBox* combo, int data);
    static QListWidgetItem* GetItemWithGuid(QComboBox* combo, const QUuid& guid);
    static int GetIndexOfItemWithData(QComboBox* combo, int data);
    static int GetIndexOfItemWithData(QListWidget* list, int data);
    // Exact text, letter case included. Texts are compared as Unicode whatever the flag.
    static int GetIndexOfItemWithText(QComboBox* combo, const FCString& text, bool unicode);
    static int GetIndexOfItemWithText(QListWidget* list, const FCString& text, bool unicode);
    static int GetIndexOfItemWithGuid(QComboBox* combo, const QUuid& guid);
    static int GetIndexOfItemWithGuid(QListWidget* list, const QUuid& guid);
    // Make the found row current and return its index; -1 and the current row kept when
    // there is none.
    static int SetCurrentItemWithData(QComboBox* combo, int data);
    static int SetCurrentItemWithText(QComboBox* combo, const FCString& text, bool unicode);
    static int SetCurrentItemWithGuid(QComboBox* combo, const QUuid& guid);
    // Makes the die of that many sides current in a box of dice (the sides as data). A die the
    // box does not list gets an entry of its own ("d7"), so that the next commit stores that
    // die again instead of another.
    static void SetCurrentDie(QComboBox* combo, int sides);
    static int GetCurrentItemData(QComboBox* combo);
    static int GetCurrentItemData(QListWidget* list);
    static QUuid GetCurrentItemGuid(QComboBox* combo);
    static QUuid GetCurrentItemGuid(QListWidget* list);
    // The row's GUID: that of a GUID row (for a skill row the skill), else null.
    static QUuid GetRowGuid(const QListWidgetItem* item);
    static int GetRowData(const QListWidgetItem* item);
    // List views: top-level rows only.
    static UIListViewItem* GetLastItem(QTreeWidget* view);
    static UIListViewItem* GetItemWithData(QTreeWidget* view, int data);
    static UIListViewItem* GetItemWithGuid(QTreeWidget* view, const QUuid& guid);
    static int GetIndexOfItem(QTreeWidget* view, UIListViewItem* item);
    static void RemoveAllColumns(QTreeWidget* view);
    // Keeps the selection on a usable row: an unusable selected row is deselected; without a
    // selection the current row, else the first, is selected and made current.
    static void UpdateSelectionStatus(QTreeWidget* view);
    // Gives every row below the item that state, to any depth, repainting those that changed.
    static void SetChildItemStates(QTreeWidget* view, UIListViewItem* item, int state);
    // The name's last character as a digit; 0 when it is none.
    static int GetObjectNameEndingNumber(const QObject* object);

    // ---- A character's and a race's contents ----
    static void FillListViewWithHistory(QTreeWidget* view, DCharacter* character, bool brief);
    static void FillListWithSpecialAttacks(DRace* race, QTreeWidget* view, DCharacter* character);
    static void FillListWithSpecialQualities(DRace* race, QTreeWidget* view, DCharacter* character);
    static void FillListWithRaceFeatures(DRace* race, QTreeWidget* view);
    static void AddSpecialQualityToList(DSpecialQuality* quality, QTreeWidget* view, DCharacter* character, int modifier);
    static void AddRaceFeatureToList(const FCString& text, QTreeWidget* view);
    static ChosenFeatureItem* AddClassFeatureToList(DChosenFeature* feature, DCharacter* character, QTreeWidget* view,
                                                    bool withClass);
    // Column mode 0: name, level, how it was gained; 1 adds the caster class after the name;
    // 2: name, level, prepared count.
    static void AddChosenSpellToList(DChosenSpell* spell, QTreeWidget* view, int columnMode, bool withPurchase);
    static void FillAdvancementList(DRace* race, QTreeWidget* view);

    // ---- Editing an item the caller holds ----
    // Open the magic or the mundane item dialog on a copy of the item: the edited copy (the
    // caller's) after OK, null after Cancel. The item itself is never changed.
    static DItem* EditMagicItem(DItem* item, QWidget* parent, int style);
    static DItem* EditMundaneItem(DItem* item, QWidget* parent, int style);

protected:
    static void FillWidgetWithTable(QWidget* widget, int kind, int table, int lowId, int highId, const FCString& keyColumn,
                                    const FCString& ordering);
    static void FillWidgetWithGuidTable(QWidget* widget, int kind, int table, bool skipNull, const FCString& keyColumn,
                                        const FCString& ordering, const FCString& whereText);
    static void AddSkillItems(QTreeWidget* view, QTreeWidgetItem* parent, DFeatInfo* feat, int columnMode);
    static void AddSkillItem(QTreeWidget* view, QTreeWidgetItem* parent, DSkillInfo* skill, DFeatInfo* feat, int columnMode);
    static void AddSubSkillItems(QListWidget* list, DSkillInfo* skill);
    static void AddMultipleLevels(QTreeWidget* view, CharHistoryItem* row, DCharHistory* entry, int conModifier);
};
