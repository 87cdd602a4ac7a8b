/*
 * Drives the god and domain customisation pages against a small rules world that Start builds
 * before each test and Stop tears down after it. Each test opens a DB_CustomGod or DB_CustomDomain
 * page, acts through its lists and buttons, and checks both the widgets and the rows the database
 * then holds. The two pages share one set of link rows: a god's linked domains are the domain
 * page's linked gods, so both sides grey what is linked. Removals are answered through the
 * ReportRecorder, which must be primed with an answer before the delete button is clicked.
 */
#include "tests/customize/GodDomainPagesTest.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "Customize/FavoredWeaponSelect.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace cw;

namespace {
// Gives a guid in the lower-case braced form that Rows returns, so it can be compared with a
// selected column as text.
QString LinkText(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }

// Selecting the row and making it current both happen, so buttons that follow either state are
// enabled. A missing row fails the test and returns from this helper before anything is selected.
void PickNamed(QTreeWidget* view, const QString& name)
{
    QTreeWidgetItem* row = RowNamed(view, name);
    QVERIFY2(row != nullptr, qPrintable(name));
    row->setSelected(true);
    view->setCurrentItem(row);
}

// Counts the god-domain link rows that match the WHERE clause the caller gives, such as "GodId=...
// AND DomainId=...".
int Links(const QString& where) { return Count(QStringLiteral("SELECT COUNT(*) FROM [info God Domain] WHERE ") + where); }
} // namespace

// Each test gets a freshly started world, so writes from one test never show in the next; why
// holds the reason if the start fails.
void GodDomainPagesTest::init()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
}

void GodDomainPagesTest::cleanup() { Stop(); }

void GodDomainPagesTest::shippedGodGreysEverything()
{
    DB_CustomGod page;
    // The god whose alignment is unknown stays out of the list.
    QCOMPARE(Texts(page.mList), QStringList({QStringLiteral("Heironeous"), QStringLiteral("Old Man Willow")}));
    // Column 2 of the god list holds the alignment's name, not its id.
    QCOMPARE(page.mList->topLevelItem(0)->text(2), QStringLiteral("Lawful Good"));
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Heironeous")));
    QCOMPARE(page.mName->text(), QStringLiteral("Heironeous"));
    QCOMPARE(page.mAlignment->currentText(), QStringLiteral("Lawful Good"));
    QCOMPARE(Texts(page.mToList), QStringList({QStringLiteral("Good"), QStringLiteral("War")}));
    // For a shipped god, every domain row on both sides is greyed, not only the linked ones, so
    // none can be picked.
    for (int i = 0; i < page.mToList->topLevelItemCount(); ++i)
        QVERIFY(Greyed(page.mToList->topLevelItem(i)));
    for (int i = 0; i < page.mFromList->topLevelItemCount(); ++i)
        QVERIFY(Greyed(page.mFromList->topLevelItem(i)));
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(!page.mDomainAddButton->isEnabled());
    QVERIFY(!page.mDomainDeleteButton->isEnabled());
    QVERIFY(!page.mFavoredWeapon->isEnabled());
    QVERIFY(!page.mDataFrame->isEnabled());
}

