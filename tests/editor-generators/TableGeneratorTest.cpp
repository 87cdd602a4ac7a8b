// The table generator: the tree of tables, rolls with every count kind, nested tables, results
// with documents of their own and their clean-up, the bounds of one Generate, renaming.
#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/editor-generators/TableGeneratorTest.h"

#include "System/FCRandom.h"
#include "tests/common/GemChest.h"
#include "generator/GeneratedDocuments.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "tests/common/ReportRecorder.h"
#include "generator/TableFrame.h"
#include "tests/common/TestDatabase.h"
#include "System/UIDocWindowBase.h"
#include "editor/character/CharBioFrame.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTreasure.h"
#include "core/records/DRulesGuids.h"
#include "editor/treasure/TreasurePages.h"
#include "editor/treasure/TreasureWindow.h"
#include "editor/treasure/TreasureWindowFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>
#include <algorithm>
#include <deque>
#include <memory>

namespace {

// Answers the name question from a queue and stands in for the editor window; without a queue
// the real dialog asks, without a stand-in the real editor opens.
class TablePanel : public TableFrame
{
public:
    using TableFrame::createTemporaryFile;
    using TableFrame::insertName;
    using TableFrame::mProgressDelay;

    // Each AskNewName call takes its answer from the front of this queue. An empty queue cancels
    // just as a null entry does. A null entry is popped when it cancels, so the next question gets
    // the following answer.
    std::deque<QString> names; // a null string cancels
    // When true, AskNewName still records the proposal but hands the question to TableFrame's own
    // dialog. The queue is ignored, so a test can type into the real QInputDialog.
    bool realDialog = false;
    // Every proposal AskNewName was given, in order and recorded before any answer. Tests compare
    // it to learn how often the panel asked and which name it offered each time.
    QStringList asked;
    // Returns whether it saved.
    std::function<bool(const QString&)> editor;

protected:
    // Returning false tells TableFrame the question was cancelled. Returning true hands it the
    // answer written into the out-parameter.
    bool AskNewName(const QString& proposal, QString& answer) override
    {
        asked << proposal;
        if (realDialog)
            return TableFrame::AskNewName(proposal, answer);
        // Both an exhausted queue and a null front cancel. The second test of names.empty() keeps
        // pop_front off an empty deque.
        if (names.empty() || names.front().isNull()) {
            if (!names.empty())
                names.pop_front();
            return false;
        }
        // An empty but non-null string such as QStringLiteral("") is passed on as a real answer.
        // Whether such a name is accepted is left to TableFrame.
        answer = names.front();
        names.pop_front();
        return true;
    }
    bool RunEditor(DObjectType type, const QString& path) override
    {
        return editor ? editor(path) : TableFrame::RunEditor(type, path);
    }
};

// One row of a table as Save writes it. Its fields map one to one onto the DTableItem setters for
// result, count, generate and misc data.
struct Spec
{
    // Lower end of the matching roll, or the single matching value when to is 0.
    int from;
    int to; // 0: one value
    // One of the kTableGenerate kinds. It decides whether target is read as text or as a file
    // name, and which object type the file has.
    int generate;
    QString target; // document file name, or the text
    // With the default fixed kind and number 1, a row yields its result once per match.
    int countKind = kTableCountFixed;
    int number = 1;
    // die, modifier and multiplier reach setCountData together with number. Which of them count
    // depends on countKind, as the cases in countsStayWithinTheirBounds show.
    int die = 0;
    int modifier = 0;
    int multiplier = 1;
    // level and alignment go to setMiscData. For the character row they come back in the result's
    // Extra column.
    int level = 0;
    int alignment = 0;
    // Left empty, no race document is passed at all, rather than one with an empty path.
    QString race = QString(); // race document file name
};

// A table of count dice of die sides plus modifier, saved into Core/Table and entered.
bool Save(const QString& name, int count, int die, int modifier, const QList<Spec>& rows)
{
    // The table's own dice are set here: count dice of die sides plus modifier. For example 1, 1,
    // 6 always rolls 7.
    FCRef<DTable> table(new DTable);
    table->setCount(count);
    table->setDie(die);
    table->setModifier(modifier);
    for (const Spec& spec : rows) {
        FCRef<DTableItem> item(new DTableItem);
        // A non-zero upper end makes the row a range from..to. Otherwise it matches only the value
        // in from.
        item->setResult(spec.to != 0 ? kTableResultRange : kTableResultValue);
        item->setResultData(spec.from, spec.to);
        item->setCount(spec.countKind);
        item->setCountData(spec.number, spec.die, spec.modifier, spec.multiplier);
        item->setGenerate(spec.generate);
        // A text row carries its text and no file object.
        if (spec.generate == kTableGenerateText) {
            item->setGenerateData(nullptr, FCString(spec.target));
        } else {
            DFileObject file;
            // Picks the object type of the target. Any generate kind other than monster, character
            // or treasure is saved as a nested table.
            file.SetObjectType(spec.generate == kTableGenerateMonster     ? kObjectTypeMonster
                               : spec.generate == kTableGenerateCharacter ? kObjectTypeCharacter
                               : spec.generate == kTableGenerateTreasure  ? kObjectTypeTreasure
                                                                          : kObjectTypeTable);
            // Every target is looked up in the core set by its relative file name, so targets must
            // sit in the matching Core folder.
            file.SetObjectSet(gworld::kSetCore);
            file.SetRelativeFilePath(FCString(spec.target));
            // A file row passes its file object with an empty text, the reverse of a text row.
            item->setGenerateData(&file, FCString());
        }
        // The race object is built for every row, but setMiscData receives it only when spec.race
        // names a file.
        DFileObject race;
        race.SetObjectType(kObjectTypeRace);
        race.SetObjectSet(gworld::kSetCore);
        race.SetRelativeFilePath(FCString(spec.race));
        item->setMiscData(spec.level, spec.race.isEmpty() ? nullptr : &race, spec.alignment, FCString());
        table->AddItem(item.get());
    }
    // Tables go to AppPath/Core/Table/<name>.tbl. The generator's tree takes its paths from these
    // names, split at the commas.
    const QString path = gworld::AppPath() + QStringLiteral("/Core/Table/") + name + QStringLiteral(".tbl");
    const bool saved = table->SaveToFile(FCString(path));
    // Reported to DObjectManager only after a successful save.
    // unreadableTablesAreNamedInOneMessage makes the same call after writing unreadable files by
    // hand.
    if (saved)
        DObjectManager::HandleTableSave(FCString(path));
    return saved;
}

// Finds a tree row by the texts from the top level down, as TreeRow does. Returns null when a part
// is missing, which Roll and ClickRoll check.
QTreeWidgetItem* Leaf(QTreeWidget* view, const QStringList& path) { return TreeRow(view, path); }

// Rolls the table of that tree path.
bool Roll(TablePanel& panel, const QStringList& path)
{
    // Unlike ClickRoll, this sets the current item and calls Generate directly. It works on a
    // hidden panel and skips the Generate button's enabled state.
    QTreeWidgetItem* leaf = Leaf(panel.mList, path);
    if (leaf == nullptr)
        return false;
    panel.mList->setCurrentItem(leaf);
    panel.Generate();
    return true;
}

// Result rows as "group/name=number [extra]", in list order.
QStringList Results(QTreeWidget* view)
{
    // Each result row becomes "group/name=number [extra]". For example group Monster, row Goblin,
    // number 4 and extra HD 1 give "Monster/Goblin=4 [HD 1]".
    QStringList rows;
    for (int g = 0; g < view->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = view->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* row = group->child(i);
            QString text = group->text(0) + QLatin1Char('/') + row->text(0) + QLatin1Char('=') + row->text(1);
            // The bracketed part is added only when column 2 has text, so text results read like
            // "Text/Quiet=1".
            if (!row->text(2).isEmpty())
                text += QStringLiteral(" [") + row->text(2) + QLatin1Char(']');
            rows << text;
        }
    }
    // Sorted, so comparisons in the tests do not depend on the order in which groups and rows were
    // inserted.
    rows.sort();
    return rows;
}

