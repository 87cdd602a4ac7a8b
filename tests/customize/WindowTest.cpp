/*
 * Drives the customisation window through Qt Test. Each test builds a DB_Window over the database
 * that init opens with Start and cleanup closes with Stop, chooses kinds in the frame's kinds
 * list, and checks which pages the frame has made, shown and sized. Pages are fetched by their
 * kPage ids through GetPage, and a null result means that page was never made. The Escape and
 * close tests queue an answer with Reports().answerNext before the key press, so the question the
 * window raises gets that answer. They then count the recorded reports and read the stored rows to
 * see what was kept.
 */
#include "tests/customize/WindowTest.h"

#include "tests/common/ClickRow.h"
#include "tests/common/ReportRecorder.h"
#include "tests/customize/ClassRows.h"
#include "tests/common/Settle.h"
#include "tests/customize/CustomizeWorld.h"
#include "tests/customize/SkillFeatRows.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomClass.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "Customize/D_UI/DB_RecordPage.h"
#include "app/host/MainWindow.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "editor/common/Util.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;

namespace {
// Makes the kind row whose text matches name exactly the current item. The check fails when the
// name is missing or appears twice. QVERIFY2 returns from this helper only, so the calling test
// carries on after a failure, marked as failed.
void ChooseKind(DB_WindowFrame* frame, const QString& name)
{
    const QList<QListWidgetItem*> found = frame->mFrameList->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    frame->mFrameList->setCurrentItem(found.first());
}

// Compares every page the frame has made, hidden ones included, with the size of the page area
// mLocFrame. Ids with no page made yet are skipped.
void ExpectPagesSized(DB_WindowFrame* frame)
{
    for (int id = 0; id < DB_WindowFrame::kPageCount; ++id)
        if (DB_Frame* page = frame->GetPage(id))
            QCOMPARE(page->size(), frame->mLocFrame->size());
}
} // namespace

void WindowTest::init()
{
    QString why;
    // Every test starts on a fresh database, and the reason Start gives for failing is printed
    // with the failure.
    QVERIFY2(Start(&why), qPrintable(why));
}

void WindowTest::cleanup()
{
    // A window a failed test left open would be the next test's window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<DB_Window*>(top))
            delete window;
    // No step may leave a busy cursor behind. This is checked before the database is stopped.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    Stop();
    // Some tests read the feats and classes of their own rows: the next reads its database's.
    Feat::reloadMap();
    Class::reloadMap();
}

// Instance points at the newest window. It is null before any window exists, and it goes null only
// when the window it points at is destroyed.
void WindowTest::instanceFollowsTheWindow()
{
    // Null here because cleanup deletes any DB_Window a previous test left open.
    QCOMPARE(DB_Window::Instance(), nullptr);
    auto first = std::make_unique<DB_Window>();
    QCOMPARE(DB_Window::Instance(), first.get());
    QCOMPARE(first->windowTitle(), QStringLiteral("Customization"));
    QVERIFY(!first->getHasChanged());
    // A second window takes the place; the first going does not clear it.
    auto second = std::make_unique<DB_Window>();
    QCOMPARE(DB_Window::Instance(), second.get());
    first.reset();
    QCOMPARE(DB_Window::Instance(), second.get());
    second.reset();
    QCOMPARE(DB_Window::Instance(), nullptr);
}

void WindowTest::firstKindByNameIsShown()
{
    DB_Window window;
    DB_WindowFrame* frame = window.GetFrame();
    QStringList kinds;
    for (int i = 0; i < frame->mFrameList->count(); ++i)
        kinds.append(frame->mFrameList->item(i)->text());
    // The kinds come out sorted by name, so the frame opens on Domains, the first of them.
    QCOMPARE(kinds, QStringList({QStringLiteral("Domains"), QStringLiteral("Gods"), QStringLiteral("Languages"),
                                 QStringLiteral("Spells of Tomorrow")}));
    QCOMPARE(frame->GetCurrentPage(), 11);
    auto* domains = qobject_cast<DB_CustomDomain*>(frame->GetPage(DB_WindowFrame::kPageDomains));
    QVERIFY(domains != nullptr);
    QCOMPARE(domains->parentWidget(), frame->mLocFrame);
    QVERIFY(!domains->isHidden());
    // Pages are made when their kind is chosen: only Domains exists, parented to the page area,
    // and Gods is still null.
    QCOMPARE(frame->GetPage(DB_WindowFrame::kPageGods), nullptr);
    // The page shows the first domain by name.
    QCOMPARE(domains->mList->currentItem()->text(0), QStringLiteral("Dreams"));
}

