/*
 * Checks the skill and feat pages of the customize window against the bundled rules database. Each
 * test starts from a freshly started bundled database in init and stops it in cleanup. The tests
 * compare what the pages list with counts and joins run directly on the same tables. The
 * screenshots test restarts the database with extra user rows so that a skill with sub-skills and
 * a feat with prerequisites are on show.
 */
#include "tests/customize/BundledSkillFeatTest.h"

#include "tests/common/Settle.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "Customize/D_UI/DB_CustomSkill.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"

#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

using namespace cw;

namespace {

// Joins each top-level row's first two columns as "name|kind" and sorts the result, so comparisons
// do not depend on the order the view uses; child rows are not included.
QStringList ListedRows(QTreeWidget* view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + QLatin1Char('|') + view->topLevelItem(i)->text(1);
    rows.sort();
    return rows;
}

} // namespace

void BundledSkillFeatTest::init()
{
    QString why;
    QVERIFY2(StartBundled(&why), qPrintable(why));
    // Feat's map is reloaded after every start, and screenshots repeats the same pair after its
    // restart, so the feat page reads the database that was just started.
    Feat::reloadMap();
}

void BundledSkillFeatTest::cleanup() { Stop(); }

void BundledSkillFeatTest::kindsOpenTheirPages()
{
    // Both kinds must be present under these Ids, because the final check below expects the
    // current page to be 8, the Id of Feats.
    QCOMPARE(Rows(QStringLiteral("SELECT Id, Name FROM [types House Rule Frames] WHERE Id IN (8, 9) ORDER BY Id")),
             QStringList({QStringLiteral("8|Feats"), QStringLiteral("9|Skills")}));
    DB_Window window;
    DB_WindowFrame* frame = window.GetFrame();
    // value(0) yields a null item if the kind is missing, so the page check below fails instead of
    // the lookup crashing.
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Skills"), Qt::MatchExactly).value(0));
    QVERIFY(qobject_cast<DB_CustomSkill*>(frame->GetPage(DB_WindowFrame::kPageSkills)) != nullptr);
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Feats"), Qt::MatchExactly).value(0));
    QVERIFY(qobject_cast<DB_CustomFeat*>(frame->GetPage(DB_WindowFrame::kPageFeats)) != nullptr);
    // The last kind chosen was Feats, so the current page is its frame Id, 8, as confirmed by the
    // first query.
    QCOMPARE(frame->GetCurrentPage(), 8);
}

void BundledSkillFeatTest::skillsWithSubSkillsAndClassSkills()
{
    DB_CustomSkill page;
    // The row with the null GUID is not counted, so the list must show exactly the real skills.
    const int skills = Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill] WHERE Guid<>%1").arg(Q(QUuid())));
    // A floor on the count guards against an empty or truncated database, which would make the
    // count check below trivially true.
    QVERIFY(skills >= 39);
    QCOMPARE(page.mList->topLevelItemCount(), skills);
    // Craft's children must equal its sub-skill rows, found by joining the sub-skill table to the
    // skill named Craft.
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Craft"))->childCount(),
             Count(QStringLiteral(
                 "SELECT COUNT(*) FROM [info Skill Sub] s JOIN [info Skill] k ON k.Guid=s.Guid WHERE k.NAME='Craft'")));
    QVERIFY(RowNamed(page.mList, QStringLiteral("Knowledge"))->childCount() >= 11);

    // Choosing a skill fills mToList with its usability rows, which ListedRows flattens to
    // "class|kind".
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Climb")));
    const QStringList climb = ListedRows(page.mToList);
    QVERIFY(climb.contains(QStringLiteral("Barbarian|Class Skill")));
    QVERIFY(climb.contains(QStringLiteral("Fighter|Class Skill")));
    QVERIFY(!climb.contains(QStringLiteral("Wizard|Class Skill")));
    // Every knowledge is the wizard's; the cleric has some of them.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Knowledge")));
    QVERIFY(ListedRows(page.mToList).contains(QStringLiteral("Wizard|Class Skill")));
    page.mList->setCurrentItem(ChildNamed(page.mList, QStringLiteral("Knowledge"), QStringLiteral("Religion")));
    QVERIFY(ListedRows(page.mToList).contains(QStringLiteral("Cleric|Class Skill")));
    // A discipline's own skills.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Spot")));
    QVERIFY(ListedRows(page.mToList).contains(QStringLiteral("Psion (Seer)|Class Skill")));
    // No usability row may name a class or a skill that is missing, because such a row could not
    // be listed against either.
    QCOMPARE(Count(QStringLiteral(
                 "SELECT COUNT(*) FROM [info Class Skill Usability] WHERE ClassId NOT IN (SELECT Guid FROM [info Class])"
                 " OR SkillId NOT IN (SELECT Guid FROM [info Skill])")),
             0);
}

