/*
 * Exercises the character editor window end to end with Qt Test: which pages it lists and builds,
 * its header, change bits reaching pages, closing, saving, loading, export, print, the Stats page
 * and opening through the host. Each test builds a character with Make, opens it through
 * OpenCharWindow in the same order the host uses, then drives widgets and compares what they show
 * with the engine's own values. Global state that tests swap is put back before the test ends:
 * page factories through a scoped restorer, the file-dialog hook through FileAnswer, the print
 * dialog runner, the help hook and DDatabase::gameStyle. Modal dialogs block inside exec, so
 * WhenModal and zero-delay timers act on them from inside that event loop. Reports() records every
 * message the code reports, so tests check counts and texts rather than showing boxes.
 */
#include "tests/editor-character/CharWindowTest.h"

#include "System/DOptions.h"
#include "tests/common/Shot.h"
#include "tests/common/Settle.h"
#include "tests/editor-character/EditorWorld.h"
#include "System/FCReport.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIDocWindowBase.h"
#include "System/UIFileDialog.h"
#include "System/UIListItems.h"
#include "System/Style.h"
#include "app/host/ValtorHost.h"
#include "editor/character/CharFrame.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharStatsFrame.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "editor/common/PrintStyleDialog.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "editor/help/EditorHelp.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Statement.h"
#include "core/records/DMagicBonus.h"
#include "core/rules/DHandBook.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <optional>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace world;

// A page that records how the window drives it.
class RecordingPage : public CharFrame
{
public:
    explicit RecordingPage(QWidget* parent) : CharFrame(parent) {}
    // Each fill is counted and the page is marked up to date. changeBitsReachUpToDatePages relies
    // on this to see exactly one fill when the window opens and a second one when the page is
    // shown again.
    void SetCharacter(DCharacter* character) override
    {
        CharFrame::SetCharacter(character);
        ++fills;
        SetNeedsUpdate(false);
    }
    // Records the bits gathered since the last application, then clears them. Each entry in
    // handled is therefore one application, and GetChangeFlags starts from empty after it.
    void HandleChanges() override
    {
        handled.append(GetChangeFlags());
        ClearChangeFlags();
    }
    // Number of SetCharacter calls this page has received.
    int fills = 0;
    // One entry per HandleChanges call, holding the bits that were applied in that call.
    QList<DCharacter::Changes> handled;
    // Set by MakeRecordingPage each time it builds a page, so it always names the latest one.
    static inline RecordingPage* last = nullptr;
};

// Has the shape of a CharPages factory, so it can be registered for a page number in place of that
// page's real class. The page is created with the window's parent, which owns it in the Qt way.
CharFrame* MakeRecordingPage(QWidget* parent)
{
    RecordingPage::last = new RecordingPage(parent);
    return RecordingPage::last;
}

// A window on the character, set up as the host sets it up.
std::unique_ptr<CharWindow> OpenCharWindow(DCharacter* character)
{
    // Style number 7 when info flag 1 is set, otherwise 1. hostOpensCharactersAndMonsters compares
    // these same numbers against the style the host gives each kind. SetCharacter comes before
    // setupForModeType and Setup, so Setup builds the pages for this character.
    auto window = std::make_unique<CharWindow>(nullptr, nullptr, false, Qt::WindowFlags(), character->HasInfoFlag(1) ? 7 : 1);
    window->SetCharacter(character);
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    return window;
}

// The labels of the window's category list, in row order. Tests compare this with Listed to check
// that the list matches the rules and the registered pages.
QStringList Entries(CharWindowFrame* frame)
{
    QStringList texts;
    for (int i = 0; i < frame->mCategoryList->count(); ++i)
        texts.append(frame->mCategoryList->item(i)->text());
    return texts;
}

// What the window lists for the character: the pages the rules list whose class registered,
// in page order. Page classes come in one by one; the window's own are always among them.
QStringList Listed(DCharacter* character)
{
    QStringList labels;
    for (int page = 0; page < CharPages::kPageCount; ++page)
        if (CharPages::IsListed(character, page))
            labels.append(CharPages::Label(character, page));
    return labels;
}

// Looks a child up by object name and aborts the whole run with qFatal if it is absent. A test can
// therefore use the result without a null check.
template <class T> T* Find(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no widget %s", name);
    return widget;
}

// Runs what a modal dialog of type T needs once it is up.
template <class T> void WhenModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        T* dialog = nullptr;
        if (QTest::qWaitFor([&dialog] { return (dialog = qobject_cast<T*>(QApplication::activeModalWidget())); }))
            act(dialog);
    });
}

// Answers UIFileDialog requests from a list of names while it lives, and records each request.
// After the list runs out, every answer is an empty string.
struct FileAnswer
{
    explicit FileAnswer(QStringList names)
    {
        // The hook keeps this object's address, so the object has to stay where it is until its
        // destructor removes the hook. Scoping it in a block limits the answers to the calls made
        // inside that block.
        UIFileDialog::SetHook([this, names](const UIFileDialog::Request& request) mutable {
            requests.append(request);
            return names.isEmpty() ? QString() : names.takeFirst();
        });
    }
    ~FileAnswer() { UIFileDialog::SetHook({}); }
    QList<UIFileDialog::Request> requests;
};

} // namespace

// Every test reads or writes under AppPath, so an empty path stops the run here.
void CharWindowTest::initTestCase() { QVERIFY(!AppPath().isEmpty()); }

// Each row gives a character kind, a 19-letter string saying which pages the rules list, and the
// expected label of every page.
void CharWindowTest::pageRulesOfAllNineteen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QStringList>("labels");
    // One letter per page 0 to 18: L listed by the rules, - not.
    const QStringList common{"Stats", "Bio", "Features", "Skills", "Feats", "Languages", "Purchase", "Equip", "God"};
    const QStringList rest{"Funds",         "Spells Known", "Spells Prepared", "Companions", "Notes",
                           "XP & Level Up", "RK",           "Stat Block",      "Templates"};
    // Fighter labels are the 9 common pages, then "Schools" at page 9, then 9 more, 19 in all. The
    // caster list swaps in three combined labels and keeps rest.mid(2), which starts at "Spells
    // Prepared": 9 + 3 + 7 = 19.
    QStringList fighter = common;
    fighter << "Schools" << rest;
    QStringList caster = common;
    caster << "Schools/Disciplines"
           << "Funds"
           << "Spells/Powers Known" << rest.mid(2);
    // Reading the fighter row: page 9 (Schools) is not listed, page 10 (Funds) is, pages 11 to 13
    // (spells and companions) are not, and pages 14 to 18 are.
    QTest::newRow("fighter") << int(kFighterKind) << QStringLiteral("LLLLLLLLL-L---LLLLL") << fighter;
    QTest::newRow("wizard-psion") << int(kWizardPsionKind) << QStringLiteral("LLLLLLLLLLLLLLLLLLL") << caster;
    QTest::newRow("dragon") << int(kDragonKind) << QStringLiteral("LLLLLLLLL-----L--LL") << fighter;
    QTest::newRow("ooze") << int(kOozeKind) << QStringLiteral("LLLLLLLLL-----L--LL") << fighter;
}

