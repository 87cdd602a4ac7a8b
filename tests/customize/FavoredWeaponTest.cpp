/*
 * Drives the favoured weapon dialog for one user god against a test database that is started fresh
 * for each test. Each test checks what the two trees show and which rows of [info God Domain Feat]
 * each Add or Remove leaves behind. OpenDialog builds the dialog and sets it up for the god, and
 * ChooseWeapon selects a weapon under a kind and clicks Add. GodRows reads the god's stored rows
 * back in a fixed order, so they can be compared with texts built by Row. Each test reads the
 * table straight after acting on the dialog, so the dialog has to write as it goes, with no
 * separate save step.
 */
#include "tests/customize/FavoredWeaponTest.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/FavoredWeaponSelect.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "core/records/DRulesGuids.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>

#include <memory>

using namespace cw;

namespace {
// Braced, lower-case GUID text, the form the expected rows use so that they compare as plain
// strings with what Rows returns.
QString WeaponText(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }

// Ordering by FeatId and then WeaponId gives a stable order, and choicesWriteTheirRows sorts its
// expected rows by the feat field to follow it.
const QString kRows = QStringLiteral("SELECT DomainId, FeatId, WeaponId FROM [info God Domain Feat] WHERE GodId='%1'"
                                     " ORDER BY FeatId, WeaponId");

// Every stored row for the user god, each as DomainId|FeatId|WeaponId.
QStringList GodRows() { return Rows(kRows.arg(WeaponText(kGodUser))); }

// Every expected row is under the War domain, so callers vary only the feat and the weapon,
// including a null weapon for Any Martial Weapon.
QString Row(const QUuid& feat, const QUuid& weapon)
{
    return WeaponText(kDomainWar) + QLatin1Char('|') + WeaponText(feat) + QLatin1Char('|') + WeaponText(weapon);
}

// A fresh dialog for the user god; the window title is expected to carry the name passed here.
std::unique_ptr<FavoredWeaponSelect> OpenDialog()
{
    auto dialog = std::make_unique<FavoredWeaponSelect>(nullptr, "Favored Weapon Edit", true);
    dialog->SetupForGod(kGodUser, FCString("Old Man Willow"));
    return dialog;
}

// Selecting the row and making it current is what enables Add. QVERIFY2 returns from this helper
// only, so a missing weapon fails the test while the caller's next lines still run.
void ChooseWeapon(FavoredWeaponSelect& dialog, const QString& kind, const QString& weapon)
{
    QTreeWidgetItem* row = ChildNamed(dialog.mFromList, kind, weapon);
    QVERIFY2(row != nullptr, qPrintable(kind + QLatin1Char('/') + weapon));
    dialog.mFromList->setCurrentItem(row);
    row->setSelected(true);
    dialog.mAddButton->click();
}

// Names under one kind row, in tree order. An unknown kind gives an empty list, because the loop
// stops on a null top row.
QStringList Children(QTreeWidget* view, const QString& kind)
{
    QStringList names;
    QTreeWidgetItem* top = RowNamed(view, kind);
    for (int i = 0; top != nullptr && i < top->childCount(); ++i)
        names.append(top->child(i)->text(0));
    return names;
}
} // namespace

// Start reports through why when the test database cannot be opened, and that text becomes the
// failure message.
void FavoredWeaponTest::init()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
}

void FavoredWeaponTest::cleanup() { Stop(); }

void FavoredWeaponTest::weaponsAreListedByKind()
{
    auto dialog = OpenDialog();
    // The title is built from the name handed to SetupForGod.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select favored weapon(s) for Old Man Willow"));
    QCOMPARE(Texts(dialog->mFromList),
             QStringList({QStringLiteral("Martial"), QStringLiteral("Exotic"), QStringLiteral("Simple")}));
    // The waraxe under every kind, the bastard sword also as martial; a weapon acting as another is left out.
    QCOMPARE(Children(dialog->mFromList, QStringLiteral("Simple")),
             QStringList({QStringLiteral("Club"), QStringLiteral("Waraxe, Dwarven")}));
    QCOMPARE(Children(dialog->mFromList, QStringLiteral("Martial")),
             QStringList({QStringLiteral("Any Martial Weapon"), QStringLiteral("Longsword"), QStringLiteral("Sword, Bastard"),
                          QStringLiteral("Waraxe, Dwarven")}));
    QCOMPARE(Children(dialog->mFromList, QStringLiteral("Exotic")),
             QStringList({QStringLiteral("Spiked Chain"), QStringLiteral("Sword, Bastard"), QStringLiteral("Waraxe, Dwarven")}));
    // A god without War rows starts empty with every weapon usable.
    QCOMPARE(dialog->mToList->topLevelItemCount(), 0);
    QVERIFY(!Greyed(ChildNamed(dialog->mFromList, QStringLiteral("Martial"), QStringLiteral("Longsword"))));
    // Nothing is selected yet, so both buttons start off.
    QVERIFY(!dialog->mAddButton->isEnabled());
    QVERIFY(!dialog->mRemoveButton->isEnabled());
    // A kind row cannot be added.
    dialog->mFromList->setCurrentItem(RowNamed(dialog->mFromList, QStringLiteral("Simple")));
    QVERIFY(!dialog->mAddButton->isEnabled());
}

