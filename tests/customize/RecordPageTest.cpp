/*
 * Checks on the bundled database what every record page of the customisation window does alike, by
 * opening a DB_Window and clicking each entry of its frame list in turn. Entries whose page is not
 * a DB_RecordPage are skipped, and each test counts the record pages it reaches. Reports() keeps
 * the messages the pages raise and answers each one from the answers queued with answerNext, so a
 * test queues an answer, acts, then reads the count and the last message. init starts the bundled
 * rules for every test, and cleanup drops unused answers before stopping.
 */
#include "tests/customize/RecordPageTest.h"

#include "tests/common/ClickRow.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomArmor.h"
#include "Customize/D_UI/DB_CustomArt.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "Customize/D_UI/DB_CustomGem.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "Customize/D_UI/DB_CustomGoods.h"
#include "Customize/D_UI/DB_CustomLanguage.h"
#include "Customize/D_UI/DB_CustomMagicItem.h"
#include "Customize/D_UI/DB_CustomSkill.h"
#include "Customize/D_UI/DB_CustomSpell.h"
#include "Customize/D_UI/DB_CustomTemplate.h"
#include "Customize/D_UI/DB_CustomWeapon.h"
#include "Customize/D_UI/DB_RecordPage.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"
#include "tests/common/ReportRecorder.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

using namespace cw;

void RecordPageTest::init()
{
    QString why;
    // Any failure to start is reported with the reason StartBundled wrote into why.
    QVERIFY2(StartBundled(&why), qPrintable(why));
}

void RecordPageTest::cleanup()
{
    // An answer left unused would otherwise answer the first question of the next test.
    Reports().answers.clear();
    Stop();
}

void RecordPageTest::shippedRecordsStayOnEveryPage()
{
    DB_Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both tests call PostShowSetup only once the window is exposed.
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    int pages = 0;
    for (int kindRow = 0; kindRow < frame->mFrameList->count(); ++kindRow) {
        const QString kind = frame->mFrameList->item(kindRow)->text();
        QVERIFY2(ClickRow(frame->mFrameList, frame->mFrameList->item(kindRow)), qPrintable(kind));
        // The wait cursor of the switch is over once the page shows, whatever the page.
        QVERIFY2(QApplication::overrideCursor() == nullptr, qPrintable(kind));
        // GetPage of the current page is cast, so non-record pages come back null and are skipped
        // below.
        auto* page = dynamic_cast<DB_RecordPage*>(frame->GetPage(frame->GetCurrentPage()));
        if (page == nullptr)
            continue;
        ++pages;
        // Every bundled record is shipped.
        QTreeWidgetItem* row = page->mList->topLevelItem(0);
        QVERIFY2(row != nullptr, qPrintable(kind));
        QVERIFY2(ClickRow(page->mList, row), qPrintable(kind));
        const QUuid shown = page->GetRecordGuid();
        QVERIFY2(!shown.isNull(), qPrintable(kind));
        // Edit mode 1 is what a page shows for an existing record; the New button below switches
        // it to 0.
        QCOMPARE(page->GetEditMode(), 1);
        QVERIFY2(!page->GetEditable(), qPrintable(kind));
        QVERIFY2(!page->mDeleteButton->isEnabled(), qPrintable(kind));
        QVERIFY2(!page->mAcceptButton->isEnabled(), qPrintable(kind));

        // Remove reached without its button asks nothing and removes nothing, whatever the
        // answer would be.
        const int rows = page->mList->topLevelItemCount();
        const int messages = Reports().count();
        // Yes is queued so that a question, if slot_delete asked one, would go on to remove the
        // record; the unchanged count, rows and Guid prove it asked nothing.
        Reports().answerNext(QMessageBox::Yes);
        page->slot_delete();
        // Cleared at once, so that the unused Yes cannot answer a later question in this loop.
        Reports().answers.clear();
        QVERIFY2(Reports().count() == messages, qPrintable(kind));
        QVERIFY2(page->mList->topLevelItemCount() == rows, qPrintable(kind));
        QVERIFY2(page->GetRecordGuid() == shown, qPrintable(kind));

        // New: an empty record to type, nothing to remove; another row shows its record again.
        QTest::mouseClick(page->mNewButton, Qt::LeftButton);
        QCOMPARE(page->GetEditMode(), 0);
        QVERIFY2(page->GetRecordGuid().isNull(), qPrintable(kind));
        QVERIFY2(!page->mDeleteButton->isEnabled(), qPrintable(kind));
        QVERIFY2(page->mAcceptButton->isEnabled(), qPrintable(kind));
        // Needs a second top-level row; its Guid must differ from the first row's.
        QVERIFY2(ClickRow(page->mList, page->mList->topLevelItem(1)), qPrintable(kind));
        QCOMPARE(page->GetEditMode(), 1);
        QVERIFY2(!page->GetRecordGuid().isNull() && page->GetRecordGuid() != shown, qPrintable(kind));
        QVERIFY2(!page->mAcceptButton->isEnabled(), qPrintable(kind));
    }
    // Armor, shields, weapons, magic items, goods, art objects, gems, spells, feats, skills,
    // gods, domains, languages and templates.
    QCOMPARE(pages, 14);
}