void CharWindowTest::pageRulesOfAllNineteen()
{
    QFETCH(int, kind);
    QFETCH(QString, listed);
    QFETCH(QStringList, labels);
    // Checks each page on two counts: whether the rules list it must match the letter at that
    // page's index, and its label must match the expected one for this kind.
    FCRef<DCharacter> c(Make(Kind(kind)));
    for (int page = 0; page < CharPages::kPageCount; ++page) {
        QVERIFY2(CharPages::IsListedByRules(c.get(), page) == (listed.at(page) == QLatin1Char('L')),
                 qPrintable(QStringLiteral("page %1").arg(page)));
        QCOMPARE(CharPages::Label(c.get(), page), labels.at(page));
    }
    // Only the pages whose class registered are listed.
    const QList<int> windowPages{CharPages::kStats,      CharPages::kBio, CharPages::kNotes,
                                 CharPages::kExperience, CharPages::kRK,  CharPages::kStatBlock};
    QStringList expected;
    for (int page = 0; page < CharPages::kPageCount; ++page) {
        if (windowPages.contains(page))
            QVERIFY(CharPages::IsRegistered(page));
        // Only pages that are both registered and listed by the rules are expected in the window,
        // in page order.
        if (CharPages::IsRegistered(page) && listed.at(page) == QLatin1Char('L'))
            expected.append(labels.at(page));
    }
    auto window = OpenCharWindow(c.get());
    QCOMPARE(Entries(window->GetFrame()), expected);
    for (int page = 0; page < CharPages::kPageCount; ++page)
        QCOMPARE(window->GetFrame()->GetPage(page) != nullptr, expected.contains(labels.at(page)));
    QCOMPARE(window->GetFrame()->GetCurrentPage(), int(CharPages::kStats));
    // Every page's own topic ships.
    for (int page = 0; page < CharPages::kPageCount; ++page) {
        if (CharFrame* frame = window->GetFrame()->GetPage(page)) {
            // Each built page's GetHelpId must name an HTML topic in the source tree's help
            // folder.
            const QString help = QStringLiteral(VALTOR_SOURCE_DIR "/app/share/Help/ValtorHelp/%1.html").arg(frame->GetHelpId());
            QVERIFY2(QFile::exists(help), qPrintable(labels.at(page) + QStringLiteral(": ") + help));
        }
    }
}

void CharWindowTest::headerShowsTheCharacter()
{
    FCRef<DCharacter> fighter(Make(kFighterKind));
    auto window = OpenCharWindow(fighter.get());
    CharWindowFrame* frame = window->GetFrame();
    CharHeader* header = frame->GetCharHeader();
    QVERIFY(header != nullptr && frame->GetMonsterHeader() == nullptr);
    // The fighter fixture is level 10, human, female and single-class, so the class combo holds
    // one entry.
    QCOMPARE(header->mLevel->text(), QStringLiteral("10th"));
    QCOMPARE(header->mRace->text(), QStringLiteral("Human"));
    // Alignment 9 of the fixture.
    QCOMPARE(header->mAlignment->text(), QStringLiteral("Lawful Good"));
    QCOMPARE(header->mClassCombo->count(), 1);
    QVERIFY(header->mClassCombo->currentText().startsWith(QStringLiteral("Fighter")));
    QCOMPARE(header->mGenderCombo->currentText(), QStringLiteral("Female"));
    // Each modifier is (score − 10) / 2 rounded down: 16 gives 3, 13 gives 1, 8 gives −1.
    const char* const scores[] = {"16", "12", "14", "10", "13", "8"};
    const char* const modifiers[] = {"3", "1", "2", "0", "1", "-1"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(frame->AbilityLabel(i)->text(), QString::fromLatin1(scores[i]));
        QCOMPARE(frame->ModifierLabel(i)->text(), QString::fromLatin1(modifiers[i]));
    }
    QCOMPARE(frame->mHP->text(), QStringLiteral("57"));
    QCOMPARE(window->getDefaultExtension(), QStringLiteral("chr"));
    // Filling the header is no edit.
    window->setHasChanged(false);
    frame->FillHeader();
    QVERIFY(!window->getHasChanged());

    // The user's gender change is.
    QComboBox* gender = header->mGenderCombo;
    // setCurrentIndex on its own does not emit activated, which Qt sends only for user choices.
    // The signal is emitted by hand so the header handles it as a user edit.
    gender->setCurrentIndex(0);
    emit gender->activated(0);
    QCOMPARE(fighter->GetGender(), 0);
    QVERIFY(window->getHasChanged());

    // A monster: race, type, size and hit dice, and the Advance button.
    FCRef<DCharacter> dragon(Make(kDragonKind));
    auto monster = OpenCharWindow(dragon.get());
    CharMonsterHeader* monsterHeader = monster->GetFrame()->GetMonsterHeader();
    QVERIFY(monsterHeader != nullptr && monster->GetFrame()->GetCharHeader() == nullptr);
    // A monster window has the monster header instead of the character header. It shows hit dice,
    // race and type, and uses the .mon extension and the Monsters folder.
    QCOMPARE(monsterHeader->mMonsterHD->text(), QStringLiteral("10"));
    QCOMPARE(monsterHeader->mMonsterRace->text(), QStringLiteral("Dragon"));
    QVERIFY(monsterHeader->mMonsterType->text().startsWith(QStringLiteral("Dragon")));
    QVERIFY(!monsterHeader->mAdvanceButton->isHidden());
    QCOMPARE(monster->getDefaultExtension(), QStringLiteral("mon"));
    QCOMPARE(monster->getDefaultDirectory(), QStringLiteral("Monsters"));

    // A null ability shows "--" for score and modifier.
    FCRef<DCharacter> ooze(Make(kOozeKind));
    auto blob = OpenCharWindow(ooze.get());
    // The ooze fixture has no Intelligence. Both labels show "--" rather than a number computed
    // from an empty score.
    QVERIFY(ooze->IsNullAbility(kAbilityIntelligence));
    QCOMPARE(blob->GetFrame()->AbilityLabel(kAbilityIntelligence)->text(), QStringLiteral("--"));
    QCOMPARE(blob->GetFrame()->ModifierLabel(kAbilityIntelligence)->text(), QStringLiteral("--"));
}

