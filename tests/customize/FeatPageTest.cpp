/*
 * Exercises the custom feat page against a test database that each test opens with the extra rows
 * from sf::Sql(). The tests check the feat list, the edit fields and the requirement and
 * bonus-class tabs, alongside what lands in [info Feat], [info Feat Requirements] and [info Class
 * Bonus Feats]. The helpers pick a feat by name, choose a requirement kind or data entry and call
 * the page's own change handlers, and they read requirement rows back in insertion order.
 * Feat::getInfo is checked beside the tables, so the in-memory feat map must be reloaded whenever
 * a test restarts the database. The failure cases restart with a trigger that aborts one kind of
 * write.
 */
#include "tests/customize/FeatPageTest.h"

#include "tests/common/Shot.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "tests/common/ReportRecorder.h"
#include "tests/customize/SkillFeatRows.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

using namespace cw;
using namespace sf;

namespace {

// Braced, lower-case GUID text, the form in which the expected requirement rows are written.
QString FeatGuid(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }
// The text put in the expected rows for every GUID column that a requirement kind leaves unset.
const QString kFeatNull = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// Making the row current loads that feat into the page; QVERIFY2 returns from this helper only.
void PickFeat(DB_CustomFeat& page, const QString& name)
{
    QTreeWidgetItem* row = RowNamed(page.mFeatList, name);
    QVERIFY2(row != nullptr, qPrintable(name));
    page.mFeatList->setCurrentItem(row);
}

// The kind is found by its item data, not by its position. The handler is then called directly, so
// the boxes are checked as that handler leaves them.
void ChooseFeatKind(DB_CustomFeat& page, int kind)
{
    const int index = Util::GetIndexOfItemWithData(page.mReqType, kind);
    QVERIFY(index >= 0);
    page.mReqType->setCurrentIndex(index);
    page.reqTypeChanged(index);
}

// The entry is chosen by its text, and the data handler is called directly after the index is set,
// as for the kind.
void ChooseFeatData(DB_CustomFeat& page, const QString& text)
{
    const int index = page.mReqDataCombo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    page.mReqDataCombo->setCurrentIndex(index);
    page.reqDataChanged(index);
}

// All stored requirement columns for one feat in rowid order, so a newly added requirement is
// always the last row.
QStringList FeatRequirements(const QUuid& feat)
{
    return Rows(
        QStringLiteral("SELECT Type, Ability, FeatId, SkillId, Class, Data, DataGuid, SubData FROM [info Feat Requirements]"
                       " WHERE Id=%1 ORDER BY rowid")
            .arg(Q(feat)));
}

// Each row as its first two column texts, sorted so that comparisons do not depend on the list's
// own order.
QStringList ListedFeats(QTreeWidget* view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + QLatin1Char('|') + view->topLevelItem(i)->text(1);
    rows.sort();
    return rows;
}

QStringList ComboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// The extra SQL from sf::Sql() runs into the fresh database before any page opens.
void FeatPageTest::init()
{
    QString why;
    QVERIFY2(Start(&why, sf::Sql()), qPrintable(why));
    // The feat map outlives a database; each test reads its own copy's feats.
    Feat::reloadMap();
}

void FeatPageTest::cleanup() { Stop(); }

void FeatPageTest::shippedFeatIsReadOnlyWithReadableTabs()
{
    DB_CustomFeat page;
    QCOMPARE(Texts(page.mFeatList),
             QStringList({QStringLiteral("Cleave"), QStringLiteral("Hedge Magic"), QStringLiteral("Power Attack")}));
    PickFeat(page, QStringLiteral("Cleave"));
    QCOMPARE(page.GetRecordGuid(), kFeatCleave);
    // A shipped feat is not editable: its fields, Accept, Delete and every requirement and bonus
    // control are off, while the tab itself stays enabled for reading.
    QVERIFY(!page.GetEditable());
    QCOMPARE(page.mFeatName->text(), QStringLiteral("Cleave"));
    QCOMPARE(page.mFeatType->currentText(), QStringLiteral("General"));
    QCOMPARE(page.mFeatHelpText->toPlainText(), QStringLiteral("Another blow"));
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mAuxTab->isEnabled());
    QVERIFY(!page.mReqAddButton->isEnabled());
    QVERIFY(!page.mReqDeleteButton->isEnabled());
    QVERIFY(!page.mReqType->isEnabled());
    QVERIFY(!page.mReqList->isEnabled());
    QVERIFY(!page.mBonusClass->isEnabled());
    QVERIFY(!page.mBonusAddButton->isEnabled());
    QVERIFY(!page.mBonusDeleteButton->isEnabled());
    // The prerequisites and the class links are there to read.
    QCOMPARE(ListedFeats(page.mReqList),
             QStringList({QStringLiteral("Ability|Strength (13)"), QStringLiteral("Feat|Power Attack")}));
    QCOMPARE(Texts(page.mBonusList), QStringList(QStringLiteral("Fighter")));
    // The bonuses can be looked at, read-only, on a shipped feat too.
    QVERIFY(!page.mBonusButton->isHidden());
    QVERIFY(page.mBonusButton->isEnabled());
    // Another kind on a shipped feat leaves Add off.
    ChooseFeatKind(page, 2);
    QVERIFY(!page.mReqAddButton->isEnabled());
}