void BundledSkillFeatTest::shippedFeatsShowTheirPrerequisites()
{
    // Every requirement row names rows that are there, so every one is listed.
    QCOMPARE(
        Count(QStringLiteral(
            "SELECT COUNT(*) FROM [info Feat Requirements] r JOIN [info Skill] s ON r.SkillId=s.Guid JOIN [info Feat] d ON r.FeatId=d.Guid"
            " JOIN [types Abilities] a ON r.Ability=a.Id JOIN [types Feat Requirements] t ON r.Type=t.Id JOIN [info Feat] f ON r.Id=f.Guid"
            " JOIN [info Class] c ON r.Class=c.Guid")),
        Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat Requirements]")));
    QVERIFY(Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat Requirements]")) > 500);
    DB_CustomFeat page;
    // Every feat's kind, stacking and target are rows of their tables, so every feat is listed.
    QCOMPARE(page.mFeatList->topLevelItemCount(),
             Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat] WHERE Guid<>%1").arg(Q(QUuid()))));
    page.mFeatList->setCurrentItem(RowNamed(page.mFeatList, QStringLiteral("Cleave")));
    // Cleave is a shipped record, so the page reports it as not editable.
    QVERIFY(!page.GetEditable());
    QCOMPARE(ListedRows(page.mReqList),
             QStringList({QStringLiteral("Ability|Strength (13)"), QStringLiteral("Feat|Power Attack")}));
    page.mFeatList->setCurrentItem(RowNamed(page.mFeatList, QStringLiteral("Energy Substitution")));
    // The message lists every requirement row, so a failure shows what was listed in place of the
    // expected skill.
    QVERIFY2(ListedRows(page.mReqList).contains(QStringLiteral("Skill|Knowledge (Arcana) (5)")),
             qPrintable(ListedRows(page.mReqList).join(QLatin1Char(';'))));
}

void BundledSkillFeatTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // A skill of the user's with a sub-skill and usability rows, and a feat of the user's that
    // asks for it, among the bundled records.
    const QUuid skill = G(70);
    const QUuid sub = G(71);
    const QUuid feat = G(72);
    const QString none = Q(QUuid());
    // Multi-argument arg fills the placeholders in number order: %1 is the skill, %2 the user set,
    // %3 the Rigging sub-skill, %4 the null GUID, %5 the Navigation sub-skill and %6 the Psion
    // class. The last insert gives a class row, Psion, whose SubId is a discipline.
    QString sql =
        QStringLiteral("INSERT INTO [info Skill] (Guid, NAME, IsMulti, StatId, Untrain, ACPen, NPACPen, HelpText, SetType)"
                       " VALUES (%1, 'Seamanship', 1, 4, 1, 1, 0, 'Handling ships in wind and weather.', %2);"
                       "INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, HelpText, SetType) VALUES"
                       " (%1, %3, 'Rigging', 'Sails and ropes.', %2), (%1, %5, 'Navigation', 'Stars and charts.', %2);"
                       "INSERT INTO [info Class Skill Usability] (ClassId, SubId, SkillId, SubSkillId, Usability)"
                       " SELECT Guid, %4, %1, %4, 1 FROM [info Class] WHERE Name IN ('Ranger', 'Rogue', 'Commoner');"
                       "INSERT INTO [info Class Skill Usability] (ClassId, SubId, SkillId, SubSkillId, Usability)"
                       " SELECT Guid, %4, %1, %4, 0 FROM [info Class] WHERE Name='Monk';"
                       "INSERT INTO [info Class Skill Usability] (ClassId, SubId, SkillId, SubSkillId, Usability)"
                       " SELECT %6, Guid, %1, %4, 1 FROM [info Psion Disciplines] WHERE NickName='Nomad';")
            .arg(Q(skill), Q(kSetUser), Q(sub), none, Q(G(73)), Q(kClassPsion));
    // Here %3 is the null GUID, %4 the Seamanship skill and %5 its Rigging sub-skill, so the first
    // requirement row asks for that sub-skill. The Dodge select adds one more row for each feat
    // named Dodge.
    sql += QStringLiteral(
               "INSERT INTO [info Feat] (Guid, Name, Type, StackType, Target, Description, SetType) VALUES"
               " (%1, 'Reef Runner', 0, 0, 0, 'You move over rigging and reef as if on open ground.', %2);"
               "INSERT INTO [info Feat Requirements] (Id, Type, Ability, Data, SubData, FeatId, SkillId, Class, DataGuid)"
               " VALUES (%1, 1, -1, 4, 0, %3, %4, %3, %5), (%1, 4, 1, 13, 0, %3, %3, %3, %3), (%1, 2, -1, 2, 0, %3, %3, %3, %3);"
               "INSERT INTO [info Feat Requirements] (Id, Type, Ability, Data, SubData, FeatId, SkillId, Class, DataGuid)"
               " SELECT %1, 0, -1, 0, 0, Guid, %3, %3, %3 FROM [info Feat] WHERE Name='Dodge';"
               "INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) SELECT Guid, %1 FROM [info Class] WHERE Name='Fighter';")
               .arg(Q(feat), Q(kSetUser), none, Q(skill), Q(sub));
    // The extra rows go in as the database starts, so the running database is stopped first and
    // the feat map is reloaded afterwards.
    Stop();
    QString why;
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));
    Feat::reloadMap();

    DB_Window window;
    window.resize(980, 700);
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Skills"), Qt::MatchExactly).value(0));
    auto* skills = qobject_cast<DB_CustomSkill*>(frame->GetPage(DB_WindowFrame::kPageSkills));
    QVERIFY(skills != nullptr);
    QTreeWidgetItem* seamanship = RowNamed(skills->mList, QStringLiteral("Seamanship"));
    QVERIFY(seamanship != nullptr);
    seamanship->setExpanded(true);
    skills->mList->setCurrentItem(seamanship);
    // Scrolling to the second child keeps both sub-skills in the picture.
    skills->mList->scrollToItem(seamanship->child(1));
    // Five usability rows were inserted: Ranger, Rogue and Commoner, then the Monk, then the Psion
    // row for the Nomad discipline.
    QCOMPARE(skills->mToList->topLevelItemCount(), 5);
    QTreeWidgetItem* rogue = nullptr;
    // Psion is expanded to show its disciplines, and Rogue is kept so it can be selected as the
    // highlighted class.
    for (int i = 0; i < skills->mFromList->topLevelItemCount(); ++i)
        if (skills->mFromList->topLevelItem(i)->text(0) == QLatin1String("Psion"))
            skills->mFromList->topLevelItem(i)->setExpanded(true);
        else if (skills->mFromList->topLevelItem(i)->text(0) == QLatin1String("Rogue"))
            rogue = skills->mFromList->topLevelItem(i);
    QVERIFY(rogue != nullptr);
    skills->mFromList->setCurrentItem(rogue);
    skills->mFromList->scrollToItem(rogue);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-skill-page.png"))));

    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Feats"), Qt::MatchExactly).value(0));
    auto* feats = qobject_cast<DB_CustomFeat*>(frame->GetPage(DB_WindowFrame::kPageFeats));
    QVERIFY(feats != nullptr);
    QTreeWidgetItem* runner = RowNamed(feats->mFeatList, QStringLiteral("Reef Runner"));
    QVERIFY(runner != nullptr);
    feats->mFeatList->setCurrentItem(runner);
    feats->mFeatList->scrollToItem(runner);
    // There are three requirement rows from the VALUES list plus the one selected for Dodge, which
    // assumes exactly one feat has that name.
    QCOMPARE(feats->mReqList->topLevelItemCount(), 4);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-feat-page.png"))));
    // The second tab of the auxiliary tab widget is shown for the third picture.
    feats->mAuxTab->setCurrentIndex(1);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-feat-classes.png"))));
}
