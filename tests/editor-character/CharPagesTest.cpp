/*
 * Tests the character editor's pages (Bio, Notes, the stat block and RK) on characters built by
 * the test world's Make. Each test opens a CharWindow for its character with OpenWindow, reaches a
 * page through Show as the page list would, and checks the page's widgets against the character's
 * stored values and the window's changed flag. Many tests clear that flag with
 * setHasChanged(false) before an action, so that getHasChanged afterwards tells whether that
 * action alone counted as an edit. The RK tests also set the page's change flags and call
 * HandleChanges directly to see which labels are filled again.
 */
#include "tests/editor-character/CharPagesTest.h"

#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/editor-character/EditorWorld.h"
#include "System/FCFileManager.h"
#include "System/UIListItems.h"
#include "editor/character/CharBioFrame.h"
#include "editor/character/CharBlockFrame.h"
#include "editor/character/CharDescFrame.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharRKFrame.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "System/hvl/dbase.h"
#include "System/hvl/file.h"
#include "core/records/DCurrency.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace world;

std::unique_ptr<CharWindow> OpenWindow(DCharacter* character)
{
    // The last constructor argument is 7 when the character has info flag 1 and 1 otherwise. The
    // character is set before setupForModeType and Setup run.
    auto window = std::make_unique<CharWindow>(nullptr, nullptr, false, Qt::WindowFlags(), character->HasInfoFlag(1) ? 7 : 1);
    window->SetCharacter(character);
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    return window;
}

// The page shown by the window, as the user reaches it from the page list.
template <class T> T* Show(CharWindow* window, int page)
{
    // Activating the page through the character makes and shows it. The cast gives null when the
    // page at that id is of another class, which the tests check.
    window->GetCharacter()->ActivateSpecificFrame(page);
    return qobject_cast<T*>(window->GetFrame()->GetPage(page));
}

QStringList ComboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList ListTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

bool WriteJpeg(const QString& path, const QColor& colour)
{
    // The folder is made first because QImage::save does not create directories. The 16 by 20 fill
    // gives a small but real JPEG.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

bool HasImage(QLabel* label) { return !label->pixmap().isNull(); }

} // namespace

// Per row: the race's start height and number of d10 dice for the character's gender, the stored
// height in inches, the feet and inches shown, the lowest feet allowed, and the height stored
// after 6 is typed into feet. For 71 inches, 71 / 12 gives 5 feet and 71 % 12 gives 11 inches;
// typing 6 stores 6 * 12 + 11 = 83.
void CharPagesTest::bioHeights_data()
{
    QTest::addColumn<int>("startHeight");
    QTest::addColumn<int>("dice");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("feet");
    QTest::addColumn<int>("inches");
    QTest::addColumn<int>("lowestFeet");
    QTest::addColumn<int>("stored");
    // Typing 6 into the feet box keeps the inches.
    QTest::newRow("71 inches, race without dice") << 0 << 0 << 71 << 5 << 11 << 0 << 83;
    QTest::newRow("71 inches, 58 + 2d10") << 58 << 2 << 71 << 5 << 11 << 5 << 83;
    // 50 inches is 4 feet 2 inches, below the race's 58. The feet box still reaches down to 4, and
    // typing 6 stores 6 * 12 + 2 = 74.
    QTest::newRow("below the race minimum widens the range") << 58 << 2 << 50 << 4 << 2 << 4 << 74;
}

void CharPagesTest::bioHeights()
{
    QFETCH(int, startHeight);
    QFETCH(int, dice);
    QFETCH(int, height);
    QFETCH(int, feet);
    QFETCH(int, inches);
    QFETCH(int, lowestFeet);
    QFETCH(int, stored);
    FCRef<DCharacter> c(Make(kFighterKind));
    DRace* race = c->GetRace();
    // The race values are set for the character's own gender, so those are the ones the page
    // reads.
    race->SetStartHeight(c->GetGender(), startHeight);
    race->SetHeightMod(c->GetGender(), dice, 10);
    c->SetCharacterStat(kStatHeight, height);
    auto window = OpenWindow(c.get());
    window->setHasChanged(false);
    auto* bio = Show<CharBioFrame>(window.get(), CharPages::kBio);
    QVERIFY(bio != nullptr);
    QCOMPARE(bio->mHeightFeet->value(), feet);
    QCOMPARE(bio->mHeightInches->value(), inches);
    QCOMPARE(bio->mHeightFeet->minimum(), lowestFeet);
    QCOMPARE(bio->mHeightInches->maximum(), 11);
    QCOMPARE(bio->mRandomHeight->isEnabled(), dice > 0);
    // Showing the page changed nothing.
    QCOMPARE(c->GetCharacterStat(kStatHeight), height);
    QVERIFY(!window->getHasChanged());

    // selectAll makes the typed 6 replace the feet shown, while the inches box keeps its value.
    bio->mHeightFeet->setFocus();
    bio->mHeightFeet->selectAll();
    QTest::keyClicks(bio->mHeightFeet, QStringLiteral("6"));
    QCOMPARE(c->GetCharacterStat(kStatHeight), stored);
    QVERIFY(window->getHasChanged());
    // The character's layout: no gender or alignment (the header has them), names and sizes shown.
    QVERIFY(bio->mGenderGroup->isHidden() && bio->mAlignment->isHidden() && bio->mAlignmentLabel->isHidden());
    QVERIFY(!bio->mAgeHeightWeightFrame->isHidden() && !bio->mPlayerName->isHidden() && !bio->mEyes->isHidden());
    QCOMPARE(bio->mCharNameLabel->text(), QStringLiteral("Character Name:"));
    QCOMPARE(bio->GetHelpId(), 5002);
}