// Typing a name on the list goes to that feat wherever on its row the user clicked before.
void FeatPageTest::typeAheadFindsTheFeatByName()
{
    // Each case clicks Cleave in a different column and then types a prefix. Column 5 needs a page
    // wide enough to reach, hence the fixed size, and each case builds a fresh page so one search
    // cannot carry over.
    const struct
    {
        int column;
        const char* typed;
        const char* found;
    } cases[] = {{0, "Po", "Power Attack"}, {2, "Po", "Power Attack"}, {2, "H", "Hedge Magic"}, {5, "Po", "Power Attack"}};
    for (const auto& c : cases) {
        DB_CustomFeat page;
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTreeWidgetItem* cleave = RowNamed(page.mFeatList, QStringLiteral("Cleave"));
        QVERIFY(cleave != nullptr);
        page.mFeatList->scrollToItem(cleave);
        // The cell in the case's column on Cleave's row. After scrolling, its rectangle clipped to
        // the viewport must be non-empty, or the click below would land somewhere else.
        const QModelIndex cell = page.mFeatList->model()->index(page.mFeatList->indexOfTopLevelItem(cleave), c.column);
        page.mFeatList->scrollTo(cell);
        const QRect rect = page.mFeatList->visualRect(cell) & page.mFeatList->viewport()->rect();
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(c.column)));
        QTest::mouseClick(page.mFeatList->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(page.mFeatList->currentItem(), cleave);
        QCOMPARE(page.GetRecordGuid(), kFeatCleave);
        // Typed keys start a new search only after the keyboard's input time: nothing else tells.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
        // Whichever column was clicked, "Po" must reach Power Attack and "H" must reach Hedge
        // Magic; the checks compare the found row by its first column and by the name field it
        // loads.
        QTest::keyClicks(page.mFeatList, QLatin1String(c.typed));
        QVERIFY(page.mFeatList->currentItem() != nullptr);
        QVERIFY2(page.mFeatList->currentItem()->text(0) == QLatin1String(c.found),
                 qPrintable(QStringLiteral("column %1, typed %2: %3")
                                .arg(c.column)
                                .arg(QLatin1String(c.typed), page.mFeatList->currentItem()->text(0))));
        QCOMPARE(page.mFeatName->text(), QLatin1String(c.found));
        // The row found is drawn highlighted, a shipped feat's too, as the record the page shows:
        // in the highlight's colour (the style shades it a little) beside its texts.
        const QRect found = page.mFeatList->visualItemRect(page.mFeatList->currentItem()) & page.mFeatList->viewport()->rect();
        // The pixel is sampled 20 pixels in from the row's right edge, on the row's background
        // rather than on its texts.
        const QColor drawn = page.mFeatList->viewport()->grab().toImage().pixelColor(found.right() - 20, found.center().y());
        const QColor highlight = page.mFeatList->palette().color(QPalette::Highlight);
        // The three channel differences together must stay under 16. For example, a shade of 5 in
        // each channel sums to 15 and passes, while 6 in each sums to 18 and fails.
        QVERIFY2(qAbs(drawn.red() - highlight.red()) + qAbs(drawn.green() - highlight.green()) +
                         qAbs(drawn.blue() - highlight.blue()) <
                     16,
                 qPrintable(drawn.name() + QStringLiteral(" drawn, the highlight is ") + highlight.name()));
        // One screenshot is saved per clicked column.
        SaveShot(&page, QStringLiteral("feat-type-ahead-column-%1").arg(c.column));
    }
}

