/*
 * Qt Test cases that drive the template page (DB_CustomTemplate) through its widgets and check the
 * results by querying [info Template], [info Template Effects] and [info Template Requirements].
 * init starts the bundled rules with extra rows added: qualities and an attack whose names hold
 * format places, and a feature. It then reloads the feat and template maps, and cleanup stops the
 * database after each test. Most tests first make a user template with MakeTemplate, because New
 * turns the tabs off until Accept has saved it. They then pick a kind in a combo box, fill the
 * dependent boxes and click Add, and compare the stored row field by field with CompareFields and
 * the shown Info text with Matches. TestTemplatePage answers the two spell pickers so spell-like
 * attacks run without dialogs, and SQL triggers force inserts or deletes to fail so the tests can
 * see what the page keeps.
 */
#include "tests/customize/TemplatePageTest.h"
#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomTemplate.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "editor/common/Util.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"
#include "core/records/Feat.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/Template.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

using namespace cw;

namespace {

// The text form in which an unset GUID column reads back; the 'Z' and '+' patterns of
// CompareFields test against it.
const QString kZero = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
// Fixed ids for the quality and the attack that init inserts, so expected rows can name their
// exact DataGuid1; init's other two rows take literal ids from the same series.
const QUuid kOddQuality = QUuid::fromString(QStringLiteral("{e2509990-0000-4000-8000-000000000001}"));
const QUuid kGazeAttack = QUuid::fromString(QStringLiteral("{e2509990-0000-4000-8000-000000000002}"));

// The page with the pickers answered by the test.
class TestTemplatePage : public DB_CustomTemplate
{
public:
    // Each id becomes one DSpell in the picked attack, in this order, so the stored rows can be
    // matched to it one by one.
    QList<QUuid> spells; // picked spells; empty: cancelled
    // The test leaves this null for the first caster Add, so that pick cancels, and sets it to the
    // wizard class before the second Add.
    QUuid casterClass; // null: cancelled
    // Counts calls to either picker, so a test can tell a cancelled pick from a pick that never
    // ran.
    int pickerRuns = 0;

protected:
    // Stands in for the spell picker: returning false reports a cancel, and the page must then
    // store nothing. Otherwise it appends one spell per id, with caster levels 3, 4, 5 in turn and
    // one use a day, which the stored rows later show as Data1 3+i and Data2 1.
    bool PickAttackSpells(QWidget*, DSpecialAttackSpells* attack) override
    {
        ++pickerRuns;
        if (spells.isEmpty())
            return false;
        int level = 3;
        for (const QUuid& guid : spells) {
            auto* spell = new DSpell;
            spell->SetSpellGuid(guid);
            spell->SetCasterLevel(level++);
            spell->SetTimesPerDay(1);
            attack->GetSpellArray().Add(spell);
            spell->Release();
        }
        return true;
    }
    // Stands in for the caster picker: a null class cancels; otherwise it sets the class and a
    // fixed caster level of 7, which the test later finds as Data1=7 and in the text
    // 'Spells:Wizard 7'.
    bool PickAttackCaster(QWidget*, DSpecialAttackSpellCaster* attack) override
    {
        ++pickerRuns;
        if (casterClass.isNull())
            return false;
        attack->SetCasterClassGuid(casterClass);
        attack->SetCasterLevel(7);
        return true;
    }
};

// Makes the first entry whose text contains text current, as the user's choice would.
bool Choose(QComboBox* box, const QString& text)
{
    // An exact match is tried first. Only when that fails does the loop take the first entry that
    // contains text, and it stops there because index is no longer negative.
    int index = box->findText(text);
    for (int i = 0; index < 0 && i < box->count(); ++i)
        if (box->itemText(i).contains(text))
            index = i;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal Qt sends only for a user's pick, so the
    // signal is emitted by hand with the same index.
    emit box->activated(index);
    return true;
}

// Same as Choose, but the entry is found by its item data, the kind or size number the page
// stores; a negative index means no entry carries that data.
bool ChooseData(QComboBox* box, int data)
{
    const int index = Util::GetIndexOfItemWithData(box, data);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    emit box->activated(index);
    return true;
}

// A new user template made on the page and shown.
void MakeTemplate(DB_CustomTemplate& page, const QString& name)
{
    // click() runs the button's handlers as a user's click would, so this works on a page that is
    // not shown.
    page.mNewButton->click();
    page.mName->setText(name);
    page.mText->setPlainText(QStringLiteral("Made by a test"));
    page.mAcceptButton->click();
    // A failed check returns from this helper only, so callers that must stop test
    // QTest::currentTestFailed afterwards. After Accept the page is in mode 1 with the new guid
    // and both Add buttons on, the state every later Add relies on.
    QVERIFY(!page.GetGuid().isNull());
    QCOMPARE(page.GetMode(), 1);
    QCOMPARE(page.mName->text(), name);
    QVERIFY(page.GetIsUserRecord());
    QVERIFY(page.mAddEffectButton->isEnabled());
    QVERIFY(page.mAddRequirementButton->isEnabled());
}

// All effect rows of one template as '|'-joined fields; ordering by Data1 then DataGuid2 puts the
// spell rows in caster-level order 3, 4, 5, so they line up with the picked spells.
QStringList Effects(const QUuid& tmpl)
{
    return Rows(QStringLiteral("SELECT Type, HitDiceMin, HitDiceMax, DataGuid1, DataGuid2, Data1, Data2 FROM "
                               "[info Template Effects] WHERE Id=%1 ORDER BY Data1, DataGuid2")
                    .arg(Q(tmpl)));
}

// got against a pattern of '|'-separated fields: '*' any value, 'Z' the all-zero GUID, '+' a GUID
// that is not zero, else the text itself.
void CompareFields(const QString& got, const QString& pattern)
{
    // Both sides are split on '|' and must give the same number of fields, so a missing or extra
    // column fails before any field is compared.
    const QStringList have = got.split(QLatin1Char('|'));
    const QStringList want = pattern.split(QLatin1Char('|'));
    QCOMPARE(have.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        if (want[i] == QStringLiteral("*"))
            continue;
        // '+' accepts any braced GUID text other than the all-zero one: a DataGuid2 set to a
        // chosen type passes, an unset one fails.
        if (want[i] == QStringLiteral("+"))
            QVERIFY2(have[i].startsWith(QLatin1Char('{')) && have[i] != kZero, qPrintable(got));
        else
            QVERIFY2(have[i] == (want[i] == QStringLiteral("Z") ? kZero : want[i]), qPrintable(got + " / " + pattern));
    }
}

// Whether text reads as pattern, where '*' stands for any text (and is matched literally too).
bool Matches(const QString& text, const QString& pattern)
{
    // An exact match returns at once. This also covers a pattern whose '*' is literal, such as
    // 'Damage Reduction (2*HD)/Magic'.
    if (text == pattern)
        return true;
    const QStringList parts = pattern.split(QLatin1Char('*'));
    // The first and last pieces must begin and end the text; for example, 'Craft (*) -2' splits
    // into 'Craft (' and ') -2'.
    if (!text.startsWith(parts.first()) || !text.endsWith(parts.last()))
        return false;
    qsizetype at = 0;
    // Each piece is then searched for after the end of the one before, so the pieces must appear
    // in order and cannot overlap.
    for (const QString& part : parts) {
        at = text.indexOf(part, at);
        if (at < 0)
            return false;
        at += part.size();
    }
    return at <= text.size();
}

} // namespace

void TemplatePageTest::init()
{
    // StartBundled fills why when it fails, so the failure message says what went wrong.
    QString why;
    // A quality whose name looks like a format beyond "%d", one with two numbers, and an attack
    // with two numbers.
    const QString sql =
        QStringLiteral("INSERT INTO [info Race Special Quality] (ID, Guid, Name) VALUES (99901, %1, 'Odd %s aura %d'), "
                       "(99902, '{e2509990-0000-4000-8000-000000000003}', 'Twin %d and %d');"
                       "INSERT INTO [info Race Special Attack] (ID, Guid, Name, Type) VALUES (99901, %2, "
                       "'Gaze %d ft. (DC %d)', 0);"
                       "INSERT INTO [info Features] (Id, Guid, Name, Type) VALUES (99901, "
                       "'{e2509990-0000-4000-8000-000000000004}', '!Enlarged', 28);")
            .arg(Q(kOddQuality), Q(kGazeAttack));
    // The extra SQL is handed to StartBundled with the start itself, so every page built in a test
    // already sees these rows.
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));
    // The feat and template maps of an earlier database go.
    Feat::reloadMap();
    // The template map is reloaded as well, so Template::getInfo in the tests below looks only at
    // this run's templates.
    Template::reloadMap();
}

// The database is stopped after every test and started again by init, so triggers, deleted rows
// and templates made by one test do not reach the next.
void TemplatePageTest::cleanup() { Stop(); }