namespace {

// A user's record in each table a record page lists: a copy of a shipped one.
QString UserCopies()
{
    // One table per record page, fourteen in all, matching the count the tests expect.
    const QStringList tables = {QStringLiteral("[info Armor]"),    QStringLiteral("[info Shield]"),
                                QStringLiteral("[info Weapons]"),  QStringLiteral("[info Wondrous Items]"),
                                QStringLiteral("[info Goods]"),    QStringLiteral("[info Art Objects]"),
                                QStringLiteral("[info Gem]"),      QStringLiteral("[info Spell]"),
                                QStringLiteral("[info Feat]"),     QStringLiteral("[info Skill]"),
                                QStringLiteral("[info God]"),      QStringLiteral("[info Domain]"),
                                QStringLiteral("[info Language]"), QStringLiteral("[info Template]")};
    QString sql;
    int n = 0;
    for (const QString& table : tables) {
        // n is incremented before use and zero-padded to 12 decimal digits, so the first table
        // gets {3f570000-0000-4000-8000-000000000001} and the fourteenth ends in 000000000014.
        const QString guid = QStringLiteral("{3f570000-0000-4000-8000-%1}").arg(++n, 12, 10, QLatin1Char('0'));
        // For each table, one row is copied into a temp table and given the new Guid, a "Test "
        // prefix on its Name and the user set type, then inserted back. The temp table is dropped
        // each time so the next table can create it under the same name. SELECT * keeps the copied
        // row's columns in the source order for the INSERT.
        sql += QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE Guid<>'{00000000-0000-0000-0000-000000000000}' "
                              "LIMIT 1;\n"
                              "UPDATE temp.copied SET Guid='%2', Name='Test ' || Name, SetType=%3;\n"
                              "INSERT INTO %1 SELECT * FROM temp.copied;\nDROP TABLE temp.copied;\n")
                   .arg(table, guid, Q(kSetUser));
    }
    return sql;
}

QTreeWidgetItem* UserRow(QTreeWidget* list)
{
    // The iterator visits every item, children included, in tree order, and the first user record
    // row found is returned; the result is null when the list has none.
    for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it)
        if (DB_Records::IsUserRecordRow(dynamic_cast<UIItemBase*>(*it)))
            return *it;
    return nullptr;
}

// What the question must say for the records of a page: what documents lose with them.
struct Loss
{
    // Tells whether a page is the one this entry describes.
    std::function<bool(DB_RecordPage*)> is;
    // Text the deletion question must contain for that page.
    QString says;
};

template <class Page> std::function<bool(DB_RecordPage*)> PageOf()
{
    // True for a page of type Page or of any type derived from it. That is why a derived page must
    // come before its base in the list that find_if searches.
    return [](DB_RecordPage* page) { return dynamic_cast<Page*>(page) != nullptr; };
}

} // namespace

