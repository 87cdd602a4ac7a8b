// Finding and selecting rows: data, GUID and text lookups in combo boxes and list boxes, the
// current entry a failed search keeps, selection on usable rows, child states, name numbers.

#include "System/UIListItems.h"
#include "editor/common/ComboRows.h"
#include "editor/common/SkillListBoxItem.h"
#include "editor/common/Util.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace lookup_test {

namespace {

// The number n is written in decimal, zero-padded to 12 digits, as the last group, so G(2) and
// G(5) differ only there and none is the null QUuid.
QUuid G(int n) { return QUuid::fromString(QStringLiteral("{e2210000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// A combo box of rows as the fillers make them: data rows, GUID rows, a skill row and a plain
// row of the toolkit's own.
void FillMixed(QComboBox& combo)
{
    // Rows added to the list box appear in the combo box in this order: 0 Alpha (data 10), 1 Beta
    // (data 20, G(2)), 2 the skill row (G(3), sub-skill G(4)), 3 Plain, 4 beta (data 20, G(5)).
    QListWidget* list = Util::ListBox(&combo);
    auto* first = new UIListBoxItem(QStringLiteral("Alpha"));
    list->addItem(first);
    first->SetData(10);
    auto* guid = new UIListBoxGuidItem(QStringLiteral("Beta"));
    list->addItem(guid);
    guid->SetData(20);
    guid->SetGuid(G(2));
    auto* skill = new SkillListBoxItem(QStringLiteral("Craft: Pottery"));
    list->addItem(skill);
    skill->SetSkillGuid(G(3));
    skill->SetSubSkillGuid(G(4));
    list->addItem(QStringLiteral("Plain"));
    // "beta" shares data 20 with "Beta" and differs only in case. Data lookups must therefore
    // return the first of the two, index 1, while text lookups must tell them apart.
    auto* second = new UIListBoxGuidItem(QStringLiteral("beta"));
    list->addItem(second);
    second->SetData(20);
    second->SetGuid(G(5));
}

} // namespace

TEST(ComboListBox, TheComboBoxShowsTheListBoxRowsAndKeepsEarlierOnes)
{
    QComboBox combo;
    // This row exists before any list box. The list box made below takes it over, with its text
    // and its data 7.
    combo.addItem(QStringLiteral("Earlier"), 7);
    QListWidget* list = Util::ListBox(&combo);
    ASSERT_NE(list, nullptr);
    // A second call returns the same list box rather than making another.
    EXPECT_EQ(Util::ListBox(&combo), list) << "one list box per combo box";
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Earlier"));
    EXPECT_EQ(combo.itemData(0).toInt(), 7);
    list->addItem(new UIListBoxItem(QStringLiteral("Later")));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Later"));
    // Rows added through either the list box or the combo box show in both, so the two share one
    // set of rows.
    combo.addItem(QStringLiteral("Added by the combo box"));
    EXPECT_EQ(list->count(), 3);
    EXPECT_FALSE(list->isVisible());
}

TEST(ComboListBox, UnusableRowsCannotBeChosen)
{
    QComboBox combo;
    auto* row = new UIListBoxItem(QStringLiteral("Unusable"));
    Util::ListBox(&combo)->addItem(row);
    // The unusable state clears the selectable flag in the combo box's model, and state 0 sets it
    // again.
    row->SetItemState(UIItemBase::StateUnusable);
    const QModelIndex index = combo.model()->index(0, 0);
    EXPECT_FALSE(combo.model()->flags(index) & Qt::ItemIsSelectable);
    row->SetItemState(0);
    EXPECT_TRUE(combo.model()->flags(index) & Qt::ItemIsSelectable);
}

// Rows a filler gives a combo box stay in the combo box's own model: every lookup reads them
// as their list-box rows, without a list box being made, and the list box made when asked for
// holds those rows as the list-box rows they stand for, the current one kept.
TEST(ComboListBox, FilledRowsReadAsListBoxRowsBeforeAndAfterTheListBoxIsMade)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Plain"), 7);
    comborows::Filler filler(&combo);
    filler.AddData(QStringLiteral("Alpha"), 10);
    filler.AddGuid(QStringLiteral("Beta"), G(2));
    filler.AddData(QStringLiteral("Gamma"), 30);
    filler.Finish();
    // Inserting at 0 moves the earlier rows down: 0 None, 1 Plain, 2 Alpha, 3 Beta, 4 Gamma.
    Util::InsertGuidRow(&combo, 0, QStringLiteral("None"), QUuid());
    ASSERT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("None"));

    struct Case
    {
        int index;
        int data;
        QUuid guid;
    };
    // Rows without data read -1, and rows without a GUID read the null QUuid.
    const Case rows[] = {{0, -1, QUuid()}, {1, -1, QUuid()}, {2, 10, QUuid()}, {3, -1, G(2)}, {4, 30, QUuid()}};
    // The same checks run before and after the list box exists, so both holdings must give
    // identical answers. Each run leaves row 3 current.
    const auto check = [&combo, &rows] {
        EXPECT_EQ(Util::GetIndexOfItemWithData(&combo, 30), 4);
        EXPECT_EQ(Util::GetIndexOfItemWithData(&combo, 7), -1) << "a plain row's user data is no row data";
        // The search finds the None row at 0 and not the plain row at 1, even though neither has
        // row data.
        EXPECT_EQ(Util::GetIndexOfItemWithData(&combo, -1), 0) << "the first list-box row without data";
        EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, G(2)), 3);
        EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, QUuid()), 0) << "the none row's GUID is the null one";
        EXPECT_EQ(Util::GetIndexOfItemWithText(&combo, FCString("Gamma"), true), 4);
        EXPECT_EQ(Util::GetIndexOfItemWithText(&combo, FCString("gamma"), true), -1);
        for (const Case& c : rows) {
            SCOPED_TRACE(c.index);
            combo.setCurrentIndex(c.index);
            EXPECT_EQ(Util::GetCurrentItemData(&combo), c.data);
            EXPECT_EQ(Util::GetCurrentItemGuid(&combo), c.guid);
        }
        EXPECT_EQ(Util::SetCurrentItemWithGuid(&combo, G(2)), 3);
        // A search for 99 fails and returns -1; row 3, set by the line before, stays current.
        EXPECT_EQ(Util::SetCurrentItemWithData(&combo, 99), -1);
        EXPECT_EQ(combo.currentIndex(), 3) << "a failed search keeps the current entry";
    };
    {
        SCOPED_TRACE("own rows");
        check();
        EXPECT_EQ(combo.findChild<QListWidget*>(), nullptr) << "no list box made by filling and reading";
    }

    // Making the list box now moves the five rows into it and keeps row 3 current.
    QListWidget* list = Util::ListBox(&combo);
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(combo.currentIndex(), 3);
    // Row 0 is a GUID row whose GUID is null. Row 1 stays a plain list-widget row that keeps only
    // its user data 7. Row 2 is a data row without a GUID, and row 3 holds G(2).
    EXPECT_EQ(Util::GetRowGuid(dynamic_cast<UIListBoxGuidItem*>(list->item(0))), QUuid());
    EXPECT_NE(dynamic_cast<UIListBoxGuidItem*>(list->item(0)), nullptr);
    EXPECT_EQ(dynamic_cast<UIItemBase*>(list->item(1)), nullptr);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 7);
    ASSERT_NE(dynamic_cast<UIListBoxItem*>(list->item(2)), nullptr);
    EXPECT_EQ(dynamic_cast<UIListBoxGuidItem*>(list->item(2)), nullptr);
    ASSERT_NE(dynamic_cast<UIListBoxGuidItem*>(list->item(3)), nullptr);
    EXPECT_EQ(dynamic_cast<UIListBoxGuidItem*>(list->item(3))->GetGuid(), G(2));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->text(), combo.itemText(i));
    {
        SCOPED_TRACE("list box");
        check();
    }

    // Later fills go into the list box.
    comborows::Filler later(&combo);
    // After the list box exists, a new filler clears the old rows and fills the list box. Finish
    // leaves the Delta row current.
    later.Clear();
    later.AddGuid(QStringLiteral("Delta"), G(4));
    later.Finish();
    ASSERT_EQ(list->count(), 1);
    EXPECT_NE(dynamic_cast<UIListBoxGuidItem*>(list->item(0)), nullptr);
    EXPECT_EQ(Util::GetCurrentItemGuid(&combo), G(4));
}