// Alignment ids 30 to 34 are the ranges named in the rows, and each range fills the box with its
// entries. stored is the first entry's id, which the fill writes back.
void CharPagesTest::bioMonsterAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("raceModifier");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("stored");
    // The second entry's id, picked by the user (the ids are sums of the flags 1 lawful,
    // 2 chaotic, 4 neutral, 8 good, 16 evil); 0 where the box is disabled.
    QTest::addColumn<int>("picked");
    const QStringList all{"Lawful Good",     "Neutral Good", "Chaotic Good", "Lawful Neutral", "Neutral",
                          "Chaotic Neutral", "Lawful Evil",  "Neutral Evil", "Chaotic Evil"};
    // Lawful Good is 1 + 8 = 9, and picking Lawful Neutral gives 1 + 4 = 5.
    QTest::newRow("any lawful") << 33 << 0 << QStringList{"Lawful Good", "Lawful Neutral", "Lawful Evil"} << true << 9 << 5;
    QTest::newRow("any good") << 30 << 0 << QStringList{"Lawful Good", "Neutral Good", "Chaotic Good"} << true << 9 << 12;
    // Lawful Evil is 1 + 16 = 17 and Neutral Evil is 4 + 16 = 20.
    QTest::newRow("any evil") << 31 << 0 << QStringList{"Lawful Evil", "Neutral Evil", "Chaotic Evil"} << true << 17 << 20;
    // Five entries, each carrying the neutral flag 4: first Neutral Good at 4 + 8 = 12, then
    // Lawful Neutral at 5.
    QTest::newRow("any neutral") << 32 << 0
                                 << QStringList{"Neutral Good", "Lawful Neutral", "Neutral", "Chaotic Neutral", "Neutral Evil"}
                                 << true << 12 << 5;
    QTest::newRow("any chaotic") << 34 << 0 << QStringList{"Chaotic Good", "Chaotic Neutral", "Chaotic Evil"} << true << 10 << 6;
    // A fixed alignment lists all nine entries but disables the box and leaves the id at 5.
    QTest::newRow("fixed alignment disables") << 5 << 0 << all << false << 5 << 0;
    // With a race modifier the lawful range gives way to all nine entries. The first, Lawful Good,
    // is stored as 9 and the second, Neutral Good, is 12.
    QTest::newRow("race with alignment modifier") << 33 << 2 << all << true << 9 << 12;
}

