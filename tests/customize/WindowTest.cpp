#include "tests/customize/WindowTest.h"

#include "tests/common/Settle.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "app/host/MainWindow.h"
#include "core/records/DRulesGuids.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;

namespace {
void ChooseKind(DB_WindowFrame* frame, const QString& name)
{
    const QList<QListWidgetItem*> found = frame->mFrameList->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    frame->mFrameList->setCurrentItem(found.first());
}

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
    QVERIFY2(Start(&why), qPrintable(why));
}

void WindowTest::cleanup()
{
    // A window a failed test left open would be the next test's window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<DB_Window*>(top))
            delete window;
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    Stop();
}

void WindowTest::instanceFollowsTheWindow()
{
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
    QCOMPARE(kinds, QStringList({QStringLiteral("Domains"), QStringLiteral("Gods"), QStringLiteral("Languages"),
                                 QStringLiteral("Spells of Tomorrow")}));
    QCOMPARE(frame->GetCurrentPage(), 11);
    auto* domains = qobject_cast<DB_CustomDomain*>(frame->GetPage(DB_WindowFrame::kPageDomains));
    QVERIFY(domains != nullptr);
    QCOMPARE(domains->parentWidget(), frame->mLocFrame);
    QVERIFY(!domains->isHidden());
    QCOMPARE(frame->GetPage(DB_WindowFrame::kPageGods), nullptr);
    // The page shows the first domain by name.
    QCOMPARE(domains->mList->currentItem()->text(0), QStringLiteral("Dreams"));
}

void WindowTest::pageIsKeptAndActivatedAgain()
{
    DB_Window window;
    window.show();
    DB_WindowFrame* frame = window.GetFrame();
    ChooseKind(frame, QStringLiteral("Gods"));
    auto* gods = qobject_cast<DB_CustomGod*>(frame->GetPage(DB_WindowFrame::kPageGods));
    QVERIFY(gods != nullptr);
    QVERIFY(frame->GetPage(DB_WindowFrame::kPageDomains)->isHidden());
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
    QCOMPARE(gods->GetRecordGuid(), kGodUser);
    QVERIFY(RowNamed(gods->mFromList, QStringLiteral("Storms")) != nullptr);
}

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
    frame->Splitter7->setSizes({sizes[0] + 30, sizes[1] - 30});
    QCOMPARE(frame->mLocFrame->width(), before.width() - 30);
    QTRY_COMPARE(frame->GetPage(DB_WindowFrame::kPageGods)->size(), frame->mLocFrame->size());
    ExpectPagesSized(frame);
    // Resizing the window resizes every page, hidden ones too, at once.
    window.resize(1000, 700);
    QTRY_VERIFY(frame->mLocFrame->size() != frame->mLocFrame->minimumSize() && frame->width() > 900);
    ExpectPagesSized(frame);
}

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
    auto* kinds = window->GetFrame()->findChild<QListWidget*>();
    QVERIFY(kinds != nullptr);
    kinds->setFocus();
    QTRY_VERIFY(kinds->hasFocus());
    QTest::keyClick(kinds, Qt::Key_Escape);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(DB_Window::Instance(), nullptr);
}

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