void FeatPageTest::newFeatOpensItsTabsOnceAccepted()
{
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    page.mNewButton->click();
    // Edit mode 0 is a record not yet in the database; the requirement tabs stay closed until it
    // is stored.
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(!page.mAuxTab->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mFeatName->text().isEmpty());
    // The kinds of the feat shown before stay as a start.
    QCOMPARE(page.mFeatType->currentText(), QStringLiteral("Item Creation"));
    page.mFeatName->setText(QStringLiteral("Zealot's Blow"));
    page.mFeatStackType->setCurrentIndex(page.mFeatStackType->findText(QStringLiteral("No")));
    page.mAcceptButton->click();
    // The name is searched with a backtick where the typed text has an apostrophe, because that is
    // how the row is stored, while the list below still shows the apostrophe.
    const QStringList rows = Rows(QStringLiteral("SELECT Guid, Type, StackType, Target, Description, SetType FROM [info Feat]"
                                                 " WHERE Name='Zealot`s Blow'"));
    QCOMPARE(rows.size(), 1);
    // One row is expected, under the page's new GUID and the user set, with the stack column 0 for
    // the No chosen above.
    QCOMPARE(rows.first(), QStringLiteral("%1|1|0|0|Charms`n spells|%2").arg(FeatGuid(page.GetRecordGuid()), FeatGuid(kSetUser)));
    // Accepting switches to edit mode 1, a stored record, and opens the tabs. The getInfo check
    // shows that the feat map gained the record too.
    QCOMPARE(page.GetEditMode(), 1);
    QVERIFY(page.mAuxTab->isEnabled());
    QVERIFY(page.GetEditable());
    QCOMPARE(page.mFeatList->currentItem()->text(0), QStringLiteral("Zealot's Blow"));
    QVERIFY(page.mFeatList->currentItem()->isSelected());
    QCOMPARE(page.mReqList->topLevelItemCount(), 0);
    QCOMPARE(page.mBonusList->topLevelItemCount(), 0);
    QVERIFY(Feat::getInfo(page.GetRecordGuid()) != nullptr);
    // It takes requirements and class links at once.
    ChooseFeatKind(page, 7);
    page.mReqDataSpin->setValue(3);
    QVERIFY(page.mReqAddButton->isEnabled());
    page.mReqAddButton->click();
    QCOMPARE(ListedFeats(page.mReqList), QStringList(QStringLiteral("Character Level|3")));
    page.mBonusClass->setCurrentIndex(page.mBonusClass->findText(QStringLiteral("Monk")));
    page.mBonusAddButton->click();
    QCOMPARE(Texts(page.mBonusList), QStringList(QStringLiteral("Monk")));
}

void FeatPageTest::failedInsertKeepsTheNewFeat()
{
    // The database is restarted with a trigger that aborts every insert on [info Feat], and the
    // feat map is reloaded so that it reads this copy.
    Stop();
    QString why;
    QVERIFY2(Start(&why, sf::Sql() + QStringLiteral("\nCREATE TRIGGER NoNewFeats BEFORE INSERT ON [info Feat] BEGIN"
                                                    " SELECT RAISE(ABORT, 'feats are closed'); END;")),
             qPrintable(why));
    Feat::reloadMap();
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    page.mNewButton->click();
    page.mFeatName->setText(QStringLiteral("Sea Legs"));
    page.mAcceptButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    // Because the trigger aborts every insert, 4 is the count the database opened with.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat]")), 4);
    // The user keeps what he typed, with the tabs still closed, and may try again.
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(page.GetRecordGuid().isNull());
    QCOMPARE(page.mFeatName->text(), QStringLiteral("Sea Legs"));
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(!page.mAuxTab->isEnabled());
}