void CharPagesTest::bioMonsterAlignment()
{
    QFETCH(int, alignment);
    QFETCH(int, raceModifier);
    QFETCH(QStringList, entries);
    QFETCH(bool, enabled);
    QFETCH(int, stored);
    QFETCH(int, picked);
    FCRef<DCharacter> c(Make(kDragonKind));
    c->SetAlignmentId(alignment);
    c->GetRace()->SetAlignmentModId(raceModifier);
    // The dragon must have monster classes only for the page to take the monster layout checked
    // below.
    QVERIFY(c->IsMonsterClassOnly());
    auto window = OpenWindow(c.get());
    // Shown and exposed so that the isVisible and position checks below reflect a real layout.
    window->resize(900, 660);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->setHasChanged(false);
    auto* bio = Show<CharBioFrame>(window.get(), CharPages::kBio);
    QVERIFY(bio != nullptr);
    QCOMPARE(ComboTexts(bio->mAlignment), entries);
    QCOMPARE(bio->mAlignment->isEnabled(), enabled);
    // The shown entry is written back by the fill, which is no edit.
    QCOMPARE(c->GetAlignmentId(), stored);
    QVERIFY(!window->getHasChanged());

    // The monster's layout: names, the gender group in the age frame's place, the alignment box.
    QCOMPARE(bio->mCharNameLabel->text(), QStringLiteral("Monster Name:"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{bio->mAgeHeightWeightFrame, bio->mPlayerName, bio->mPlayerNameLabel,
                                                           bio->mHair, bio->mHairLabel, bio->mEyes, bio->mEyesLabel})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    QVERIFY(bio->mGenderGroup->isVisible() && bio->mAlignment->isVisible());
    // The gender group sits within 30 pixels under Line1, in the age frame's place. Layout may
    // still settle after showing, hence QTRY.
    QTRY_VERIFY(bio->mGenderGroup->y() < bio->Line1->y() + bio->Line1->height() + 30);
    QVERIFY(bio->mFemale->isChecked());
    QCOMPARE(bio->GetHelpId(), 5044);

    // The user's choices are edits of the document.
    if (enabled) {
        QVERIFY(ClickComboEntry(bio->mAlignment, entries.at(1)));
        QCOMPARE(c->GetAlignmentId(), picked);
        QVERIFY(window->getHasChanged());
    }
    // The dragon starts female, so Male is a real change and stores gender 0. A second click on
    // the already checked Male is no edit.
    window->setHasChanged(false);
    bio->mMale->click();
    QCOMPARE(c->GetGender(), 0);
    QVERIFY(window->getHasChanged());
    window->setHasChanged(false);
    bio->mMale->click();
    QVERIFY(!window->getHasChanged());
}

void CharPagesTest::bioEditsMarkTheDocument()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    c->SetCharacterStat(kStatAge, 30);
    auto window = OpenWindow(c.get());
    auto* bio = Show<CharBioFrame>(window.get(), CharPages::kBio);
    // what labels a failure; act changes one widget as the user would; stored reads the character
    // to see the change arrived.
    struct Edit
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> stored;
    };
    DCharacter* ch = c.get();
    const std::vector<Edit> edits{
        {"name", [bio] { bio->mCharName->setText(QStringLiteral("Brunhild")); },
         [ch] { return QString(ch->GetCharacterName()) == QStringLiteral("Brunhild"); }},
        {"player", [bio] { bio->mPlayerName->setText(QStringLiteral("Anna")); },
         [ch] { return QString(ch->GetPlayerName()) == QStringLiteral("Anna"); }},
        {"hair", [bio] { bio->mHair->setText(QStringLiteral("red")); },
         [ch] { return QString(ch->GetHairInfo()) == QStringLiteral("red"); }},
        {"eyes", [bio] { bio->mEyes->setText(QStringLiteral("grey")); },
         [ch] { return QString(ch->GetEyeInfo()) == QStringLiteral("grey"); }},
        {"age", [bio] { bio->mAge->setValue(31); }, [ch] { return ch->GetCharacterStat(kStatAge) == 31; }},
        {"inches", [bio] { bio->mHeightInches->setValue(3); }, [ch] { return ch->GetCharacterStat(kStatHeight) % 12 == 3; }},
        {"weight", [bio] { bio->mWeight->setValue(180); }, [ch] { return ch->GetCharacterStat(kStatWeight) == 180; }},
    };
    for (const Edit& edit : edits) {
        window->setHasChanged(false);
        edit.act();
        QVERIFY2(edit.stored(), edit.what);
        QVERIFY2(window->getHasChanged(), edit.what);
    }
    // The age range starts at the stored age when that is below the race's starting age.
    c->GetRace()->SetStartAge(0, 40);
    // Marking the page for a full refill makes SetCharacter read the new start age. The box then
    // starts at 31, the stored age, which is below 40.
    bio->SetNeedsUpdate(true);
    bio->SetCharacter(ch);
    QCOMPARE(bio->mAge->minimum(), 31);
    QCOMPARE(bio->mAge->value(), 31);
}