// A user god is editable: linking greys the domain in the from list, and unlinking frees it again.
void GodDomainPagesTest::userGodLinksDomains()
{
    DB_CustomGod page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Old Man Willow")));
    QVERIFY(page.GetEditable());
    QVERIFY(page.mRestrictedByRace->isChecked());
    QVERIFY(page.mFavoredWeapon->isEnabled());
    QCOMPARE(Texts(page.mToList), QStringList(QStringLiteral("Dreams")));
    // Dreams is already linked, so it is greyed on the from side, while War is still offered.
    QVERIFY(Greyed(RowNamed(page.mFromList, QStringLiteral("Dreams"))));
    QVERIFY(!Greyed(RowNamed(page.mFromList, QStringLiteral("War"))));

    PickNamed(page.mFromList, QStringLiteral("War"));
    QVERIFY(page.mDomainAddButton->isEnabled());
    page.mDomainAddButton->click();
    // Exactly one link row shows the add wrote once for this god and domain pair.
    QCOMPARE(Links(QStringLiteral("GodId=%1 AND DomainId=%2").arg(Q(kGodUser), Q(kDomainWar))), 1);
    QVERIFY(Greyed(RowNamed(page.mFromList, QStringLiteral("War"))));
    QCOMPARE(Texts(page.mToList), QStringList({QStringLiteral("Dreams"), QStringLiteral("War")}));

    PickNamed(page.mToList, QStringLiteral("Dreams"));
    QVERIFY(page.mDomainDeleteButton->isEnabled());
    page.mDomainDeleteButton->click();
    // One row is left for this god after the delete, which is the War link added above.
    QCOMPARE(Links(QStringLiteral("GodId=%1").arg(Q(kGodUser))), 1);
    QVERIFY(!Greyed(RowNamed(page.mFromList, QStringLiteral("Dreams"))));
    QCOMPARE(Texts(page.mToList), QStringList(QStringLiteral("War")));
}

void GodDomainPagesTest::newGodWaitsForItsGuid()
{
    DB_CustomGod page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Old Man Willow")));
    // Snapshot of the whole god table, to show that clicks on the disabled buttons below write
    // nothing.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM [info God] ORDER BY Guid"));
    page.mNewButton->click();
    // No links, no weapons and nothing to remove until the god is written.
    QVERIFY(!page.mTab->isEnabled());
    QCOMPARE(page.mToList->topLevelItemCount(), 0);
    QVERIFY(!page.mFavoredWeapon->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mAcceptButton->isEnabled());
    // The new god keeps the help text of the god shown before New was clicked.
    QCOMPARE(page.mHelpText->toPlainText(), QStringLiteral("A tree"));
    // Clicks on disabled buttons do nothing in Qt, so these two must leave both tables as they
    // were.
    page.mDeleteButton->click();
    page.mFavoredWeapon->click();
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM [info God] ORDER BY Guid")), before);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info God Domain Feat]")), 0);

    page.mName->setText(QStringLiteral("Ehlonna's Sister"));
    page.mAlignment->setCurrentIndex(page.mAlignment->findText(QStringLiteral("Chaotic Evil")));
    page.mRestrictedByRace->setChecked(false);
    page.mAcceptButton->click();
    // The WHERE clause uses a backtick because the page stores the typed apostrophe as one.
    const QStringList rows = Rows(QStringLiteral("SELECT Guid, SetType, AlignmentId, RestrictedByRace, HelpText FROM [info God]"
                                                 " WHERE Name='Ehlonna`s Sister'"));
    QCOMPARE(rows.size(), 1);
    // section(1) drops the Guid column and keeps the rest of the row, joined by '|'. The alignment
    // and flag values are those the page wrote for the choices made above.
    QCOMPARE(rows.first().section(QLatin1Char('|'), 1), LinkText(kSetUser) + QStringLiteral("|18|0|A tree"));
    // After the write, the page's record guid is the one the database holds, which is what turns
    // the tab, weapon and delete controls on.
    QCOMPARE(page.GetRecordGuid(), QUuid::fromString(rows.first().section(QLatin1Char('|'), 0, 0)));
    QVERIFY(page.mTab->isEnabled());
    QVERIFY(page.mFavoredWeapon->isEnabled());
    QVERIFY(page.mDeleteButton->isEnabled());
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Ehlonna's Sister"));
    QCOMPARE(page.mList->currentItem()->text(2), QStringLiteral("Chaotic Evil"));
}