// The index-th child of the first group whose title matches and that has more than index children.
// Returns null when there is no such group or the child is not a SortCountListItem.
SortCountListItem* ResultRow(QTreeWidget* view, const QString& group, int index = 0)
{
    for (int g = 0; g < view->topLevelItemCount(); ++g)
        if (view->topLevelItem(g)->text(0) == group && view->topLevelItem(g)->childCount() > index)
            return dynamic_cast<SortCountListItem*>(view->topLevelItem(g)->child(index));
    return nullptr;
}

// Null for a missing row or a row without a file object, as text results have. Bytes and QFileInfo
// then see an empty path.
QString DocumentOf(SortCountListItem* row)
{
    return row != nullptr && row->GetFileObject() != nullptr ? QString(row->GetFileObject()->GetAccessFilePath()) : QString();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers first
// check that the core Goblin.mon is not empty.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A click on the item's row, as the user makes it.
void Click(QTreeWidget* view, QTreeWidgetItem* item)
{
    // Collapsed ancestors and an off-screen row have no usable visual rect. So every parent is
    // expanded and the row scrolled into view before the click lands on its centre.
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
}

// Chooses the table of that tree path with a click and clicks Generate.
bool ClickRoll(TablePanel& panel, const QStringList& path)
{
    // Goes through the mouse as a user would. It fails when the click leaves the Generate button
    // disabled, for example on a group row rather than a table.
    QTreeWidgetItem* leaf = Leaf(panel.mList, path);
    if (leaf == nullptr)
        return false;
    Click(panel.mList, leaf);
    if (!panel.mGenerateButton->isEnabled())
        return false;
    QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    return true;
}

// The user set's folder for that object type, with the path cleaned so that appending " aside" or
// "/Taken.mon" gives a clean path.
QString UserFolder(DObjectType type) { return QDir::cleanPath(DObjectManager::GetObjectPath(type, kSetUser)); }

// Calls the action whenever events are processed, at most every interval milliseconds, until
// it returns true.
class Poll
{
public:
    // The timer runs only while an event loop runs. Polls therefore fire inside the modal loop
    // that a blocking click on Jump, Change Name or Generate opens, and act on the window or
    // dialog it shows.
    explicit Poll(std::function<bool()> action, int interval = 10) : mAction(std::move(action))
    {
        // The lambda captures this. The Poll has to stay at one address for its lifetime, and it
        // stops acting when it goes out of scope because its timer is destroyed with it.
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (mAction())
                mTimer.stop();
        });
        // An interval of 0 fires on each pass of the event loop.
        // aLongGenerateShowsProgressAndCancels uses this to click Cancel as soon as the progress
        // dialog appears.
        mTimer.start(interval);
    }

private:
    std::function<bool()> mAction;
    QTimer mTimer;
};

// The files in AppPath/User/<folder> whose names begin "Generated ", which is how the panel names
// the documents it makes for results.
QStringList Generated(const QString& folder)
{
    return QDir(gworld::AppPath() + QStringLiteral("/User/") + folder).entryList({QStringLiteral("Generated *")}, QDir::Files);
}

} // namespace

// Builds every fixture once for the whole class. With the 1d1+6 table the roll is always 7: Wide,
// Half, Rate, Never below, No rate and Horde match it, while Eight and Low never do.
void TableGeneratorTest::initTestCase()
{
    using S = Spec;
    // One die of one side plus 6: the roll is always 7.
    QVERIFY(Save(QStringLiteral("Counts, Seven"), 1, 1, 6,
                 {S{1, 10, kTableGenerateText, QStringLiteral("Wide"), kTableCountFixed, 1},
                  S{5, 8, kTableGenerateText, QStringLiteral("Half"), kTableCountPercent, 50},
                  S{7, 0, kTableGenerateText, QStringLiteral("Rate"), kTableCountPerPoints, 3},
                  S{7, 0, kTableGenerateText, QStringLiteral("Never below"), kTableCountFixed, -5},
                  S{7, 0, kTableGenerateText, QStringLiteral("No rate"), kTableCountPerPoints, 0},
                  S{7, 0, kTableGenerateText, QStringLiteral("Horde"), kTableCountDice, 999, 999, 0, 100000},
                  S{8, 0, kTableGenerateText, QStringLiteral("Eight"), kTableCountFixed, 1},
                  S{1, 6, kTableGenerateText, QStringLiteral("Low"), kTableCountFixed, 1}}));
    // Chains whose every table rolls the next once; the last yields text.
    for (const auto& [prefix, length] :
         {std::pair{QStringLiteral("Table Walk"), 33}, std::pair{QStringLiteral("Table Descent"), 34}})
        for (int i = 1; i <= length; ++i)
            QVERIFY(Save(QStringLiteral("%1 %2").arg(prefix).arg(i), 1, 1, 0,
                         {i < length ? S{1, 0, kTableGenerateTable, QStringLiteral("%1 %2.tbl").arg(prefix).arg(i + 1)}
                                     : S{1, 0, kTableGenerateText, QStringLiteral("Bottom of %1").arg(length)}}));
    // Two goblins per roll, with level 1 in the level field. Results show them as "Goblin=2 [HD
    // 1]".
    QVERIFY(Save(QStringLiteral("Encounter, Goblins"), 1, 1, 0,
                 {S{1, 0, kTableGenerateMonster, QStringLiteral("Goblin.mon"), kTableCountFixed, 2, 0, 0, 1, 1}}));
    // Nobody.mon does not exist in Core/Monsters. This table exercises the file-not-found report.
    QVERIFY(Save(QStringLiteral("Encounter, Lost"), 1, 1, 0,
                 {S{1, 0, kTableGenerateMonster, QStringLiteral("Nobody.mon"), kTableCountFixed, 1}}));
    // Two treasure rows on one roll, the second counting twice: one hoard, generated at
    // level 1 once and then twice.
    QVERIFY(Save(QStringLiteral("Encounter, Hoard"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTreasure, QString(), kTableCountFixed, 1, 0, 0, 1, 1},
                  S{1, 0, kTableGenerateTreasure, QString(), kTableCountFixed, 2, 0, 0, 1, 1}}));
    // A chest of a 50 gp gem and 20 gp loose, which a row yields three times over, or a row
    // once that a table rolls three times.
    QVERIFY(SaveGemChest(gworld::AppPath() + QStringLiteral("/Core/Treasure/Chest.trs"), QStringLiteral("Fire Opal"), 50, 20));
    // Chest.trs holds 50 gp of gem and 20 gp of coin, so three copies come to 210 gp.
    QVERIFY(Save(QStringLiteral("Vault, Three Chests"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTreasure, QStringLiteral("Chest.trs"), kTableCountFixed, 3}}));
    QVERIFY(Save(QStringLiteral("Vault, One Chest"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTreasure, QStringLiteral("Chest.trs"), kTableCountFixed, 1}}));
    // Rolls the one-chest table three times. Appended to the vault above, this takes the same
    // hoard from 3 to 6 chests.
    QVERIFY(Save(QStringLiteral("Vault, Thrice"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTable, QStringLiteral("Vault, One Chest.tbl"), kTableCountFixed, 3}}));
    // The first entry of the tree.
    QVERIFY(Save(QStringLiteral("A Quiet Night"), 1, 1, 0, {S{1, 0, kTableGenerateText, QStringLiteral("Quiet")}}));
    // Tables that name themselves, after a text of their own.
    for (int count : {2, 10000})
        QVERIFY(Save(QStringLiteral("Self, %1").arg(count), 1, 1, 0,
                     {S{1, 0, kTableGenerateText, QStringLiteral("Echo")},
                      S{1, 0, kTableGenerateTable, QStringLiteral("Self, %1.tbl").arg(count), kTableCountFixed, count}}));
    // Fifty rolls of a table that yields 2 goblins each: 100 goblins that nestedRollsMergeInMemory
    // expects in one row.
    QVERIFY(Save(QStringLiteral("Horde, Goblins"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTable, QStringLiteral("Encounter, Goblins.tbl"), kTableCountFixed, 50}}));
    // Sixty rolls of a table with 1 + 2 treasure runs each ask for 180 treasure runs in one
    // Generate.
    QVERIFY(Save(QStringLiteral("Horde, Hoards"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTable, QStringLiteral("Encounter, Hoard.tbl"), kTableCountFixed, 60}}));
    // The level, race and alignment set here reappear in the result's Extra column, as
    // longNamesShowWholeAtTheDefaultSize checks.
    S veteran{1, 0, kTableGenerateCharacter, QStringLiteral("Human, Fighter, 20th Level.chr")};
    veteran.level = 20;
    veteran.race = QStringLiteral("Human.rac");
    veteran.alignment = 9;
    QVERIFY(Save(QStringLiteral("Encounter, Veteran"), 1, 1, 0, {veteran}));
    // The goblin table rolled twice gives 2 + 2 = 4 goblins in one merged row, beside a text row
    // with its own level field.
    QVERIFY(Save(QStringLiteral("Encounter, Table"), 1, 1, 0,
                 {S{1, 0, kTableGenerateTable, QStringLiteral("Encounter, Goblins.tbl"), kTableCountFixed, 2},
                  S{1, 0, kTableGenerateText, QStringLiteral("A cold wind"), kTableCountFixed, 1, 0, 0, 1, 2}}));
    // The table kind's composite sheet and what it builds on, as shipped.
    const QString source = qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/app/share/xml/");
    // Copies the table stylesheet and the shared sheets it builds on from the source tree into
    // AppPath/xml. The stat block tab renders with them.
    for (const char* file : {"Table/Generated", "Shared/generated.xsl", "Shared/text.xsl", "Shared/character-values.xsl",
                             "Shared/character-block.xsl", "Shared/treasure-block.xsl"}) {
        const QString target = gworld::AppPath() + QStringLiteral("/xml/") + QString::fromLatin1(file);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(target);
        QVERIFY2(QFile::copy(source + QString::fromLatin1(file), target), file);
    }
    // Every treasure generation at level 1 gives exactly 10 coins of the first kind.
    QVERIFY(TestDatabase::Build(gworld::DatabasePath(),
                                QStringLiteral("INSERT INTO [Table 7-4 Treasure Coins] ([Level], [Min], [Max], [DieCount],"
                                               " [DieType], [CoinCount], [CoinType]) VALUES (1, 1, 100, 1, 1, 10, 0);"
                                               "INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir])"
                                               " VALUES ('%1', 'User', 'User', 0, 'User', '');")
                                    .arg(kSetUser.toString())));
}