void CharPagesTest::portraitsOnFoldersAndPack()
{
    const QString app = AppPath();
    QVERIFY(WriteJpeg(app + QStringLiteral("/Portraits/PC/Hero.jpg"), Qt::red));
    QVERIFY(WriteJpeg(app + QStringLiteral("/Portraits/PC/Archer.jpg"), Qt::green));
    QVERIFY(WriteJpeg(app + QStringLiteral("/Portraits/User/WANDERER.JPG"), Qt::blue));
    QVERIFY(WriteJpeg(app + QStringLiteral("/Portraits/BST/Wolf.jpg"), Qt::gray));
    QFile plain(app + QStringLiteral("/Portraits/readme.txt"));
    // A plain file beside the folders must not be listed as one.
    QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("not a folder") > 0);
    plain.close();
    // A packed archive adds a folder of its own.
    const QString source = ScratchFolder();
    QVERIFY(WriteJpeg(source + QStringLiteral("/tree/Portraits/Packed/Ghost.jpg"), Qt::white));
    const QString pack = source + QStringLiteral("/portraits.dat");
    {
        // The archive is built from inside tree, with a relative output path and "*". The working
        // directory is restored before QCOMPARE, which returns on failure.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(source + QStringLiteral("/tree"));
        const char* arguments[] = {"tool", "-r", "../portraits.dat", "*"};
        const int built = hvl_dbase_build(4, arguments);
        QDir::setCurrent(previous);
        QCOMPARE(built, 0);
    }
    // Mounting the archive adds its Portraits/Packed folder to the folders the page lists.
    QVERIFY(hvl_add_path(QFile::encodeName(pack).constData()));
    // Removes the archive from the search path when the test leaves, failures included, so later
    // tests do not list Packed.
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { hvl_remove_path(path.constData()); }
    } unmount{QFile::encodeName(pack)};

    FCRef<DCharacter> c(Make(kFighterKind));
    // A frame made without a window already lists the folders before any character is set.
    CharBioFrame bio(nullptr);
    // Every folder, whatever its name; no "." or "..", no plain file.
    QCOMPARE(ComboTexts(bio.mActiveType), (QStringList{"BST", "Packed", "PC", "User"}));

    struct Case
    {
        const char* stored;
        const char* folder;
        const char* file;
        bool image;
    };
    // In order: a name not found keeps the folder shown before.
    const Case cases[] = {
        {"PC/Hero", "PC", "Hero", true},           {"Wanderer", "User", "WANDERER", true},  {"pc/ARCHER", "PC", "Archer", true},
        {"Packed/Ghost", "Packed", "Ghost", true}, {"Wolf", "BST", "Wolf", true},           {"Nobody", "BST", "None", false},
        {"../PC/Hero", "BST", "None", false},      {"PC/../PC/Hero", "BST", "None", false},
    };
    // Matching ignores case (WANDERER for Wanderer, pc/ARCHER for PC/Archer), and a bare name is
    // found in whichever folder holds it. Paths with .. match nothing, so the list falls to None
    // and the folder stays BST from the Wolf case. Showing a name never rewrites the stored name.
    for (const Case& one : cases) {
        c->SetPortraitName(FCString(QString::fromLatin1(one.stored)));
        // Marking the page for update makes SetCharacter fill the folder box and list again from
        // the new name.
        bio.SetNeedsUpdate(true);
        bio.SetCharacter(c.get());
        QVERIFY2(bio.mActiveType->currentText() == QLatin1String(one.folder), one.stored);
        QVERIFY2(bio.mFromList->currentItem() != nullptr && bio.mFromList->currentItem()->text() == QLatin1String(one.file),
                 one.stored);
        QVERIFY2(HasImage(bio.mPortrait) == one.image, one.stored);
        QVERIFY2(QString(c->GetPortraitName()) == QLatin1String(one.stored), one.stored);
    }
    // A rooted path counts as missing too.
    c->SetPortraitName(FCString(app + QStringLiteral("/Portraits/PC/Hero")));
    bio.SetNeedsUpdate(true);
    bio.SetCharacter(c.get());
    QCOMPARE(bio.mFromList->currentItem()->text(), QStringLiteral("None"));

    // Another folder lists its pictures after "None"; the one matching the stored name is chosen.
    c->SetPortraitName(FCString(QStringLiteral("Hero")));
    const int pc = bio.mActiveType->findText(QStringLiteral("PC"));
    bio.mActiveType->setCurrentIndex(pc);
    // setCurrentIndex alone does not emit activated, the user's signal that the page answers, so
    // it is emitted here by hand.
    emit bio.mActiveType->activated(pc);
    // None comes first, then the folder's pictures, and Hero is chosen because the stored name is
    // Hero.
    QCOMPARE(ListTexts(bio.mFromList), (QStringList{"None", "Archer", "Hero"}));
    QCOMPARE(bio.mFromList->currentItem()->text(), QStringLiteral("Hero"));
    QVERIFY(HasImage(bio.mPortrait));
    // Choosing a picture stores folder and name and marks the page's edit; "None" clears the preview.
    QSignalSpy edits(&bio, &CharFrame::dataChanged);
    bio.mFromList->setCurrentRow(1);
    QCOMPARE(QString(c->GetPortraitName()), QStringLiteral("PC/Archer"));
    QCOMPARE(edits.count(), 1);
    bio.mFromList->setCurrentRow(0);
    // None is stored as a name as well, PC/None, although no picture shows.
    QCOMPARE(QString(c->GetPortraitName()), QStringLiteral("PC/None"));
    QVERIFY(!HasImage(bio.mPortrait));
}