// A humanoid with class levels has no level of its type's class (the type's class record
// names it all the same), saved and opened again; a type the rules lack shows as unknown.
void CharWindowTest::monsterTypeIsTheRulesName()
{
    FCRef<DCharacter> warrior(Make(kFighterKind));
    // Info flag 1 makes the saved document a monster. The window below is built with style 7 to
    // match.
    warrior->AddInfoFlag(1);
    // The character has no race class, so the "Human" type shown after reopening cannot come from
    // such a class.
    QVERIFY(warrior->GetRaceClassPointer() == nullptr);
    const QString path = SaveToUserFolder(warrior.get(), QStringLiteral("Human Warrior.mon"));
    QVERIFY(!path.isEmpty());
    CharWindow window(nullptr, nullptr, false, {}, 7);
    // Here load runs before Setup, which is the reverse of OpenCharWindow's order.
    QVERIFY(window.load(path));
    window.Setup();
    CharMonsterHeader* header = window.GetFrame()->GetMonsterHeader();
    QVERIFY(header != nullptr);
    QCOMPARE(header->mMonsterType->text(), QStringLiteral("Human"));
    SaveShot(&window, QStringLiteral("monster-human-warrior-type"));

    FCRef<DCharacter> lost(Make(kDragonKind));
    // A race pointing at a class guid that the rules do not hold makes the type label show
    // "Unknown".
    FCRef<DRace> strayRace(new DRace);
    strayRace->SetRaceClassGuid(kLostClass);
    lost->SetRace(strayRace.get());
    auto stray = OpenCharWindow(lost.get());
    QCOMPARE(stray->GetFrame()->GetMonsterHeader()->mMonsterType->text(), QStringLiteral("Unknown"));
    // The saved file is removed so later runs do not find it in the user folder.
    QVERIFY(QFile::remove(path));
}

// A new window asks to save what it holds by its kind: a monster is no character. Closed by
// its File menu, answered No.
void CharWindowTest::closingAsksByTheDocumentsKind()
{
    const struct
    {
        Kind kind;
        bool monster;
        const char* question;
    } cases[] = {{kFighterKind, false, "Save Changes to Character?"}, {kDragonKind, true, "Save Changes to Monster?"}};
    for (const auto& c : cases) {
        FCRef<DCharacter> held(Make(c.kind));
        // kInfoMonster marks the document as a monster, which selects the monster question when it
        // closes.
        if (c.monster)
            held->AddInfoFlag(DCharacter::kInfoMonster);
        auto* window = new CharWindow(nullptr, nullptr, false, {}, c.monster ? 7 : 1);
        // The window deletes itself when closed. It is therefore made with new rather than owned,
        // and the QPointer shows when the deletion has happened.
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<CharWindow> guard(window);
        window->SetCharacter(held.get());
        window->setupForModeType(UIDocumentMode);
        window->Setup();
        // A changed document is what makes closing ask whether to save.
        window->setHasChanged(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int before = Reports().count();
        // Answers No to the next report. The close then goes ahead without saving, and the window
        // deletes itself.
        Reports().answerNext(QMessageBox::No);
        window->findChild<QAction*>(QStringLiteral("mCloseAction"))->trigger();
        // Deletion happens later through the event loop, so the test polls rather than checking
        // once.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(Reports().count(), before + 1);
        QCOMPARE(Reports().messages.last().text, QString::fromLatin1(c.question));
    }
}

// Windows opened one after another do not stand on top of each other, and stay on the screen.
void CharWindowTest::newWindowsCascade()
{
    FCRef<DCharacter> fighter(Make(kFighterKind));
    FCRef<DCharacter> dragon(Make(kDragonKind));
    FCRef<DCharacter> wizard(Make(kWizardPsionKind));
    std::vector<std::unique_ptr<CharWindow>> windows;
    for (DCharacter* character : {fighter.get(), dragon.get(), wizard.get()}) {
        windows.push_back(OpenCharWindow(character));
        windows.back()->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.back().get()));
        // The next window is placed from where this one is: under a window manager it has its
        // frame and place a moment after it shows.
        QVERIFY(Settled(windows.back().get()));
    }
    // Positions are checked against the available geometry of the first window's screen.
    const QRect screen = windows.front()->screen()->availableGeometry();
    if (const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !folder.isEmpty())
        windows.front()->screen()->grabWindow(0).save(folder + QStringLiteral("/cascaded-windows.png"));
    // Every window's top-left must lie on that screen, and each pair must differ: three windows
    // give three comparisons.
    for (size_t i = 0; i < windows.size(); ++i) {
        QVERIFY(screen.contains(windows[i]->pos()));
        for (size_t j = 0; j < i; ++j)
            QVERIFY2(
                windows[i]->pos() != windows[j]->pos(),
                qPrintable(
                    QStringLiteral("windows %1 and %2 both at %3,%4").arg(j).arg(i).arg(windows[i]->x()).arg(windows[i]->y())));
    }
}