// Runs before each test, so the report counts each test checks cover only that test's messages.
void TableGeneratorTest::init() { gworld::Reports().messages.clear(); }

// Comma-separated table names become nodes and leaves in the tree. The first row is current when
// the panel opens, but only a leaf enables Generate.
void TableGeneratorTest::theTreeFollowsTheNameParts()
{
    TablePanel panel;
    // The first entry is current, yet nothing is generated until a table is chosen; Jump is
    // there, as on the other generators, waiting for a result to open.
    QVERIFY(!panel.mGenerateButton->isEnabled());
    QVERIFY(!panel.mJumpButton->isEnabled());
    QVERIFY(!panel.mJumpButton->isHidden());
    QCOMPARE(panel.mJumpButton->text(), QStringLiteral("&Jump to Editor"));
    QVERIFY(!panel.mChangeName->isEnabled());
    QTreeWidgetItem* counts = Leaf(panel.mList, {QStringLiteral("Counts"), QStringLiteral("Seven")});
    QVERIFY(counts != nullptr);
    // The second column shows the table's dice as count, die and modifier: 1, 1 and 6 read
    // "1d1+6".
    QCOMPARE(counts->text(1), QStringLiteral("1d1+6"));
    // A group node is not a table. Generate on it adds no results and leaves the Generate button
    // disabled.
    panel.mList->setCurrentItem(counts->parent());
    QVERIFY(!panel.mGenerateButton->isEnabled());
    panel.Generate();
    QCOMPARE(panel.mGenerateList->topLevelItemCount(), 0);
    panel.mList->setCurrentItem(counts);
    QVERIFY(panel.mGenerateButton->isEnabled());

    // From here insertName is fed names directly, with no table files behind them, to check only
    // how the tree is shaped.
    panel.mList->clear();
    for (const char* name : {"Goblin, Warrior", "Goblin, Archer", "Goblin", "A,BC"})
        panel.insertName(QString::fromLatin1(name));
    QStringList shape;
    for (int i = 0; i < panel.mList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = panel.mList->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < top->childCount(); ++c)
            children << top->child(c)->text(0);
        children.sort();
        shape << top->text(0) + QLatin1Char('{') + children.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    shape.sort();
    // "Goblin" on its own becomes a leaf of the same name under the Goblin node, beside Archer and
    // Warrior.
    QCOMPARE(shape, QStringList({QStringLiteral("A{C}"), QStringLiteral("Goblin{Archer,Goblin,Warrior}")}));
    // The same name twice: two leaves under a node of that name.
    panel.mList->clear();
    // Inserting the same name twice is not merged: the single node gets two leaves.
    panel.insertName(QStringLiteral("Twice"));
    panel.insertName(QStringLiteral("Twice"));
    QCOMPARE(panel.mList->topLevelItemCount(), 1);
    QCOMPARE(panel.mList->topLevelItem(0)->childCount(), 2);
    QCOMPARE(panel.mList->topLevelItem(0)->child(1)->text(0), QStringLiteral("Twice"));
}

void TableGeneratorTest::countsStayWithinTheirBounds()
{
    // Each case gives a row's count kind and count data, the table roll it matched, and the lowest
    // and highest counts that 200 rolls must show.
    const struct
    {
        int kind;
        int number;
        int die;
        int modifier;
        int multiplier;
        int roll;
        qint64 low;
        qint64 high;
    } cases[] = {
        {kTableCountFixed, -4, 0, 0, 1, 7, 0, 0},
        {kTableCountFixed, 2000000000, 0, 0, 1, 7, TableFrame::kMaxCount, TableFrame::kMaxCount},
        {kTableCountPercent, 50, 0, 0, 1, 7, 3, 3},
        {kTableCountPercent, 50, 0, 0, 1, -7, 0, 0},
        {kTableCountPerPoints, 3, 0, 0, 1, 7, 2, 2},
        {kTableCountPerPoints, 0, 0, 0, 1, 7, 0, 0},
        {kTableCountDice, 999, 999, 0, 100000, 7, TableFrame::kMaxCount, TableFrame::kMaxCount},
        {kTableCountDice, 2000000000, 6, 0, 1, 7, TableFrame::kMaxCount, TableFrame::kMaxCount},
        {kTableCountDice, 1, 4, -10, 1, 7, 0, 0},
        {kTableCountBetween, 3, 7, 0, 1, 7, 3, 7},
        {kTableCountBetween, 6, 2, 0, 1, 7, 6, 6},
        {9, 5, 5, 5, 5, 7, 0, 0},
    };
    // A fixed seed makes the 200 rolls of each case the same on every run, so the ranged case
    // reliably shows both of its ends.
    FC::SeedRandom(4711);
    for (const auto& c : cases) {
        DTableItem row;
        row.setCount(c.kind);
        row.setCountData(c.number, c.die, c.modifier, c.multiplier);
        // Starting at the extremes lets the first roll set both the lowest and the highest seen.
        qint64 seenLow = LLONG_MAX;
        qint64 seenHigh = LLONG_MIN;
        for (int i = 0; i < 200; ++i) {
            // The roll is the table roll the row matched. Percent and per-points counts scale with
            // it.
            const qint64 count = row.RollCount(c.roll);
            seenLow = qMin(seenLow, count);
            seenHigh = qMax(seenHigh, count);
        }
        // Both bounds of a range come up.
        QCOMPARE(seenLow, c.low);
        QCOMPARE(seenHigh, c.high);
    }
}

