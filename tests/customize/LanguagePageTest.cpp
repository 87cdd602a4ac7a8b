/*
 * Tests the language page of the customize dialog against a rules database opened by Start in init
 * and closed by Stop in cleanup. Some tests restart it with extra SQL to set up a table state.
 * Each test builds a DB_CustomLanguage page and drives it through its list, name and help text
 * fields and its New, Accept and Delete buttons. It then compares the [info Language] table, read
 * back as rows of "|"-joined columns, with what the page shows and allows. The checks cover
 * read-only shipped rows, apostrophes stored as backticks, new-record mode, confirmation before
 * removal, a failing insert, an empty table and sorting.
 */
#include "tests/customize/LanguagePageTest.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomLanguage.h"
#include "Customize/D_UI/DB_Records.h"
#include "tests/common/Settle.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "core/records/DRulesGuids.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;

namespace {
// Every language row in a fixed order; comparing its result before and after an action proves the
// action wrote nothing, whatever order the rows are stored in.
const QString kLanguages = QStringLiteral("SELECT Name, HelpText, SetType FROM [info Language] ORDER BY Name");

// Makes the list row showing this name current, which loads that record into the page's fields; a
// missing name fails the test with the name as its message.
void MakeCurrent(DB_CustomLanguage& page, const QString& name)
{
    QTreeWidgetItem* row = RowNamed(page.mList, name);
    QVERIFY2(row != nullptr, qPrintable(name));
    page.mList->setCurrentItem(row);
}
} // namespace

// Each test starts from an opened database, and a failure to open is reported with the reason
// Start gives.
void LanguagePageTest::init()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
}

// Stops what was started last, including a database a test restarted with its own SQL.
void LanguagePageTest::cleanup() { Stop(); }

void LanguagePageTest::shippedRowIsReadOnly()
{
    DB_CustomLanguage page;
    // The null-GUID row stays out; the shipped row is greyed and cannot be selected.
    QCOMPARE(Texts(page.mList), QStringList({QStringLiteral("Common"), QStringLiteral("Thieves' Cant")}));
    QVERIFY(Greyed(RowNamed(page.mList, QStringLiteral("Common"))));
    MakeCurrent(page, QStringLiteral("Common"));
    QCOMPARE(page.GetRecordGuid(), kLanguageShipped);
    QCOMPARE(page.mName->text(), QStringLiteral("Common"));
    QCOMPARE(page.mHelpText->toPlainText(), QStringLiteral("The trade tongue"));
    // The shipped record is loaded into the fields, yet GetEditable is false and every editing
    // control follows it.
    QVERIFY(!page.GetEditable());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(!page.mName->isEnabled());
    QVERIFY(!page.mHelpText->isEnabled());
    // Clicks on disabled buttons write nothing.
    const QStringList before = Rows(kLanguages);
    QTest::mouseClick(page.mDeleteButton, Qt::LeftButton);
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    QCOMPARE(Rows(kLanguages), before);

    // A user row turns the same controls back on, so the disabling follows the row and not the
    // page.
    MakeCurrent(page, QStringLiteral("Thieves' Cant"));
    QVERIFY(page.GetEditable());
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(page.mDeleteButton->isEnabled());
    QVERIFY(page.mName->isEnabled());
}