void CharWindowTest::changeBitsReachUpToDatePages()
{
    // A page class of no other page's number stands in.
    const CharPages::Factory before = CharPages::GetFactory(CharPages::kTemplates);
    CharPages::Register(CharPages::kTemplates, &MakeRecordingPage);
    struct Unregister
    {
        CharPages::Factory factory;
        ~Unregister() { CharPages::Register(CharPages::kTemplates, factory); }
    } unregister{before};
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenCharWindow(c.get());
    CharWindowFrame* frame = window->GetFrame();
    const QStringList entries = Listed(c.get());
    QVERIFY(entries.contains(QStringLiteral("Templates")));
    QCOMPARE(Entries(frame), entries);
    // Entries equal Listed, so the index in the list is also the row in the category list.
    const int row = int(entries.indexOf(QStringLiteral("Templates")));
    // The factory registered above built this page, so it is a RecordingPage.
    auto* notes = static_cast<RecordingPage*>(frame->GetPage(CharPages::kTemplates));
    // Filled once as the window opened, measured for the window's size: it is up to date.
    QVERIFY(notes != nullptr && !notes->NeedsUpdate());
    QCOMPARE(notes->fills, 1);

    // Bits gather while another page is shown...
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kStats));
    const DCharacter::Changes acAndSaves = DCharacter::kChangeArmorClass | DCharacter::kChangeSaves;
    // Stats is the current page, so the Templates page only gathers these bits and does not apply
    // them.
    c->AddChangeFlag(acAndSaves);
    c->HandleHasChanged();
    // (with what the Stats page's recomputation added on the way)
    QCOMPARE(notes->GetChangeFlags() & acAndSaves, acAndSaves);
    QVERIFY(notes->handled.isEmpty());
    // ...and are applied before it is filled when shown again.
    frame->mCategoryList->setCurrentRow(row);
    QCOMPARE(notes->handled.size(), 1);
    QCOMPARE(notes->handled.at(0) & acAndSaves, acAndSaves);
    QCOMPARE(notes->fills, 2);
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kTemplates));
    // The page shown applies bits at once; a page's own edit only gathers.
    c->AddChangeFlag(DCharacter::kChangeHitPoints);
    c->HandleHasChanged();
    QCOMPARE(notes->handled.size(), 2);
    QVERIFY(notes->handled.last().testFlag(DCharacter::kChangeHitPoints));
    window->setHasChanged(false);
    // A page's own edit leaves exactly the Strength bit, since the earlier bits were cleared when
    // applied. It also marks the window changed.
    emit notes->dataChanged(DCharacter::kChangeStrength);
    QCOMPARE(notes->GetChangeFlags(), DCharacter::kChangeStrength);
    QVERIFY(window->getHasChanged());

    // A full change builds the list anew: the character became a wizard-psion.
    QList<int> existing;
    for (int page = 0; page < CharPages::kPageCount; ++page)
        if (frame->GetPage(page) != nullptr)
            existing << page;
    c->AddClass(kWizard);
    // kChangeEverything rebuilds the category list from the rules for the new class mix, and keeps
    // the current page selected.
    c->AddChangeFlag(DCharacter::kChangeEverything);
    c->HandleHasChanged();
    QCOMPARE(Entries(frame), Listed(c.get()));
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kTemplates));
    QCOMPARE(frame->mCategoryList->currentItem()->text(), QStringLiteral("Templates"));
    // The pages the change listed are new, filled when first shown: until then they hear nothing.
    QList<CharFrame*> added;
    for (int page = 0; page < CharPages::kPageCount; ++page)
        if (frame->GetPage(page) != nullptr && !existing.contains(page))
            added << frame->GetPage(page);
    QVERIFY(!added.isEmpty());
    c->AddChangeFlag(DCharacter::kChangeArmorClass);
    c->HandleHasChanged();
    // Pages built by the rebuild are not yet up to date, and later change bits do not reach them
    // until they are first shown.
    for (CharFrame* page : added) {
        QVERIFY(page->NeedsUpdate());
        QCOMPARE(page->GetChangeFlags(), DCharacter::Changes());
    }
}

void CharWindowTest::companionsPageComesAndGoes()
{
    const CharPages::Factory before = CharPages::GetFactory(CharPages::kCompanions);
    // Same factory swap and restore as above, this time for the Companions page.
    CharPages::Register(CharPages::kCompanions, &MakeRecordingPage);
    struct Unregister
    {
        CharPages::Factory factory;
        ~Unregister() { CharPages::Register(CharPages::kCompanions, factory); }
    } unregister{before};
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    auto window = OpenCharWindow(c.get());
    CharWindowFrame* frame = window->GetFrame();
    const QStringList with = Listed(c.get());
    QStringList without = with;
    without.removeAll(QStringLiteral("Companions"));
    QVERIFY(with.contains(QStringLiteral("Companions")));
    QCOMPARE(Entries(frame), with);
    QVERIFY(frame->GetPage(CharPages::kCompanions) != nullptr);

    // Below the level that brings the familiar the page goes with its entry...
    c->GetClassPointer(kWizard)->SetLevel(0);
    c->AddChangeFlag(DCharacter::kChangeEverything);
    c->HandleHasChanged();
    QCOMPARE(Entries(frame), without);
    QVERIFY(frame->GetPage(CharPages::kCompanions) == nullptr);
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kStats));

    // ...and a new one comes back, sized to the page area at once.
    c->GetClassPointer(kWizard)->SetLevel(3);
    c->AddChangeFlag(DCharacter::kChangeEverything);
    c->HandleHasChanged();
    QCOMPARE(Entries(frame), with);
    QVERIFY(frame->GetPage(CharPages::kCompanions) != nullptr);
    QCOMPARE(frame->GetPage(CharPages::kCompanions)->size(), frame->mLocationFrame->size());

    // A number without an entry selects nothing.
    c->ActivateSpecificFrame(CharPages::kPageCount);
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kStats));
    c->ActivateSpecificFrame(CharPages::kCompanions);
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kCompanions));
}

void CharWindowTest::missingItemsAndDialogMode()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    // An empty chosen item cannot be matched to a record, so opening reports "Missing items"
    // exactly once.
    FCRef<DChosenItem> item(new DChosenItem);
    c->AddChosenItem(item.get());
    const int messages = Reports().count();
    auto window = OpenCharWindow(c.get());
    QCOMPARE(Reports().count(), messages + 1);
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Missing items"));
    // In document mode the OK button is hidden. The dialog-mode window below shows it.
    QVERIFY(window->GetFrame()->mOkButton->isHidden());

    // As a dialog, OK accepts and Cancel rejects.
    CharWindow dialog(nullptr, nullptr, true, {}, 1, UIDocWindow::MenuPrint | UIDocWindow::MenuExport);
    dialog.SetCharacter(c.get());
    dialog.setupForModeType(UIDialogMode);
    dialog.Setup();
    QVERIFY(!dialog.findChild<QAction*>(QStringLiteral("mSaveAction"))->isEnabled());
    QVERIFY(dialog.findChild<QAction*>(QStringLiteral("mPrintAction"))->isEnabled());
    dialog.setHasChanged(false);
    // The click is queued on the dialog's context so it runs inside exec. Exec then returns the
    // accepted code.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.GetFrame()->mOkButton->click(); });
    QCOMPARE(dialog.exec(), int(UICloseAccepted));
}