// Sorting and clearing give the same rows, and keep the same current row, whether the combo
// box holds its rows or its list box does.
TEST(ComboListBox, SortAndClearAlikeInBothHoldings)
{
    // The rows get data 0 to 4 in this order, so "Beta" carries data 2.
    const QStringList texts{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("alpha"),
                            QStringLiteral("\u00c9lan")};
    for (const bool listBox : {false, true}) {
        SCOPED_TRACE(listBox ? "list box" : "own rows");
        QComboBox combo;
        if (listBox)
            Util::ListBox(&combo);
        comborows::Filler filler(&combo);
        for (int i = 0; i < int(texts.size()); ++i)
            filler.AddData(texts.at(i), i);
        filler.Finish();
        // Index 2 is "Beta". After the sort it sits at index 1 and is still current, so the
        // current row follows the row and not the index.
        combo.setCurrentIndex(2);
        Util::SortRows(&combo);
        QStringList sorted;
        for (int i = 0; i < combo.count(); ++i)
            sorted << combo.itemText(i);
        // The expected order matches UTF-16 code units: capitals (0x41, 0x42) come before small
        // letters (0x61, 0x62), and É (0xC9) comes after them all.
        EXPECT_EQ(sorted, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("alpha"),
                                       QStringLiteral("beta"), QStringLiteral("\u00c9lan")}));
        EXPECT_EQ(combo.currentText(), QStringLiteral("Beta"));
        EXPECT_EQ(Util::GetCurrentItemData(&combo), 2);
        // Sorting makes no list box when there was none before.
        EXPECT_EQ(combo.findChild<QListWidget*>() != nullptr, listBox);
        // After clearing, there is no current row and the current data reads -1.
        Util::ClearRows(&combo);
        EXPECT_EQ(combo.count(), 0);
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(Util::GetCurrentItemData(&combo), -1);
    }
}