void LanguagePageTest::apostrophesAreStoredAsBackticks()
{
    DB_CustomLanguage page;
    MakeCurrent(page, QStringLiteral("Thieves' Cant"));
    // Stored with backticks, shown with apostrophes.
    QCOMPARE(page.mName->text(), QStringLiteral("Thieves' Cant"));
    // Both kinds of quote go in: an apostrophe in the name, and a typed backtick plus apostrophes
    // in the help text.
    page.mName->setText(QStringLiteral("Rogues' Cant"));
    page.mHelpText->setPlainText(QStringLiteral("It`s whispered; 'quietly'"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    // In storage every apostrophe has become a backtick, e.g. Rogues' Cant is stored as Rogues`
    // Cant, while the typed backtick stays as it was.
    QCOMPARE(Rows(QStringLiteral("SELECT Name, HelpText FROM [info Language] WHERE Guid=%1").arg(Q(kLanguageCant))),
             QStringList(QStringLiteral("Rogues` Cant|It`s whispered; `quietly`")));
    QTreeWidgetItem* row = RowNamed(page.mList, QStringLiteral("Rogues' Cant"));
    QVERIFY(row != nullptr);
    // Column 2 of the list holds the help text, shown with apostrophes in place of every backtick.
    QCOMPARE(row->text(2), QStringLiteral("It's whispered; 'quietly'"));
    // A backtick the user typed comes back as an apostrophe once stored and shown again.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Common")));
    // Moving away and back reloads the fields from the stored row rather than from what was typed.
    MakeCurrent(page, QStringLiteral("Rogues' Cant"));
    QCOMPARE(page.mHelpText->toPlainText(), QStringLiteral("It's whispered; 'quietly'"));
}

void LanguagePageTest::newThenAnotherRowWritesNothing()
{
    DB_CustomLanguage page;
    MakeCurrent(page, QStringLiteral("Thieves' Cant"));
    const QStringList before = Rows(kLanguages);
    // New gives edit mode 0 and a null GUID; an existing record is edit mode 1, as the check after
    // the row change shows.
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(page.GetRecordGuid().isNull());
    // Only the name is cleared; the text of the language shown before stays as a start.
    QVERIFY(page.mName->text().isEmpty());
    QCOMPARE(page.mHelpText->toPlainText(), QStringLiteral("Spoken by rogues"));
    QVERIFY(page.mAcceptButton->isEnabled());
    // Nothing to remove while the new record has no GUID.
    QVERIFY(!page.mDeleteButton->isEnabled());
    page.mName->setText(QStringLiteral("Sylvan"));
    // Choosing another row leaves new-record mode without Accept and drops the typed name, so the
    // snapshot is unchanged.
    MakeCurrent(page, QStringLiteral("Common"));
    QCOMPARE(page.GetEditMode(), 1);
    QCOMPARE(Rows(kLanguages), before);
}

void LanguagePageTest::acceptedNewRecordIsSelectedAndScrolledIntoView()
{
    DB_CustomLanguage page;
    // A fixed size and an exposed window give the list a real viewport, so the scrolling check at
    // the end has meaning.
    page.resize(530, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Enough rows before the new one that it lies below the visible part of the list.
    for (int i = 0; i < 40; ++i) {
        QTest::mouseClick(page.mNewButton, Qt::LeftButton);
        // Names Tongue 00 to Tongue 39, padded to two digits; all sort before the last name added.
        page.mName->setText(QStringLiteral("Tongue %1").arg(i, 2, 10, QLatin1Char('0')));
        QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    }
    // Back to the top, so the new row stays out of view unless Accept scrolls to it.
    page.mList->scrollToTop();
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    page.mName->setText(QStringLiteral("Zyrian's"));
    page.mHelpText->setPlainText(QStringLiteral("Far north"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);

    // The name is looked up in its stored form, with a backtick.
    const QStringList rows = Rows(QStringLiteral("SELECT Guid, SetType, HelpText FROM [info Language] WHERE Name='Zyrian`s'"));
    QCOMPARE(rows.size(), 1);
    const QUuid guid = QUuid::fromString(rows.first().section(QLatin1Char('|'), 0, 0));
    // The query returns SetType as lower-case braced GUID text, so the user set's GUID is compared
    // in that form.
    QCOMPARE(rows.first().section(QLatin1Char('|'), 1),
             kSetUser.toString(QUuid::WithBraces).toLower() + QStringLiteral("|Far north"));
    QCOMPARE(page.GetEditMode(), 1);
    QCOMPARE(page.GetRecordGuid(), guid);
    auto* current = dynamic_cast<UIListViewGuidItem*>(page.mList->currentItem());
    QVERIFY(current != nullptr);
    QCOMPARE(current->GetGuid(), guid);
    QVERIFY(current->isSelected());
    // Sorted by name, Zyrian's comes after Common, Thieves' Cant and the forty Tongue rows, so an
    // index above 0 shows the selection is not simply the first row.
    QVERIFY(page.mList->indexOfTopLevelItem(current) > 0);
    QVERIFY(Settled(&page));
    QVERIFY(page.mList->viewport()->rect().contains(page.mList->visualItemRect(current)));
    QCOMPARE(page.mName->text(), QStringLiteral("Zyrian's"));
    // 44 = the 2 listed rows plus the null-GUID row the list hides, the 40 Tongue rows and
    // Zyrian's.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Language]")), 44);
}

void LanguagePageTest::removalAsksAndRefills_data()
{
    // No leaves all 3 rows of the table, counting the one the list hides; Yes leaves 2.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("languagesLeft");
    QTest::newRow("No writes nothing") << false << 3;
    QTest::newRow("Yes removes exactly one row") << true << 2;
}

void LanguagePageTest::removalAsksAndRefills()
{
    QFETCH(bool, yes);
    QFETCH(int, languagesLeft);
    DB_CustomLanguage page;
    MakeCurrent(page, QStringLiteral("Thieves' Cant"));
    const int messages = Reports().count();
    // The answer is queued before the click, because the question is asked while the click is
    // handled.
    Reports().answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(page.mDeleteButton, Qt::LeftButton);
    QCOMPARE(Reports().count(), messages + 1);
    const FCReport::Message& question = Reports().messages.last();
    QCOMPARE(question.title, QStringLiteral("Item deletion confirmation"));
    QVERIFY(question.text.startsWith(QStringLiteral("You are about to remove this item from the database permanently.\n")));
    QVERIFY(question.text.contains(QStringLiteral("speak this language lose it")));
    QVERIFY(question.text.endsWith(QStringLiteral("Are you sure?")));
    // No is the default button, so simply accepting the question's default removes nothing.
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Language]")), languagesLeft);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Language] WHERE Guid=%1").arg(Q(kLanguageCant))), yes ? 0 : 1);
    // The list is filled again either way, which makes its first row current.
    QCOMPARE(page.mList->currentItem(), page.mList->topLevelItem(0));
    // The first row is the shipped Common, so the page ends on a read-only record.
    QCOMPARE(page.GetRecordGuid(), kLanguageShipped);
}