void CharWindowTest::saveReloadAndFailedSave()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenCharWindow(c.get());
    const QString path = AppPath() + QStringLiteral("/Core/Characters/Saved Fighter.chr");
    // The file must not be known beforehand, so the check after the save shows that the save
    // itself registered it.
    QVERIFY(DObjectManager::FindObject(kObjectSetCharacters, FCString(QStringLiteral("Saved Fighter.chr")), kSetCore) == nullptr);
    {
        // The scope removes the hook before the reload below, so no later file dialog is answered
        // from this list.
        FileAnswer answer({path});
        QCOMPARE(window->saveAs(), FCResultSuccess);
    }
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!window->getHasChanged());
    // The document sets learn of the file only once it is in place.
    QVERIFY(DObjectManager::FindObject(kObjectSetCharacters, FCString(QStringLiteral("Saved Fighter.chr")), kSetCore) != nullptr);

    CharWindow reloaded(nullptr, nullptr, false, {}, 1);
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.GetFrame()->GetCharHeader()->mLevel->text(), QStringLiteral("10th"));
    QCOMPARE(reloaded.GetFrame()->AbilityLabel(0)->text(), QStringLiteral("16"));
    QCOMPARE(reloaded.GetFrame()->mHP->text(), QStringLiteral("57"));
    QCOMPARE(Entries(reloaded.GetFrame()), Listed(reloaded.GetCharacter()));

    // A file that does not read keeps the window's character.
    const QString junk = ScratchFolder() + QStringLiteral("/junk.chr");
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a character") > 0);
    file.close();
    DCharacter* before = reloaded.GetCharacter();
    const int reports = Reports().count();
    // The failed load keeps the current character pointer and reports once.
    QVERIFY(!reloaded.load(junk));
    QCOMPARE(reloaded.GetCharacter(), before);
    QCOMPARE(Reports().count(), reports + 1);

    // A failed save: the window stays changed, says so, and the sets hear nothing.
    const QString blocked = AppPath() + QStringLiteral("/Core/Characters/Blocked.chr");
    // A folder is made at the target path, so writing a file there has to fail.
    QVERIFY(QDir().mkpath(blocked));
    window->setHasChanged(true);
    {
        FileAnswer answer({blocked});
        QCOMPARE(window->saveAs(), FCResultFailure);
    }
    QVERIFY(window->getHasChanged());
    QVERIFY(Reports().saw(QStringLiteral("Couldn't save file")));
    QVERIFY(DObjectManager::FindObject(kObjectSetCharacters, FCString(QStringLiteral("Blocked.chr")), kSetCore) == nullptr);
}

void CharWindowTest::openingNamesMissingRecordsAndMarksItChanged()
{
    // A deity of the user's own, worshipped by a saved character.
    const QUuid god = W(901);
    // Runs one SQL statement on the shared database connection. The statement object is freed when
    // the lambda returns.
    const auto run = [](const QString& sql) {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->execute(sql);
    };
    // The deity is inserted in the user set, so the saved character refers to a record that the
    // test later deletes.
    run(QStringLiteral("INSERT INTO [info God] (Guid, Name, AlignmentId, SetType) VALUES ('%1', 'Old Man Willow', 4, '%2')")
            .arg(god.toString(), kSetUser.toString()));
    FCRef<DCharacter> c(Make(kFighterKind));
    c->SetGod(god);
    const QString path = ScratchFolder() + QStringLiteral("/Willow Priest.chr");
    QVERIFY(c->SaveToFile(FCString(path)));

    // While the deity is there the document opens unchanged, without a word.
    {
        const int messages = Reports().count();
        CharWindow window(nullptr, nullptr, false, {}, 1);
        QVERIFY(window.load(path));
        QVERIFY(!window.getHasChanged());
        QCOMPARE(Reports().count(), messages);
        QCOMPARE(window.GetCharacter()->GetGod(), god);
    }

    // Removed, the document says which record is missing and opens changed, without the deity.
    run(QStringLiteral("DELETE FROM [info God] WHERE Guid='%1'").arg(god.toString()));
    const int messages = Reports().count();
    CharWindow window(nullptr, nullptr, false, {}, 1);
    QVERIFY(window.load(path));
    QVERIFY(window.getHasChanged());
    QCOMPARE(Reports().count(), messages + 1);
    const FCReport::Message& said = Reports().messages.last();
    QCOMPARE(said.title, QStringLiteral("Records missing"));
    QVERIFY2(said.text.contains(QStringLiteral("Willow Priest")), qPrintable(said.text));
    QVERIFY2(said.text.contains(QStringLiteral("Deity: ") + god.toString()), qPrintable(said.text));
    QVERIFY(window.GetCharacter()->GetGod().isNull());
    // Saved, it opens whole again.
    QCOMPARE(window.save(), FCResultSuccess);
    CharWindow again(nullptr, nullptr, false, {}, 1);
    QVERIFY(again.load(path));
    QVERIFY(!again.getHasChanged());
    QCOMPARE(Reports().count(), messages + 1);
}