// Every row whose range holds the roll yields a result, not only the first. The Horde row shows
// the capped count of 10000.
void TableGeneratorTest::everyMatchingRowGivesAResult()
{
    TablePanel panel;
    QVERIFY(Roll(panel, {QStringLiteral("Counts"), QStringLiteral("Seven")}));
    QCOMPARE(Results(panel.mGenerateList),
             QStringList({QStringLiteral("Text/Half=3"), QStringLiteral("Text/Horde=10000"), QStringLiteral("Text/Never below=0"),
                          QStringLiteral("Text/No rate=0"), QStringLiteral("Text/Rate=2"), QStringLiteral("Text/Wide=1")}));
    // Appended, the same texts count up.
    panel.mAppendBox->setChecked(true);
    QVERIFY(Roll(panel, {QStringLiteral("Counts"), QStringLiteral("Seven")}));
    QVERIFY(Results(panel.mGenerateList).contains(QStringLiteral("Text/Half=6")));
    QVERIFY(Results(panel.mGenerateList).contains(QStringLiteral("Text/Horde=20000")));
    // A text result offers neither Jump nor a new name.
    panel.mGenerateList->setCurrentItem(ResultRow(panel.mGenerateList, QStringLiteral("Text")));
    QVERIFY(!panel.mJumpButton->isEnabled());
    QVERIFY(!panel.mChangeName->isEnabled());
}

// A chain of 33 tables reaches its text. A chain of 34 is stopped before its last table, with no
// result and no report.
void TableGeneratorTest::chainsStopAfterThirtyThreeTables()
{
    TablePanel panel;
    QVERIFY(Roll(panel, {QStringLiteral("Table Walk 1")}));
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Text/Bottom of 33=1")}));
    QVERIFY(Roll(panel, {QStringLiteral("Table Descent 1")}));
    QCOMPARE(Results(panel.mGenerateList), QStringList());
    QCOMPARE(gworld::Reports().count(), 0);
}

// The goblin results get documents in the user set that copy the core Goblin.mon byte for byte.
// The panel deletes them when results are replaced and when it is destroyed.
void TableGeneratorTest::monsterResultsGetDocumentsCleanedUp()
{
    const QByteArray goblin = Bytes(gworld::AppPath() + QStringLiteral("/Core/Monsters/Goblin.mon"));
    QVERIFY(!goblin.isEmpty());
    QStringList first;
    {
        TablePanel panel;
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Table")}));
        // The nested table was rolled twice: one row counting both, with one document, and the
        // text beside it.
        QCOMPARE(Results(panel.mGenerateList),
                 QStringList({QStringLiteral("Monster/Goblin=4 [HD 1]"), QStringLiteral("Text/A cold wind=1")}));
        // The two nested goblin rolls merged into one row, so the panel owns only one document.
        QCOMPARE(panel.FilesToCleanUp().size(), 1);
        SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
        QCOMPARE(Bytes(DocumentOf(row)), goblin);
        QCOMPARE(row->GetFileObject()->GetObjectSet(), kSetUser);
        // Jump's label names the editor for the chosen result's kind. Choosing the group row above
        // it disables Jump again.
        panel.mGenerateList->setCurrentItem(row);
        QVERIFY(panel.mJumpButton->isEnabled());
        QCOMPARE(panel.mJumpButton->text(), QStringLiteral("&Jump to Monster Editor"));
        QVERIFY(panel.mChangeName->isEnabled());
        panel.mGenerateList->setCurrentItem(row->parent());
        QVERIFY(!panel.mJumpButton->isEnabled());

        // Appended goblins join the existing row: 4 + 2 = 6, and it is still one document.
        panel.mAppendBox->setChecked(true);
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        QVERIFY(Results(panel.mGenerateList).contains(QStringLiteral("Monster/Goblin=6 [HD 1]")));
        first = panel.FilesToCleanUp();
        QCOMPARE(first.size(), 1);
        for (const QString& path : first)
            QVERIFY(QFileInfo::exists(path));

        // Without Append the earlier documents go.
        panel.mAppendBox->setChecked(false);
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Monster/Goblin=2 [HD 1]")}));
        for (const QString& path : first)
            QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(Generated(QStringLiteral("Monsters")).size(), 1);
    }
    // Closing the panel deletes the rest.
    QCOMPARE(Generated(QStringLiteral("Monsters")), QStringList());
    QCOMPARE(gworld::Reports().count(), 0);
}

// A result whose document is missing is listed with no HD extra, and the missing file is reported.
void TableGeneratorTest::missingDocumentsWarnAndOfferNoJump()
{
    TablePanel panel;
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Lost")}));
    QVERIFY(gworld::Reports().saw(QStringLiteral("File not found, possibly because set not loaded")));
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Monster/Nobody=1")}));
    // The row still names the missing document, which opens nothing.
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
    // The row keeps its file object even though no file exists at its path.
    QVERIFY(row->GetFileObject() != nullptr);
    QVERIFY(!QFileInfo::exists(DocumentOf(row)));
    bool opened = false;
    panel.editor = [&](const QString&) {
        opened = true;
        return false;
    };
    panel.mGenerateList->setCurrentItem(row);
    panel.Jump();
    QVERIFY(opened);
}

// Two treasure rows on one roll fill one hoard document. Its Number counts the 1 + 2 generations,
// and each generation adds 10 coins, so 3 × 10 = 30.
void TableGeneratorTest::treasureRollsShareOneHoard()
{
    TablePanel panel;
    // Shown at the picture's size, so that the result list has its width.
    panel.resize(760, 520);
    panel.show();
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
    QCOMPARE(panel.mGenerateList->topLevelItemCount(), 1);
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
    QVERIFY(row != nullptr);
    QCOMPARE(row->parent()->childCount(), 1);
    // A hoard for the first row and two for the second.
    QCOMPARE(row->text(1), QStringLiteral("3"));
    QCOMPARE(row->text(2), QStringLiteral("EL 1"));
    QVERIFY(row->text(0).startsWith(QStringLiteral("Generated Treasure ")));
    QVERIFY(Settled(&panel));
    // The long temporary name shows whole beside its two levels of indentation.
    QVERIFY(panel.mGenerateList->columnWidth(0) >=
            2 * panel.mGenerateList->indentation() + panel.mGenerateList->fontMetrics().horizontalAdvance(row->text(0)));
    const QString path = DocumentOf(row);
    {
        FCRef<DTreasure> hoard(DTreasure::CreateFromFile(FCString(path)));
        QVERIFY(hoard != nullptr);
        // Once with a count of 1, then with a count of 2.
        QCOMPARE(hoard->GetCurrencyAmount(DCoinType(0)), 30);
    }
    panel.mGenerateList->setCurrentItem(row);
    QCOMPARE(panel.mJumpButton->text(), QStringLiteral("&Jump to Treasure Editor"));

    // A hoard that no longer reads starts anew in the same document.
    {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a hoard");
    }
    panel.mAppendBox->setChecked(true);
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
    row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
    QCOMPARE(row->text(1), QStringLiteral("6"));
    FCRef<DTreasure> hoard(DTreasure::CreateFromFile(FCString(path)));
    QVERIFY(hoard != nullptr);
    QCOMPARE(hoard->GetCurrencyAmount(DCoinType(0)), 30);
    // Overwritten by someone else, the document is no longer the panel's to delete.
    QVERIFY(!panel.FilesToCleanUp().contains(path));
    QVERIFY(QFile::remove(path));
}