// Choosing another kind hides a page rather than deleting it. Choosing its kind again brings back
// the same object with its record still selected, and its lists are read again from the database.
void WindowTest::pageIsKeptAndActivatedAgain()
{
    DB_Window window;
    window.show();
    DB_WindowFrame* frame = window.GetFrame();
    ChooseKind(frame, QStringLiteral("Gods"));
    auto* gods = qobject_cast<DB_CustomGod*>(frame->GetPage(DB_WindowFrame::kPageGods));
    QVERIFY(gods != nullptr);
    QVERIFY(frame->GetPage(DB_WindowFrame::kPageDomains)->isHidden());
    // Old Man Willow is selected here so that the check after switching back shows the selection
    // survived the switch.
    gods->mList->setCurrentItem(RowNamed(gods->mList, QStringLiteral("Old Man Willow")));
    QVERIFY(RowNamed(gods->mFromList, QStringLiteral("Storms")) == nullptr);
    // A domain added elsewhere meanwhile shows once the god page is activated again.
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Domain] (Guid, Name, SetType) VALUES (%1, 'Storms', %2)").arg(Q(G(50)), Q(kSetUser))));
    ChooseKind(frame, QStringLiteral("Languages"));
    QVERIFY(gods->isHidden());
    ChooseKind(frame, QStringLiteral("Gods"));
    QCOMPARE(frame->GetPage(DB_WindowFrame::kPageGods), gods);
    QVERIFY(!gods->isHidden());
    // The god chosen before switching away is still the page's record.
    QCOMPARE(gods->GetRecordGuid(), kGodUser);
    QVERIFY(RowNamed(gods->mFromList, QStringLiteral("Storms")) != nullptr);
}