void TemplatePageTest::coreTemplateIsReadOnly()
{
    // Built without being shown; the list is filled when the page is constructed, with one row per
    // [info Template] row.
    DB_CustomTemplate page;
    QCOMPARE(page.mList->topLevelItemCount(), Count(QStringLiteral("SELECT COUNT(*) FROM [info Template]")));
    // Every effect and requirement type the page knows is offered.
    const int effectTypes = int(Count(QStringLiteral("SELECT COUNT(*) FROM [types Template Effects] WHERE Id > 0")));
    // The count is pinned at 33, so a kind added to the table but missing from the page fails
    // here; clickedEffectKindShowsItsBoxes checks the same count.
    QCOMPARE(effectTypes, 33);
    QCOMPARE(page.mEffectType->count(), effectTypes);
    // Effect kinds are numbered 1 to 33 with no gaps, and each is found by its item data.
    for (int type = 1; type <= effectTypes; ++type)
        QVERIFY(Util::GetIndexOfItemWithData(page.mEffectType, type) >= 0);
    // Requirement kinds start at 0, unlike effect kinds: eight entries, 0 to 7.
    QCOMPARE(page.mRequirementType->count(), 8);
    for (int type = 0; type <= 7; ++type)
        QVERIFY(Util::GetIndexOfItemWithData(page.mRequirementType, type) >= 0);
    // A bundled template shows greyed, and choosing it leaves the data frame and every button that
    // writes turned off.
    QTreeWidgetItem* core = RowNamed(page.mList, QStringLiteral("Vampire"));
    QVERIFY(core != nullptr);
    QVERIFY(Greyed(core));
    page.mList->setCurrentItem(core);
    QVERIFY(!page.GetGuid().isNull());
    QVERIFY(!page.GetIsUserRecord());
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(!page.mAddEffectButton->isEnabled());
    QVERIFY(!page.mAddRequirementButton->isEnabled());
    // The shipped template's effects in words, its bonus feats among them.
    const QStringList infos = Texts(page.mEffects, 2);
    // One shown line per stored effect row, joined to the template through its Guid.
    QCOMPARE(infos.size(), Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e, [info Template] t "
                                                "WHERE e.Id=t.Guid AND t.Name='Vampire'")));
    QVERIFY(infos.contains(QStringLiteral("Alertness")));
    QVERIFY(Texts(page.mEffects, 1).contains(QStringLiteral("Bonus Feat")));

    // New keeps the description, empties the lists, turns the tabs off; choosing a row drops
    // the new template.
    const QString text = page.mText->toPlainText();
    page.mNewButton->click();
    QCOMPARE(page.GetMode(), 0);
    QVERIFY(page.GetGuid().isNull());
    QVERIFY(!page.TabWidget7->isEnabled());
    QVERIFY(page.mDataFrame->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mName->text().isEmpty());
    QCOMPARE(page.mText->toPlainText(), text);
    QCOMPARE(page.mEffects->topLevelItemCount(), 0);
    // Counting before Lich is chosen shows that the unsaved new template is dropped rather than
    // written.
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM [info Template]"));
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Lich")));
    QCOMPARE(page.GetMode(), 1);
    // The tabs are on again; the shipped template's frame keeps them from use.
    QVERIFY(page.TabWidget7->isEnabledTo(page.mDataFrame));
    QVERIFY(!page.mDataFrame->isEnabled());
    QCOMPARE(page.mName->text(), QStringLiteral("Lich"));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template]")), before);
}

void TemplatePageTest::textsAreStoredAsTyped()
{
    DB_CustomTemplate page;
    // Shown and exposed, so mouse clicks and typed keys reach real widgets.
    page.resize(980, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    // An apostrophe, a backquote and letters outside ASCII, to check that the name is stored and
    // shown character for character.
    TypeText(page.mName, QStringLiteral("Dragon's `Kin' \u0141ódź"));
    // Text keeps the row the list showed before New: typed over.
    RetypeText(page.mText, QStringLiteral("Made by a test"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    const QUuid guid = page.GetGuid();
    QVERIFY(!guid.isNull());
    QCOMPARE(Rows(QStringLiteral("SELECT Name, HelpText, SetType FROM [info Template] WHERE Guid=%1").arg(Q(guid))),
             QStringList(QStringLiteral("Dragon's `Kin' \u0141ódź|Made by a test|%1").arg(kSetUser.toString())));
    QTreeWidgetItem* row = RowWithGuid(page.mList, guid);
    QVERIFY(row != nullptr);
    // After Accept the list selects the new row, not the row that was current before New.
    QCOMPARE(page.mList->currentItem(), row);
    QCOMPARE(row->text(0), QStringLiteral("Dragon's `Kin' \u0141ódź"));
    QCOMPARE(row->text(1), QStringLiteral("User"));
    QVERIFY(!Greyed(row));

    // A rename reaches the template map at once, without reading the table again.
    QVERIFY(Template::getInfo(guid) != nullptr);
    RetypeText(page.mName, QStringLiteral("Wyrm's Kin"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    QCOMPARE(Rows(QStringLiteral("SELECT Name FROM [info Template] WHERE Guid=%1").arg(Q(guid))),
             QStringList(QStringLiteral("Wyrm's Kin")));
    QCOMPARE(QString(Template::getInfo(guid)->GetTemplateName()), QStringLiteral("Wyrm's Kin"));
    QCOMPARE(RowWithGuid(page.mList, guid)->text(0), QStringLiteral("Wyrm's Kin"));
    QCOMPARE(page.mName->text(), QStringLiteral("Wyrm's Kin"));
    // No override cursor left means any busy cursor set during Accept was restored.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// A help text of a few sentences, typed into Text, wraps and shows whole, and is stored so.
void TemplatePageTest::typedTextWrapsAndShowsWhole()
{
    DB_CustomTemplate page;
    page.resize(700, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    QTest::keyClicks(page.mName, QStringLiteral("Cloudborn"));
    const QString text = QStringLiteral("Born among the storm clouds, a cloudborn creature gains a fly speed and "
                                        "resists electricity.");
    page.mText->setFocus();
    QTest::keyClicks(page.mText, text);
    // Returns the on-screen rectangle of a cursor placed at the document's start or end, as the
    // text is laid out at that moment.
    const auto cursorAt = [&page](QTextCursor::MoveOperation to) {
        QTextCursor cursor(page.mText->document());
        cursor.movePosition(to);
        return page.mText->cursorRect(cursor);
    };
    // Wrapped onto more than one line once laid out, the first of them shown from its start.
    QTRY_VERIFY(cursorAt(QTextCursor::End).top() > cursorAt(QTextCursor::Start).top());
    // With no horizontal scroll bar and the start cursor inside the viewport, the text wraps to
    // the box's width instead of scrolling sideways.
    QVERIFY(!page.mText->horizontalScrollBar()->isVisible());
    QVERIFY(page.mText->viewport()->rect().contains(cursorAt(QTextCursor::Start)));
}

void TemplatePageTest::acceptWritesChangesOnlyAndKeepsARefusedNewTemplate()
{
    DB_CustomTemplate page;
    // A user template to change; its guid stays the same through the rename and the later
    // deletion.
    MakeTemplate(page, QStringLiteral("Crlf"));
    const QUuid guid = page.GetGuid();
    // A text the text box cannot give back as stored survives a change of the name alone.
    QVERIFY(Exec(QStringLiteral("UPDATE [info Template] SET HelpText='one' || char(13) || char(10) || 'two' WHERE "
                                "Guid=%1;")
                     .arg(Q(guid))));
    // Moving to Lich and back loads the edited row again, so the box now holds the CR LF text.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Lich")));
    page.mList->setCurrentItem(RowWithGuid(page.mList, guid));
    page.mName->setText(QStringLiteral("Crlf Renamed"));
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT Name, length(HelpText) FROM [info Template] WHERE Guid=%1").arg(Q(guid))),
             QStringList(QStringLiteral("Crlf Renamed|8")));

    // A template removed meanwhile: nothing written, the user is told, the cursor is back.
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Template] WHERE Guid=%1;").arg(Q(guid))));
    const int messages = Reports().count();
    page.mName->setText(QStringLiteral("Ghost Of A Template"));
    page.mAcceptButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template] WHERE Name='Ghost Of A Template'")), 0);
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // A refused insert keeps the new template being entered with what the user typed.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER NoTemplate BEFORE INSERT ON [info Template] BEGIN SELECT "
                                "RAISE(ABORT, 'refused'); END;")));
    const int rows = page.mList->topLevelItemCount();
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Refused"));
    page.mAcceptButton->click();
    QVERIFY(Reports().saw(QStringLiteral("refused")));
    // Mode 0 and the typed name mean the page is still in New; the list gained no row and the tabs
    // stay off.
    QCOMPARE(page.GetMode(), 0);
    QCOMPARE(page.mName->text(), QStringLiteral("Refused"));
    QCOMPARE(page.mList->topLevelItemCount(), rows);
    QVERIFY(!page.TabWidget7->isEnabled());
    // Once the trigger is gone, a second Accept stores the entry that was kept, without anything
    // being typed again.
    QVERIFY(Exec(QStringLiteral("DROP TRIGGER NoTemplate;")));
    page.mAcceptButton->click();
    QCOMPARE(page.GetMode(), 1);
    QCOMPARE(page.mList->topLevelItemCount(), rows + 1);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template] WHERE Name='Refused'")), 1);
}