// Table and race results get no temporary documents: both calls return null and register nothing
// for clean-up.
void TableGeneratorTest::temporaryNamesAreUniqueAndExclusive()
{
    TablePanel panel;
    QVERIFY(panel.createTemporaryFile(kObjectTypeTable).isNull());
    QVERIFY(panel.createTemporaryFile(kObjectTypeRace).isNull());
    QVERIFY(panel.FilesToCleanUp().isEmpty());
    // Many within one millisecond: all different, all empty files of their kind's folder.
    QStringList made;
    // Fifteen names made in a row must all differ even when they share a timestamp. Each is an
    // empty .chr file in User/Characters, and they are listed for clean-up in the order they were
    // made.
    for (int i = 0; i < 15; ++i)
        made << panel.createTemporaryFile(kObjectTypeCharacter);
    QCOMPARE(QSet<QString>(made.begin(), made.end()).size(), 15);
    for (const QString& path : made) {
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(QFileInfo(path).absolutePath(),
                 QFileInfo(gworld::AppPath() + QStringLiteral("/User/Characters")).absoluteFilePath());
        QVERIFY(QFileInfo(path).fileName().endsWith(QStringLiteral(".chr")));
    }
    QCOMPARE(panel.FilesToCleanUp(), made);
}

// Renaming a result moves its document to the chosen name in the same folder. It then no longer
// counts as the panel's own and survives the panel.
void TableGeneratorTest::changeNameKeepsTheDocument()
{
    const QString kept = gworld::AppPath() + QStringLiteral("/User/Monsters/Kept Goblin.mon");
    {
        TablePanel panel;
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
        panel.mGenerateList->setCurrentItem(row);
        const QString temporary = DocumentOf(row);
        const QString proposal = QFileInfo(temporary).completeBaseName();

        // Cancelled, or empty: nothing changes.
        panel.names = {QString(), QStringLiteral("")};
        panel.slotChangeName();
        panel.slotChangeName();
        QCOMPARE(DocumentOf(row), temporary);
        QVERIFY(QFileInfo::exists(temporary));
        QCOMPARE(row->text(0), QStringLiteral("Goblin"));

        // Names that leave the folder are refused through the report, and asked again.
        panel.asked.clear();
        // Each name that would leave the folder is reported and asked again, with the refused name
        // as the new proposal. Hence asked holds the first proposal followed by the three refused
        // names, and there are three reports.
        panel.names = {QStringLiteral("../Escaped"), QStringLiteral("/tmp/Escaped"), QStringLiteral(".."),
                       QStringLiteral("Kept Goblin")};
        panel.slotChangeName();
        QCOMPARE(panel.asked,
                 QStringList({proposal, QStringLiteral("../Escaped"), QStringLiteral("/tmp/Escaped"), QStringLiteral("..")}));
        QCOMPARE(gworld::Reports().count(), 3);
        QVERIFY(!QFileInfo::exists(gworld::AppPath() + QStringLiteral("/User/Escaped.mon")));
        // The accepted name becomes the row's text and the document's base name. The temporary
        // file is gone, not copied.
        QCOMPARE(row->text(0), QStringLiteral("Kept Goblin"));
        QCOMPARE(QFileInfo(DocumentOf(row)).absoluteFilePath(), QFileInfo(kept).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(temporary));
    }
    // Kept Goblin.mon outlives the panel's destructor, unlike the panel's own temporary documents.
    QVERIFY(QFileInfo::exists(kept));
    QVERIFY(QFile::remove(kept));
}

// A document that its editor writes is kept. One only looked at stays the panel's to delete.
void TableGeneratorTest::aDocumentSavedInItsEditorIsKept()
{
    QString saved;
    QString untouched;
    {
        TablePanel panel;
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        panel.mAppendBox->setChecked(true);
        QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
        SortCountListItem* monster = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
        SortCountListItem* treasure = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
        saved = DocumentOf(monster);
        untouched = DocumentOf(treasure);
        // The editor of the first saves it unchanged, the second is only looked at.
        panel.editor = [](const QString& path) {
            const QByteArray same = Bytes(path);
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(same) == same.size();
        };
        panel.mGenerateList->setCurrentItem(monster);
        panel.Jump();
        panel.editor = [](const QString&) { return false; };
        panel.mGenerateList->setCurrentItem(treasure);
        panel.Jump();
        // Only the document whose editor reported a save leaves the clean-up list.
        QVERIFY(!panel.FilesToCleanUp().contains(saved));
        QVERIFY(panel.FilesToCleanUp().contains(untouched));
    }
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!QFileInfo::exists(untouched));
    QVERIFY(QFile::remove(saved));
}

// The second tab's stat block lists the text and the goblin result of the last Generate, and Print
// becomes enabled.
void TableGeneratorTest::theStatBlockListsTheResults()
{
    TablePanel panel;
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Table")}));
    panel.mMainTabs->setCurrentIndex(1);
    const QString block = panel.mBlock->toPlainText();
    QVERIFY2(block.contains(QStringLiteral("A cold wind")), qPrintable(block));
    QVERIFY2(block.contains(QStringLiteral("Goblin")), qPrintable(block));
    QVERIFY(panel.mPrintButton->isEnabled());
}

// The treasure window that Jump opens for the vault hoard lists every chest rolled into it, across
// an appended Generate.
void TableGeneratorTest::theHoardHoldsEveryTreasureRolled()
{
    TablePanel panel;
    panel.resize(760, 520);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // What the treasure window that Jump opens lists: its rows below their groups and the
    // hoard's value.
    const auto jump = [&panel](QStringList& rows, QString& value) {
        SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
        if (!ClickRow(panel.mGenerateList, row) || !panel.mJumpButton->isEnabled())
            return false;
        rows.clear();
        value.clear();
        // The Poll reads the treasure page's groups, rows and value, then closes the window, which
        // ends the modal loop the Jump click is blocked in.
        Poll editor([&] {
            auto* window = qobject_cast<TreasureWindow*>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible())
                return false;
            auto* page = static_cast<TreasureMainFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kTreasurePage));
            for (int g = 0; g < page->mList->topLevelItemCount(); ++g) {
                QTreeWidgetItem* group = page->mList->topLevelItem(g);
                for (int i = 0; i < group->childCount(); ++i)
                    rows << group->text(0) + QLatin1Char('/') + group->child(i)->text(0) + QLatin1Char('=') +
                                group->child(i)->text(1);
            }
            value = page->mValue->text();
            window->close();
            return true;
        });
        QTest::mouseClick(panel.mJumpButton, Qt::LeftButton);
        // The value is filled only by the Poll, so an empty value means the treasure window never
        // appeared.
        return !value.isEmpty();
    };
    // What n chests list: one gold row of 20n gp and n Fire Opal rows of 50 gp. For n = 3 that is
    // 60 gp plus three gems.
    const auto chests = [](int copies) {
        QStringList rows{QStringLiteral("Coins/Gold=%1 gp").arg(20 * copies)};
        for (int i = 0; i < copies; ++i)
            rows << QStringLiteral("Gems/Fire Opal=50 gp");
        return rows;
    };

    // A row counting three: Number 3, three chests, three times the chest's 70 gp.
    QVERIFY(ClickRoll(panel, {QStringLiteral("Vault"), QStringLiteral("Three Chests")}));
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(1), QStringLiteral("3"));
    QStringList rows;
    QString value;
    QVERIFY(jump(rows, value));
    QCOMPARE(rows, chests(3));
    // 3 × (50 + 20) = 210 gp.
    QCOMPARE(value, QStringLiteral("210 gp"));

    // Appended, a row of one chest rolled three times adds three more to the same hoard.
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    QVERIFY(panel.mAppendBox->isChecked());
    QVERIFY(ClickRoll(panel, {QStringLiteral("Vault"), QStringLiteral("Thrice")}));
    QCOMPARE(panel.mGenerateList->topLevelItemCount(), 1);
    QCOMPARE(row->parent()->childCount(), 1);
    // The appended treasure merges into the very same row object, not a new row in the same group.
    QCOMPARE(ResultRow(panel.mGenerateList, QStringLiteral("Treasure")), row);
    QCOMPARE(row->text(1), QStringLiteral("6"));
    QVERIFY(jump(rows, value));
    QCOMPARE(rows, chests(6));
    // Six chests: 6 × 70 = 420 gp.
    QCOMPARE(value, QStringLiteral("420 gp"));
    QCOMPARE(gworld::Reports().count(), 0);
}