void CharPagesTest::notesKeepTextAndMonsterNotesStayRead()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenWindow(c.get());
    auto* notes = Show<CharDescFrame>(window.get(), CharPages::kNotes);
    QVERIFY(notes != nullptr);
    QCOMPARE(ComboTexts(notes->mDescType), (QStringList{"Appearance", "Personality", "Background"}));
    QVERIFY(!notes->mDescText->isReadOnly());
    window->setHasChanged(false);
    // Typing into the Appearance text writes text 0 at once and marks the document.
    QTest::keyClicks(notes->mDescText, QStringLiteral("Tall and scarred"));
    QCOMPARE(QString(c->GetText(0)), QStringLiteral("Tall and scarred"));
    QVERIFY(window->getHasChanged());
    // Switching to Background (index 2) shows its empty text. Switching back to Appearance shows
    // its text again, so each type keeps its own text.
    notes->mDescType->setCurrentIndex(2);
    emit notes->mDescType->activated(2);
    QVERIFY(notes->mDescText->toPlainText().isEmpty());
    QTest::keyClicks(notes->mDescText, QStringLiteral("Raised by wolves"));
    notes->mDescType->setCurrentIndex(0);
    emit notes->mDescType->activated(0);
    QCOMPARE(notes->mDescText->toPlainText(), QStringLiteral("Tall and scarred"));
    QCOMPARE(QString(c->GetText(2)), QStringLiteral("Raised by wolves"));
    QCOMPARE(notes->GetHelpId(), 5015);

    // A monster shows its race's texts, read-only, and never writes them.
    FCRef<DCharacter> dragon(Make(kDragonKind));
    dragon->GetRace()->SetRaceText(1, FCString(QStringLiteral("Breathes fire first.")));
    auto monster = OpenWindow(dragon.get());
    auto* lore = Show<CharDescFrame>(monster.get(), CharPages::kNotes);
    QCOMPARE(ComboTexts(lore->mDescType), (QStringList{"Description", "Combat", "Habitat/Society"}));
    lore->mDescType->setCurrentIndex(1);
    emit lore->mDescType->activated(1);
    QCOMPARE(lore->mDescText->toPlainText(), QStringLiteral("Breathes fire first."));
    QVERIFY(lore->mDescText->isReadOnly());
    monster->setHasChanged(false);
    // A direct change followed by CommitEdits stores nothing: neither the race text nor the
    // character's own text 1 changes, and the document stays unmarked.
    lore->mDescText->setPlainText(QStringLiteral("changed"));
    lore->CommitEdits();
    QCOMPARE(QString(dragon->GetRace()->GetRaceText(1)), QStringLiteral("Breathes fire first."));
    QVERIFY(QString(dragon->GetText(1)).isEmpty());
    QVERIFY(!monster->getHasChanged());
    QCOMPARE(lore->GetHelpId(), 5052);
}

void CharPagesTest::statBlocksOfBothKinds()
{
    // A file left in the installation's kind folder is never what the page shows.
    QFile stale(AppPath() + QStringLiteral("/xml/Character/block.txt"));
    QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("stale block") > 0);
    stale.close();
    FCRef<DCharacter> c(Make(kFighterKind));
    // Names with non-ASCII letters check that the block keeps them intact through to the shown
    // text.
    c->SetCharacterName(FCString(QStringLiteral("Ærin Þórsdóttir")));
    FCRef<DCharacter> dragon(Make(kDragonKind));
    dragon->SetCharacterName(FCString(QStringLiteral("Smólder")));
    struct Case
    {
        DCharacter* character;
        QString text;
        int help;
    };
    // Character and monster blocks differ in their heading and their help id.
    const Case cases[] = {{c.get(), QStringLiteral("Character block: Ærin Þórsdóttir"), 5018},
                          {dragon.get(), QStringLiteral("Monster block: Smólder"), 5053}};
    for (const Case& one : cases) {
        auto window = OpenWindow(one.character);
        auto* block = Show<CharBlockFrame>(window.get(), CharPages::kStatBlock);
        QVERIFY(block != nullptr);
        QCOMPARE(block->mStatBlock->toPlainText().trimmed(), one.text);
        // The block is rich text that carries font weights.
        QVERIFY(block->mStatBlock->toHtml().contains(QStringLiteral("font-weight")));
        QCOMPARE(block->GetHelpId(), one.help);
        // Made anew at every showing.
        one.character->SetCharacterName(FCString(QStringLiteral("Renamed")));
        // Going to Stats and back shows the block again, now with the new name.
        window->GetCharacter()->ActivateSpecificFrame(CharPages::kStats);
        window->GetCharacter()->ActivateSpecificFrame(CharPages::kStatBlock);
        QVERIFY(block->mStatBlock->toPlainText().contains(QStringLiteral("Renamed")));
    }
}