void FeatPageTest::changeShowsThroughGetInfoAtOnce()
{
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    // The pointer is kept to show that the record is updated in place rather than replaced.
    DFeatInfo* cached = Feat::getInfo(kFeatHedge);
    QVERIFY(cached != nullptr);
    page.mFeatName->setText(QStringLiteral("Witch's Craft"));
    page.mFeatType->setCurrentIndex(page.mFeatType->findText(QStringLiteral("Metamagic")));
    page.mFeatStackType->setCurrentIndex(page.mFeatStackType->findText(QStringLiteral("No")));
    page.mFeatTargetType->setCurrentIndex(page.mFeatTargetType->findText(QStringLiteral("Weapon")));
    page.mAcceptButton->click();
    // Metamagic, No and Weapon are stored as 2, 0 and 1, and the apostrophe is stored as a
    // backtick.
    QCOMPARE(Rows(QStringLiteral("SELECT Name, Type, StackType, Target FROM [info Feat] WHERE Guid=%1").arg(Q(kFeatHedge))),
             QStringList(QStringLiteral("Witch`s Craft|2|0|1")));
    // The same record, changed in place.
    QCOMPARE(Feat::getInfo(kFeatHedge), cached);
    QCOMPARE(QString(cached->GetFeatName()), QStringLiteral("Witch`s Craft"));
    QCOMPARE(int(cached->GetFeatType()), 2);
    QCOMPARE(cached->GetFeatStackType(), 0);
    QCOMPARE(cached->GetFeatTargetType(), 1);
    // The list row shows the displayed texts, apostrophe included, in columns 0, 2, 3 and 4.
    QTreeWidgetItem* row = page.mFeatList->currentItem();
    QCOMPARE(QStringList({row->text(0), row->text(2), row->text(3), row->text(4)}),
             QStringList(
                 {QStringLiteral("Witch's Craft"), QStringLiteral("Metamagic"), QStringLiteral("No"), QStringLiteral("Weapon")}));
}

void FeatPageTest::bonusClassesByNameEachOnce()
{
    DB_CustomFeat page;
    // The fighter by his own columns, the monk by his two rows of a type-18 feature.
    QCOMPARE(ComboTexts(page.mBonusClass), QStringList({QStringLiteral("Fighter"), QStringLiteral("Monk")}));
}

void FeatPageTest::linkingAClassTwiceWritesOnce()
{
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    // Hedge Magic is editable, so the bonus controls are on, unlike on the shipped Cleave.
    QVERIFY(page.mBonusAddButton->isEnabled());
    page.mBonusClass->setCurrentIndex(page.mBonusClass->findText(QStringLiteral("Fighter")));
    page.mBonusAddButton->click();
    // The second click on the same class must add neither a row nor a list entry.
    page.mBonusAddButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] WHERE FeatId=%1").arg(Q(kFeatHedge))), 1);
    QCOMPARE(Texts(page.mBonusList), QStringList(QStringLiteral("Fighter")));
    // Selecting the link is what enables its delete button.
    page.mBonusList->topLevelItem(0)->setSelected(true);
    QVERIFY(page.mBonusDeleteButton->isEnabled());
    page.mBonusDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] WHERE FeatId=%1").arg(Q(kFeatHedge))), 0);
    QCOMPARE(page.mBonusList->topLevelItemCount(), 0);
    // The shipped feat's link stays.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats]")), 1);
}

void FeatPageTest::removalTakesItsRows()
{
    // A Monk link is added first, so the removal has class links to delete besides the feat's own
    // requirement row.
    Exec(QStringLiteral("INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES (%1, %2);")
             .arg(Q(kMonkClass), Q(kFeatHedge)));
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    // The confirmation is answered Yes before the click that raises it.
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat] WHERE Guid=%1").arg(Q(kFeatHedge))), 0);
    QCOMPARE(FeatRequirements(kFeatHedge), QStringList());
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] WHERE FeatId=%1").arg(Q(kFeatHedge))), 0);
    // The feat also leaves the feat map and the list.
    QVERIFY(Feat::getInfo(kFeatHedge) == nullptr);
    QCOMPARE(Texts(page.mFeatList), QStringList({QStringLiteral("Cleave"), QStringLiteral("Power Attack")}));
    // Other feats keep theirs.
    QCOMPARE(FeatRequirements(kFeatCleave).size(), 2);
}