// Runs only when VALTOR_SCREENSHOT_DIR names a folder. It saves the result list and then the stat
// block tab.
void TableGeneratorTest::picture()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("no screenshot folder");
    TablePanel panel;
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Table")}));
    panel.mAppendBox->setChecked(true);
    QVERIFY(Roll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
    QVERIFY(Roll(panel, {QStringLiteral("Counts"), QStringLiteral("Seven")}));
    panel.mList->expandAll();
    // A monster result is chosen so that the screenshot shows Jump and Change Name enabled.
    panel.mGenerateList->setCurrentItem(ResultRow(panel.mGenerateList, QStringLiteral("Monster")));
    panel.resize(760, 520);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.grab().save(folder + QStringLiteral("/table-generator.png")));
    panel.mMainTabs->setCurrentIndex(1);
    QVERIFY(Settled(&panel));
    QVERIFY(panel.grab().save(folder + QStringLiteral("/table-generator-block.png")));
}

// One click on the first table enables Generate straight away. An appended Generate clears the
// chosen result, but one click chooses it again.
void TableGeneratorTest::theFirstTableGeneratesOnItsFirstClick()
{
    TablePanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTreeWidgetItem* first = panel.mList->topLevelItem(0);
    // "A Quiet Night" sorts first, which is why that table was saved.
    QCOMPARE(first->text(0), QStringLiteral("A Quiet Night"));
    QVERIFY(!panel.mGenerateButton->isEnabled());
    Click(panel.mList, first);
    QVERIFY(panel.mGenerateButton->isEnabled());
    QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Text/Quiet=1")}));

    // A result chosen before an appended Generate is chosen again with one click.
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    QVERIFY(panel.mAppendBox->isChecked());
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
    SortCountListItem* goblin = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
    QVERIFY(goblin != nullptr);
    Click(panel.mGenerateList, goblin);
    QVERIFY(panel.mJumpButton->isEnabled());
    // Goblins is still the chosen table, so this appended Generate adds 2 to the chosen goblin
    // row, making 4, and leaves Jump disabled.
    QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    QCOMPARE(goblin->text(1), QStringLiteral("4"));
    QVERIFY(!panel.mJumpButton->isEnabled());
    Click(panel.mGenerateList, goblin);
    QVERIFY(panel.mJumpButton->isEnabled());
    QVERIFY(panel.mChangeName->isEnabled());
}

// Two self-rolling tables, each yielding Echo and then rolling itself. The expected Echo counts
// come from the depth limit of 33 and the 10,000-call limit shared by one Generate.
void TableGeneratorTest::everyCallCountsTowardOneLimit_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("echoes");
    // Each table rolls itself after its text; calls refused beyond 33 tables deep count too,
    // so every Generate ends after 10,000 calls.
    QTest::newRow("twice") << QStringLiteral("2") << QStringLiteral("5012");
    QTest::newRow("ten thousand times") << QStringLiteral("10000") << QStringLiteral("33");
}

// The echoes merge into one text row whose count is the expected number, and reaching the limit
// adds no report.
void TableGeneratorTest::everyCallCountsTowardOneLimit()
{
    QFETCH(QString, table);
    QFETCH(QString, echoes);
    TablePanel panel;
    panel.show();
    QVERIFY(ClickRoll(panel, {QStringLiteral("Self"), table}));
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Text/Echo=") + echoes}));
    QCOMPARE(gworld::Reports().count(), 0);
}

// Nested rolls merge their results before documents are written: one document per row, however
// many tables were rolled.
void TableGeneratorTest::nestedRollsMergeInMemory()
{
    TablePanel panel;
    panel.show();
    // Fifty goblin tables: one row, one document.
    QVERIFY(ClickRoll(panel, {QStringLiteral("Horde"), QStringLiteral("Goblins")}));
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Monster/Goblin=100 [HD 1]")}));
    QCOMPARE(panel.FilesToCleanUp().size(), 1);
    QCOMPARE(Generated(QStringLiteral("Monsters")).size(), 1);
    QCOMPARE(Bytes(DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Monster")))),
             Bytes(gworld::AppPath() + QStringLiteral("/Core/Monsters/Goblin.mon")));

    // Sixty hoard tables ask for 180 treasure runs: one hoard of the 50 that one Generate
    // makes, at 10 coins each, and its Number says so.
    QVERIFY(ClickRoll(panel, {QStringLiteral("Horde"), QStringLiteral("Hoards")}));
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
    QVERIFY(row != nullptr);
    QCOMPARE(row->parent()->childCount(), 1);
    QCOMPARE(row->text(1), QStringLiteral("50"));
    QCOMPARE(panel.FilesToCleanUp().size(), 1);
    FCRef<DTreasure> hoard(DTreasure::CreateFromFile(FCString(DocumentOf(row))));
    QVERIFY(hoard != nullptr);
    QCOMPARE(hoard->GetCurrencyAmount(DCoinType(0)), 500);
    QCOMPARE(gworld::Reports().count(), 0);
}

// When the user monster folder is a plain file, every document creation fails. The 50 nested
// goblin results still merge into one row, and the failure is reported once, not once per roll.
void TableGeneratorTest::anUnwritableFolderIsReportedOnce()
{
    // A file where the folder of the user's monsters was: no document can be made in it,
    // whoever runs the test.
    const QString folder = UserFolder(kObjectTypeMonster);
    // The real folder is moved aside, and the guard puts it back when the test ends, even after a
    // failed check.
    const QString aside = folder + QStringLiteral(" aside");
    QVERIFY(QDir().rename(folder, aside));
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir().rename(aside, folder);
    });
    {
        // An empty file at the folder's path stops documents from being created there, whoever
        // runs the test.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    TablePanel panel;
    panel.show();
    QVERIFY(ClickRoll(panel, {QStringLiteral("Horde"), QStringLiteral("Goblins")}));
    QCOMPARE(Results(panel.mGenerateList), QStringList({QStringLiteral("Monster/Goblin=100 [HD 1]")}));
    QCOMPARE(gworld::Reports().count(), 1);
    // The single message names the monster and carries the system's "Not a directory" text.
    const QString text = gworld::Reports().messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("Goblin")) && text.contains(QStringLiteral("Not a directory")), qPrintable(text));
    // No document was made, so there is nothing to clean up and Jump stays disabled.
    QVERIFY(panel.FilesToCleanUp().isEmpty());
    // Nothing to open.
    Click(panel.mGenerateList, ResultRow(panel.mGenerateList, QStringLiteral("Monster")));
    QVERIFY(!panel.mJumpButton->isEnabled());
}