void TemplatePageTest::effectTypesStoreTheirRows_data()
{
    // Kinds are chosen by their item data, the numbers of [types Template Effects].
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("first"); // entry of the first box (or a part of it); empty: as filled
    QTest::addColumn<QString>("second"); // the same for the second box
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<QString>("stored"); // Type|DataGuid1|DataGuid2|Data1|Data2 (see CompareFields)
    QTest::addColumn<QString>("info"); // the Info column, '*' standing for any text
    QTest::addColumn<QString>("row"); // a condition the stored row e meets, when given

    const QString gaze = kGazeAttack.toString();
    const QString odd = kOddQuality.toString();
    // The expected 20106 holds the choices side by side: 2 attacks, then 01 die, then 06 for the
    // d6 chosen below with ChooseData(mHitDie, 6). Data2 4 is the Medium size that appears as
    // 'Always (Medium)' in the first column.
    QTest::newRow("natural attack 2 x 1d6") << 8 << "Claw"
                                            << "Medium" << 2 << 1 << "8|+|Z|20106|4"
                                            << "2 Claw 1d6" << QString();
    // 'All' is stored as the zero GUID and Undead as a real one; this kind takes no numbers, so
    // the zeros entered become -1.
    QTest::newRow("creature type from any") << 5 << "All"
                                            << "Undead" << 0 << 0 << "5|Z|+|-1|-1"
                                            << "All --> Undead" << QString();
    // Natural armour keeps only the first number, 3; its second number becomes -1.
    QTest::newRow("natural armour") << 7 << ""
                                    << "" << 3 << 0 << "7|Z|Z|3|-1"
                                    << "3" << QString();
    // A name with two '%d' keeps both numbers, 30 and 15, and the Info text fills them in that
    // order.
    QTest::newRow("attack of two numbers") << 1 << "Gaze %d"
                                           << "" << 30 << 15 << "1|" + gaze + "|Z|30|15"
                                           << "Gaze 30 ft. (DC 15)" << QString();
    // One '%d': 18 is kept and Data2 becomes -1.
    QTest::newRow("shipped attack with a number") << 1 << "Frightful presence (DC %d)"
                                                  << "" << 18 << 0 << "1|+|Z|18|-1"
                                                  << "Frightful presence (DC 18)" << QString();
    // No '%d': both 5s become -1 and the name is shown as it is.
    QTest::newRow("attack without numbers") << 1 << "Smite Evil"
                                            << "" << 5 << 5 << "1|+|Z|-1|-1"
                                            << "Smite Evil" << QString();
    // '%s' is not counted as a number place and stays in the text; only the '%d' takes 4, and the
    // 9 is dropped.
    QTest::newRow("%s in a name") << 2 << "Odd %s aura %d"
                                  << "" << 4 << 9 << "2|" + odd + "|Z|4|-1"
                                  << "Odd %s aura 4" << QString();
    // Per hit die, the '%d' is shown as '(2*HD)' rather than the bare multiplier 2; the '*' in
    // this pattern is literal and is matched by the exact case in Matches.
    QTest::newRow("quality per hit die") << 9 << "Damage Reduction %d/Magic"
                                         << "" << 2 << 0 << "9|+|Z|2|-1"
                                         << "Damage Reduction (2*HD)/Magic" << QString();
    // Craft has sub-skills, so DataGuid2 is set from the second box as the page filled it, and '*'
    // stands in for that sub-skill's name; a negative modifier shows with its own sign.
    QTest::newRow("sub-skill") << 13 << "Craft"
                               << "" << -2 << 0 << "13|+|+|-2|-1"
                               << "Craft (*) -2" << QString();
    // Without sub-skills DataGuid2 stays zero, and a positive modifier is shown with '+'.
    QTest::newRow("skill without sub-skills") << 13 << "Climb"
                                              << "" << 4 << 0 << "13|+|Z|4|-1"
                                              << "Climb +4" << QString();
    // The ability is not stored as a GUID: both GUID fields are zero, and Data2 stays 0 rather
    // than the -1 other unused numbers get.
    QTest::newRow("ability modifier") << 14 << "Strength"
                                      << "" << 4 << 0 << "14|Z|Z|4|0"
                                      << "Strength:4" << QString();
    // A target under a group names the sub-skill; a weapon stays the weapon, not its mark.
    QTest::newRow("grouped feat target")
        << 17 << "Skill Focus"
        << "Craft (" << 0 << 0 << "17|+|+|-1|-1"
        << "Skill Focus: Craft (*)"
        << "EXISTS (SELECT 1 FROM [info Skill Sub] s WHERE s.SubGuid=e.DataGuid2 AND s.Name<>'')";
    // The extra condition checks that DataGuid2 is the weapon row named Longsword in [info
    // Weapons].
    QTest::newRow("weapon feat target")
        << 17 << "Weapon Focus"
        << "Longsword" << 0 << 0 << "17|+|+|-1|-1"
        << "Weapon Focus: Longsword"
        << "EXISTS (SELECT 1 FROM [info Weapons] w WHERE w.Guid=e.DataGuid2 AND w.Name='Longsword')";
    // Data1 is not fixed by the test ('*'), and Data2 is -1.
    QTest::newRow("subtype") << 16 << "Psionic"
                             << "" << 0 << 0 << "16|Z|Z|*|-1"
                             << "Psionic" << QString();
    // Wings from Large up: twice the land speed (-200), flying (4), average (4 x 10), Large (5 x 100).
    QTest::newRow("speed") << 20 << "Fly"
                           << "Average" << -200 << 0 << "20|Z|Z|-200|544"
                           << "Fly 2 x land speed (Average), Large or larger" << QString();
    // An alignment the creature may have: the id of neutral good.
    QTest::newRow("alignment") << 21 << "Neutral Good"
                               << "" << 0 << 0 << "21|Z|Z|12|-1"
                               << "Neutral Good" << QString();
    // A level adjustment for any creature, and a lycanthrope's by the kind of its form.
    QTest::newRow("level adjustment") << 33 << ""
                                      << "Any" << 8 << 0 << "33|Z|Z|8|-1"
                                      << "+8" << QString();
    // The 'Natural' kind is stored as Data2 2 and adds '(natural)'; the 'Any' row above stores -1.
    QTest::newRow("level adjustment of a kind") << 33 << ""
                                                << "Natural" << 3 << 0 << "33|Z|Z|3|2"
                                                << "+3 (natural)" << QString();
}

void TemplatePageTest::effectTypesStoreTheirRows()
{
    QFETCH(int, type);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(QString, stored);
    QFETCH(QString, info);
    QFETCH(QString, row);

    // A new user template for each data row, so the effects table holds exactly one row for it
    // afterwards.
    DB_CustomTemplate page;
    MakeTemplate(page, QStringLiteral("Test Template"));
    // Choosing the kind refills the dependent boxes, so it comes before choosing the first and
    // second entries.
    QVERIFY(ChooseData(page.mEffectType, type));
    if (!first.isEmpty())
        QVERIFY2(Choose(page.mDataGuid1, first), qPrintable(first));
    if (!second.isEmpty()) {
        // A row that names a second entry needs that box on for this kind before anything is
        // chosen in it.
        QVERIFY(page.mDataGuid2->isEnabled());
        QVERIFY2(Choose(page.mDataGuid2, second), qPrintable(second));
    }
    if (type == 8) {
        // Counts of a natural attack are two digits each, so the stored number decodes.
        QCOMPARE(page.mData1->maximum(), 99);
        QCOMPARE(page.mData2->minimum(), 0);
        QCOMPARE(page.mData1Label->text(), QStringLiteral("# Attacks:"));
        QCOMPARE(page.mHitDieLabel->text(), QStringLiteral("Die:"));
        QVERIFY(page.mHitDie->isEnabled());
        // Die 6 becomes the last two digits of the expected 20106.
        QVERIFY(ChooseData(page.mHitDie, 6));
    } else if (type == 20) {
        // The smallest size that has the movement.
        QCOMPARE(page.mHitDieLabel->text(), QStringLiteral("From Size:"));
        QVERIFY(page.mHitDie->isEnabled());
        QVERIFY(ChooseData(page.mHitDie, 5));
    } else {
        // Every other kind in the data leaves the die box off.
        QVERIFY(!page.mHitDie->isEnabled());
    }
    // Both numbers are set whatever the kind; the expected row shows which ones the page keeps.
    page.mData1->setValue(data1);
    page.mData2->setValue(data2);
    page.mAddEffectButton->click();

    // Only the kind, the GUIDs and the numbers are compared here; the hit dice columns are left
    // out.
    const QStringList rows = Rows(QStringLiteral("SELECT Type, DataGuid1, DataGuid2, Data1, Data2 FROM [info Template "
                                                 "Effects] WHERE Id=%1")
                                      .arg(Q(page.GetGuid())));
    QCOMPARE(rows.size(), 1);
    CompareFields(rows.first(), stored);
    // The extra condition is inserted as raw SQL, with e as the alias of the effects table.
    if (!row.isEmpty())
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Id=%1 AND %2")
                           .arg(Q(page.GetGuid()), row)),
                 1);
    QCOMPARE(page.mEffects->topLevelItemCount(), 1);
    const QString shown = page.mEffects->topLevelItem(0)->text(2);
    QVERIFY2(Matches(shown, info), qPrintable(shown));
    // Column 0 says when the effect applies; a natural attack adds its size, Medium here.
    QCOMPARE(page.mEffects->topLevelItem(0)->text(0), type == 8 ? QStringLiteral("Always (Medium)") : QStringLiteral("Always"));

    // Removing the selected effect asks nothing.
    const int messages = Reports().count();
    page.mEffects->setCurrentItem(page.mEffects->topLevelItem(0));
    QVERIFY(page.mRemoveEffectButton->isEnabled());
    page.mRemoveEffectButton->click();
    QCOMPARE(Reports().count(), messages);
    QCOMPARE(page.mEffects->topLevelItemCount(), 0);
    // With no row selected any more, Remove turns off again.
    QVERIFY(!page.mRemoveEffectButton->isEnabled());
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE Id=%1").arg(Q(page.GetGuid()))), 0);
}

