#include "tests/customize/RecordPageTest.h"

#include "tests/common/ClickRow.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_RecordPage.h"
#include "tests/common/ReportRecorder.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace cw;

void RecordPageTest::init()
{
    QString why;
    QVERIFY2(StartBundled(&why), qPrintable(why));
}

void RecordPageTest::cleanup()
{
    Reports().answers.clear();
    Stop();
}

void RecordPageTest::shippedRecordsStayOnEveryPage()
{
    DB_Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    int pages = 0;
    for (int kindRow = 0; kindRow < frame->mFrameList->count(); ++kindRow) {
        const QString kind = frame->mFrameList->item(kindRow)->text();
        QVERIFY2(ClickRow(frame->mFrameList, frame->mFrameList->item(kindRow)), qPrintable(kind));
        // The wait cursor of the switch is over once the page shows, whatever the page.
        QVERIFY2(QApplication::overrideCursor() == nullptr, qPrintable(kind));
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
        QCOMPARE(page->GetEditMode(), 1);
        QVERIFY2(!page->GetEditable(), qPrintable(kind));
        QVERIFY2(!page->mDeleteButton->isEnabled(), qPrintable(kind));
        QVERIFY2(!page->mAcceptButton->isEnabled(), qPrintable(kind));

        // Remove reached without its button asks nothing and removes nothing, whatever the
        // answer would be.
        const int rows = page->mList->topLevelItemCount();
        const int messages = Reports().count();
        Reports().answerNext(QMessageBox::Yes);
        page->slot_delete();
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
        QVERIFY2(ClickRow(page->mList, page->mList->topLevelItem(1)), qPrintable(kind));
        QCOMPARE(page->GetEditMode(), 1);
        QVERIFY2(!page->GetRecordGuid().isNull() && page->GetRecordGuid() != shown, qPrintable(kind));
        QVERIFY2(!page->mAcceptButton->isEnabled(), qPrintable(kind));
    }
    // Armor, shields, weapons, magic items, goods, art objects, gems, spells, feats, skills,
    // gods, domains, languages and templates.
    QCOMPARE(pages, 14);
}