// With no progress delay the dialog appears at once. The Poll clicks its button on the first idle
// pass, and Generate ends before its first roll.
void TableGeneratorTest::aLongGenerateShowsProgressAndCancels()
{
    TablePanel panel;
    panel.mProgressDelay = 0;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    bool shown = false;
    Poll cancel(
        [&] {
            // The progress dialog is looked up as a child of the panel. The Poll waits until one
            // is visible, then clicks the first push button it finds in it.
            auto* progress = panel.findChild<QProgressDialog*>();
            if (progress == nullptr || !progress->isVisible())
                return false;
            shown = true;
            auto* button = progress->findChild<QPushButton*>();
            if (button != nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
            return true;
        },
        0);
    QVERIFY(ClickRoll(panel, {QStringLiteral("Self"), QStringLiteral("2")}));
    QVERIFY(shown);
    // Cancelled before its first roll, and the panel is ready again.
    QCOMPARE(Results(panel.mGenerateList), QStringList());
    // The dialog is deleted afterwards, not just hidden, and Generate is enabled again.
    QVERIFY(panel.findChild<QProgressDialog*>() == nullptr);
    QVERIFY(panel.mGenerateButton->isEnabled());
    QCOMPARE(gworld::Reports().count(), 0);
}

// With the real name dialog, each refused name gets a message saying why, and the dialog opens
// again with that name in it.
void TableGeneratorTest::changeNameSaysWhyItRefuses()
{
    const QString folder = UserFolder(kObjectTypeMonster);
    // An existing monster document of the user. Renaming onto it, in any case of letters, must
    // leave it untouched.
    const QString taken = folder + QStringLiteral("/Taken.mon");
    {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    const auto cleanUp = qScopeGuard([&] { QFile::remove(taken); });
    TablePanel panel;
    panel.realDialog = true;
    panel.show();
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
    const QString document = DocumentOf(row);
    Click(panel.mGenerateList, row);

    // Typed into the name dialog, one answer each time it asks; a null answer cancels.
    const QString tooLong(300, QLatin1Char('x'));
    std::deque<QString> answers = {QStringLiteral("Taken"), QStringLiteral("taken"), tooLong, QString()};
    Poll typing([&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        auto* edit = dialog != nullptr ? dialog->findChild<QLineEdit*>() : nullptr;
        // The Poll keeps waiting until a dialog with a line edit is up, and stops once every
        // answer has been typed.
        if (edit == nullptr || answers.empty())
            return answers.empty();
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            // Ctrl+A selects the proposed name so that the typed answer replaces it instead of
            // adding to it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        return answers.empty();
    });
    QTest::mouseClick(panel.mChangeName, Qt::LeftButton);
    // Every queued answer was typed, which proves the dialog came back after each refusal.
    QVERIFY(answers.empty());
    // Each refusal says why, and the dialog asks again with the name typed.
    QCOMPARE(panel.asked,
             QStringList({QFileInfo(document).completeBaseName(), QStringLiteral("Taken"), QStringLiteral("taken"), tooLong}));
    const auto& messages = gworld::Reports().messages;
    // Exactly one message for each of the three refusals: two for the existing name, in both cases
    // of letters, and one for the length.
    QCOMPARE(messages.size(), 3);
    QVERIFY2(messages[0].text.contains(QStringLiteral("exists already")), qPrintable(messages[0].text));
    QVERIFY2(messages[1].text.contains(QStringLiteral("exists already")), qPrintable(messages[1].text));
    QVERIFY2(messages[2].text.contains(QStringLiteral("too long"), Qt::CaseInsensitive), qPrintable(messages[2].text));
    // Nothing moved.
    QCOMPARE(DocumentOf(row), document);
    QVERIFY(QFileInfo::exists(document));
    QCOMPARE(Bytes(taken), QByteArray("mine"));
    QCOMPARE(row->text(0), QStringLiteral("Goblin"));
}

// Saving from the treasure window that Jump opens keeps the document even when the bytes do not
// change.
void TableGeneratorTest::aDocumentSavedUnchangedFromJumpIsKept()
{
    QString document;
    {
        TablePanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
        SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Treasure"));
        document = DocumentOf(row);
        const QByteArray before = Bytes(document);
        Click(panel.mGenerateList, row);
        // The treasure window that Jump opens: Ctrl+S saves the hoard as it is, then it closes.
        QByteArray after;
        // The window has to be active before Ctrl+S reaches it, so the Poll returns false and
        // tries again until activation succeeds.
        Poll editor([&] {
            auto* window = qobject_cast<TreasureWindow*>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible())
                return false;
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return false;
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            after = Bytes(document);
            window->close();
            return true;
        });
        QTest::mouseClick(panel.mJumpButton, Qt::LeftButton);
        // The save rewrote the same bytes. What takes the document out of clean-up is the save
        // itself.
        QCOMPARE(after, before);
        QVERIFY(!panel.FilesToCleanUp().contains(document));
        // The next Generate clears the results, not the saved document.
        QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(document));
    }
    QVERIFY(QFileInfo::exists(document));
    QVERIFY(QFile::remove(document));
}

// At the default size, the long character and treasure names show whole without pushing the Extra
// column out of the viewport.
void TableGeneratorTest::longNamesShowWholeAtTheDefaultSize()
{
    TablePanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Veteran")}));
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
    // Sorted first, the character row shows level, race and alignment in its Extra column.
    QCOMPARE(Results(panel.mGenerateList).first(),
             QStringLiteral("Character/Human, Fighter, 20th Level=1 [Lvl 20; Human; Lawful Good]"));
    QTreeWidget* list = panel.mGenerateList;
    QVERIFY(Settled(&panel));
    for (const char* group : {"Character", "Treasure"}) {
        SortCountListItem* row = ResultRow(list, QString::fromLatin1(group));
        // The name and its two levels of indentation, beside the number and the Extra heading.
        const int needed = 2 * list->indentation() + list->fontMetrics().horizontalAdvance(row->text(0));
        QVERIFY2(list->columnWidth(0) >= needed, qPrintable(row->text(0)));
        // Columns 0 and 1 plus the Extra header's size hint have to fit inside the viewport width.
        QVERIFY(list->columnWidth(0) + list->columnWidth(1) + list->header()->sectionSizeHint(2) <= list->viewport()->width());
    }
    // An Extra text cut short shows whole in its tooltip.
    QCOMPARE(ResultRow(list, QStringLiteral("Character"))->toolTip(2), QStringLiteral("Lvl 20; Human; Lawful Good"));
}

// A document saved from a window opened by other means is also kept. Documents the user left alone
// are still deleted.
void TableGeneratorTest::aDocumentSavedThroughFileOpenIsKept()
{
    QString saved;
    QString untouched;
    {
        TablePanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
        QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
        saved = DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Monster")));
        untouched = DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Treasure")));
        QVERIFY(QFileInfo::exists(saved) && QFileInfo::exists(untouched));

        // File > Open on the goblin's document, a name typed on its Bio page, File > Save.
        {
            // The goblin's .mon document is opened in a character window and set up as a document
            // window, as a File > Open would be.
            CharWindow window(nullptr, nullptr, false, {}, 7);
            QVERIFY(window.load(saved));
            window.setupForModeType(UIDocumentMode);
            window.Setup();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.PostShowSetup();
            CharWindowFrame* frame = window.GetFrame();
            // There is exactly one Bio entry in the category list. Clicking it makes its page the
            // current one.
            const QList<QListWidgetItem*> bio = frame->mCategoryList->findItems(QStringLiteral("Bio"), Qt::MatchExactly);
            QCOMPARE(bio.size(), 1);
            QVERIFY(ClickRow(frame->mCategoryList, bio.first()));
            auto* page = qobject_cast<CharBioFrame*>(frame->GetPage(frame->GetCurrentPage()));
            QVERIFY(page != nullptr);
            page->mCharName->setFocus();
            page->mCharName->selectAll();
            QTest::keyClicks(page->mCharName, QStringLiteral("Grubnak"));
            // Typing the name marks the window changed, and Ctrl+S saves it and clears that flag.
            QVERIFY(window.getHasChanged());
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!window.getHasChanged());
        }

        // The next Generate clears the results: the saved goblin stays, the hoard goes.
        QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
        QVERIFY(!panel.mAppendBox->isChecked());
        // A Generate without Append replaces the results: the hoard's document is deleted, while
        // the goblin saved through the window stays.
        QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(!QFileInfo::exists(untouched));
        QTest::mouseClick(panel.mCloseButton, Qt::LeftButton);
        QVERIFY(!panel.isVisible());
    }
    // Closed, the panel deleted its own documents and left the user's.
    QCOMPARE(Generated(QStringLiteral("Monsters")), QStringList({QFileInfo(saved).fileName()}));
    FCRef<DCharacter> goblin(DCharacter::CreateFromFile(FCString(saved), false, nullptr));
    QVERIFY(goblin != nullptr);
    QCOMPARE(QString(goblin->GetCharacterName()), QStringLiteral("Grubnak"));
    QVERIFY(QFile::remove(saved));
}