void TemplatePageTest::dependentBoxesFollowTheChoice()
{
    DB_CustomTemplate page;
    MakeTemplate(page, QStringLiteral("Per Die"));
    // Kind 9 lists only qualities whose names hold exactly one '%d': the '%s' one is listed, the
    // two-number one is not.
    QVERIFY(ChooseData(page.mEffectType, 9));
    QVERIFY(page.mDataGuid1->count() > 0);
    for (int i = 0; i < page.mDataGuid1->count(); ++i)
        QCOMPARE(page.mDataGuid1->itemText(i).count(QStringLiteral("%d")), 1);
    QVERIFY(page.mDataGuid1->findText(QStringLiteral("Odd %s aura %d")) >= 0);
    QVERIFY(page.mDataGuid1->findText(QStringLiteral("Twin %d and %d")) < 0);
    QCOMPARE(page.mData1Label->text(), QStringLiteral("Multiplier:"));
    // The second number is off and its label is empty for this kind.
    QVERIFY(!page.mData2->isEnabled());
    QVERIFY(page.mData2Label->text().isEmpty());

    // A size feature first in the list: its sizes under "Size:" at once, stored as the number;
    // a natural attack then has its dice again.
    QVERIFY(ChooseData(page.mEffectType, 3));
    // Kind 3 selects '!Enlarged' at once, so its sizes fill the die box under 'Size:' without the
    // first box being chosen.
    QCOMPARE(page.mDataGuid1->currentText(), QStringLiteral("!Enlarged"));
    QVERIFY(page.mHitDie->isEnabled());
    QCOMPARE(page.mHitDieLabel->text(), QStringLiteral("Size:"));
    QVERIFY(!page.mData1->isEnabled() && !page.mData2->isEnabled());
    // Size 5 is stored in Data1 and shown as Large.
    QVERIFY(ChooseData(page.mHitDie, 5));
    page.mAddEffectButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE Id=%1 AND Type=3 AND Data1=5")
                       .arg(Q(page.GetGuid()))),
             1);
    QCOMPARE(Texts(page.mEffects, 2), QStringList(QStringLiteral("!Enlarged: Large")));
    // Going back to the natural attack must put dice in the die box again: data 6 is there, and
    // the size feature's entries with data 0 and 100 are gone.
    QVERIFY(ChooseData(page.mEffectType, 8));
    QCOMPARE(page.mHitDieLabel->text(), QStringLiteral("Die:"));
    QVERIFY(page.mHitDie->isEnabled());
    QVERIFY(Util::GetIndexOfItemWithData(page.mHitDie, 6) >= 0);
    QVERIFY(Util::GetIndexOfItemWithData(page.mHitDie, 0) < 0);
    QVERIFY(Util::GetIndexOfItemWithData(page.mHitDie, 100) < 0);

    // The %d rule of qualities: one place opens the first number, two both.
    QVERIFY(ChooseData(page.mEffectType, 2));
    QVERIFY(Choose(page.mDataGuid1, QStringLiteral("Twin %d and %d")));
    // Choosing an entry, not only a kind, switches the number boxes: two '%d' turn both on, and
    // one '%d' turns only the first on.
    QVERIFY(page.mData1->isEnabled() && page.mData2->isEnabled());
    QVERIFY(Choose(page.mDataGuid1, QStringLiteral("Odd %s aura %d")));
    QVERIFY(page.mData1->isEnabled() && !page.mData2->isEnabled());

    // The hit-dice range is stored as entered, even upside down.
    QVERIFY(ChooseData(page.mEffectType, 7));
    // Min 12 and max 4 are kept as entered and shown as '12-4' in the first column.
    page.mMinHD->setValue(12);
    page.mMaxHD->setValue(4);
    page.mAddEffectButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE Id=%1 AND Type=7 AND HitDiceMin=12 "
                                  "AND HitDiceMax=4")
                       .arg(Q(page.GetGuid()))),
             1);
    QVERIFY(Texts(page.mEffects, 0).contains(QStringLiteral("12-4")));

    // A feat taken once only offers no targets.
    QVERIFY(ChooseData(page.mEffectType, 17));
    // After a feat that takes no target, the second box is both off and empty.
    QVERIFY(Choose(page.mDataGuid1, QStringLiteral("Alertness")));
    QVERIFY(!page.mDataGuid2->isEnabled());
    QCOMPARE(page.mDataGuid2->count(), 0);
}

void TemplatePageTest::spellLikeAttackStoresOneRowPerSpell()
{
    TestTemplatePage page;
    MakeTemplate(page, QStringLiteral("Spelled"));
    const QUuid tmpl = page.GetGuid();
    QVERIFY(ChooseData(page.mEffectType, 1));
    // Choosing this attack makes Add call PickAttackSpells, which still has no spells, so the
    // first Add counts as a cancel.
    QVERIFY(Choose(page.mDataGuid1, QStringLiteral("Psionics (Sp)")));

    // Cancelled: nothing.
    page.mAddEffectButton->click();
    QCOMPARE(page.pickerRuns, 1);
    QCOMPARE(Effects(tmpl).size(), 0);

    // The first three spells by name give known ids in a fixed order.
    const QStringList spells = Rows(QStringLiteral("SELECT Guid FROM [info Spell] ORDER BY Name LIMIT 3"));
    QCOMPARE(spells.size(), 3);
    for (const QString& s : spells)
        page.spells.append(QUuid::fromString(s));

    // The attack's spells are stored together or not at all.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER OneSpellOnly BEFORE INSERT ON [info Template Effects] WHEN (SELECT "
                                "COUNT(*) FROM [info Template Effects] WHERE Id=NEW.Id)>=1 BEGIN SELECT "
                                "RAISE(ABORT, 'one only'); END;")));
    // The trigger lets the first row in and aborts the second; no rows left after the report means
    // the three inserts ran as one unit.
    page.mAddEffectButton->click();
    QVERIFY(Reports().saw(QStringLiteral("one only")));
    QCOMPARE(Effects(tmpl).size(), 0);
    QVERIFY(Exec(QStringLiteral("DROP TRIGGER OneSpellOnly;")));

    // With the trigger dropped, the picker runs again with the same three spells.
    page.mAddEffectButton->click();
    const QStringList rows = Effects(tmpl);
    QCOMPARE(rows.size(), 3);
    // Row i holds hit dice 0 to 9999, the attack's GUID, spell i, caster level 3+i and one use a
    // day; the second row, for example, stores level 4.
    for (int i = 0; i < 3; ++i)
        CompareFields(rows[i], QStringLiteral("1|0|9999|+|%1|%2|1").arg(spells[i]).arg(3 + i));
    QCOMPARE(page.mEffects->topLevelItemCount(), 3);
    for (const QString& info : Texts(page.mEffects, 2))
        QVERIFY2(info.startsWith(QStringLiteral("Psionics (Sp):")) && info.endsWith(QStringLiteral("1/day)")), qPrintable(info));

    // The caster attack: cancel stores nothing, accept one row with class and level.
    QVERIFY(Choose(page.mDataGuid1, QStringLiteral("Spells")));
    page.mAddEffectButton->click();
    QCOMPARE(Effects(tmpl).size(), 3);
    // With Wizard set, the next Add stores one row with the class in DataGuid2 and level 7 in
    // Data1.
    page.casterClass = kClassWizard;
    page.mAddEffectButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE Id=%1 AND DataGuid2=%2 AND Data1=7")
                       .arg(Q(tmpl), Q(kClassWizard))),
             1);
    QVERIFY(Texts(page.mEffects, 2).contains(QStringLiteral("Spells:Wizard 7")));
}