void FavoredWeaponTest::choicesWriteTheirRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("weapon");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a simple weapon: Weapon Focus alone")
        << QStringLiteral("Simple") << QStringLiteral("Club") << QStringList(Row(kFeatWeaponFocus, kWeaponClub));
    QTest::newRow("the waraxe as simple: Weapon Focus alone") << QStringLiteral("Simple") << QStringLiteral("Waraxe, Dwarven")
                                                              << QStringList(Row(kFeatWeaponFocus, kWeaponDwarvenWaraxe));
    QTest::newRow("a martial weapon and its proficiency")
        << QStringLiteral("Martial") << QStringLiteral("Longsword")
        << QStringList({Row(kFeatMartialWeaponProf, kWeaponLongsword), Row(kFeatWeaponFocus, kWeaponLongsword)});
    QTest::newRow("an exotic weapon and its proficiency")
        << QStringLiteral("Exotic") << QStringLiteral("Spiked Chain")
        << QStringList({Row(kFeatWeaponFocus, kWeaponChain), Row(kFeatExoticWeaponProf, kWeaponChain)});
    QTest::newRow("any martial weapon: two rows without a weapon")
        << QStringLiteral("Martial") << QStringLiteral("Any Martial Weapon")
        << QStringList({Row(kFeatMartialWeaponProf, QUuid()), Row(kFeatWeaponFocus, QUuid())});
}

void FavoredWeaponTest::choicesWriteTheirRows()
{
    QFETCH(QString, kind);
    QFETCH(QString, weapon);
    QFETCH(QStringList, rows);
    // Expected rows are ordered by their second field, the feat, to match the query's ORDER BY
    // FeatId. Every case has distinct feats, so the order of weapons never decides anything.
    std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) { return a.section('|', 1) < b.section('|', 1); });
    auto dialog = OpenDialog();
    ChooseWeapon(*dialog, kind, weapon);
    QStringList stored = GodRows();
    QCOMPARE(stored, rows);
    // The chosen list shows the weapon once, and its source row turns greyed so it cannot be added
    // twice.
    QCOMPARE(Texts(dialog->mToList), QStringList(weapon));
    QVERIFY(Greyed(ChildNamed(dialog->mFromList, kind, weapon)));
    QVERIFY(!dialog->mAddButton->isEnabled());
    // Removing takes exactly those rows.
    dialog->mToList->topLevelItem(0)->setSelected(true);
    dialog->mToList->setCurrentItem(dialog->mToList->topLevelItem(0));
    QVERIFY(dialog->mRemoveButton->isEnabled());
    dialog->mRemoveButton->click();
    // Both rows of a martial or exotic choice go with a single Remove.
    QVERIFY(GodRows().isEmpty());
    QCOMPARE(dialog->mToList->topLevelItemCount(), 0);
    QVERIFY(!Greyed(ChildNamed(dialog->mFromList, kind, weapon)));
}

void FavoredWeaponTest::anyMartialWeaponOpensAsAny()
{
    {
        auto dialog = OpenDialog();
        ChooseWeapon(*dialog, QStringLiteral("Martial"), QStringLiteral("Any Martial Weapon"));
    }
    // The first dialog is destroyed at the end of the inner block, yet its two rows remain,
    // because it wrote them when Add was clicked.
    QCOMPARE(GodRows().size(), 2);
    auto dialog = OpenDialog();
    // Reopened, the two weaponless rows show as a single entry named Any, and only that source row
    // is greyed.
    QCOMPARE(Texts(dialog->mToList), QStringList(QStringLiteral("Any")));
    QVERIFY(Greyed(ChildNamed(dialog->mFromList, QStringLiteral("Martial"), QStringLiteral("Any Martial Weapon"))));
    QVERIFY(!Greyed(ChildNamed(dialog->mFromList, QStringLiteral("Martial"), QStringLiteral("Longsword"))));
}