// A slot that asks for the list box while a fill clears the combo box gets it, and the fill's
// rows go there; a fill that ends early keeps what it read.
TEST(ComboListBox, AListBoxMadeDuringAFillTakesItsRows)
{
    QComboBox combo;
    // The first fill leaves a current row. The next fill, by clearing it, changes the current
    // index and emits the signal the slot below listens to.
    Util::FillComboWithRange(&combo, 7, 8);
    QListWidget* made = nullptr;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo, [&combo, &made](int) {
        if (made == nullptr)
            made = Util::ListBox(&combo);
    });
    // The fill's range is inclusive, giving rows 1, 2 and 3. The slot makes the list box partway
    // through, and all three rows must still end up in it.
    Util::FillComboWithRange(&combo, 1, 3);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(combo.itemText(i), QString::number(i + 1));
        EXPECT_EQ(Util::GetRowData(made->item(i)), i + 1);
    }
    // After the fill, its first row is current.
    EXPECT_EQ(Util::GetCurrentItemData(&combo), 1);

    // A fill cut short (an exception while reading) keeps the rows it read.
    QComboBox cut;
    {
        // The filler goes out of scope without Finish; the two rows it had added must remain.
        comborows::Filler filler(&cut);
        filler.AddData(QStringLiteral("Alpha"), 1);
        filler.AddGuid(QStringLiteral("Beta"), G(2));
    }
    ASSERT_EQ(cut.count(), 2);
    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&cut, G(2)), 1);
}

TEST(Lookups, DataAndGuidOfComboBoxAndListBoxRows)
{
    QComboBox combo;
    FillMixed(combo);
    QListWidget* list = Util::ListBox(&combo);

    // Two rows carry data 20, and the first one, at 1, is returned. The same lookup works on the
    // list box directly.
    EXPECT_EQ(Util::GetIndexOfItemWithData(&combo, 20), 1);
    EXPECT_EQ(Util::GetIndexOfItemWithData(list, 10), 0);
    EXPECT_EQ(Util::GetIndexOfItemWithData(&combo, 99), -1);
    EXPECT_EQ(Util::GetItemWithData(&combo, 20), list->item(1));
    // No row has data -2, so the lookup returns nullptr.
    EXPECT_EQ(Util::GetItemWithData(&combo, -2), nullptr);

    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, G(5)), 4);
    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, G(3)), 2) << "a skill row's GUID is its skill";
    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, G(4)), -1) << "not its sub-skill";
    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&combo, QUuid()), -1) << "rows without a GUID have none to match";
    EXPECT_EQ(Util::GetItemWithGuid(&combo, G(2)), list->item(1));

    struct Case
    {
        int index;
        int data;
        QUuid guid;
    };
    // For each row, the combo box and the list box must report the same data and GUID. The skill
    // row has no data but reads its skill's GUID, and the plain row has neither.
    for (const Case c : {Case{0, 10, QUuid()}, Case{1, 20, G(2)}, Case{2, -1, G(3)}, Case{3, -1, QUuid()}}) {
        SCOPED_TRACE(c.index);
        combo.setCurrentIndex(c.index);
        EXPECT_EQ(Util::GetCurrentItemData(&combo), c.data);
        EXPECT_EQ(Util::GetCurrentItemGuid(&combo), c.guid);
        list->setCurrentRow(c.index);
        EXPECT_EQ(Util::GetCurrentItemData(list), c.data);
        EXPECT_EQ(Util::GetCurrentItemGuid(list), c.guid);
    }

    // An empty widget reads -1 and the null QUuid.
    QComboBox empty;
    EXPECT_EQ(Util::GetCurrentItemData(&empty), -1);
    EXPECT_EQ(Util::GetCurrentItemGuid(&empty), QUuid());
    QListWidget emptyList;
    EXPECT_EQ(Util::GetCurrentItemData(&emptyList), -1);
    EXPECT_EQ(Util::GetCurrentItemGuid(&emptyList), QUuid());
}