void TemplatePageTest::requirementTypesStoreTheirRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("stored"); // DataId|DataGuid|Data (see CompareFields)
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("info");

    // The alignment is stored as a number in DataId: 18 for Chaotic Evil, the id
    // madeTemplateAppliesToCreatures gives its creature that fails a Lawful Good requirement. This
    // kind takes no number, so the 7 entered becomes -1.
    QTest::newRow("alignment") << 0 << "Chaotic Evil" << 7 << false << "18|Z|-1"
                               << "Alignment+"
                               << "Chaotic Evil";
    // A creature type stores its GUID, with Data 0 for 'must have'; the excluded row below stores
    // 1.
    QTest::newRow("creature type") << 1 << "Undead" << 7 << false << "0|+|0"
                                   << "Race Class+"
                                   << "Undead";
    QTest::newRow("creature type excluded") << 1 << "Undead" << 7 << true << "0|+|1"
                                            << "Not Race Class"
                                            << "Undead";
    // An ability stores its minimum, 15, in Data and no GUID.
    QTest::newRow("ability") << 2 << "Strength" << 15 << false << "0|Z|15"
                             << "Ability"
                             << "Strength >= 15";
    // Invert is off for qualities, so checking it has no effect and Data stays -1.
    QTest::newRow("quality") << 3 << "Odd %s aura %d" << 7 << true << "0|" + kOddQuality.toString() + "|-1"
                             << "Racial Quality"
                             << "Odd %s aura %d";
    // The inverted subtype stores Data -1 and the plain one 0; DataId is not fixed by the test.
    QTest::newRow("subtype inverted") << 4 << "Psionic" << 7 << true << "*|Z|-1"
                                      << "Not Race Subtype"
                                      << "Psionic";
    QTest::newRow("subtype") << 4 << "Psionic" << 7 << false << "*|Z|0"
                             << "Race Subtype"
                             << "Psionic";
    // Class stores the level 3 in Data, shown as 'Wizard >= 3'.
    QTest::newRow("class levels") << 5 << "Wizard" << 3 << false << "0|+|3"
                                  << "Class+"
                                  << "Wizard >= 3";
    // Another template the creature must not have: Lich's GUID, with Data -1 like the inverted
    // subtype.
    QTest::newRow("no other template") << 6 << "Lich" << 7 << true << "0|+|-1"
                                       << "Not Template"
                                       << "Lich";
}

void TemplatePageTest::requirementTypesStoreTheirRows()
{
    QFETCH(int, type);
    QFETCH(QString, entry);
    QFETCH(int, data);
    QFETCH(bool, invert);
    QFETCH(QString, stored);
    QFETCH(QString, typeText);
    QFETCH(QString, info);

    DB_CustomTemplate page;
    MakeTemplate(page, QStringLiteral("Needy"));
    // Requirement kinds are chosen by their data, 0 to 7.
    QVERIFY(ChooseData(page.mRequirementType, type));
    QVERIFY2(Choose(page.mRequirementInfo, entry), qPrintable(entry));
    // Invert is on only for creature type, subtype and template, and the number only for ability
    // and class.
    QCOMPARE(page.mInvertLogic->isEnabled(), type == 1 || type == 4 || type == 6);
    QCOMPARE(page.mRequirementData->isEnabled(), type == 2 || type == 5);
    if (type == 2)
        QCOMPARE(page.mRequirementDataLabel->text(), QStringLiteral("Min:"));
    // Both are set even when their boxes are off; the expected rows show what the page keeps.
    page.mRequirementData->setValue(data);
    page.mInvertLogic->setChecked(invert);
    page.mAddRequirementButton->click();

    // Filtering on Type as well means only the row of the kind under test is counted.
    const QStringList rows = Rows(QStringLiteral("SELECT DataId, DataGuid, Data FROM [info Template Requirements] WHERE "
                                                 "Id=%1 AND Type=%2")
                                      .arg(Q(page.GetGuid()))
                                      .arg(type));
    QCOMPARE(rows.size(), 1);
    CompareFields(rows.first(), stored);
    QCOMPARE(page.mRequirements->topLevelItemCount(), 1);
    QCOMPARE(page.mRequirements->topLevelItem(0)->text(0), typeText);
    QCOMPARE(page.mRequirements->topLevelItem(0)->text(1), info);

    page.mRequirements->setCurrentItem(page.mRequirements->topLevelItem(0));
    QVERIFY(page.mRemoveRequirementButton->isEnabled());
    page.mRemoveRequirementButton->click();
    QCOMPARE(page.mRequirements->topLevelItemCount(), 0);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Template Requirements] WHERE Id=%1").arg(Q(page.GetGuid()))), 0);
}

namespace {

// The page shown, a new template made on it: its tabs take clicks.
void ShowWithNewTemplate(DB_CustomTemplate& page)
{
    // Shown and exposed, so ClickComboEntry and tab clicks land on real screen positions.
    page.resize(980, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MakeTemplate(page, QStringLiteral("Boxes"));
}

// The boxes of the effect tab that take input: F the first, S the second, D the die, 1 and 2
// the numbers.
QString EffectBoxesOn(const DB_CustomTemplate& page)
{
    // The letters are added in a fixed order, F, S, D, 1, 2, so 'FSD12' means all five boxes are
    // on.
    QString on;
    const std::pair<QWidget*, QChar> boxes[] = {{page.mDataGuid1, QLatin1Char('F')},
                                                {page.mDataGuid2, QLatin1Char('S')},
                                                {page.mHitDie, QLatin1Char('D')},
                                                {page.mData1, QLatin1Char('1')},
                                                {page.mData2, QLatin1Char('2')}};
    for (const auto& [box, letter] : boxes)
        if (box->isEnabled())
            on += letter;
    return on;
}

// Every label of the tab's boxes shows its whole text, on the smallest page and on a large and a
// small screen's window; the boxes keep the room their column asks.
void LabelsShowWhole(DB_CustomTemplate& page, QFrame* tab)
{
    // Three sizes: the page's minimum, and screens of 1366x768 and 1920x1080 less 60 by 120.
    const QSize sizes[] = {page.minimumSize(), QSize(1366, 768) - QSize(60, 120), QSize(1920, 1080) - QSize(60, 120)};
    for (const QSize& size : sizes) {
        page.resize(size);
        // The page cannot shrink below its minimum, so the expected size is widened with
        // expandedTo.
        QTRY_COMPARE(page.size(), size.expandedTo(page.minimumSize()));
        // Waits until the layout gives the tab at least the width it needs; the message gives the
        // widths if it does not.
        QTRY_VERIFY2(tab->width() >= tab->layout()->minimumSize().width(),
                     qPrintable(QStringLiteral("%1 < %2 at %3x%4, max %5")
                                    .arg(tab->width())
                                    .arg(tab->layout()->minimumSize().width())
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(tab->maximumWidth())));
        // The frame lies whole inside the tabs, its list beside it.
        auto* splitter = qobject_cast<QSplitter*>(tab->parentWidget());
        QVERIFY(splitter != nullptr);
        // The x of the frame's right edge in page coordinates, which may pass neither the tab
        // widget's right edge nor the left edge of the splitter's second widget.
        const int right = tab->mapTo(&page, QPoint(tab->width(), 0)).x();
        QVERIFY2(right <= page.TabWidget7->mapTo(&page, QPoint(page.TabWidget7->width(), 0)).x(),
                 qPrintable(QStringLiteral("at %1x%2").arg(size.width()).arg(size.height())));
        QVERIFY2(right <= splitter->widget(1)->mapTo(&page, QPoint(0, 0)).x(),
                 qPrintable(QStringLiteral("at %1x%2").arg(size.width()).arg(size.height())));
        // Hidden or empty labels are skipped; every other label must be at least as wide as its
        // text in its own font, so no text is cut off.
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const int needs = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needs <= label->contentsRect().width(), qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3 at %4x%5")
                                                                            .arg(label->text())
                                                                            .arg(needs)
                                                                            .arg(label->contentsRect().width())
                                                                            .arg(size.width())
                                                                            .arg(size.height())));
        }
    }
}

} // namespace