void FavoredWeaponTest::storedRowsOpenAsTheirKind_data()
{
    QTest::addColumn<QStringList>("feats");
    QTest::addColumn<QUuid>("weapon");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("greyedUnder");
    const QString focus = WeaponText(kFeatWeaponFocus);
    QTest::newRow("martial with its proficiency") << QStringList({focus, WeaponText(kFeatMartialWeaponProf)}) << kWeaponLongsword
                                                  << QStringLiteral("Longsword") << QStringLiteral("Martial");
    QTest::newRow("waraxe as exotic") << QStringList({focus, WeaponText(kFeatExoticWeaponProf)}) << kWeaponDwarvenWaraxe
                                      << QStringLiteral("Waraxe, Dwarven") << QStringLiteral("Exotic");
    QTest::newRow("waraxe as simple") << QStringList(focus) << kWeaponDwarvenWaraxe << QStringLiteral("Waraxe, Dwarven")
                                      << QStringLiteral("Simple");
    // Weapon Focus alone on the longsword, a martial weapon, lacks the proficiency row that marks
    // it martial, so nothing is listed.
    QTest::newRow("focus without proficiency is hidden") << QStringList(focus) << kWeaponLongsword << QString() << QString();
    QTest::newRow("a weapon of no table is hidden") << QStringList(focus) << kWeaponGone << QString() << QString();
}

void FavoredWeaponTest::storedRowsOpenAsTheirKind()
{
    QFETCH(QStringList, feats);
    QFETCH(QUuid, weapon);
    QFETCH(QString, shown);
    QFETCH(QString, greyedUnder);
    // The feat texts are already braced GUID texts and are quoted by hand in the statement, while
    // the other values go through Q.
    for (const QString& feat : feats)
        QVERIFY(Exec(
            QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES (%1, %2, '%3', %4)")
                .arg(Q(kGodUser), Q(kDomainWar), feat, Q(weapon))));
    auto dialog = OpenDialog();
    // A hidden case lists nothing.
    QCOMPARE(Texts(dialog->mToList), shown.isEmpty() ? QStringList() : QStringList(shown));
    for (const QString& kind : {QStringLiteral("Simple"), QStringLiteral("Martial"), QStringLiteral("Exotic")}) {
        // For hidden cases the longsword is probed instead. ChildNamed gives null where the weapon
        // is not under that kind, and those kinds are skipped; with greyedUnder empty, no kind may
        // be greyed.
        QTreeWidgetItem* row = ChildNamed(dialog->mFromList, kind, shown.isEmpty() ? QStringLiteral("Longsword") : shown);
        if (row != nullptr)
            QCOMPARE(Greyed(row), kind == greyedUnder);
    }
}

void FavoredWeaponTest::refusedWriteChangesNoList()
{
    Stop();
    QString why;
    // The proficiency row is refused after the Weapon Focus row went in.
    QVERIFY2(Start(&why, QStringLiteral("CREATE TRIGGER NoProficiency BEFORE INSERT ON [info God Domain Feat]"
                                        " WHEN NEW.FeatId=%1 BEGIN SELECT RAISE(ABORT, 'no proficiency'); END;")
                             .arg(Q(kFeatMartialWeaponProf))),
             qPrintable(why));
    auto dialog = OpenDialog();
    // Counting the reports first lets the check below see exactly one new message, the one that
    // carries the trigger's text.
    const int messages = Reports().count();
    ChooseWeapon(*dialog, QStringLiteral("Martial"), QStringLiteral("Longsword"));
    QCOMPARE(Reports().count(), messages + 1);
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("no proficiency")));
    // The Weapon Focus row that went in before the refused proficiency row is not left behind
    // either.
    QVERIFY(GodRows().isEmpty());
    QCOMPARE(dialog->mToList->topLevelItemCount(), 0);
    QVERIFY(!Greyed(ChildNamed(dialog->mFromList, QStringLiteral("Martial"), QStringLiteral("Longsword"))));
    // A simple weapon still goes in.
    ChooseWeapon(*dialog, QStringLiteral("Simple"), QStringLiteral("Club"));
    // Club needs only Weapon Focus, which the trigger lets through, so the dialog still works
    // after a refusal.
    QCOMPARE(GodRows(), QStringList(Row(kFeatWeaponFocus, kWeaponClub)));
}
