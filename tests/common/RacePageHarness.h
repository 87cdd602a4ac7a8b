#pragma once

#include "editor/race/RaceFrame.h"
#include "editor/race/RaceWindow.h"
#include "editor/race/RaceWindowFrame.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

class DRace;

// A race window on a race the test made, for driving one page at a time: the page is chosen
// by its entry in the page list, every dataChanged of the frame is counted, and the next modal
// dialog (a picker, the type dialog) is answered by the test.
class RacePageHarness
{
public:
    // The window retains the race; the test keeps its own reference.
    explicit RacePageHarness(DRace* race) : mWindow(std::make_unique<RaceWindow>(nullptr, "RaceWindow", false, Qt::WindowFlags()))
    {
        if (race != nullptr)
            mWindow->SetRace(race);
        QObject::connect(mWindow->GetFrame(), &RaceWindowFrame::dataChanged, [this] { ++mChanges; });
        mWindow->Setup();
    }

    RaceWindow* window() const { return mWindow.get(); }
    RaceWindowFrame* frame() const { return mWindow->GetFrame(); }
    // How often the frame reported a change since the harness was made or last reset.
    int changes() const { return mChanges; }
    void resetChanges() { mChanges = 0; }

    // Chooses the page-list entry with that text; the page on show, or null when not listed.
    template <class Page = RaceFrame> Page* show(const QString& entry)
    {
        QListWidget* list = frame()->mCategoryList;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() != entry)
                continue;
            list->setCurrentRow(row);
            return dynamic_cast<Page*>(frame()->GetPage(frame()->GetCurrentPage()));
        }
        return nullptr;
    }

    // Answers the next modal dialog once it is open; the answer accepts or rejects it. A timer
    // owned by the application looks every 10 ms, 200 times at most, and then deletes itself.
    static void answerNextDialog(std::function<void(QWidget*)> answer)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer), tries = 0]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr && ++tries < 200)
                return;
            timer->stop();
            timer->deleteLater();
            if (dialog != nullptr)
                answer(dialog);
        });
        timer->start();
    }

private:
    std::unique_ptr<RaceWindow> mWindow;
    int mChanges = 0;
};