void TemplatePageTest::clickedEffectKindShowsItsBoxes_data()
{
    QTest::addColumn<QString>("kind"); // as the kind list names it
    QTest::addColumn<QString>("first"); // the first box's label; empty: it is off
    QTest::addColumn<QString>("pick"); // an entry of the first box, clicked; empty: none
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("die"); // the die box's label, when it is on
    QTest::addColumn<QString>("number1");
    QTest::addColumn<QString>("number2");
    QTest::addColumn<QString>("on"); // the boxes that take input then (EffectBoxesOn)

    // Adds one data row named after the kind; the C strings are read as UTF-8.
    auto row = [](const char* kind, const char* first, const char* pick, const char* second, const char* die, const char* number1,
                  const char* number2, const char* on) {
        QTest::newRow(kind) << QString::fromUtf8(kind) << QString::fromUtf8(first) << QString::fromUtf8(pick)
                            << QString::fromUtf8(second) << QString::fromUtf8(die) << QString::fromUtf8(number1)
                            << QString::fromUtf8(number2) << QString::fromUtf8(on);
    };
    // An attack's or a quality's numbers are the places its name has: one here.
    row("Special Attack", "Attack:", "Frightful presence (DC %d)", "", "", "Data 1:", "Data 2:", "F1");
    row("Special Quality", "Quality:", "Damage Reduction %d/Magic", "", "", "Data 1:", "Data 2:", "F1");
    // A plain feature without a number takes nothing more.
    row("Class Feature", "Feature:", "Evasion", "", "", "Data 1:", "Data 2:", "F");
    row("Challenge Rating", "", "", "", "", "CR:", "", "1");
    row("Creature Type", "Old Type:", "All", "New Type:", "", "", "", "FS");
    row("Minimum Ability", "Ability:", "Charisma", "", "", "Min:", "", "F1");
    row("Natural Armor", "", "", "", "", "Armor:", "", "1");
    // All five boxes: attack, size, die and both counts.
    row("Natural Attack", "Attack:", "Claw", "Size:", "Die:", "# Attacks:", "# Dice:", "FSD12");
    row("Special Quality per Hit Die", "Quality:", "Damage Reduction %d/Magic", "", "", "Multiplier:", "", "F1");
    // The first box of this kind lists dice, d12 among them.
    row("Hit Die Steps", "Max Size:", "d12", "", "", "Modifier:", "", "F1");
    row("Hit Die", "Die Size:", "d8", "", "", "", "", "F");
    // 'Other' uses the same 'Armor:' label as natural armour.
    row("Other", "", "", "", "", "Armor:", "", "1");
    // A skill of several kinds offers them in the second box.
    row("Skill Modifier", "Skill:", "Craft", "", "", "Modifier:", "", "FS1");
    row("Ability Modifier", "Ability:", "Strength", "", "", "Modifier:", "", "F1");
    row("Null Ability", "Ability:", "Constitution", "", "", "", "", "F");
    row("Subtype", "SubType:", "Psionic", "", "", "", "", "F");
    // A feat taken again for each weapon offers the weapons in the second box.
    row("Bonus Feat", "Feat:", "Weapon Focus", "", "", "", "", "FS");
    row("Special Attack Modifier", "Attack:", "Frightful presence (DC %d)", "", "", "Data 1:", "Data 2:", "F1");
    row("Special Quality Modifier", "Quality:", "Damage Reduction %d/Magic", "", "", "Data 1:", "Data 2:", "F1");
    // The speed's first number takes a distance or, as in the speed data row, a negative share of
    // land speed.
    row("Speed", "Movement:", "Fly", "Maneuver:", "From Size:", "Ft. (-% Land):", "", "FSD1");
    row("Alignment", "Allowed:", "Neutral Good", "", "", "", "", "F");
    // A skeleton's rating by its hit dice: 1/6 is one divided by six.
    row("Challenge Rating by Hit Dice", "", "", "", "", "CR:", "Divided by:", "12");
    row("Natural Armor in Place", "Size:", "Large", "", "", "Armor:", "", "F1");
    row("Hit Dice Replaced", "New Type:", "Undead", "", "", "Multiplier:", "", "F1");
    row("Ability Score", "Ability:", "Wisdom", "", "", "Score:", "", "F1");
    row("Natural Attack of Hands", "Attack:", "Claw", "Size:", "Die:", "# Attacks:", "# Dice:", "FSD12");
    row("Special Abilities Lost", "Keeps:", "Superior two-weapon fighting", "", "", "", "", "F");
    row("Subtype Lost", "SubType:", "Psionic", "", "", "", "", "F");
    // The animal is chosen when the template is added to a creature.
    row("Animal Form", "", "", "", "", "", "", "");
    // This rating kind takes only its number.
    row("Challenge Rating by Animal Form", "", "", "", "", "CR:", "", "1");
    row("Damage Reduction by Kind", "Quality:", "Damage reduction %d/silver", "Kind:", "", "Amount:", "", "FS1");
    // A skeleton's wings: its flight goes unless it flew by magic.
    row("Speed Lost", "Unless:", "Flight", "Movement:", "", "", "", "FS");
    // Any creature's, or a lycanthrope's by the kind of its form.
    row("Level Adjustment", "", "", "Kind:", "", "LA:", "", "S1");
}

void TemplatePageTest::clickedEffectKindShowsItsBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QString, pick);
    QFETCH(QString, second);
    QFETCH(QString, die);
    QFETCH(QString, number1);
    QFETCH(QString, number2);
    QFETCH(QString, on);

    DB_CustomTemplate page;
    ShowWithNewTemplate(page);
    // A failed check inside ShowWithNewTemplate returns only from that helper, so the test stops
    // here itself.
    if (QTest::currentTestFailed())
        return;
    // Every kind of the list has its row here.
    QCOMPARE(page.mEffectType->count(), 33);
    // A kind with a die box first: a kind without one shows none of its label or entries.
    const QString before = kind == QStringLiteral("Speed") ? QStringLiteral("Natural Attack") : QStringLiteral("Speed");
    QVERIFY2(ClickComboEntry(page.mEffectType, before), qPrintable(before));
    QVERIFY(!page.mHitDieLabel->text().isEmpty());
    QVERIFY2(ClickComboEntry(page.mEffectType, kind), qPrintable(kind));
    QCOMPARE(page.mDataGuid1Label->text(), first);
    if (!pick.isEmpty())
        QVERIFY2(ClickComboEntry(page.mDataGuid1, pick), qPrintable(pick));
    QCOMPARE(page.mDataGuid2Label->text(), second);
    QCOMPARE(page.mData1Label->text(), number1);
    QCOMPARE(page.mData2Label->text(), number2);
    QCOMPARE(EffectBoxesOn(page), on);
    // The die label must be empty for a kind without the die box, which proves the previous kind's
    // label was cleared.
    QCOMPARE(page.mHitDieLabel->text(), on.contains(QLatin1Char('D')) ? die : QString());
    // A box that takes input offers something; one that does not offers nothing to pick.
    QCOMPARE(page.mDataGuid1->count() > 0, on.contains(QLatin1Char('F')));
    QCOMPARE(page.mDataGuid2->count() > 0, on.contains(QLatin1Char('S')));
    QCOMPARE(page.mHitDie->count() > 0, on.contains(QLatin1Char('D')));
    // Frame5 is the effects tab's frame, checked at the three sizes in LabelsShowWhole.
    LabelsShowWhole(page, page.Frame5);
}

void TemplatePageTest::clickedRequirementKindShowsItsBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entryLabel"); // empty: the box is off
    QTest::addColumn<QString>("pick"); // an entry of the box, clicked
    QTest::addColumn<QString>("numberLabel");
    QTest::addColumn<QString>("on"); // E the box, N the number, I "Invert" take input

    auto row = [](const char* kind, const char* label, const char* pick, const char* number, const char* on) {
        QTest::newRow(kind) << QString::fromUtf8(kind) << QString::fromUtf8(label) << QString::fromUtf8(pick)
                            << QString::fromUtf8(number) << QString::fromUtf8(on);
    };
    row("Alignment", "Alignment:", "Lawful Good", "", "E");
    // A creature type, a subtype, another template may be ones the creature must not have.
    row("Race Class", "Class", "Undead", "", "EI");
    row("Ability", "Ability:", "Strength", "Min:", "EN");
    row("Racial Quality", "Quality:", "Damage Reduction %d/Magic", "", "E");
    row("Race Subtype", "SubType:", "Psionic", "", "EI");
    row("Class", "Class", "Wizard", "Level:", "EN");
    row("Template", "Template", "Lich", "", "EI");
    row("Caster Level", "", "", "Min:", "N");
}

void TemplatePageTest::clickedRequirementKindShowsItsBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, entryLabel);
    QFETCH(QString, pick);
    QFETCH(QString, numberLabel);
    QFETCH(QString, on);

    DB_CustomTemplate page;
    ShowWithNewTemplate(page);
    if (QTest::currentTestFailed())
        return;
    QTabBar* tabs = page.TabWidget7->tabBar();
    // Clicks the centre of the second tab, as a user would; QTRY_VERIFY waits until the
    // requirements tab is shown.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTRY_VERIFY(page.mRequirementType->isVisible());
    QCOMPARE(page.mRequirementType->count(), 8);
    QVERIFY2(ClickComboEntry(page.mRequirementType, kind), qPrintable(kind));
    QCOMPARE(page.mRequirementInfoLabel->text(), entryLabel);
    if (!pick.isEmpty())
        QVERIFY2(ClickComboEntry(page.mRequirementInfo, pick), qPrintable(pick));
    QString have;
    if (page.mRequirementInfo->isEnabled())
        have += QLatin1Char('E');
    if (page.mRequirementData->isEnabled())
        have += QLatin1Char('N');
    if (page.mInvertLogic->isEnabled())
        have += QLatin1Char('I');
    QCOMPARE(have, on);
    QCOMPARE(page.mRequirementDataLabel->text(), numberLabel);
    QCOMPARE(page.mRequirementInfo->count() > 0, on.contains(QLatin1Char('E')));
    LabelsShowWhole(page, page.Frame7);
}

