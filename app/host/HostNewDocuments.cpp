// File > New Character..., New Monster..., New Race..., New Treasure... and New Table...: the dialogs make the
// character or the race, the rules engine sets it up, and it opens in its window as an unsaved
// document; a new treasure or table opens empty.
#include "app/host/ValtorHost.h"

#include "app/host/MainWindow.h"
#include "System/UIDocWindowBase.h"
#include "editor/character/CharDialog.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/character/MonsterDialog.h"
#include "editor/race/RaceDialog.h"
#include "editor/race/RaceWindow.h"
#include "editor/table/TableWindow.h"
#include "editor/treasure/TreasureWindow.h"
#include "core/rules/DHandBook.h"

namespace {
// Title bar, system menu and normal border.
constexpr int kDialogFlags = 432;
// Style handed to CharWindow for a character document; kStyleMonster is the one a monster gets.
constexpr int kStyleCharacter = 1;
constexpr int kStyleMonster = 7;
// Table windows get a maximise button as well.
constexpr Qt::WindowFlags kResizableTable = Qt::Window | Qt::WindowMaximizeButtonHint;
}

// Returns null when the dialog is cancelled or gives no character. The dialog lives in its own
// scope, so it is gone before the rules set the character up. Retain before reset gives the FCRef
// a reference of its own.
UIDocWindowBase* ValtorHost::newCharacter()
{
    FCRef<DCharacter> character;
    {
        CharDialog dialog(mMainWindow.get(), "CharDialog", true, kDialogFlags);
        dialog.Setup(0, nullptr);
        if (dialog.exec() != QDialog::Accepted || dialog.GetCharacter() == nullptr)
            return nullptr;
        // The dialog releases its own reference when it goes.
        dialog.GetCharacter()->Retain();
        character.reset(dialog.GetCharacter());
    }
    DHandBook::CharacterSetup(character.get(), true);
    return openNewDocument(std::move(character), kStyleCharacter);
}

UIDocWindowBase* ValtorHost::newMonster()
{
    FCRef<DCharacter> character;
    {
        MonsterDialog dialog(mMainWindow.get(), "MonsterDialog", true, kDialogFlags);
        dialog.Setup(nullptr);
        if (dialog.exec() != QDialog::Accepted || dialog.GetCharacter() == nullptr)
            return nullptr;
        dialog.GetCharacter()->Retain();
        character.reset(dialog.GetCharacter());
    }
    // The flag is set before CharacterSetup, so setup runs on a character already marked as a
    // monster.
    character->AddInfoFlag(DCharacter::kInfoMonster);
    DHandBook::CharacterSetup(character.get(), true);
    return openNewDocument(std::move(character), kStyleMonster);
}

// Both character paths keep this order: the character is set before Setup, the window is marked
// changed so it starts unsaved, windowOpened runs before show and PostShowSetup after it. The
// window deletes itself when closed.
UIDocWindowBase* ValtorHost::openNewDocument(FCRef<DCharacter> character, int style)
{
    auto* window = new CharWindow(nullptr, nullptr, false, {}, style);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetCharacter(character.get());
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    window->setHasChanged(true);
    windowOpened(window);
    window->show();
    window->PostShowSetup();
    return window;
}

// The same steps as for a character, without a rules setup; returns null on cancel or when no race
// is given.
UIDocWindowBase* ValtorHost::newRace()
{
    FCRef<DRace> race;
    {
        RaceDialog dialog(mMainWindow.get(), "RaceDialog", true,
                          Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        if (dialog.exec() != QDialog::Accepted || dialog.GetRace() == nullptr)
            return nullptr;
        // The dialog releases its own reference when it goes.
        dialog.GetRace()->Retain();
        race.reset(dialog.GetRace());
    }
    auto* window = new RaceWindow(nullptr, nullptr, false, {});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetRace(race.get());
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    window->setHasChanged(true);
    windowOpened(window);
    window->show();
    window->PostShowSetup();
    return window;
}

// A failed load deletes the window and returns null. A loaded race gets neither Setup nor the
// changed mark.
UIDocWindowBase* ValtorHost::openRace(const QString& path)
{
    auto* window = new RaceWindow(nullptr, nullptr, false, {});
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load(path)) {
        delete window;
        return nullptr;
    }
    window->setupForModeType(UIDocumentMode);
    windowOpened(window);
    window->show();
    window->PostShowSetup();
    return window;
}

// An empty path opens an empty document through Setup; any other path is loaded instead, and a
// failed load deletes the window and returns null. No PostShowSetup follows here, unlike the
// character and race windows.
template <class Window> UIDocWindowBase* ValtorHost::showDocument(const QString& path, Qt::WindowFlags flags)
{
    auto* window = new Window(nullptr, nullptr, false, flags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (path.isEmpty()) {
        window->setupForModeType(UIDocumentMode);
        window->Setup();
    } else {
        if (!window->load(path)) {
            delete window;
            return nullptr;
        }
        window->setupForModeType(UIDocumentMode);
    }
    windowOpened(window);
    window->show();
    return window;
}

// Treasure windows keep the default flags.
UIDocWindowBase* ValtorHost::newTreasure() { return showDocument<TreasureWindow>(QString()); }

UIDocWindowBase* ValtorHost::openTreasure(const QString& path) { return showDocument<TreasureWindow>(path); }

// A table window may be made larger, its lists growing with it.
UIDocWindowBase* ValtorHost::newTable() { return showDocument<TableWindow>(QString(), kResizableTable); }

UIDocWindowBase* ValtorHost::openTable(const QString& path) { return showDocument<TableWindow>(path, kResizableTable); }