void LanguagePageTest::failedInsertKeepsNewRecordMode()
{
    // Restarts with a trigger that aborts any insert into [info Language], so Accept on a new
    // record must fail.
    Stop();
    QString why;
    QVERIFY2(Start(&why, QStringLiteral("CREATE TRIGGER NoNewLanguages BEFORE INSERT ON [info Language] BEGIN"
                                        " SELECT RAISE(ABORT, 'languages are closed'); END;")),
             qPrintable(why));
    DB_CustomLanguage page;
    MakeCurrent(page, QStringLiteral("Thieves' Cant"));
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    page.mName->setText(QStringLiteral("Sylvan"));
    page.mHelpText->setPlainText(QStringLiteral("Of the woods"));
    const int messages = Reports().count();
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    QCOMPARE(Reports().count(), messages + 1);
    // The failure reaches the user as one "Query failed" report that carries the text given to
    // RAISE.
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("languages are closed")));
    // Still the 3 rows the table started with; nothing was added.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Language]")), 3);
    // The user keeps his new record to try again.
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(page.GetRecordGuid().isNull());
    QCOMPARE(page.mName->text(), QStringLiteral("Sylvan"));
    QCOMPARE(page.mHelpText->toPlainText(), QStringLiteral("Of the woods"));
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
}

