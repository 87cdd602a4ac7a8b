#pragma once

// The real character window on a fixture character for the tests of its pages: a page is
// shown as the user reaches it, by the label of its entry in the page list; the words the
// pages send with dataChanged and the message boxes of the libraries are recorded, and a
// modal dialog a page opens (a picker) is accepted or cancelled by the test.

#include "tests/common/ReportRecorder.h"
#include "editor/character/CharFrame.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <memory>

// The change flags of dataChanged signals, in the order sent.
using ChangeList = QList<DCharacter::Changes>;
// The flags of an edit that asks the other pages for nothing.
inline constexpr DCharacter::Changes kNoChange{};

class CharPageHarness
{
public:
    // reports: the recorder the test has installed; the harness counts from now on.
    CharPageHarness(DCharacter* character, ReportRecorder& reports) : mReports(reports), mFirstReport(reports.count())
    {
        mWindow = std::make_unique<CharWindow>(nullptr, nullptr, false, Qt::WindowFlags(), character->HasInfoFlag(1) ? 7 : 1);
        mWindow->SetCharacter(character);
        mWindow->setupForModeType(UIDocumentMode);
        mWindow->Setup();
        mWindow->resize(900, 560);
        for (int page = 0; page < CharPages::kPageCount; ++page)
            if (CharFrame* frame = mWindow->GetFrame()->GetPage(page))
                QObject::connect(frame, &CharFrame::dataChanged, frame, [this, page](DCharacter::Changes word) {
                    words.append(word);
                    wordPages.append(page);
                });
    }

    CharWindow* window() const { return mWindow.get(); }
    CharWindowFrame* frame() const { return mWindow->GetFrame(); }
    DCharacter* character() const { return mWindow->GetFrame()->GetCharacter(); }

    // The labels of the page list, in order.
    QStringList labels() const
    {
        QStringList texts;
        QListWidget* list = frame()->mCategoryList;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }

    // Chooses the entry with the label in the page list; null when it is not listed.
    template <class T = CharFrame> T* show(const QString& label)
    {
        QListWidget* list = frame()->mCategoryList;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == label) {
                list->setCurrentRow(i);
                return qobject_cast<T*>(frame()->GetPage(frame()->GetCurrentPage()));
            }
        return nullptr;
    }

    // The messages raised since the harness was made.
    QList<FCReport::Message> reports() const { return mReports.messages.mid(mFirstReport); }
    void clearRecords()
    {
        words.clear();
        wordPages.clear();
        mFirstReport = mReports.count();
    }

    // Runs act on the next modal dialog once its event loop runs; accept or reject it after
    // act unless act closed it. Call before the action that opens the dialog.
    static void onNextModal(std::function<void(QDialog*)> act, bool accept)
    {
        auto* poll = new QTimer;
        auto* clock = new QElapsedTimer;
        clock->start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, act, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr && clock->elapsed() < 5000)
                return;
            poll->stop();
            poll->deleteLater();
            delete clock;
            if (dialog == nullptr)
                return;
            if (act)
                act(dialog);
            if (dialog->isVisible())
                accept ? dialog->accept() : dialog->reject();
        });
        poll->start(10);
    }
    static void acceptNextModal(std::function<void(QDialog*)> act = {}) { onNextModal(std::move(act), true); }
    static void cancelNextModal() { onNextModal({}, false); }

    // The change flags of each dataChanged in the order sent, and the page that sent each.
    ChangeList words;
    QList<int> wordPages;

private:
    ReportRecorder& mReports;
    int mFirstReport;
    std::unique_ptr<CharWindow> mWindow;
};