TEST(Lookups, TextIsExactAndUnicodeInBothModes)
{
    QComboBox combo;
    FillMixed(combo);
    const QString oni = QStringLiteral("\u014Cni"); // O with macron: no Latin-1 form
    const QString uni = QStringLiteral("\u016Ani"); // U with macron: the same Latin-1 form
    Util::ListBox(&combo)->addItem(oni);
    // The two macron rows land at 5 and 6, after the five mixed rows.
    Util::ListBox(&combo)->addItem(uni);
    struct Case
    {
        QString text;
        int index;
    };
    // The match is exact and case-sensitive, with no prefix match. "?ni" must match neither macron
    // row.
    const Case cases[] = {{QStringLiteral("Beta"), 1},
                          {QStringLiteral("beta"), 4},
                          {QStringLiteral("BETA"), -1},
                          {QStringLiteral("Bet"), -1},
                          {oni, 5},
                          {uni, 6},
                          {QStringLiteral("?ni"), -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Every text must give the same index with unicode true and false, in the combo box and in
        // its list box.
        for (bool unicode : {true, false}) {
            EXPECT_EQ(Util::GetIndexOfItemWithText(&combo, FCString(c.text), unicode), c.index);
            EXPECT_EQ(Util::GetIndexOfItemWithText(Util::ListBox(&combo), FCString(c.text), unicode), c.index);
        }
    }
}

TEST(Lookups, ASelectThatFindsNothingKeepsTheCurrentEntry)
{
    QComboBox combo;
    FillMixed(combo);
    combo.setCurrentIndex(1);
    // Each failed select returns -1 and leaves row 1 current.
    EXPECT_EQ(Util::SetCurrentItemWithData(&combo, 99), -1);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(Util::SetCurrentItemWithGuid(&combo, G(99)), -1);
    EXPECT_EQ(Util::SetCurrentItemWithText(&combo, FCString("Gamma"), true), -1);
    EXPECT_EQ(combo.currentIndex(), 1);

    EXPECT_EQ(Util::SetCurrentItemWithData(&combo, 10), 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    // G(5) belongs to "beta" at 4, not to "Beta" at 1.
    EXPECT_EQ(Util::SetCurrentItemWithGuid(&combo, G(5)), 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("beta"));
    // The text "Plain" is also found with unicode false.
    EXPECT_EQ(Util::SetCurrentItemWithText(&combo, FCString("Plain"), false), 3);
    EXPECT_EQ(combo.currentIndex(), 3);
}

TEST(Lookups, ListViewRowsAndColumns)
{
    QTreeWidget view;
    view.setColumnCount(3);
    // An empty view has no last row.
    EXPECT_EQ(Util::GetLastItem(&view), nullptr);
    auto* first = new UIListViewGuidItem(&view);
    first->SetData(1);
    first->SetGuid(G(1));
    auto* second = new UIListViewItem(&view);
    second->SetData(2);
    auto* child = new UIListViewGuidItem(second);
    child->SetData(3);
    child->SetGuid(G(3));
    // last carries data 2 like second, so the data lookup below must return the first of the two.
    auto* last = new UIListViewGuidItem(&view);
    last->SetData(2);
    last->SetGuid(G(4));

    EXPECT_EQ(Util::GetLastItem(&view), last);
    EXPECT_EQ(Util::GetItemWithData(&view, 2), second) << "the first match";
    EXPECT_EQ(Util::GetItemWithData(&view, 3), nullptr) << "top-level rows only";
    EXPECT_EQ(Util::GetItemWithGuid(&view, G(4)), last);
    EXPECT_EQ(Util::GetItemWithGuid(&view, G(3)), nullptr);
    EXPECT_EQ(Util::GetItemWithGuid(&view, QUuid()), nullptr) << "a row without a GUID matches none";
    // The index counts top-level rows only, so a child row gets -1.
    EXPECT_EQ(Util::GetIndexOfItem(&view, last), 2);
    EXPECT_EQ(Util::GetIndexOfItem(&view, child), -1);

    Util::RemoveAllColumns(&view);
    EXPECT_EQ(view.columnCount(), 0);
}

TEST(Lookups, UpdateSelectionStatusKeepsTheSelectionOnUsableRows)
{
    QTreeWidget view;
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    auto* a = new UIListViewItem(&view);
    auto* b = new UIListViewItem(&view);
    auto* c = new UIListViewItem(&view);

    // Nothing selected, no current row: the first row.
    view.setCurrentItem(nullptr);
    view.clearSelection();
    Util::UpdateSelectionStatus(&view);
    EXPECT_EQ(view.selectedItems(), QList<QTreeWidgetItem*>{a});

    // Nothing selected: the current row.
    view.setCurrentItem(c, 0, QItemSelectionModel::NoUpdate);
    view.clearSelection();
    Util::UpdateSelectionStatus(&view);
    EXPECT_EQ(view.selectedItems(), QList<QTreeWidgetItem*>{c});

    // The selected row became unusable: no row is selected afterwards.
    view.clearSelection();
    b->setSelected(true);
    view.setCurrentItem(b, 0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(view.selectedItems(), QList<QTreeWidgetItem*>{b});
    // Making the selected row unusable leaves it selected until the call below removes it.
    b->SetItemState(UIItemBase::StateUnusable);
    Util::UpdateSelectionStatus(&view);
    EXPECT_TRUE(view.selectedItems().isEmpty());
    EXPECT_FALSE(b->flags() & Qt::ItemIsSelectable) << "the row stays unusable";

    // A usable selection stays as it is.
    a->setSelected(true);
    Util::UpdateSelectionStatus(&view);
    // Row a is usable, so its selection is left alone.
    EXPECT_EQ(view.selectedItems(), QList<QTreeWidgetItem*>{a});

    QTreeWidget empty;
    // A view with no rows ends with nothing selected.
    Util::UpdateSelectionStatus(&empty);
    EXPECT_TRUE(empty.selectedItems().isEmpty());
}

TEST(Lookups, ChildStatesReachEveryDepth)
{
    QTreeWidget view;
    auto* top = new UIListViewItem(&view);
    auto* child = new UIListViewItem(top);
    auto* grandChild = new UIListViewItem(child);
    auto* sibling = new UIListViewItem(top);
    // The states go to every descendant of top, but not to top itself.
    Util::SetChildItemStates(&view, top, UIItemBase::StateUnusable | UIItemBase::StateError);
    EXPECT_EQ(top->GetItemState(), 0);
    for (UIListViewItem* row : {child, grandChild, sibling}) {
        // The two states combined read back as 3, and each such row loses its selectable flag.
        EXPECT_EQ(row->GetItemState(), 3);
        EXPECT_FALSE(row->flags() & Qt::ItemIsSelectable);
    }
    // State 0 makes even the deepest row selectable again.
    Util::SetChildItemStates(&view, top, 0);
    EXPECT_TRUE(grandChild->flags() & Qt::ItemIsSelectable);
}

TEST(Lookups, ObjectNameEndingNumbers)
{
    struct Case
    {
        const char* name;
        int number;
    };
    // Only the name's final digit counts: "mLevel12" gives 2. A name without a final digit, or an
    // empty name, gives 0.
    for (const Case c : {Case{"mAbility3", 3}, Case{"mLevel12", 2}, Case{"mLevel", 0}, Case{"", 0}, Case{"7", 7}}) {
        SCOPED_TRACE(c.name);
        QObject object;
        object.setObjectName(QString::fromLatin1(c.name));
        EXPECT_EQ(Util::GetObjectNameEndingNumber(&object), c.number);
    }
    // A null object gives 0.
    EXPECT_EQ(Util::GetObjectNameEndingNumber(nullptr), 0);
}

} // namespace lookup_test