void CharWindowTest::exportAndPrint()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenCharWindow(c.get());
    const QString folder = ScratchFolder();
    // Export must not add a character to the set. This count is compared after the XML is written.
    const int characters = DObjectManager::GetCharacterSet().GetSize();
    {
        // The name is given without an extension. The file checked below is sheet.xml, with the
        // extension added.
        FileAnswer answer({folder + QStringLiteral("/sheet")});
        window->exportAs(0);
        QCOMPARE(answer.requests.size(), 1);
        QCOMPARE(answer.requests.at(0).filter, QStringLiteral("XML (*.xml)"));
    }
    QFile xml(folder + QStringLiteral("/sheet.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    int elements = 0;
    // Counts start elements: more than one means the export wrote content under the root element.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY(elements > 1);
    // Only the XML: no character document, no new entry in the sets.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/sheet.chr")));
    QCOMPARE(DObjectManager::GetCharacterSet().GetSize(), characters);

    // HTML through the chosen style sheet.
    WhenModal<PrintStyleDialog>([](PrintStyleDialog* dialog) {
        QCOMPARE(dialog->GetStyleCombo()->currentText(), QStringLiteral("Sheet"));
        QCOMPARE(dialog->GetStyleFile(), QStringLiteral("Sheet.xsl"));
        dialog->accept();
    });
    {
        // A name that already ends in .html is used as it stands, which is why the same name is
        // opened below.
        FileAnswer answer({folder + QStringLiteral("/sheet.page.html")});
        window->exportAs(1);
    }
    QFile html(folder + QStringLiteral("/sheet.page.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    QVERIFY(html.readAll().contains("Character sheet"));
    // A cancelled style choice writes nothing, and says nothing.
    const int messages = Reports().count();
    // Rejecting the style dialog must end the export with no file and no report.
    WhenModal<PrintStyleDialog>([](PrintStyleDialog* dialog) { dialog->reject(); });
    {
        FileAnswer answer({folder + QStringLiteral("/cancelled")});
        window->exportAs(1);
    }
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/cancelled.html")));
    QCOMPARE(Reports().count(), messages);

    // Print to a PDF file: without a printer the dialog proposes the character's name in the
    // user's documents folder (where Save and Export put his documents, not his home folder); a
    // character never named ("Unknown") is his race and first class.
    const QString pdf = folder + QStringLiteral("/sheet.pdf");
    const QString documents = DOptions::GetUserDataPath();
    QCOMPARE(c->GetCharacterName(), QStringLiteral("Unknown"));
    // First pass: no name is set, so "Unknown" leads to race and first class, "Human Fighter.pdf".
    // Second pass sets "Thorgrim" and expects "Thorgrim.pdf".
    for (const auto& [name, file] : {std::pair{QString(), QStringLiteral("Human Fighter.pdf")},
                                     std::pair{QStringLiteral("Thorgrim"), QStringLiteral("Thorgrim.pdf")}}) {
        if (!name.isEmpty())
            c->SetCharacterName(FCString(name));
        // The file is removed first, so the size check shows that this pass wrote it.
        QFile::remove(pdf);
        QString proposed;
        // Replaces running the print dialog: it records the proposed output name, points the
        // printer at the PDF and accepts.
        DOutput::SetDialogRunner([pdf, &proposed](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                proposed = print->printer()->outputFileName();
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(pdf);
            }
            return int(QDialog::Accepted);
        });
        WhenModal<PrintStyleDialog>([](PrintStyleDialog* dialog) { dialog->accept(); });
        window->print_Slot();
        DOutput::SetDialogRunner({});
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The proposed name is checked only when a default QPrinter outputs PDF, that is, when no
        // printer is present.
        if (QPrinter().outputFormat() == QPrinter::PdfFormat)
            QCOMPARE(proposed, documents + QLatin1Char('/') + file);
    }

    // Printed over that file on a full disk (a file-size limit, set once the page is made): the
    // old file stays whole and the user is told why.
    QFile kept(pdf);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray old = kept.readAll();
    kept.close();
    std::optional<FileSizeLimit> limit;
    DOutput::SetDialogRunner([pdf, &limit](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            // The limit is set only once the dialog has run, so the page is made before it
            // applies.
            limit.emplace(512);
        }
        return int(QDialog::Accepted);
    });
    WhenModal<PrintStyleDialog>([](PrintStyleDialog* dialog) { dialog->accept(); });
    const int told = Reports().count();
    window->print_Slot();
    // The limit is lifted before the file is read back.
    limit.reset();
    DOutput::SetDialogRunner({});
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The previous file is byte-for-byte unchanged after the failed print, and one report names
    // the file.
    QVERIFY(kept.readAll() == old);
    QCOMPARE(Reports().count(), told + 1);
    QVERIFY2(Reports().messages.last().text.startsWith(QStringLiteral("Couldn't print to ") + pdf),
             qPrintable(Reports().messages.last().text));
}

void CharWindowTest::statsPageFollowsTheEngine()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenCharWindow(c.get());
    window->show();
    auto* stats = qobject_cast<CharStatsFrame*>(window->GetFrame()->GetPage(CharPages::kStats));
    QVERIFY(stats != nullptr && stats->isVisible());
    DCharacter* ch = c.get();

    // Totals and parts come from the engine's own calculations, while the literals are the fighter
    // fixture's values, 9, 17, 7 and 3, for example.
    DInitiativeValues initiative;
    DHandBook::GetInitiativeValues(ch, initiative);
    QCOMPARE(stats->mInit->text(), QString::number(ch->GetCharacterStat(kStatInitiative)));
    QCOMPARE(stats->mInitMod->text(), QString::number(initiative.ability));
    QCOMPARE(stats->mInitFeats->text(), QStringLiteral("4"));
    DSavingThrowValues fortitude;
    ch->GetSavingThrowValues(kSaveFortitude, fortitude);
    QCOMPARE(stats->mSaveFort->text(), QStringLiteral("9"));
    QCOMPARE(stats->mSaveBaseFort->text(), QString::number(fortitude.base));
    QCOMPARE(stats->mSaveModFort->text(), QStringLiteral("2"));
    DSavingThrowValues will;
    ch->GetSavingThrowValues(kSaveWill, will);
    QCOMPARE(stats->mSaveRaceWill->text(), QString::number(will.race));
    DACValues ac;
    DHandBook::GetArmorClassValues(ch, ac);
    QCOMPARE(stats->mAC->text(), QStringLiteral("17"));
    QCOMPARE(stats->mBaseAC->text(), QStringLiteral("10"));
    QCOMPARE(stats->mNaturalAC->text(), QString::number(ac.natural));
    QCOMPARE(stats->mModAC->text(), QString::number(ac.ability));
    // The fixture holds a user armour adjustment of 1, which the typed 3 below replaces.
    QCOMPARE(stats->mUserAC->value(), 1);
    DAttackValues melee;
    const int meleeTotal = DHandBook::GetAttackValues(ch, 0, melee);
    QCOMPARE(stats->mMelee->text(), QString(FCString::numberWithSign(meleeTotal)));
    QCOMPARE(stats->mMeleeBase->text(), QStringLiteral("7"));
    QCOMPARE(stats->mMeleeMod->text(), QStringLiteral("3"));
    FCString attack;
    DHandBook::BuildAttackString(ch, 1, false, attack, false);
    QCOMPARE(stats->mRangeAttack->text(), QString(attack));
    QCOMPARE(stats->mSpeedList->count(), ch->GetSpeedArray().GetSize());
    QVERIFY(stats->mShowMonkUnarmed->isHidden());
    QCOMPARE(stats->GetHelpId(), 5001);

    // A typed adjustment is stored, recomputed and marks the document changed. No armour and
    // no load cap the Dexterity bonus (the made character has no load worked out).
    ch->SetCharacterStat(kStatMaxDex, -1);
    window->setHasChanged(false);
    stats->mUserAC->setFocus();
    // Selecting everything first means the typed "3" replaces the 1 instead of being appended to
    // it.
    stats->mUserAC->selectAll();
    QTest::keyClicks(stats->mUserAC, QStringLiteral("3"));
    QCOMPARE(ch->GetCharacterStat(kStatUserArmor), 3);
    QVERIFY(window->getHasChanged());
    // 10, natural armour 2, Dexterity 12 (+1) and the new user adjustment 3; nothing worn.
    QCOMPARE(ch->GetCharacterStat(kStatArmorClass), 16);
    QCOMPARE(stats->mAC->text(), QStringLiteral("16"));
    // The user Will adjustment is stored two stats after the user Fortitude one.
    stats->mSaveUserWill->setValue(-2);
    QCOMPARE(ch->GetCharacterStat(kStatUserFortitude + 2), -2);
    // A stored value out of range shows clamped and is not written back.
    ch->SetCharacterStat(kStatUserInitiative, 150);
    stats->SetCharacter(ch);
    QCOMPARE(stats->mInitUser->value(), 99);
    QCOMPARE(ch->GetCharacterStat(kStatUserInitiative), 150);

    // The help button asks for the page's topic.
    QList<int> topics;
    // Collects the topic numbers the help button asks for instead of opening help.
    EditorHelp::SetHook([&topics](const QString&, int topic) { topics.append(topic); });
    QTest::mouseClick(window->GetFrame()->mHelpButton, Qt::LeftButton);
    FCRef<DCharacter> dragon(Make(kDragonKind));
    auto monster = OpenCharWindow(dragon.get());
    QTest::mouseClick(monster->GetFrame()->mHelpButton, Qt::LeftButton);
    EditorHelp::SetHook({});
    // 5001 is the fighter's Stats page topic, and 5043 the topic asked for on the monster's
    // window.
    QCOMPARE(topics, (QList<int>{5001, 5043}));
    QCOMPARE(EditorHelp::TopicPath(QStringLiteral("/app/Help/ValtorHelp.chm"), 5001),
             QStringLiteral("/app/Help/ValtorHelp/5001.html"));
    // The bundled topic pages show in the help window.
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    for (int topic : {5001, 5043}) {
        EditorHelp::ShowTopic(stage + QStringLiteral("/Help/ValtorHelp.chm"), topic);
        QTextBrowser* help = nullptr;
        // The help window is a top-level widget named mHelpWindow. Only a visible one counts.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("mHelpWindow") && widget->isVisible())
                help = qobject_cast<QTextBrowser*>(widget);
        QVERIFY(help != nullptr);
        QVERIFY2(help->toPlainText().contains(QStringLiteral("Stats page")), qPrintable(help->toPlainText()));
        // The help window stays open between the two topics and is closed after the last one.
        if (topic == 5043)
            help->close();
    }
}