// Gods and Languages are chosen before PostShowSetup, so the size checks cover several pages at
// once, shown and hidden alike.
void WindowTest::pagesFollowThePageArea()
{
    DB_Window window;
    window.resize(900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DB_WindowFrame* frame = window.GetFrame();
    ChooseKind(frame, QStringLiteral("Gods"));
    ChooseKind(frame, QStringLiteral("Languages"));
    window.PostShowSetup();
    ExpectPagesSized(frame);
    QVERIFY(Settled(&window));
    // Moving the splitter gives no resize event of the frame; the timer catches it.
    const QSize before = frame->mLocFrame->size();
    const QList<int> sizes = frame->Splitter7->sizes();
    // Moves 30 pixels from the second pane to the first, so the page area shrinks by exactly 30;
    // for example, a width of 600 becomes 570. The pages catch up only later, which is why QTRY is
    // used.
    frame->Splitter7->setSizes({sizes[0] + 30, sizes[1] - 30});
    QCOMPARE(frame->mLocFrame->width(), before.width() - 30);
    QTRY_COMPARE(frame->GetPage(DB_WindowFrame::kPageGods)->size(), frame->mLocFrame->size());
    ExpectPagesSized(frame);
    // Resizing the window resizes every page, hidden ones too, at once.
    window.resize(1000, 700);
    // The wait ends once the layout has grown the frame past its old 900 width and moved the page
    // area off its minimum size.
    QTRY_VERIFY(frame->mLocFrame->size() != frame->mLocFrame->minimumSize() && frame->width() > 900);
    ExpectPagesSized(frame);
}

// A kind with no page hides every page that has been made, while the current page id stays at 11.
// Choosing Domains afterwards shows its page again.
void WindowTest::unknownKindHidesThePage()
{
    DB_Window window;
    window.show();
    DB_WindowFrame* frame = window.GetFrame();
    ChooseKind(frame, QStringLiteral("Spells of Tomorrow"));
    QVERIFY(frame->GetPage(DB_WindowFrame::kPageDomains)->isHidden());
    QCOMPARE(frame->GetCurrentPage(), 11);
    for (int id = 0; id < DB_WindowFrame::kPageCount; ++id)
        if (frame->GetPage(id) != nullptr)
            QVERIFY(frame->GetPage(id)->isHidden());
    ChooseKind(frame, QStringLiteral("Domains"));
    QVERIFY(!frame->GetPage(DB_WindowFrame::kPageDomains)->isHidden());
}

void WindowTest::closeButtonClosesTheWindow()
{
    auto* window = new DB_Window;
    // WA_DeleteOnClose makes closing delete the window. The QPointer turns null on that deletion,
    // which is what the wait checks, and Instance is cleared along with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DB_Window> guard(window);
    window->show();
    window->GetFrame()->mCloseButton->click();
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(DB_Window::Instance(), nullptr);
}

// Escape, typed wherever the focus is in the window, closes it as Close does.
void WindowTest::escapeClosesTheWindow()
{
    auto* window = new DB_Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DB_Window> guard(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The key goes to the first QListWidget found under the frame, not to the window itself.
    auto* kinds = window->GetFrame()->findChild<QListWidget*>();
    QVERIFY(kinds != nullptr);
    kinds->setFocus();
    QTRY_VERIFY(kinds->hasFocus());
    QTest::keyClick(kinds, Qt::Key_Escape);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(DB_Window::Instance(), nullptr);
}

// Feats > New, a name typed and accepted, the name changed, Escape: the window asks before it
// drops the change, as closing a changed document does. Cancel keeps it open with the change,
// No closes it with the feat as last accepted, Yes accepts the change and closes it.
void WindowTest::escapeAsksBeforeDroppingAFeatNameNotAccepted()
{
    // name labels a failure; closes says whether the window is gone after the answer; stored is
    // the only feat name starting with Dragon that the database should then hold.
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton answer;
        bool closes;
        const char* stored;
    };
    const Case cases[] = {
        {"cancel", QMessageBox::Cancel, false, "Dragon Slayer"},
        {"no", QMessageBox::No, true, "Dragon Slayer"},
        {"yes", QMessageBox::Yes, true, "Dragon Bane"},
    };
    for (const Case& c : cases) {
        // Each case restarts the database with the feat rows, so a name stored by an earlier case
        // does not carry over, and Feat::reloadMap reads the feats of that database.
        Stop();
        QString why;
        // The feat rows list the Feats kind.
        QVERIFY2(Start(&why, sf::Sql()), qPrintable(why));
        Feat::reloadMap();
        auto* window = new DB_Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<DB_Window> guard(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        DB_WindowFrame* frame = window->GetFrame();
        QVERIFY(ClickRow(frame->mFrameList, frame->mFrameList->findItems(QStringLiteral("Feats"), Qt::MatchExactly).value(0)));
        auto* feats = qobject_cast<DB_CustomFeat*>(frame->GetPage(DB_WindowFrame::kPageFeats));
        QVERIFY(feats != nullptr);
        QTest::mouseClick(feats->mNewButton, Qt::LeftButton);
        QTest::mouseClick(feats->mFeatName, Qt::LeftButton);
        TypeText(feats->mFeatName, QStringLiteral("Dragon Slayer"));
        // Accepting stores Dragon Slayer first, so the later Escape meets a change to a stored
        // record, not a new one.
        QTest::mouseClick(feats->mAcceptButton, Qt::LeftButton);
        const QString stored = QStringLiteral("SELECT Name FROM [info Feat] WHERE Name LIKE 'Dragon%'");
        QCOMPARE(Rows(stored), QStringList(QStringLiteral("Dragon Slayer")));
        QTest::mouseClick(feats->mFeatName, Qt::LeftButton);
        RetypeText(feats->mFeatName, QStringLiteral("Dragon Bane"));
        const int before = Reports().count();
        // The answer is queued before Escape so the question raised by that key press receives it.
        Reports().answerNext(c.answer);
        QTest::keyClick(feats->mFeatName, Qt::Key_Escape);
        // On the closing answers the window is deleted and must not be touched, which is why the
        // open-window checks below run only for Cancel.
        if (c.closes)
            QTRY_VERIFY2(guard.isNull(), c.name);
        QCOMPARE(Reports().count(), before + 1);
        const FCReport::Message question = Reports().messages.last();
        QVERIFY2(question.text.contains(QStringLiteral("\"Dragon Bane\" on the Feats page")), qPrintable(question.text));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(question.defaultButton, QMessageBox::Yes);
        // Cancel and No leave Dragon Slayer stored; only Yes writes Dragon Bane.
        QCOMPARE(Rows(stored), QStringList(QLatin1String(c.stored)));
        if (c.closes)
            continue;
        QVERIFY(window->isVisible());
        QCOMPARE(feats->mFeatName->text(), QStringLiteral("Dragon Bane"));
        // Closing the window by its frame asks alike.
        Reports().answerNext(QMessageBox::No);
        window->close();
        QTRY_VERIFY(guard.isNull());
        // Closing by the frame asked a second time, and No left the stored name as it was.
        QCOMPARE(Reports().count(), before + 2);
        QCOMPARE(Rows(stored), QStringList(QLatin1String(c.stored)));
    }
}

// Every record page shares the question: New with a name typed and Escape asks, naming the
// name and the page; New alone, with nothing typed, closes at once.
void WindowTest::escapeAsksOnEveryRecordPageWithATypedNameNotAccepted()
{
    Stop();
    QString why;
    // These fourteen pages need a database whose kinds list offers each of them; the four kinds
    // that Start gives would not.
    QVERIFY2(StartBundled(&why), qPrintable(why));
    const int pages[] = {
        DB_WindowFrame::kPageWeapons,    DB_WindowFrame::kPageArmor,     DB_WindowFrame::kPageShields,
        DB_WindowFrame::kPageMagicItems, DB_WindowFrame::kPageGoods,     DB_WindowFrame::kPageArtObjects,
        DB_WindowFrame::kPageGems,       DB_WindowFrame::kPageSpells,    DB_WindowFrame::kPageFeats,
        DB_WindowFrame::kPageSkills,     DB_WindowFrame::kPageGods,      DB_WindowFrame::kPageDomains,
        DB_WindowFrame::kPageLanguages,  DB_WindowFrame::kPageTemplates,
    };
    for (const int id : pages) {
        // Each page runs twice, each run in its own window: untyped closes at once with no report,
        // while typed asks first.
        for (const bool typed : {false, true}) {
            const QByteArray at = QByteArray::number(id) + (typed ? " typed" : " untyped");
            auto* window = new DB_Window;
            window->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<DB_Window> guard(window);
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
            DB_WindowFrame* frame = window->GetFrame();
            QListWidgetItem* kind = nullptr;
            // The kind row is found by its row data, the page id, not by its text. The later
            // question names the page by that row's text.
            for (int row = 0; row < frame->mFrameList->count(); ++row)
                if (Util::GetRowData(frame->mFrameList->item(row)) == id)
                    kind = frame->mFrameList->item(row);
            QVERIFY2(kind != nullptr, at.constData());
            // The window may already open on this page, in which case clicking its row is skipped.
            if (frame->GetCurrentPage() != id)
                QVERIFY2(ClickRow(frame->mFrameList, kind), at.constData());
            auto* page = qobject_cast<DB_RecordPage*>(frame->GetPage(id));
            QVERIFY2(page != nullptr, at.constData());
            QTest::mouseClick(page->mNewButton, Qt::LeftButton);
            // The name box is taken as the first line edit in the data frame whose object name
            // ends in Name, since the pages name it differently.
            QLineEdit* name = nullptr;
            for (QLineEdit* line : page->mDataFrame->findChildren<QLineEdit*>())
                if (name == nullptr && line->objectName().endsWith(QLatin1String("Name")))
                    name = line;
            QVERIFY2(name != nullptr, at.constData());
            const int before = Reports().count();
            if (!typed) {
                QTest::keyClick(page->mList, Qt::Key_Escape);
                QTRY_VERIFY2(guard.isNull(), at.constData());
                QCOMPARE(Reports().count(), before);
                continue;
            }
            QTest::mouseClick(name, Qt::LeftButton);
            TypeText(name, QStringLiteral("Zz Unaccepted"));
            // Cancel keeps the window open. The second Escape, answered No, then closes it.
            Reports().answerNext(QMessageBox::Cancel);
            QTest::keyClick(name, Qt::Key_Escape);
            QCOMPARE(Reports().count(), before + 1);
            const QString text = Reports().messages.last().text;
            QVERIFY2(text.contains(QStringLiteral("\"Zz Unaccepted\" on the %1 page").arg(kind->text())), qPrintable(text));
            QVERIFY2(window->isVisible(), at.constData());
            Reports().answerNext(QMessageBox::No);
            QTest::keyClick(name, Qt::Key_Escape);
            QTRY_VERIFY2(guard.isNull(), at.constData());
            QCOMPARE(Reports().count(), before + 2);
        }
    }
}

// The class page, which keeps its own record steps, asks alike about the user's class with its
// name changed; shown unchanged, it closes at once.
void WindowTest::escapeAsksOnTheClassPageWithAChangeNotAccepted()
{
    Stop();
    QString why;
    // Class rows come from cr::Sql, and the added kinds row with id 14 lists Classes as a kind.
    QVERIFY2(
        Start(&why, cr::Sql() + QStringLiteral("\nINSERT INTO [types House Rule Frames] (Id, Name) VALUES (14, 'Classes');")),
        qPrintable(why));
    // The class maps are reloaded and preloaded from the rows just stored.
    Class::reloadMap();
    Class::preloadMap();
    for (const bool typed : {false, true}) {
        auto* window = new DB_Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<DB_Window> guard(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        DB_WindowFrame* frame = window->GetFrame();
        QVERIFY(ClickRow(frame->mFrameList, frame->mFrameList->findItems(QStringLiteral("Classes"), Qt::MatchExactly).value(0)));
        auto* classes = qobject_cast<DB_CustomClass*>(frame->GetPage(DB_WindowFrame::kPageClasses));
        QVERIFY(classes != nullptr);
        QVERIFY(ClickRow(classes->mList, RowWithGuid(classes->mList, cr::kClassUser)));
        // The user's class must be editable for a name change to count as a change.
        QVERIFY(classes->GetEditable());
        // The name as stored before any edit; answering No must leave it so.
        const QString stored =
            Rows(QStringLiteral("SELECT Name FROM [info Class] WHERE Guid=%1").arg(Q(cr::kClassUser))).value(0);
        const int before = Reports().count();
        if (!typed) {
            QTest::keyClick(classes->mList, Qt::Key_Escape);
            QTRY_VERIFY(guard.isNull());
            QCOMPARE(Reports().count(), before);
            continue;
        }
        QTest::mouseClick(classes->mName, Qt::LeftButton);
        RetypeText(classes->mName, QStringLiteral("Spellsword"));
        Reports().answerNext(QMessageBox::Cancel);
        QTest::keyClick(classes->mName, Qt::Key_Escape);
        QCOMPARE(Reports().count(), before + 1);
        const QString text = Reports().messages.last().text;
        QVERIFY2(text.contains(QStringLiteral("\"Spellsword\" on the Classes page")), qPrintable(text));
        QVERIFY(window->isVisible());
        Reports().answerNext(QMessageBox::No);
        QTest::keyClick(classes->mName, Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(Rows(QStringLiteral("SELECT Name FROM [info Class] WHERE Guid=%1").arg(Q(cr::kClassUser))).value(0), stored);
    }
}

// The action opens one window, later only restores and raises it, and once that window is closed
// makes a new one. findChildren finds exactly one window under main each time.
void WindowTest::toolsCustomizeOpensOrRaisesTheWindow()
{
    MainWindow main;
    main.show();
    auto* action = main.findChild<QAction*>(QStringLiteral("mCustomizeAction"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("&Customize\u2026"));
    QVERIFY(main.toolsMenu()->actions().contains(action));
    action->trigger();
    QPointer<DB_Window> window = DB_Window::Instance();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    // Minimised so that the second trigger can be seen bringing the same window back.
    window->showMinimized();
    action->trigger();
    QCOMPARE(DB_Window::Instance(), window.data());
    QTRY_VERIFY(!window->isMinimized());
    QCOMPARE(main.findChildren<DB_Window*>().size(), 1);
    window->close();
    QTRY_VERIFY(window.isNull());
    action->trigger();
    QVERIFY(DB_Window::Instance() != nullptr);
    QCOMPARE(main.findChildren<DB_Window*>().size(), 1);
}