void RecordPageTest::removalSaysWhatDocumentsLose()
{
    QString why;
    // The copies from UserCopies are run on top of the bundled database, giving every record page
    // one user record to remove.
    QVERIFY2(StartBundled(&why, UserCopies()), qPrintable(why));
    // The feat and template pages read their records from the maps of the rules started.
    Feat::reloadMap();
    Template::reloadMap();
    // The derived pages first: a shield page is an armour page, a gem page an art page.
    const QList<Loss> losses = {
        {PageOf<DB_CustomShield>(), QStringLiteral("Characters and monsters that carry this item lose it")},
        {PageOf<DB_CustomArmor>(), QStringLiteral("Characters and monsters that carry this item lose it")},
        {PageOf<DB_CustomWeapon>(), QStringLiteral("Characters and monsters that carry this item lose it")},
        {PageOf<DB_CustomGoods>(), QStringLiteral("Characters and monsters that carry this item lose it")},
        {PageOf<DB_CustomMagicItem>(), QStringLiteral("keep their own copy of it")},
        {PageOf<DB_CustomGem>(), QStringLiteral("keep their own copy of it")},
        {PageOf<DB_CustomArt>(), QStringLiteral("keep their own copy of it")},
        {PageOf<DB_CustomSpell>(), QStringLiteral("Characters and monsters that know or have prepared this spell lose it")},
        {PageOf<DB_CustomFeat>(), QStringLiteral("Characters and monsters that have this feat lose it")},
        {PageOf<DB_CustomSkill>(), QStringLiteral("lose their ranks in this skill")},
        {PageOf<DB_CustomGod>(), QStringLiteral("Characters and monsters that worship this god lose their deity, the domains "
                                                "they chose for him and the feats he granted")},
        {PageOf<DB_CustomDomain>(), QStringLiteral("Characters and monsters that have this domain lose it")},
        {PageOf<DB_CustomLanguage>(), QStringLiteral("Characters, monsters and races that speak this language lose it")},
        {PageOf<DB_CustomTemplate>(), QStringLiteral("Characters and monsters with this template lose it")},
    };

    DB_Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    int pages = 0;
    for (int kindRow = 0; kindRow < frame->mFrameList->count(); ++kindRow) {
        const QString kind = frame->mFrameList->item(kindRow)->text();
        QVERIFY2(ClickRow(frame->mFrameList, frame->mFrameList->item(kindRow)), qPrintable(kind));
        auto* page = dynamic_cast<DB_RecordPage*>(frame->GetPage(frame->GetCurrentPage()));
        if (page == nullptr)
            continue;
        ++pages;
        // The first matching entry wins, so a shield page matches the shield entry before the
        // armour entry.
        const auto loss = std::find_if(losses.begin(), losses.end(), [page](const Loss& l) { return l.is(page); });
        QVERIFY2(loss != losses.end(), qPrintable(kind));
        // The user row is the "Test " copy, the only row UserCopies added.
        QTreeWidgetItem* row = UserRow(page->mList);
        QVERIFY2(row != nullptr, qPrintable(kind));
        QVERIFY2(ClickRow(page->mList, row), qPrintable(kind));
        // Unlike a shipped row, a user row is editable and its Delete button is enabled.
        QVERIFY2(page->GetEditable() && page->mDeleteButton->isEnabled(), qPrintable(kind));
        const QUuid shown = page->GetRecordGuid();

        // No keeps the record; the question said what documents lose.
        const int messages = Reports().count();
        // No is queued before the click, so the single question is answered No and the record
        // stays.
        Reports().answerNext(QMessageBox::No);
        QTest::mouseClick(page->mDeleteButton, Qt::LeftButton);
        QVERIFY2(Reports().count() == messages + 1, qPrintable(kind));
        const FCReport::Message& question = Reports().messages.last();
        QCOMPARE(question.title, QStringLiteral("Item deletion confirmation"));
        QVERIFY2(question.text.startsWith(QStringLiteral("You are about to remove this item from the database permanently.")),
                 qPrintable(question.text));
        QVERIFY2(question.text.contains(loss->says), qPrintable(kind + QStringLiteral(": ") + question.text));
        QVERIFY2(question.text.endsWith(QStringLiteral("Are you sure?")), qPrintable(question.text));
        // No is the default button, so the question keeps the record unless Yes is chosen.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        // After No, the user row is still listed.
        QVERIFY2(UserRow(page->mList) != nullptr, qPrintable(kind));
        QVERIFY2(!shown.isNull(), qPrintable(kind));
    }
    QCOMPARE(pages, 14);
    // The next test's rules without the copies.
    QVERIFY2(StartBundled(&why), qPrintable(why));
    Feat::reloadMap();
    Template::reloadMap();
}