void CharWindowTest::pagesFollowThePageArea()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenCharWindow(c.get());
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CharWindowFrame* frame = window->GetFrame();
    CharFrame* stats = frame->GetPage(CharPages::kStats);
    // The page follows the page area only after layout events have run, so the test polls.
    QTRY_COMPARE(stats->size(), frame->mLocationFrame->size());
    QVERIFY(Settled(window.get()));
    // The splitter moved: the timer notices the list's new width.
    const QSize before = frame->mLocationFrame->size();
    frame->Splitter3->setSizes({260, frame->Splitter3->width() - 260});
    // The splitter move resizes the page area at once. The page itself catches up only when the
    // timer fires.
    QVERIFY(frame->mLocationFrame->size() != before);
    QTRY_COMPARE(stats->size(), frame->mLocationFrame->size());
}

void CharWindowTest::monkBoxAndGameStyle()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    // After this adjustment the fighter's Stats page shows the monk box, which the next line
    // checks.
    c->AdjustVariable(18, 1);
    auto window = OpenCharWindow(c.get());
    auto* stats = qobject_cast<CharStatsFrame*>(window->GetFrame()->GetPage(CharPages::kStats));
    QVERIFY(!stats->mShowMonkUnarmed->isHidden());
    QCOMPARE(stats->mShowMonkUnarmed->text(), QStringLiteral("&Show Monk Unarmed"));
    // Checking the box switches the melee attack to the monk form. The ranged attack keeps its
    // usual string.
    stats->mShowMonkUnarmed->setChecked(true);
    FCString monk;
    DHandBook::BuildAttackString(c.get(), 0, true, monk, false);
    QCOMPARE(stats->mMeleeAttack->text(), QString(monk));
    FCString ranged;
    DHandBook::BuildAttackString(c.get(), 1, false, ranged, false);
    QCOMPARE(stats->mRangeAttack->text(), QString(ranged));

    // The box's label is chosen when the page is built. The global is set for that construction
    // only and is restored straight after.
    const int style = DDatabase::gameStyle;
    DDatabase::gameStyle = 1;
    CharStatsFrame flurry(nullptr);
    DDatabase::gameStyle = style;
    QCOMPARE(flurry.mShowMonkUnarmed->text(), QStringLiteral("&Show Flurry of Blows"));
}