void CharPagesTest::rkPageFigures()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    DCharacter* ch = c.get();
    // No Constitution, through a template's effect.
    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    effect->SetEffectType(DTemplateEffectInfo::kEffectNullAbility);
    effect->SetData2(kAbilityConstitution);
    effect->SetIsApplied(true);
    // Once the applied effect is added to the character's template effects, IsNullAbility reports
    // Constitution as null.
    ch->GetTemplateEffectArray().Add(effect.get());
    QVERIFY(ch->IsNullAbility(kAbilityConstitution));
    // Only the gold shows on the page, as 1234 gp; silver and copper are left out.
    DCurrency& worth = ch->GetInventoryValue();
    worth.SetAmount(kCoinGold, 1234);
    worth.SetAmount(kCoinSilver, 5);
    worth.SetAmount(kCoinCopper, 9);
    // RK stats 0, 1 and 2 appear below as the roll counts 3 and 2 and the hit point adjustment -4.
    ch->SetCharacterRKStat(0, 3);
    ch->SetCharacterRKStat(1, 2);
    ch->SetCharacterRKStat(2, -4);
    ch->SetCharacterStat(kStatUserHitPoints, 6);
    ch->SetAbilityStatUserMod(kAbilityWisdom, 2);
    ch->SetCharacterStat(39, 7);
    ch->SetCharacterStat(44, 5);
    // Only spells bought with funds or gained free are listed.
    for (int purchase : {3, DChosenSpell::kPurchaseFunds, DChosenSpell::kPurchaseFree, DChosenSpell::kPurchaseCombatMode}) {
        // Each purchase type gets a spell id of its own under the wizard class, and only the free
        // spell is level 0.
        FCRef<DChosenSpell> spell(new DChosenSpell(W(500 + purchase), kWizard));
        spell->SetPurchaseType(purchase);
        spell->SetSpellLevel(purchase == DChosenSpell::kPurchaseFree ? 0 : 1);
        ch->AddKnownSpell(spell.get());
    }
    auto window = OpenWindow(ch);
    QStringList entries;
    for (int i = 0; i < window->GetFrame()->mCategoryList->count(); ++i)
        entries.append(window->GetFrame()->mCategoryList->item(i)->text());
    QVERIFY(entries.contains(QStringLiteral("RK")));
    auto* rk = Show<CharRKFrame>(window.get(), CharPages::kRK);
    QVERIFY(rk != nullptr);
    QCOMPARE(rk->mInvValue->text(), QStringLiteral("1234 gp"));
    // 16 + 12 + 10 + 15 + 8 without Constitution, which counts as -1.
    QCOMPARE(rk->mTotalAbilities->text(), QStringLiteral("60"));
    // The Constitution adjustment box mUser2 is disabled because that ability is null; mUser0
    // stays enabled.
    QVERIFY(!rk->mUser2->isEnabled());
    QVERIFY(rk->mUser0->isEnabled());
    // mUser4 shows the Wisdom adjustment of 2 set above.
    QCOMPARE(rk->mUser4->value(), 2);
    QCOMPARE(rk->mUserWIS->text(), QStringLiteral("2"));
    QCOMPARE(rk->mUserHP->text(), QStringLiteral("6"));
    QCOMPARE(rk->mUserAC->text(), QStringLiteral("1"));
    QCOMPARE(rk->mNumRolls->text(), QStringLiteral("3"));
    QCOMPARE(rk->mNumHPRolls->text(), QStringLiteral("2"));
    QCOMPARE(rk->mHPAdjustment->text(), QStringLiteral("-4"));
    QCOMPARE(rk->mFeatPoints->text(), QStringLiteral("2"));
    QCOMPARE(rk->mSkillPoints->text(), QString::number(ch->GetRemainingSkillPoints()));
    QStringList spells;
    for (int i = 0; i < rk->mSpellList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = rk->mSpellList->topLevelItem(i);
        spells.append(QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(QLatin1Char('|')));
    }
    // Sorted before comparing, so the check does not depend on the list's row order.
    spells.sort();
    QCOMPARE(spells, (QStringList{"Light|Wizard|0|Free", "Shield|Wizard|1|Funds"}));
    QCOMPARE(rk->GetHelpId(), 5017);
}

