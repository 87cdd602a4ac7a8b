#pragma once

#include "editor/race/RaceFrame.h"
#include "editor/race/RaceWindow.h"
#include "editor/race/RaceWindowFrame.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <memory>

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

    // Answers the next modal dialog once it is open; the answer accepts or rejects it.
    static void answerNextDialog(std::function<void(QWidget*)> answer)
    {
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [answer, tries, poll] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                answer(dialog);
                return;
            }
            if (++*tries < 200)
                QTimer::singleShot(10, *poll);
        };
        QTimer::singleShot(0, *poll);
    }

private:
    std::unique_ptr<RaceWindow> mWindow;
    int mChanges = 0;
};