namespace {

// Clicks the kind, then each entry of picks in the box it belongs to ("first", "second", "die"),
// types the numbers into the boxes that take them, and clicks Add.
void ClickEffect(DB_CustomTemplate& page, const QString& kind, const QStringList& picks, const QList<int>& numbers)
{
    QVERIFY2(ClickComboEntry(page.mEffectType, kind), qPrintable(kind));
    // picks[i] goes to the box at index i: first, second, then die; an empty entry leaves that box
    // as the page filled it.
    QComboBox* boxes[] = {page.mDataGuid1, page.mDataGuid2, page.mHitDie};
    for (int i = 0; i < picks.size(); ++i)
        if (!picks[i].isEmpty())
            QVERIFY2(ClickComboEntry(boxes[i], picks[i]), qPrintable(picks[i]));
    QSpinBox* spins[] = {page.mData1, page.mData2};
    for (int i = 0; i < numbers.size(); ++i) {
        // RetypeText types the number as keys; comparing the value afterwards shows the spin box
        // accepted it within its range.
        QVERIFY(spins[i]->isEnabled());
        RetypeText(spins[i], QString::number(numbers[i]));
        QCOMPARE(spins[i]->value(), numbers[i]);
    }
    // Add is clicked even when a check above failed, so callers test currentTestFailed afterwards.
    QTest::mouseClick(page.mAddEffectButton, Qt::LeftButton);
}

} // namespace

void TemplatePageTest::clickedNewerEffectKindStoresItsRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("picks"); // first, second, die box
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("stored"); // Type|DataGuid1|DataGuid2|Data1|Data2 (see CompareFields)
    QTest::addColumn<QString>("info"); // the Info column, '*' standing for any text

    // A skeleton of 1/2 HD is CR 1/6.
    QTest::newRow("challenge rating by hit dice")
        << "Challenge Rating by Hit Dice" << QStringList() << QList<int>{1, 6} << "22|Z|Z|1|6"
        << "1/6";
    // A Large skeleton's natural armour is +2 in place of its own; "Any" size stores -1.
    QTest::newRow("natural armour in place") << "Natural Armor in Place" << QStringList{"Large"} << QList<int>{2} << "23|Z|Z|2|5"
                                             << "2";
    // 'Any' stores -1 in place of a size.
    QTest::newRow("natural armour in place, any size")
        << "Natural Armor in Place" << QStringList{"Any"} << QList<int>{3} << "23|Z|Z|3|-1"
        << "3";
    // Undead x2: the new type's GUID and the multiplier 2.
    QTest::newRow("hit dice replaced") << "Hit Dice Replaced" << QStringList{"Undead"} << QList<int>{2} << "24|Z|+|2|-1"
                                       << "Undead x2";
    // The ability is kept in Data2 as a number, with both GUID fields zero.
    QTest::newRow("ability score") << "Ability Score" << QStringList{"Wisdom"} << QList<int>{10} << "25|Z|Z|10|4"
                                   << "Wisdom:10";
    // A skeleton of a creature with hands: 2 claws of 1d4, Medium.
    QTest::newRow("natural attack of hands")
        << "Natural Attack of Hands" << QStringList{"Claw", "Medium", "d4"} << QList<int>{2, 1} << "26|+|Z|20104|4"
        << "2 Claw 1d4";
    // 'None' keeps nothing: a zero GUID and an empty Info text.
    QTest::newRow("special abilities lost") << "Special Abilities Lost" << QStringList{"None"} << QList<int>{} << "27|Z|Z|-1|-1"
                                            << "";
    // A kept ability stores its GUID and shows 'Keeps ...'.
    QTest::newRow("special ability kept") << "Special Abilities Lost" << QStringList{"Superior two-weapon fighting"}
                                          << QList<int>{} << "27|+|Z|-1|-1"
                                          << "Keeps Superior two-weapon fighting";
    QTest::newRow("subtype lost") << "Subtype Lost" << QStringList{"Psionic"} << QList<int>{} << "28|Z|Z|26|-1"
                                  << "Psionic";
    // Nothing to choose or enter: every field stays at its default and Info is empty.
    QTest::newRow("animal form") << "Animal Form" << QStringList() << QList<int>{} << "29|Z|Z|-1|-1"
                                 << "";
    // The rating change is shown with its sign, '+2'.
    QTest::newRow("challenge rating by animal form")
        << "Challenge Rating by Animal Form" << QStringList() << QList<int>{2} << "30|Z|Z|2|-1"
        << "+2";
    // A natural lycanthrope's damage reduction 10/silver.
    QTest::newRow("damage reduction by kind")
        << "Damage Reduction by Kind" << QStringList{"Damage reduction %d/silver", "Natural"} << QList<int>{10} << "31|+|Z|10|2"
        << "Damage reduction 10/silver (natural)";
    // A skeleton flies no more, unless by the magic of its "Flight".
    QTest::newRow("speed lost") << "Speed Lost" << QStringList{"Flight", "Fly"} << QList<int>{} << "32|+|Z|-1|4"
                                << "Fly unless Flight";
}

void TemplatePageTest::clickedNewerEffectKindStoresItsRow()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, picks);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, stored);
    QFETCH(QString, info);

    DB_CustomTemplate page;
    ShowWithNewTemplate(page);
    if (QTest::currentTestFailed())
        return;
    // No new report after the clicks means the page accepted the inputs without complaint.
    const int messages = Reports().count();
    ClickEffect(page, kind, picks, numbers);
    if (QTest::currentTestFailed())
        return;
    // No report means the page raised no problem with the inputs.
    QCOMPARE(Reports().count(), messages);
    const QStringList rows = Rows(QStringLiteral("SELECT Type, DataGuid1, DataGuid2, Data1, Data2 FROM [info Template "
                                                 "Effects] WHERE Id=%1")
                                      .arg(Q(page.GetGuid())));
    QCOMPARE(rows.size(), 1);
    CompareFields(rows.first(), stored);
    QCOMPARE(page.mEffects->topLevelItemCount(), 1);
    QCOMPARE(page.mEffects->topLevelItem(0)->text(2), info);
}

void TemplatePageTest::addStoresNothingItCannotFill()
{
    // A kind the page does not know, and boxes with nothing to choose: the sub-types are gone.
    QVERIFY(Exec(QStringLiteral("INSERT INTO [types Template Effects] (Id, Name) VALUES (99, 'Future Effect')")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO [types Template Requirements] (Id, Name) VALUES (99, 'Future Requirement')")));
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Race Subtypes]")));
    DB_CustomTemplate page;
    ShowWithNewTemplate(page);
    if (QTest::currentTestFailed())
        return;
    const QString effects = QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE Id=%1").arg(Q(page.GetGuid()));
    const QString requirements =
        QStringLiteral("SELECT COUNT(*) FROM [info Template Requirements] WHERE Id=%1").arg(Q(page.GetGuid()));
    struct Case
    {
        const char* kind;
        const char* why;
    };
    // Each case must report exactly once, with text naming the kind or 'SubType', and store
    // nothing.
    for (const Case& c : {Case{"Future Effect", "Future Effect"}, Case{"Subtype Lost", "SubType"}, Case{"Subtype", "SubType"}}) {
        const int messages = Reports().count();
        // No picks and no numbers: Add with whatever the kind filled in.
        ClickEffect(page, QString::fromUtf8(c.kind), {}, {});
        QCOMPARE(Reports().count(), messages + 1);
        QVERIFY2(Reports().saw(QString::fromUtf8(c.why)), c.kind);
        QCOMPARE(Count(effects), 0);
        QCOMPARE(page.mEffects->topLevelItemCount(), 0);
    }
    // The same kinds with something to store are stored.
    ClickEffect(page, QStringLiteral("Animal Form"), {}, {});
    QCOMPARE(Count(effects), 1);

    QTabBar* tabs = page.TabWidget7->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTRY_VERIFY(page.mRequirementType->isVisible());
    for (const Case& c : {Case{"Future Requirement", "Future Requirement"}, Case{"Race Subtype", "SubType"}}) {
        const int messages = Reports().count();
        QVERIFY2(ClickComboEntry(page.mRequirementType, QString::fromUtf8(c.kind)), c.kind);
        QTest::mouseClick(page.mAddRequirementButton, Qt::LeftButton);
        QCOMPARE(Reports().count(), messages + 1);
        QVERIFY2(Reports().saw(QString::fromUtf8(c.why)), c.kind);
        QCOMPARE(Count(requirements), 0);
    }
    // Caster Level takes only a number, so it is stored with nothing chosen.
    QVERIFY(ClickComboEntry(page.mRequirementType, QStringLiteral("Caster Level")));
    QTest::mouseClick(page.mAddRequirementButton, Qt::LeftButton);
    QCOMPARE(Count(requirements), 1);
}

void TemplatePageTest::newerKindsChangeABundledCreatureAsTheRulesSay()
{
    // An ogre: Large giant of 4 HD, natural armour +5. A template made on the page with a
    // skeleton's rows for it: natural armour +2 at Large in place of its own, CR 2 at 4-5 HD.
    DB_CustomTemplate page;
    ShowWithNewTemplate(page);
    if (QTest::currentTestFailed())
        return;
    // The armour row is added first; hit dice 4 to 5 are typed after it and before the CR row.
    ClickEffect(page, QStringLiteral("Natural Armor in Place"), {QStringLiteral("Large")}, {2});
    RetypeText(page.mMinHD, QStringLiteral("4"));
    RetypeText(page.mMaxHD, QStringLiteral("5"));
    // CR by hit dice, 2 divided by 1, gives CR 2.
    ClickEffect(page, QStringLiteral("Challenge Rating by Hit Dice"), {}, {2, 1});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(page.mEffects->topLevelItemCount(), 2);

    // The ogre creature file, under the staged rules folder named in the environment.
    const QString path = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Core/Monsters/Fauna Register/Ogre.mon");
    FCRef<DCharacter> ogre(DCharacter::CreateFromFile(FCString(path), false, nullptr));
    QVERIFY2(ogre != nullptr, qPrintable(path));
    // The ogre's own natural armour, +5, before the template is applied.
    QCOMPARE(ogre->GetCharacterStat(kStatNaturalArmor), 5);
    QVERIFY(DHandBook::ApplyTemplate(ogre.get(), page.GetGuid()));
    // After the template, +2 replaces +5 rather than adding to it, and CR 2 applies because the
    // ogre's 4 HD lie within 4 to 5.
    QCOMPARE(ogre->GetCharacterStat(kStatNaturalArmor), 2);
    QCOMPARE(ogre->GetChallengeRating(), 2.0f);
}

void TemplatePageTest::removalTakesEffectsAndRequirementsOrNothing()
{
    DB_CustomTemplate page;
    MakeTemplate(page, QStringLiteral("Doomed"));
    const QUuid tmpl = page.GetGuid();
    // Effect kind 7 and requirement kind 0, each added with its defaults: one row each, so the
    // three counts add up to 3 with the template row.
    QVERIFY(ChooseData(page.mEffectType, 7));
    page.mAddEffectButton->click();
    QVERIFY(ChooseData(page.mRequirementType, 0));
    page.mAddRequirementButton->click();
    const QString count = QStringLiteral("SELECT (SELECT COUNT(*) FROM [info Template] WHERE Guid=%1) + (SELECT COUNT(*) "
                                         "FROM [info Template Effects] WHERE Id=%1) + (SELECT COUNT(*) FROM [info "
                                         "Template Requirements] WHERE Id=%1)")
                              .arg(Q(tmpl));
    QCOMPARE(Count(count), 3);

    // The last delete fails: the template keeps everything.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER NoRequirementDelete BEFORE DELETE ON [info Template Requirements] "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END;")));
    // answerNext answers the confirmation box with Yes before the click asks it.
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    // All three rows still present shows that the template and effect deletes were undone along
    // with the failed one.
    QCOMPARE(Count(count), 3);
    QVERIFY(Reports().saw(QStringLiteral("kept")));
    QVERIFY(RowWithGuid(page.mList, tmpl) != nullptr);

    QVERIFY(Exec(QStringLiteral("DROP TRIGGER NoRequirementDelete;")));
    // Answering No deletes nothing.
    Reports().answerNext(QMessageBox::No);
    page.mDeleteButton->click();
    QCOMPARE(Count(count), 3);
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Count(count), 0);
    QVERIFY(RowWithGuid(page.mList, tmpl) == nullptr);
    // The template map no longer knows the template either.
    QVERIFY(Template::getInfo(tmpl) == nullptr);
}