void LanguagePageTest::emptyTableLeavesEditingOff()
{
    Stop();
    QString why;
    // Restarts with every language removed, the one the list hides included.
    QVERIFY2(Start(&why, QStringLiteral("DELETE FROM [info Language];")), qPrintable(why));
    DB_CustomLanguage page;
    QCOMPARE(page.mList->topLevelItemCount(), 0);
    // With no rows there is no current record, so Accept and Delete stay off until New is pressed.
    QVERIFY(page.GetRecordGuid().isNull());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    QVERIFY(page.mAcceptButton->isEnabled());
    page.mName->setText(QStringLiteral("First"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    QCOMPARE(Rows(QStringLiteral("SELECT Name FROM [info Language]")), QStringList(QStringLiteral("First")));
    QCOMPARE(Texts(page.mList), QStringList(QStringLiteral("First")));
}

void LanguagePageTest::updateKeyedOnGuidChangesOneRow()
{
    // A second row with the same texts: an update keyed on the old values would hit both.
    Stop();
    QString why;
    // A second user row, ID 2, with the stored name and help text of Thieves' Cant but a different
    // GUID.
    QVERIFY2(Start(&why, QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, HelpText, SetType) VALUES"
                                        " (2, %1, 'Thieves` Cant', 'Spoken by rogues', %2);")
                             .arg(Q(G(15)), Q(kSetUser))),
             qPrintable(why));
    DB_CustomLanguage page;
    page.mList->setCurrentItem(RowWithGuid(page.mList, kLanguageCant));
    QCOMPARE(page.GetRecordGuid(), kLanguageCant);
    // Columns 1 and 2 are read before the change so that their survival through the refresh can be
    // checked.
    const QString set = page.mList->currentItem()->text(1);
    const QString text = page.mList->currentItem()->text(2);
    QVERIFY(!set.isEmpty() && !text.isEmpty());
    page.mName->setText(QStringLiteral("Cant of Thieves"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    // The row shows the new name and keeps its other texts.
    QCOMPARE(page.mList->currentItem()->text(1), set);
    QCOMPARE(page.mList->currentItem()->text(2), text);
    // Only the row with the selected GUID has the new name; the twin keeps Thieves` Cant.
    // mid(1).chopped(1) drops the first and last character so the text matches what Rows returns.
    QCOMPARE(Rows(QStringLiteral("SELECT Guid, Name FROM [info Language] WHERE SetType=%1 ORDER BY Guid").arg(Q(kSetUser))),
             QStringList({Q(kLanguageCant).mid(1).chopped(1) + QStringLiteral("|Cant of Thieves"),
                          Q(G(15)).mid(1).chopped(1) + QStringLiteral("|Thieves` Cant")}));
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Cant of Thieves"));
}

void LanguagePageTest::listSortedWithEqualNamesInReadOrder()
{
    // Stored out of order, two of one name; the list sorts by name and keeps rows of one name
    // in the order they were read.
    Stop();
    QString why;
    QVERIFY2(Start(&why, QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, HelpText, SetType) VALUES"
                                        " (2, %1, 'Zephyr', 'Wind', %5), (3, %2, 'Twin', 'Read first', %5),"
                                        " (4, %3, 'Aquan', 'Water', %5), (5, %4, 'Twin', 'Read second', %5);")
                             .arg(Q(G(15)), Q(G(16)), Q(G(17)), Q(G(18)), Q(kSetUser))),
             qPrintable(why));
    DB_CustomLanguage page;
    page.resize(530, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList byName = {QStringLiteral("Aquan"), QStringLiteral("Common"), QStringLiteral("Thieves' Cant"),
                                QStringLiteral("Twin"),  QStringLiteral("Twin"),   QStringLiteral("Zephyr")};
    QCOMPARE(Texts(page.mList), byName);
    // The two Twin rows keep their read order, ID 3 before ID 5, as the help texts show.
    QCOMPARE(page.mList->topLevelItem(3)->text(2), QStringLiteral("Read first"));
    QCOMPARE(page.mList->topLevelItem(4)->text(2), QStringLiteral("Read second"));
    // Shipped rows greyed, the user's editable.
    for (int i = 0; i < page.mList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(page.mList->topLevelItem(i));
        QVERIFY(row != nullptr);
        // Common is the only shipped row here; every other row is the user's and must not be
        // greyed.
        const bool shipped = row->text(0) == QStringLiteral("Common");
        QCOMPARE(Greyed(row), shipped);
        QCOMPARE(DB_Records::IsUserRecordRow(row), !shipped);
    }
    // Aquan sorts first by name, so after filling it is current and loaded into the fields.
    QCOMPARE(page.mList->currentItem(), page.mList->topLevelItem(0));
    QCOMPARE(page.mName->text(), QStringLiteral("Aquan"));

    // The refilled list still sorts on a click on a column's header.
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    page.mName->setText(QStringLiteral("Merchant"));
    page.mHelpText->setPlainText(QStringLiteral("Market"));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    QHeaderView* header = page.mList->header();
    // Clicks the middle of column 2's header section to sort on the help text.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
    QCOMPARE(page.mList->sortColumn(), 2);
    // Seven rows now, Merchant included, in help-text order.
    QCOMPARE(Texts(page.mList, 2),
             QStringList({QStringLiteral("Market"), QStringLiteral("Read first"), QStringLiteral("Read second"),
                          QStringLiteral("Spoken by rogues"), QStringLiteral("The trade tongue"), QStringLiteral("Water"),
                          QStringLiteral("Wind")}));
}