void FeatPageTest::failedRemovalChangesNothing()
{
    // The trigger aborts any delete from [info Feat Requirements]; the map is reloaded so that it
    // reads this database.
    Stop();
    QString why;
    QVERIFY2(
        Start(&why, sf::Sql() + QStringLiteral("\nCREATE TRIGGER KeepRequirements BEFORE DELETE ON [info Feat Requirements] BEGIN"
                                               " SELECT RAISE(ABORT, 'requirements are kept'); END;")),
        qPrintable(why));
    Feat::reloadMap();
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("Nothing was changed.")));
    // The feat row, its one requirement and its map entry all stay, matching the message that
    // nothing was changed.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat] WHERE Guid=%1").arg(Q(kFeatHedge))), 1);
    QCOMPARE(FeatRequirements(kFeatHedge).size(), 1);
    QVERIFY(Feat::getInfo(kFeatHedge) != nullptr);
}

void FeatPageTest::requirementKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("choice"); // entry of the data box to choose; empty: none
    QTest::addColumn<int>("spin"); // value typed into the spin box, -1: none
    QTest::addColumn<bool>("listOn");
    QTest::addColumn<bool>("spinOn");
    QTest::addColumn<QString>("written"); // Type|Ability|FeatId|SkillId|Class|Data|DataGuid|SubData
    QTest::addColumn<QString>("listed");
    // n fills each GUID column that a kind does not set.
    const QString n = kFeatNull;
    // Row names combine the kind and the choice, which keeps the three kind 21 rows apart.
    auto row = [&](int kind, const QString& choice, int spin, bool listOn, bool spinOn, const QString& written,
                   const QString& listed) {
        QTest::addRow("kind %d %s", kind, qPrintable(choice)) << kind << choice << spin << listOn << spinOn << written << listed;
    };
    // Kind 0 puts the chosen feat's GUID in FeatId and leaves the spin off, so Data stays 0.
    row(0, QStringLiteral("Power Attack"), -1, true, false,
        QStringLiteral("0|-1|%1|%2|%2|0|%2|0").arg(FeatGuid(kFeatPowerAttack), n), QStringLiteral("Feat|Power Attack"));
    // Worked example: Climb with spin 5 gives 1|-1|n|climb|n|5|n|0, with the skill GUID in
    // SkillId, the ranks in Data, Ability -1 and SubData 0.
    row(1, QStringLiteral("Climb"), 5, true, true, QStringLiteral("1|-1|%2|%1|%2|5|%2|0").arg(FeatGuid(sf::kSkillClimb), n),
        QStringLiteral("Skill|Climb (5)"));
    row(2, QString(), 6, false, true, QStringLiteral("2|-1|%1|%1|%1|6|%1|0").arg(n), QStringLiteral("Base Attack Bonus|6"));
    row(3, QString(), -1, false, false, QStringLiteral("3|-1|%1|%1|%1|0|%1|0").arg(n), QStringLiteral("Weapon Proficiency|"));
    // Kind 4 is the only kind that fills the Ability column, here with 1 for Dexterity, while the
    // spin goes to Data.
    row(4, QStringLiteral("Dexterity"), 0, true, true, QStringLiteral("4|1|%1|%1|%1|0|%1|0").arg(n),
        QStringLiteral("Ability|Dexterity (0)"));
    row(5, QString(), 3, false, true, QStringLiteral("5|-1|%1|%1|%1|3|%1|0").arg(n), QStringLiteral("Caster Level|3"));
    row(6, QStringLiteral("Wizard"), 2, true, true, QStringLiteral("6|-1|%2|%2|%1|2|%2|0").arg(FeatGuid(kWizardClass), n),
        QStringLiteral("Class|Wizard (2)"));
    row(7, QString(), 8, false, true, QStringLiteral("7|-1|%1|%1|%1|8|%1|0").arg(n), QStringLiteral("Character Level|8"));
    // Several list kinds store the chosen entry as a number in Data rather than a GUID, as Fly,
    // Elf, the alignments and divine do.
    row(8, QStringLiteral("Fly"), -1, true, false, QStringLiteral("8|-1|%1|%1|%1|1|%1|0").arg(n), QStringLiteral("Speed|Fly"));
    row(9, QString(), -1, false, false, QStringLiteral("9|-1|%1|%1|%1|0|%1|0").arg(n), QStringLiteral("Racial Feat|"));
    row(10, QString(), 4, false, true, QStringLiteral("10|-1|%1|%1|%1|4|%1|0").arg(n),
        QStringLiteral("Effective Character Level|4"));
    row(11, QStringLiteral("Elf"), -1, true, false, QStringLiteral("11|-1|%1|%1|%1|2|%1|0").arg(n),
        QStringLiteral("Racial Family|Elf"));
    row(12, QStringLiteral("Darkvision"), -1, true, false,
        QStringLiteral("12|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(kQualityDarkvision)),
        QStringLiteral("Racial Quality|Darkvision"));
    row(13, QStringLiteral("Breath Weapon"), -1, true, false,
        QStringLiteral("13|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(kAttackBreath)), QStringLiteral("Racial Attack|Breath Weapon"));
    // For kind 14 the choice and the spin are both 2 here, so this row cannot tell Data from
    // SubData; requirementTexts covers that split.
    row(14, QStringLiteral("Metamagic"), 2, true, true, QStringLiteral("14|-1|%1|%1|%1|2|%1|2").arg(n),
        QStringLiteral("Feat Type|Metamagic (2)"));
    row(15, QStringLiteral("Sleep"), -1, true, false, QStringLiteral("15|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(kSpellSleep)),
        QStringLiteral("Specific Spell|Sleep"));
    row(16, QStringLiteral("War"), 3, true, true, QStringLiteral("16|-1|%1|%1|%1|3|%2|0").arg(n, FeatGuid(kDomainWar)),
        QStringLiteral("Domain Spell|War (3)"));
    row(17, QStringLiteral("Illusion"), 0, true, true,
        QStringLiteral("17|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(sf::kSchoolIllusion)), QStringLiteral("School Spell|Illusion"));
    row(18, QStringLiteral("Dreams"), -1, true, false, QStringLiteral("18|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(kDomainDreams)),
        QStringLiteral("Specific Domain|Dreams"));
    row(19, QStringLiteral("Chaotic Evil"), -1, true, false, QStringLiteral("19|-1|%1|%1|%1|18|%1|0").arg(n),
        QStringLiteral("Specific Alignment|Chaotic Evil"));
    row(20, QStringLiteral("Good"), -1, true, false, QStringLiteral("20|-1|%1|%1|%1|8|%1|0").arg(n),
        QStringLiteral("Partial Alignment|Good"));
    // Kind 21 is tried with three feature texts. %d is filled from the spin and %% becomes %,
    // while %s is left as written; Flurry has no %d, so its spin is off and Data stays 0.
    row(21, QStringLiteral("Sneak Attack +%dd6"), 3, true, true,
        QStringLiteral("21|-1|%1|%1|%1|3|%2|0").arg(n, FeatGuid(kFeatureSneak)),
        QStringLiteral("Class Feature|Sneak Attack +3d6"));
    row(21, QStringLiteral("Flurry"), 3, true, false, QStringLiteral("21|-1|%1|%1|%1|0|%2|0").arg(n, FeatGuid(kFeatureFlurry)),
        QStringLiteral("Class Feature|Flurry"));
    row(21, QStringLiteral("Odd %s of %d%%"), 7, true, true,
        QStringLiteral("21|-1|%1|%1|%1|7|%2|0").arg(n, FeatGuid(kFeatureOdd)), QStringLiteral("Class Feature|Odd %s of 7%"));
    // Kinds 22 and 28 write the spin to Data and the chosen entry to SubData, as psionic gives
    // SubData 4 and Grit gives 2.
    row(22, QStringLiteral("psionic"), 3, true, true, QStringLiteral("22|-1|%1|%1|%1|3|%1|4").arg(n),
        QStringLiteral("Spell Level|psionic (3)"));
    row(23, QStringLiteral("divine"), -1, true, false, QStringLiteral("23|-1|%1|%1|%1|2|%1|0").arg(n),
        QStringLiteral("Casts Highest Level|divine"));
    // Kinds 24 to 30 other than 28 take only the spin. For kind 24, .arg(n) fills every %1 and
    // .arg(kind) fills %2, giving 24|-1|n|n|n|9|n|0; their listed text is null, so the listing
    // check is skipped.
    for (int kind : {24, 25, 26, 27, 29, 30})
        row(kind, QString(), 9, false, true, QStringLiteral("%2|-1|%1|%1|%1|9|%1|0").arg(n).arg(kind), QString());
    row(28, QStringLiteral("Grit"), 5, true, true, QStringLiteral("28|-1|%1|%1|%1|5|%1|2").arg(n),
        QStringLiteral("Variable|Grit (5)"));
}

void FeatPageTest::requirementKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, choice);
    QFETCH(int, spin);
    QFETCH(bool, listOn);
    QFETCH(bool, spinOn);
    QFETCH(QString, written);
    QFETCH(QString, listed);
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    ChooseFeatKind(page, kind);
    if (!choice.isEmpty())
        ChooseFeatData(page, choice);
    QCOMPARE(page.mReqDataCombo->isEnabled(), listOn);
    QCOMPARE(page.mReqDataSpin->isEnabled(), spinOn);
    QVERIFY(page.mReqAddButton->isEnabled());
    if (spin >= 0)
        page.mReqDataSpin->setValue(spin);
    page.mReqAddButton->click();
    const QStringList rows = FeatRequirements(kFeatHedge);
    // Hedge Magic already has one requirement, so the new one is the second row and, in rowid
    // order, the last.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last(), written);
    QCOMPARE(page.mReqList->topLevelItemCount(), 2);
    // A null listed text marks kinds whose list wording is not checked.
    if (!listed.isNull()) {
        QVERIFY2(ListedFeats(page.mReqList).contains(listed), qPrintable(ListedFeats(page.mReqList).join(QLatin1Char(';'))));
    }
}

void FeatPageTest::requirementTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("subData");
    QTest::addColumn<QUuid>("dataGuid");
    QTest::addColumn<QString>("text");
    QTest::newRow("skill with sub-skill and ranks") << 1 << 4 << 0 << sf::kSubArcana << QStringLiteral("Knowledge (Arcana) (4)");
    QTest::newRow("skill with sub-skill, no ranks") << 1 << 0 << 0 << sf::kSubArcana << QStringLiteral("Knowledge (Arcana)");
    QTest::newRow("ability at 0") << 4 << 0 << 0 << QUuid() << QStringLiteral("Strength (0)");
    QTest::newRow("class level 0") << 6 << 0 << 0 << QUuid() << QStringLiteral("Wizard");
    QTest::newRow("psionic level 3") << 22 << 3 << 4 << QUuid() << QStringLiteral("psionic (3)");
    QTest::newRow("unknown magic kind") << 22 << 3 << 7 << QUuid() << QStringLiteral("??? (3)");
    QTest::newRow("highest level, unknown kind") << 23 << -2 << 0 << QUuid() << QStringLiteral("???");
    QTest::newRow("feature with %d") << 21 << 2 << 0 << kFeatureSneak << QStringLiteral("Sneak Attack +2d6");
    QTest::newRow("feature with %s stays as written") << 21 << 5 << 9 << kFeatureOdd << QStringLiteral("Odd %s of 5%");
    QTest::newRow("feature not found") << 21 << 5 << 0 << G(298) << QString();
    QTest::newRow("variable not found") << 28 << 5 << 99 << QUuid() << QString();
    // For kind 14, data 1 picks Item Creation and subData 3 is the bracketed count.
    QTest::newRow("feat kind count") << 14 << 1 << 3 << QUuid() << QStringLiteral("Item Creation (3)");
    QTest::newRow("domain spell level 0") << 16 << 0 << 0 << kDomainWar << QStringLiteral("War");
    QTest::newRow("unknown kind") << 77 << 12 << 0 << QUuid() << QStringLiteral("12");
}

void FeatPageTest::requirementTexts()
{
    QFETCH(int, kind);
    QFETCH(int, data);
    QFETCH(int, subData);
    QFETCH(QUuid, dataGuid);
    QFETCH(QString, text);
    QCOMPARE(DB_CustomFeat::RequirementText(kind, data, subData, QStringLiteral("Knowledge"), QStringLiteral("Cleave"),
                                            QStringLiteral("Strength"), QStringLiteral("Wizard"), dataGuid),
             text);
}

void FeatPageTest::emptyListCannotBeAdded()
{
    Stop();
    QString why;
    // Emptying the spells and every race family except Id 0 leaves kinds 11 and 15 with nothing to
    // choose.
    QVERIFY2(Start(&why, sf::Sql() + QStringLiteral("\nDELETE FROM [info Spell];\nDELETE FROM [types Race Family] WHERE Id<>0;")),
             qPrintable(why));
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    for (int kind : {11, 15}) {
        ChooseFeatKind(page, kind);
        QCOMPARE(page.mReqDataCombo->count(), 0);
        QVERIFY(!page.mReqAddButton->isEnabled());
        // acceptReq is called directly, past the disabled button, and still writes nothing, so the
        // feat keeps its one requirement.
        page.acceptReq();
        QCOMPARE(FeatRequirements(kFeatHedge).size(), 1);
    }
    // Kinds 11, 19 and 20 never offer the entry with Id 0.
    ChooseFeatKind(page, 19);
    QVERIFY(!ComboTexts(page.mReqDataCombo).contains(QStringLiteral("Any")));
    ChooseFeatKind(page, 20);
    QVERIFY(!ComboTexts(page.mReqDataCombo).contains(QStringLiteral("Any")));
    QCOMPARE(ComboTexts(page.mReqDataCombo),
             QStringList({QStringLiteral("Chaotic"), QStringLiteral("Evil"), QStringLiteral("Good"), QStringLiteral("Lawful"),
                          QStringLiteral("Neutral")}));
    // Kinds 12 and 13 offer the null-GUID row too; kind 0 does not.
    ChooseFeatKind(page, 12);
    QVERIFY(ComboTexts(page.mReqDataCombo).contains(QStringLiteral("None")));
    ChooseFeatKind(page, 0);
    QVERIFY(!ComboTexts(page.mReqDataCombo).contains(QStringLiteral("None")));
    // A skill with sub-skills offers them in the second box; one without clears it.
    ChooseFeatKind(page, 1);
    // Lore has sub-skills in this database, which fill the second box; Climb has none.
    ChooseFeatData(page, QStringLiteral("Lore"));
    QVERIFY(page.mReqDataCombo2->isEnabled());
    QCOMPARE(ComboTexts(page.mReqDataCombo2), QStringList({QStringLiteral("Dwarves"), QStringLiteral("Elves' Songs")}));
    ChooseFeatData(page, QStringLiteral("Climb"));
    QVERIFY(!page.mReqDataCombo2->isEnabled());
    QCOMPARE(page.mReqDataCombo2->count(), 0);
}

void FeatPageTest::removingARequirementKeepsTheOthers()
{
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    ChooseFeatKind(page, 7);
    page.mReqDataSpin->setValue(5);
    page.mReqAddButton->click();
    QCOMPARE(ListedFeats(page.mReqList),
             QStringList({QStringLiteral("Character Level|5"), QStringLiteral("Skill|Knowledge (Arcana) (4)")}));
    QTreeWidgetItem* level = page.mReqList->findItems(QStringLiteral("Character Level"), Qt::MatchExactly).value(0);
    QVERIFY(level != nullptr);
    // Clearing the selection first leaves only the level row selected, so the skill requirement is
    // not taken with it.
    page.mReqList->clearSelection();
    level->setSelected(true);
    const int messages = Reports().count();
    QVERIFY(page.mReqDeleteButton->isEnabled());
    page.mReqDeleteButton->click();
    // No question is asked.
    QCOMPARE(Reports().count(), messages);
    // The row left is the original skill requirement, with Knowledge in SkillId, 4 ranks in Data
    // and the Arcana sub-skill in DataGuid.
    QCOMPARE(FeatRequirements(kFeatHedge),
             QStringList(QStringLiteral("1|-1|%1|%2|%1|4|%3|0").arg(kFeatNull, FeatGuid(kKnowledge), FeatGuid(sf::kSubArcana))));
    QCOMPARE(ListedFeats(page.mReqList), QStringList(QStringLiteral("Skill|Knowledge (Arcana) (4)")));
}

void FeatPageTest::comingBackKeepsTheBoxes()
{
    DB_CustomFeat page;
    PickFeat(page, QStringLiteral("Hedge Magic"));
    ChooseFeatKind(page, 14);
    // Index 1 is Monk, as the bonus classes are Fighter and then Monk.
    page.mBonusClass->setCurrentIndex(1);
    // Coming back to the page keeps the feat's boxes and the requirement kind, but puts the bonus
    // class back to its first entry.
    page.ActivatePage();
    QCOMPARE(page.mFeatType->currentText(), QStringLiteral("Item Creation"));
    QCOMPARE(page.mFeatStackType->currentText(), QStringLiteral("Yes"));
    QCOMPARE(page.mFeatTargetType->currentText(), QStringLiteral("None"));
    QCOMPARE(page.mReqType->currentText(), QStringLiteral("Feat Type"));
    QCOMPARE(page.mBonusClass->currentIndex(), 0);
}