void CharPagesTest::rkSpellLimits()
{
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    DCharacter* ch = c.get();
    DCharacterClass* wizard = ch->GetClassPointer(kWizard);
    DCharacterClass* psion = ch->GetClassPointer(kPsion);
    QVERIFY(wizard != nullptr && psion != nullptr);
    wizard->AddCasterFlag(DSpellCaster::kCasterPrepares);
    psion->AddCasterFlag(DSpellCaster::kCasterKnows | DSpellCaster::kCasterPrepares);
    // Known: two over at level 3, exactly at the limit at level 2.
    psion->SetSpellsCanKnow(3, 2);
    psion->SetSpellsKnown(3, 4);
    psion->SetSpellsCanKnow(2, 3);
    psion->SetSpellsKnown(2, 3);
    // Prepared over the limit at level 0 for both: only the wizard's cantrips count.
    for (DCharacterClass* entry : {wizard, psion}) {
        entry->SetSpellsPerDay(0, 3);
        entry->SetSpellsPrepared(0, 5);
        entry->SetSpellsPerDay(1, 2);
        entry->SetSpellsPrepared(1, 3);
    }
    auto window = OpenWindow(ch);
    auto* rk = Show<CharRKFrame>(window.get(), CharPages::kRK);
    auto rows = [](QTreeWidget* view) {
        QStringList texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = view->topLevelItem(i);
            texts.append(row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2));
        }
        return texts;
    };
    // Only the psion, the one with the knows flag, shows in the can-know list.
    QCOMPARE(rows(rk->mCanKnow), QStringList{QStringLiteral("Psion|3|-2")});
    // Remaining counts are read from the classes rather than written as numbers. The prepared list
    // holds the wizard's levels 0 and 1 and the psion's level 1, leaving out the psion's level 0
    // although it too is over.
    const QString wizard0 = QStringLiteral("Wizard|0|%1").arg(wizard->GetRemainingSpellsPerDay(0));
    const QString wizard1 = QStringLiteral("Wizard|1|%1").arg(wizard->GetRemainingSpellsPerDay(1));
    const QString psion1 = QStringLiteral("Psion|1|%1").arg(psion->GetRemainingSpellsPerDay(1));
    QVERIFY(wizard->GetRemainingSpellsPerDay(0) < 0 && psion->GetRemainingSpellsPerDay(0) < 0);
    QCOMPARE(rows(rk->mPrepared), (QStringList{wizard0, wizard1, psion1}));
}

void CharPagesTest::rkChangeBits_data()
{
    QTest::addColumn<DCharacter::Changes>("bits");
    // Letters of what was refreshed: U user adjustments, S sum, C counters, K skill points,
    // F feat and language points; N the next showing refills all.
    QTest::addColumn<QString>("refreshed");
    using C = DCharacter::Changes;
    // With no bits set, only the feat and language points are filled again.
    QTest::newRow("none") << C() << "F";
    // The user adjustments include the hit points' own.
    QTest::newRow("hit points") << C(DCharacter::kChangeHitPoints) << "UCF";
    QTest::newRow("strength") << C(DCharacter::kChangeStrength) << "USCF";
    QTest::newRow("armor class") << C(DCharacter::kChangeArmorClass) << "UF";
    QTest::newRow("initiative") << C(DCharacter::kChangeInitiative) << "UF";
    QTest::newRow("skill points") << C(DCharacter::kChangeSkillPoints) << "KF";
    // kChangeEverything refills no label now and leaves the page to refill fully at its next
    // showing, whatever other bits come with it.
    QTest::newRow("everything") << C(DCharacter::kChangeEverything) << "N";
    QTest::newRow("everything and more") << (DCharacter::kChangeEverything | DCharacter::kChangeHitPoints |
                                             DCharacter::kChangeStrength)
                                         << "N";
}

void CharPagesTest::rkChangeBits()
{
    QFETCH(DCharacter::Changes, bits);
    QFETCH(QString, refreshed);
    FCRef<DCharacter> c(Make(kFighterKind));
    auto window = OpenWindow(c.get());
    auto* rk = Show<CharRKFrame>(window.get(), CharPages::kRK);
    // Each watched label gets an x first. A label that HandleChanges fills again loses the x,
    // which shows what was redone.
    const QString mark = QStringLiteral("x");
    const std::vector<std::pair<QChar, QLabel*>> labels{
        {'U', rk->mUserSTR},     {'U', rk->mUserAC},     {'S', rk->mTotalAbilities}, {'C', rk->mNumRolls},
        {'K', rk->mSkillPoints}, {'F', rk->mFeatPoints}, {'F', rk->mLanguagePoints}};
    for (const auto& [letter, label] : labels)
        label->setText(mark);
    rk->mInvValue->setText(mark);
    rk->AddChangeFlags(bits);
    rk->HandleChanges();
    for (const auto& [letter, label] : labels)
        QVERIFY2((label->text() != mark) == refreshed.contains(letter), qPrintable(label->objectName()));
    // The inventory value is refilled in none of the rows.
    QCOMPARE(rk->mInvValue->text(), mark);
    QCOMPARE(rk->NeedsUpdate(), refreshed == QLatin1String("N"));
    // HandleChanges clears the flags it handled.
    QCOMPARE(rk->GetChangeFlags(), DCharacter::Changes());
}