void GodDomainPagesTest::godRemovalTakesItsRows()
{
    // A feat row for the user god, added so the removal has a row of this kind to delete as well.
    QVERIFY(Exec(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES (%1, %2, %3, %4)")
                     .arg(Q(kGodUser), Q(kDomainWar), Q(kFeatWeaponFocus), Q(kWeaponClub))));
    DB_CustomGod page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Old Man Willow")));
    // Primes the confirmation question with Yes; without it the delete would not go ahead.
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info God] WHERE Guid=%1").arg(Q(kGodUser))), 0);
    QCOMPARE(Links(QStringLiteral("GodId=%1").arg(Q(kGodUser))), 0);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info God Domain Feat] WHERE GodId=%1").arg(Q(kGodUser))), 0);
    // Other gods keep theirs.
    QCOMPARE(Links(QStringLiteral("GodId=%1").arg(Q(kGodShipped))), 2);
    QCOMPARE(Texts(page.mList), QStringList(QStringLiteral("Heironeous")));
}

void GodDomainPagesTest::removalStoppedByTriggerLeavesEveryRow_data()
{
    QTest::addColumn<bool>("god");
    QTest::newRow("god") << true;
    QTest::newRow("domain") << false;
}

// Runs once for a god removal and once for a domain removal, each against the same aborting
// trigger.
void GodDomainPagesTest::removalStoppedByTriggerLeavesEveryRow()
{
    QFETCH(bool, god);
    // The world is restarted with extra SQL, so the trigger and the feat row exist before any page
    // reads the data.
    Stop();
    QString why;
    // The removal's second statement deletes link rows; the trigger fails it.
    QVERIFY2(Start(&why, QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES"
                                        " (%1, %2, %3, %4);"
                                        "CREATE TRIGGER KeepLinks BEFORE DELETE ON [info God Domain] BEGIN"
                                        " SELECT RAISE(ABORT, 'links are kept'); END;")
                             .arg(Q(kGodUser), Q(kDomainDreams), Q(kFeatWeaponFocus), Q(kWeaponClub))),
             qPrintable(why));
    // Snapshot of all four tables, each row tagged by its table, so any deleted or changed row
    // shows as a difference.
    const QString everything =
        QStringLiteral("SELECT 'g', Guid, Name FROM [info God] UNION ALL SELECT 'd', Guid, OpposingDomain"
                       " FROM [info Domain] UNION ALL SELECT 'l', GodId, DomainId FROM [info God Domain]"
                       " UNION ALL SELECT 'f', GodId, DomainId FROM [info God Domain Feat] ORDER BY 1, 2, 3");
    const QStringList before = Rows(everything);
    const int messages = Reports().count();
    Reports().answerNext(QMessageBox::Yes);
    // Either removal gets the confirmation answered Yes, so it reaches its delete statements.
    if (god) {
        DB_CustomGod page;
        page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Old Man Willow")));
        page.mDeleteButton->click();
        // The row stays in the list because the removal failed.
        QVERIFY(RowNamed(page.mList, QStringLiteral("Old Man Willow")) != nullptr);
    } else {
        DB_CustomDomain page;
        page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Dreams")));
        page.mDeleteButton->click();
        QVERIFY(RowNamed(page.mList, QStringLiteral("Dreams")) != nullptr);
    }
    // Equal snapshots show that the statement run before the trigger fired was undone as well.
    QCOMPARE(Rows(everything), before);
    // Two reports are added, and the failure is the last of them.
    QCOMPARE(Reports().count(), messages + 2);
    const FCReport::Message& failure = Reports().messages.last();
    QCOMPARE(failure.title, QStringLiteral("Query failed"));
    QVERIFY(failure.text.contains(QStringLiteral("links are kept")));
    QVERIFY(failure.text.contains(QStringLiteral("Nothing was changed.")));
}