void TemplatePageTest::madeTemplateAppliesToCreatures()
{
    DB_CustomTemplate page;
    MakeTemplate(page, QStringLiteral("Stone Skinned"));
    const QUuid tmpl = page.GetGuid();
    QVERIFY(ChooseData(page.mRequirementType, 0));
    QVERIFY(Choose(page.mRequirementInfo, QStringLiteral("Lawful Good")));
    page.mAddRequirementButton->click();
    QVERIFY(ChooseData(page.mEffectType, 7));
    page.mData1->setValue(4);
    page.mAddEffectButton->click();
    QCOMPARE(Texts(page.mEffects, 2), QStringList(QStringLiteral("4")));

    // A bare creature with only an alignment id; 9 must pass the Lawful Good requirement and 18
    // must fail it.
    auto creature = [](int alignment) {
        auto* character = new DCharacter;
        character->SetAlignmentId(alignment);
        return character;
    };
    DCharacter* good = creature(9);
    DCharacter* evil = creature(18);
    DTemplateInfo* info = Template::getInfo(tmpl);
    QVERIFY(info != nullptr);
    QVERIFY(Template::isAllowed(good, info, nullptr));
    QVERIFY(!Template::isAllowed(evil, info, nullptr));
    // Read first, so the check is +4 over whatever the bare creature starts with.
    const int before = good->GetCharacterStat(kStatNaturalArmor);
    QVERIFY(DHandBook::ApplyTemplate(good, tmpl));
    QCOMPARE(good->GetCharacterStat(kStatNaturalArmor), before + 4);
    good->Release();
    evil->Release();
}

void TemplatePageTest::windowOpensThePage()
{
    // The window's Templates kind, clicked, opens the page on the bundled templates; a template
    // made there lists its effects and, on the other tab, its requirements. A picture of each
    // tab when a folder is given.
    DB_Window window;
    window.resize(980, 700);
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // PostShowSetup runs after the window is exposed, and the frame list is read after it.
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    // findItems returns an empty list when nothing matches; value(0) then gives null, which the
    // next check catches.
    QListWidgetItem* kind = frame->mFrameList->findItems(QStringLiteral("Templates"), Qt::MatchExactly).value(0);
    QVERIFY(kind != nullptr);
    QVERIFY(ClickRow(frame->mFrameList, kind));
    // The frame's current page after the click must be the template page, which the cast checks.
    auto* page = qobject_cast<DB_CustomTemplate*>(frame->GetPage(frame->GetCurrentPage()));
    QVERIFY(page != nullptr);
    QVERIFY(page->isVisible());
    QVERIFY(RowNamed(page->mList, QStringLiteral("Vampire")) != nullptr);
    QCOMPARE(page->mList->topLevelItemCount(), Count(QStringLiteral("SELECT COUNT(*) FROM [info Template]")));
    MakeTemplate(*page, QStringLiteral("Stone Skinned"));
    // Text changed after MakeTemplate's Accept needs another Accept to be stored.
    page->mText->setPlainText(QStringLiteral("A creature whose hide has turned to living rock."));
    page->mAcceptButton->click();
    QVERIFY(ChooseData(page->mEffectType, 7));
    page->mData1->setValue(4);
    page->mAddEffectButton->click();
    QVERIFY(ChooseData(page->mEffectType, 8));
    QVERIFY(Choose(page->mDataGuid1, QStringLiteral("Claw")));
    QVERIFY(Choose(page->mDataGuid2, QStringLiteral("Medium")));
    page->mData1->setValue(2);
    page->mData2->setValue(1);
    // Die 8: two claws of 1d8.
    QVERIFY(ChooseData(page->mHitDie, 8));
    page->mAddEffectButton->click();
    QVERIFY(ChooseData(page->mEffectType, 14));
    QVERIFY(Choose(page->mDataGuid1, QStringLiteral("Strength")));
    page->mData1->setValue(4);
    page->mAddEffectButton->click();
    QVERIFY(ChooseData(page->mEffectType, 21));
    QVERIFY(Choose(page->mDataGuid1, QStringLiteral("Lawful Neutral")));
    page->mAddEffectButton->click();
    QCOMPARE(page->mEffects->topLevelItemCount(), 4);
    QCOMPARE(Effects(page->GetGuid()).size(), 4);
    QVERIFY(page->mEffects->isVisible());
    // The pictures are saved only when the screenshot folder variable is set; Settled waits for
    // the window before grab.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QVERIFY(Settled(&window));
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-template-effects.png"))));
    }

    // The requirements are added while the effects tab is still showing; the tab is clicked only
    // afterwards, for the picture.
    QVERIFY(ChooseData(page->mRequirementType, 0));
    QVERIFY(Choose(page->mRequirementInfo, QStringLiteral("Lawful Good")));
    page->mAddRequirementButton->click();
    // The requirement kind stays Alignment, so only the entry changes for the second row.
    QVERIFY(Choose(page->mRequirementInfo, QStringLiteral("Lawful Neutral")));
    page->mAddRequirementButton->click();
    QVERIFY(ChooseData(page->mRequirementType, 2));
    QVERIFY(Choose(page->mRequirementInfo, QStringLiteral("Strength")));
    page->mRequirementData->setValue(13);
    page->mAddRequirementButton->click();
    QTabBar* tabs = page->TabWidget7->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(page->TabWidget7->currentIndex(), 1);
    QVERIFY(page->mRequirements->isVisible());
    // Listed by kind, each with what it asks.
    QStringList requirements;
    for (int row = 0; row < page->mRequirements->topLevelItemCount(); ++row)
        requirements << page->mRequirements->topLevelItem(row)->text(0) + QStringLiteral(": ") +
                            page->mRequirements->topLevelItem(row)->text(1);
    // Ability, added last, comes first: the list is not in the order the rows were added.
    QCOMPARE(requirements, (QStringList{QStringLiteral("Ability: Strength >= 13"), QStringLiteral("Alignment+: Lawful Good"),
                                        QStringLiteral("Alignment+: Lawful Neutral")}));
    if (!folder.isEmpty()) {
        QVERIFY(Settled(&window));
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-template-requirements.png"))));
    }
}