void CharPagesTest::rkTemporaryAdjustments()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    DCharacter* ch = c.get();
    auto window = OpenWindow(ch);
    auto* rk = Show<CharRKFrame>(window.get(), CharPages::kRK);
    CharWindowFrame* frame = window->GetFrame();
    QCOMPARE(ch->GetAbilityStat(kAbilityConstitution), 14);
    // The ten fighter levels' d10 rolls, as a saved character keeps them.
    const int rolls[10] = {10, 4, 7, 1, 9, 5, 6, 2, 8, 3};
    QCOMPARE(ch->GetHistoryCount(), 1);
    DCharHistory* fighter = ch->GetHistoryAtPosition(0);
    QCOMPARE(fighter->GetClassGuid(), kFighter);
    // The rolls are replaced so the hit point total is known: they sum to 55.
    fighter->ClearAllRolls();
    for (int roll : rolls)
        fighter->AddRoll(roll);
    const int hitPoints = ch->GetCharacterStat(kStatHitPoints);

    // Back to the stored value: nothing happens.
    window->setHasChanged(false);
    rk->UserChanged(0);
    QVERIFY(!window->getHasChanged());

    // 14 to 15 keeps the modifier and the hit points.
    rk->mUser2->setValue(1);
    QCOMPARE(ch->GetAbilityStatUserMod(kAbilityConstitution), 1);
    QCOMPARE(ch->GetAbilityStat(kAbilityConstitution), 15);
    QCOMPARE(ch->GetCharacterStat(kStatHitPoints), hitPoints);
    QCOMPARE(rk->mUserCON->text(), QStringLiteral("1"));
    QCOMPARE(frame->AbilityLabel(kAbilityConstitution)->text(), QStringLiteral("15"));
    QVERIFY(window->getHasChanged());

    // 15 to 16 raises the modifier: the base hit points are made anew with it and the total follows.
    rk->mUser2->setValue(2);
    QCOMPARE(ch->GetAbilityStat(kAbilityConstitution), 16);
    // Each level gives its roll plus the Constitution modifier, now +3: 55 + 10 * 3; the
    // character has no other hit points.
    QCOMPARE(ch->GetCharacterStat(kStatHitPoints), 85);
    // The window's hit point label follows the new total at once.
    QCOMPARE(frame->mHP->text(), QString::number(ch->GetCharacterStat(kStatHitPoints)));
    // The sum of the six scores from Strength to Charisma, with Constitution now 16: 16 + 12 + 16
    // + 10 + 13 + 8 = 75.
    QCOMPARE(rk->mTotalAbilities->text(), QString::number(16 + 12 + 16 + 10 + 13 + 8));
}

void CharPagesTest::screenshots()
{
    // Runs only when VALTOR_SCREENSHOT_DIR is set, and saves the Bio and RK pages there as PNG
    // files.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // The program's own portraits.
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Portraits");
    // Each staged picture is copied to the same relative path under the app's Portraits folder, so
    // PC/Human can be found there.
    QDirIterator pictures(stage, QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QString from = pictures.next();
        const QString to = AppPath() + QStringLiteral("/Portraits") + from.mid(stage.size());
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    DCharacter* ch = c.get();
    ch->SetCharacterName(FCString(QStringLiteral("Ilsa Brightwater")));
    ch->SetPlayerName(FCString(QStringLiteral("Mara")));
    ch->SetHairInfo(FCString(QStringLiteral("Auburn")));
    ch->SetEyeInfo(FCString(QStringLiteral("Green")));
    ch->SetCharacterStat(kStatAge, 27);
    ch->SetCharacterStat(kStatHeight, 66);
    ch->SetCharacterStat(kStatWeight, 128);
    ch->SetPortraitName(FCString(QStringLiteral("PC/Human")));
    ch->SetAbilityStatUserMod(kAbilityStrength, 2);
    ch->SetCharacterRKStat(0, 2);
    ch->SetCharacterRKStat(1, 1);
    ch->GetInventoryValue().SetAmount(kCoinGold, 1234);
    ch->GetInventoryValue().SetAmount(kCoinSilver, 5);
    DCharacterClass* psion = ch->GetClassPointer(kPsion);
    psion->AddCasterFlag(DSpellCaster::kCasterKnows);
    psion->SetSpellsCanKnow(1, 2);
    psion->SetSpellsKnown(1, 3);
    FCRef<DChosenSpell> spell(new DChosenSpell(W(600), kWizard));
    spell->SetPurchaseType(DChosenSpell::kPurchaseFunds);
    spell->SetSpellLevel(1);
    ch->AddKnownSpell(spell.get());
    auto window = OpenWindow(ch);
    window->setWindowTitle(QStringLiteral("Ilsa Brightwater.chr"));
    window->resize(900, 660);
    window->show();
    // PostShowSetup runs after show, as pagesFollowThePageArea does for the customisation window.
    window->PostShowSetup();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Show<CharBioFrame>(window.get(), CharPages::kBio);
    // Each grab waits for Settled so the page shown is fully drawn.
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(folder + QStringLiteral("/bio-page.png")));
    Show<CharRKFrame>(window.get(), CharPages::kRK);
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(folder + QStringLiteral("/rk-page.png")));
}