void GodDomainPagesTest::domainListHidesBrokenRows()
{
    // Domains whose rows are broken are left out of the list entirely, not shown greyed.
    DB_CustomDomain page;
    // Broken has a mask of no row, Orphan an opposing domain that is not there.
    QCOMPARE(Texts(page.mList), QStringList({QStringLiteral("Dreams"), QStringLiteral("Good"), QStringLiteral("Nightmares"),
                                             QStringLiteral("War")}));
    QTreeWidgetItem* nightmares = RowNamed(page.mList, QStringLiteral("Nightmares"));
    // Columns 1 to 3 show the set, the required alignment and the opposing domain's name.
    QCOMPARE(nightmares->text(1), QStringLiteral("User"));
    QCOMPARE(nightmares->text(2), QStringLiteral("Evil"));
    QCOMPARE(nightmares->text(3), QStringLiteral("Dreams"));
    QVERIFY(Greyed(RowNamed(page.mList, QStringLiteral("War"))));
    // Good is a shipped domain: no accept or delete, and its linked god is greyed.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Good")));
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QCOMPARE(Texts(page.mToList), QStringList(QStringLiteral("Heironeous")));
    QVERIFY(Greyed(page.mToList->topLevelItem(0)));
    for (int i = 0; i < page.mFromList->topLevelItemCount(); ++i)
        QVERIFY(Greyed(page.mFromList->topLevelItem(i)));
    page.mList->setCurrentItem(nightmares);
    QVERIFY(page.mAcceptButton->isEnabled());
    QCOMPARE(page.mReqAlignment->currentText(), QStringLiteral("Evil"));
    QCOMPARE(page.mOpposing->currentText(), QStringLiteral("Dreams"));
    // The domain ability field takes at most 150 characters.
    QCOMPARE(page.mAbility->maxLength(), 150);
}

void GodDomainPagesTest::domainAbilityKeepsItsBacktick()
{
    DB_CustomDomain page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Dreams")));
    page.mAbility->setText(QStringLiteral("Dreamer's sight"));
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT DomainAbility FROM [info Domain] WHERE Guid=%1").arg(Q(kDomainDreams))),
             QStringList(QStringLiteral("Dreamer`s sight")));
    // Column 4 of the list shows the ability with the apostrophe restored.
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Dreams"))->text(4), QStringLiteral("Dreamer's sight"));
    // The field shows the text as typed, the apostrophe the database keeps as a backtick.
    QCOMPARE(page.mAbility->text(), QStringLiteral("Dreamer's sight"));
}

// A new domain is written and then offered at once as an opposing choice.
void GodDomainPagesTest::newDomainIsOfferedAsOpposing()
{
    DB_CustomDomain page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Dreams")));
    page.mNewButton->click();
    QVERIFY(!page.mTab->isEnabled());
    QCOMPARE(page.mToList->topLevelItemCount(), 0);
    // Storms is not offered as opposing before it is written.
    QCOMPARE(page.mOpposing->findText(QStringLiteral("Storms")), -1);
    page.mName->setText(QStringLiteral("Storms"));
    page.mReqAlignment->setCurrentIndex(page.mReqAlignment->findText(QStringLiteral("Chaotic")));
    page.mOpposing->setCurrentIndex(page.mOpposing->findText(QStringLiteral("Nightmares")));
    page.mAcceptButton->click();
    // DomainAbility "Sleep" comes from the shown Dreams record, which New keeps. The stored
    // alignment flag is the value the page wrote for Chaotic.
    QCOMPARE(Rows(QStringLiteral("SELECT SetType, RequiredAlignmentFlag, OpposingDomain, DomainAbility FROM [info Domain]"
                                 " WHERE Name='Storms'")),
             QStringList(LinkText(kSetUser) + QStringLiteral("|2|") + LinkText(kDomainNightmares) + QStringLiteral("|Sleep")));
    QVERIFY(page.mOpposing->findText(QStringLiteral("Storms")) >= 0);
    QVERIFY(page.mTab->isEnabled());
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Storms"));
}