// Documents listed in the record of a program that ended without closing its panel are deleted at
// the next start. Documents changed since then, and other people's records naming the user's own
// files, are left alone.
void TableGeneratorTest::anEndedSessionsDocumentsGoAtTheNextStart()
{
    const QDir records(GeneratedDocuments::Folder());
    // Below the test's own temporary folder, never the user's cache.
    QVERIFY(records.absolutePath().startsWith(QFileInfo(gworld::AppPath()).absolutePath()));
    const QString mine = UserFolder(kObjectTypeMonster) + QStringLiteral("/Mine.mon");
    QVERIFY(QFile::copy(gworld::AppPath() + QStringLiteral("/Core/Monsters/Goblin.mon"), mine));
    const auto cleanUp = qScopeGuard([&] { QFile::remove(mine); });
    TablePanel panel;
    panel.show();
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Hoard")}));
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Veteran")}));
    const QString goblin = DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Monster")));
    const QString hoard = DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Treasure")));
    const QString veteran = DocumentOf(ResultRow(panel.mGenerateList, QStringLiteral("Character")));
    // The record of the panel, which its program holds while the panel lives.
    const QStringList held = records.entryList({QStringLiteral("*.record")}, QDir::Files);
    QCOMPARE(held.size(), 1);
    // A copy stands for the record a program leaves when it ends without closing its panel; a
    // record of another's naming the user's own document deletes nothing of his.
    QVERIFY(QFile::copy(records.filePath(held.first()), records.filePath(QStringLiteral("ended.record"))));
    {
        // A second GeneratedDocuments that lists the user's own Mine.mon. Its record is copied as
        // other.record so that the copy outlives this scope.
        GeneratedDocuments other;
        other.Add(mine);
        const QStringList all = records.entryList({QStringLiteral("*.record")}, QDir::Files);
        for (const QString& name : all)
            if (name != held.first() && name != QStringLiteral("ended.record"))
                QVERIFY(QFile::copy(records.filePath(name), records.filePath(QStringLiteral("other.record"))));
    }
    QVERIFY(QFileInfo::exists(records.filePath(QStringLiteral("other.record"))));
    // The user saved the goblin in the meantime.
    {
        // The goblin document is rewritten through SaveToFile, standing for a save by the user, so
        // it has to survive clearing.
        FCRef<DCharacter> character(DCharacter::CreateFromFile(FCString(goblin), false, nullptr));
        QVERIFY(character != nullptr);
        character->SetCharacterName(FCString("Grubnak"));
        QVERIFY(character->SaveToFile(FCString(goblin)));
    }

    // ClearLeftovers reports 2 and removes the hoard and veteran documents. It leaves the changed
    // goblin and the user's Mine.mon.
    QCOMPARE(GeneratedDocuments::ClearLeftovers(), 2);
    QVERIFY(!QFileInfo::exists(hoard));
    QVERIFY(!QFileInfo::exists(veteran));
    QVERIFY(QFileInfo::exists(goblin));
    QVERIFY(QFileInfo::exists(mine));
    // The living panel's record is left to it; the ended ones are gone.
    QCOMPARE(records.entryList({QStringLiteral("*.record")}, QDir::Files), held);
    QCOMPARE(GeneratedDocuments::ClearLeftovers(), 0);
    QVERIFY(QFile::remove(goblin));
}

// A result double-clicked opens in its editor, which waits on the panel alone: another window
// (the main window with its menus) still takes a click while the editor is open.
void TableGeneratorTest::aJumpWindowLeavesOtherWindowsAtHand()
{
    // A separate top-level button counts clicks. It stands for another window the user should
    // still be able to reach while the editor is open.
    QPushButton elsewhere(QStringLiteral("Elsewhere"));
    int clicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&clicks] { ++clicks; });
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    TablePanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(ClickRoll(panel, {QStringLiteral("Encounter"), QStringLiteral("Goblins")}));
    SortCountListItem* row = ResultRow(panel.mGenerateList, QStringLiteral("Monster"));
    QVERIFY(row != nullptr);
    bool opened = false;
    int clicksWhileOpen = -1;
    // Once the character window is the active modal widget, the Poll clicks the other window
    // through the window system and waits for the button to take the click.
    Poll editor([&] {
        auto* window = qobject_cast<CharWindow*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible())
            return false;
        opened = true;
        // Through the window system, as the user's click comes, which a modal window may block.
        QTest::mouseClick(elsewhere.windowHandle(), Qt::LeftButton, {}, elsewhere.rect().center());
        // Counted once the button has taken it; a blocked click never is.
        clicksWhileOpen = QTest::qWaitFor([&clicks] { return clicks > 0; }) ? clicks : 0;
        window->close();
        return true;
    });
    // The two clicks of a double click, the second one's press a double click.
    QWidget* viewport = panel.mGenerateList->viewport();
    const QPoint middle = panel.mGenerateList->visualItemRect(row).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, middle);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, middle);
    QVERIFY(opened);
    // Exactly one click reached the other window while the editor was open.
    QCOMPARE(clicksWhileOpen, 1);
    // The panel waited, and takes clicks again.
    QVERIFY(panel.isEnabled());
}

// A table saved (in the table window) while the generator is open is listed once the user
// comes back to the generator, and the table he had chosen stays chosen.
void TableGeneratorTest::aTableSavedWhileOpenIsListedOnReturn()
{
    // A table saved elsewhere while the panel is open appears once the panel is activated again,
    // and the chosen table stays selected.
    TablePanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QTreeWidgetItem* chosen = panel.mList->topLevelItem(0);
    QVERIFY(chosen != nullptr);
    QVERIFY(ClickRow(panel.mList, chosen));
    const QString chosenName = chosen->text(0);
    QVERIFY(Leaf(panel.mList, {QStringLiteral("Saved Meanwhile")}) == nullptr);
    // Saved after the panel was built, so the tree cannot have listed it yet.
    QVERIFY(Save(QStringLiteral("Saved Meanwhile"), 1, 1, 0, {Spec{1, 0, kTableGenerateText, QStringLiteral("Fresh")}}));
    // Activating another window and then the panel again gives the panel the activation that
    // refreshes its tree.
    QWidget editor;
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QVERIFY(Leaf(panel.mList, {QStringLiteral("Saved Meanwhile")}) != nullptr);
    const QList<QTreeWidgetItem*> selected = panel.mList->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(0), chosenName);
}

// The generator opened over many tables that cannot be read names them in one message, and
// lists each without its dice.
void TableGeneratorTest::unreadableTablesAreNamedInOneMessage()
{
    // Twelve files that do not read as tables, numbered 01 to 12, each reported to DObjectManager
    // like a saved table.
    QStringList broken;
    for (int i = 1; i <= 12; ++i) {
        const QString path =
            gworld::AppPath() + QStringLiteral("/Core/Table/Broken, Table %1.tbl").arg(i, 2, 10, QLatin1Char('0'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a table");
        file.close();
        DObjectManager::HandleTableSave(FCString(path));
        broken << path;
    }
    // Readable again for whatever opens the generator after.
    const auto mend = qScopeGuard([] {
        for (int i = 1; i <= 12; ++i)
            Save(QStringLiteral("Broken, Table %1").arg(i, 2, 10, QLatin1Char('0')), 1, 1, 0,
                 {Spec{1, 0, kTableGenerateText, QStringLiteral("Mended")}});
    });
    // Cleared just before the panel is built, so the single message counted comes from opening the
    // panel.
    gworld::Reports().messages.clear();
    TablePanel panel;
    QCOMPARE(gworld::Reports().count(), 1);
    const FCReport::Message told = gworld::Reports().messages.first();
    QCOMPARE(told.title, QStringLiteral("Tables not read"));
    QVERIFY2(told.text.startsWith(QStringLiteral("12 tables could not be read")), qPrintable(told.text));
    // The message names ten of the twelve paths and ends with a count of the rest: 12 - 10 = 2,
    // hence "(and 2 more)".
    QCOMPARE(std::count_if(broken.begin(), broken.end(), [&told](const QString& path) { return told.text.contains(path); }), 10);
    QVERIFY2(told.text.endsWith(QStringLiteral("(and 2 more)")), qPrintable(told.text));
    QTreeWidgetItem* leaf = Leaf(panel.mList, {QStringLiteral("Broken"), QStringLiteral("Table 07")});
    QVERIFY(leaf != nullptr);
    // An unreadable table is still listed by name, but its dice column stays empty.
    QVERIFY(leaf->text(1).isEmpty());
}