void CharWindowTest::detailsListsAndRemovesBonuses()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    DCharacter* ch = c.get();
    // Adds one magic bonus with the given fields. A skill bonus (modify 0) names its target by
    // guid, and other kinds use a number.
    auto addBonus = [ch](int modify, int type, int value, int source, const QUuid& classGuid, int target) {
        FCRef<DMagicBonus> bonus(new DMagicBonus);
        bonus->SetModifyType(DMagicModifyType(modify));
        bonus->SetBonusType(DMagicBonusType(type));
        bonus->SetBonus(value);
        bonus->SetSourceItemType(DItemType(source));
        bonus->SetClassGuid(classGuid);
        if (modify == 0)
            bonus->SetTargetGuid(kSkillClimb);
        else
            bonus->SetTargetData(target);
        ch->AddMagicBonus(bonus.get());
    };
    addBonus(2, 1, 2, 5, QUuid(), 0); // a ring's enhancement to Strength
    addBonus(0, 0, 1, 17, QUuid(), -1); // racial bonus to Climb, a type without a row
    addBonus(7, 9, 3, 19, kLostClass, 4); // unknown modify and bonus types, a class gone from the database
    addBonus(5, 1, 1, 19, kFighter, -1);
    // This adjustment yields the "Lucky" row, which has no bonus type or applied column and gives
    // Variable as its source.
    ch->AdjustVariable(4, 2);
    auto window = OpenCharWindow(ch);
    auto* stats = qobject_cast<CharStatsFrame*>(window->GetFrame()->GetPage(CharPages::kStats));

    QStringList rows;
    WhenModal<QDialog>([&rows](QDialog* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("mDetailsList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            // Each row is joined from the list's five columns, in order.
            for (int column = 0; column < 5; ++column)
                cells.append(list->topLevelItem(i)->text(column));
            rows.append(cells.join(QLatin1Char('|')));
        }
        dialog->accept();
    });
    QTest::mouseClick(stats->mDetailsButton, Qt::LeftButton);
    // Reads whether each bonus is applied, so the expected rows follow the engine rather than
    // fixed values.
    auto applied = [ch](int i) {
        return ch->GetMagicBonusArray().GetAt(i)->GetIsApplied() ? QStringLiteral("yes") : QStringLiteral("no");
    };
    QCOMPARE(rows, (QStringList{QStringLiteral("Ability (Strength)|Enhancement|2|%1|Ring").arg(applied(0)),
                                QStringLiteral("Skill (Climb)|None|1|%1|Racial").arg(applied(1)),
                                QStringLiteral("?|?|3|%1|Class:'%2'").arg(applied(2), kLostClass.toString()),
                                QStringLiteral("Armor Class|Enhancement|1|%1|Class:Fighter").arg(applied(3)),
                                QStringLiteral("Lucky||2||Variable")}));

    // Remove takes the selected bonus off and marks the document changed.
    window->setHasChanged(false);
    WhenModal<QDialog>([](QDialog* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("mDetailsList"));
        auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("mRemoveButton"));
        // Row 4 is the variable row, which Remove cannot take off. Row 1, the racial Climb bonus,
        // can be removed.
        list->setCurrentItem(list->topLevelItem(4));
        QVERIFY(!remove->isEnabled());
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(remove->isEnabled());
        remove->click();
        // The removal leaves 4 rows in the list, and the character's bonus count drops from 4 to
        // 3.
        QCOMPARE(list->topLevelItemCount(), 4);
        dialog->accept();
    });
    QTest::mouseClick(stats->mDetailsButton, Qt::LeftButton);
    QCOMPARE(ch->GetMagicBonusCount(), 3);
    QVERIFY(window->getHasChanged());
}

void CharWindowTest::hostOpensCharactersAndMonsters()
{
    FCRef<DCharacter> fighter(Make(kFighterKind));
    FCRef<DCharacter> dragon(Make(kDragonKind));
    const QString chr = SaveToUserFolder(fighter.get(), QStringLiteral("Opened.chr"));
    const QString mon = SaveToUserFolder(dragon.get(), QStringLiteral("Opened.mon"));
    QVERIFY(!chr.isEmpty() && !mon.isEmpty());
    ValtorHost host;
    {
        // The open dialog is answered with the .chr file. Its filter must also offer .mon files.
        FileAnswer answer({chr});
        host.openFile();
        QCOMPARE(answer.requests.size(), 1);
        QVERIFY(answer.requests.at(0).filter.contains(QStringLiteral("*.mon")));
    }
    // Opening by path skips the file dialog and returns the new window.
    UIDocWindowBase* monster = host.openDocument(mon);
    QVERIFY(monster != nullptr);
    QCOMPARE(host.openWindows().size(), 2);
    // The character window was opened first, so it is first in the host's list.
    auto* characterWindow = dynamic_cast<CharWindow*>(host.openWindows().at(0));
    auto* monsterWindow = dynamic_cast<CharWindow*>(monster);
    QVERIFY(characterWindow != nullptr && monsterWindow != nullptr);
    QVERIFY(characterWindow->isVisible());
    QVERIFY(!characterWindow->getHasChanged());
    QCOMPARE(characterWindow->getFileName(), chr);
    QCOMPARE(qobject_cast<StyleInstance*>(characterWindow->style())->styleType(), 1);
    QCOMPARE(qobject_cast<StyleInstance*>(monsterWindow->style())->styleType(), 7);
    QVERIFY(monsterWindow->GetFrame()->GetMonsterHeader() != nullptr);
    QVERIFY(monsterWindow->GetFrame()->mOkButton->isHidden());
    // Pages take the style one below their window's.
    QCOMPARE(CharFrame::PageStyleFor(monsterWindow->GetFrame()->mLocationFrame), 8);
    QCOMPARE(CharFrame::PageStyleFor(nullptr), 15);
    // A path with no file opens no window.
    QVERIFY(host.openDocument(ScratchFolder() + QStringLiteral("/missing.chr")) == nullptr);
    // Deleting the windows takes them out of the host's list.
    delete characterWindow;
    delete monsterWindow;
    QVERIFY(host.openWindows().isEmpty());
}

void CharWindowTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    c->SetCharacterName(FCString(QStringLiteral("Ilsa Brightwater")));
    // The picture shows totals as the rules make them, not the world's hand-set ones.
    DHandBook::ComputeAndSetAllSavingThrows(c.get());
    DHandBook::ComputeAndSetInitiative(c.get());
    DHandBook::ComputeAndSetArmorClass(c.get());
    // The first speed, if there is one, is set so that the speed list shows a value.
    if (c->GetSpeedArray().GetSize() > 0) {
        DChosenSpeed* land = c->GetSpeedArray().GetAt(0);
        land->SetSpeedId(1);
        land->SetSpeedValue(30);
    }
    auto window = OpenCharWindow(c.get());
    window->setWindowTitle(QStringLiteral("Ilsa Brightwater.chr"));
    window->resize(900, 660);
    window->show();
    window->PostShowSetup();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(folder + QStringLiteral("/character-window.png")));

    bool saved = false;
    // Runs inside the roll dialog's exec, which the mouse click below opens. It picks the combo's
    // seventh method, sets three ability spin boxes, saves a grab and then rejects the dialog.
    QTimer::singleShot(0, [&saved, folder] {
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&dialog] { return (dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }))
            return;
        auto* methods = dialog->findChild<QComboBox*>(QStringLiteral("mRollMethodCombo"));
        methods->setCurrentIndex(6);
        emit methods->activated(6);
        dialog->findChild<QSpinBox*>(QStringLiteral("mFrameAdd0"))->setValue(7);
        dialog->findChild<QSpinBox*>(QStringLiteral("mFrameAdd2"))->setValue(6);
        dialog->findChild<QSpinBox*>(QStringLiteral("mFrameAdd4"))->setValue(4);
        // saved is true only if the dialog settled and the picture was written. The QVERIFY after
        // the click checks it.
        saved = Settled(dialog) && dialog->grab().save(folder + QStringLiteral("/roll-point-buy.png"));
        dialog->reject();
    });
    QTest::mouseClick(window->GetFrame()->mRollStats, Qt::LeftButton);
    QVERIFY(saved);
}