void GodDomainPagesTest::domainRemovalTakesItsRowsAndFreesOpposing()
{
    // A feat row for Dreams, added so the removal has to take it too.
    QVERIFY(Exec(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES (%1, %2, %3, %4)")
                     .arg(Q(kGodUser), Q(kDomainDreams), Q(kFeatWeaponFocus), Q(kWeaponClub))));
    DB_CustomDomain page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Dreams")));
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain] WHERE Guid=%1").arg(Q(kDomainDreams))), 0);
    QCOMPARE(Links(QStringLiteral("DomainId=%1").arg(Q(kDomainDreams))), 0);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info God Domain Feat] WHERE DomainId=%1").arg(Q(kDomainDreams))), 0);
    // Nightmares named it as opposing: it now has none and stays listed.
    QCOMPARE(Rows(QStringLiteral("SELECT OpposingDomain FROM [info Domain] WHERE Guid=%1").arg(Q(kDomainNightmares))),
             QStringList(LinkText(QUuid())));
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Nightmares"))->text(3), QStringLiteral("None"));
    QCOMPARE(page.mOpposing->findText(QStringLiteral("Dreams")), -1);
}

// Both pages are open at once, and each shows the other's writes after ActivatePage.
void GodDomainPagesTest::linksShowOnTheOtherPage()
{
    DB_CustomDomain domains;
    DB_CustomGod gods;
    domains.mList->setCurrentItem(RowNamed(domains.mList, QStringLiteral("Nightmares")));
    PickNamed(domains.mFromList, QStringLiteral("Old Man Willow"));
    // On the domain page the add button links the picked god to the current domain.
    domains.mTabAddButton->click();
    QCOMPARE(Links(QStringLiteral("GodId=%1 AND DomainId=%2").arg(Q(kGodUser), Q(kDomainNightmares))), 1);
    QVERIFY(Greyed(RowNamed(domains.mFromList, QStringLiteral("Old Man Willow"))));
    // The god page sees the link once shown again.
    gods.mList->setCurrentItem(RowNamed(gods.mList, QStringLiteral("Old Man Willow")));
    gods.ActivatePage();
    QCOMPARE(Texts(gods.mToList), QStringList({QStringLiteral("Dreams"), QStringLiteral("Nightmares")}));
    QVERIFY(Greyed(RowNamed(gods.mFromList, QStringLiteral("Nightmares"))));
    // And the other way round.
    PickNamed(gods.mToList, QStringLiteral("Nightmares"));
    gods.mDomainDeleteButton->click();
    // The domain page is reread, so the god page's unlink shows here.
    domains.ActivatePage();
    QCOMPARE(domains.mToList->topLevelItemCount(), 0);
    QVERIFY(!Greyed(RowNamed(domains.mFromList, QStringLiteral("Old Man Willow"))));
    // A domain added on the domain page is offered to gods at once.
    domains.mNewButton->click();
    domains.mName->setText(QStringLiteral("Storms"));
    domains.mAcceptButton->click();
    gods.ActivatePage();
    QVERIFY(RowNamed(gods.mFromList, QStringLiteral("Storms")) != nullptr);
    QVERIFY(!Greyed(RowNamed(gods.mFromList, QStringLiteral("Storms"))));
}

// The dialog runs modally, so its checks run from a zero-delay timer that fires inside the
// dialog's event loop. If no modal FavoredWeaponSelect is active, caption and name stay empty and
// the comparisons below fail.
void GodDomainPagesTest::favoredWeaponButtonOpensTheDialog()
{
    DB_CustomGod page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Old Man Willow")));
    QString caption;
    QString name;
    QTimer::singleShot(0, &page, [&] {
        auto* dialog = qobject_cast<FavoredWeaponSelect*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        caption = dialog->windowTitle();
        name = dialog->objectName();
        // OK closes the dialog, which lets the click below return.
        dialog->mOkButton->click();
    });
    page.mFavoredWeapon->click();
    QCOMPARE(caption, QStringLiteral("Select favored weapon(s) for Old Man Willow"));
    QCOMPARE(name, QStringLiteral("Favored Weapon Edit"));
    // Deleted when closed.
    QTRY_VERIFY(page.findChildren<FavoredWeaponSelect*>().isEmpty());
}
