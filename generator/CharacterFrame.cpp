#include "generator/CharacterFrame.h"

#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "generator/GeneratorPanel.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "editor/common/ComboRows.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTable.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Odbc.h"
#include "core/odbc/PreparedStatement.h"
#include "core/records/Class.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QTreeWidget>
#include <QThread>
#include <QThreadPool>
#include <QTreeWidgetItemIterator>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>

namespace {

enum Column { kColumnRace = 0, kColumnClass, kColumnAlignment, kColumnLevel, kColumnNumber };

// Where a row keeps the seed its character's dice are rolled from.
constexpr int kSeedRole = Qt::UserRole + 1;

// The row's seed, given to it on first use: its character comes out the same whenever the
// stat block or Jump builds it.
unsigned RowSeed(QTreeWidgetItem* row)
{
    const QVariant kept = row->data(kColumnRace, kSeedRole);
    if (kept.isValid())
        return kept.toUInt();
    const auto seed = unsigned(FC::GetRandom(0, 0x7fffffff));
    row->setData(kColumnRace, kSeedRole, seed);
    return seed;
}

// Restores the cursor on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};


DFileObject* FindCharacterDocument(const QString& name)
{
    return DObjectManager::FindObject(kObjectSetCharacters, FCString(name), QUuid());
}

DFileObject* FindRaceDocument(const QString& race)
{
    // A stat block asks for the rows' few races row after row, inside one lookup scope during
    // which no document comes or goes: the walk over every race is made once per race.
    static LookupKept<QString, DFileObject*> kept;
    return *kept.get(race, [&]() -> std::optional<DFileObject*> {
        FCObject* entry = nullptr;
        while (DObjectManager::NextObject(kObjectSetRaces, entry)) {
            auto* candidate = dynamic_cast<DFileObject*>(entry);
            if (candidate != nullptr && QString(candidate->GetBaseFileName()) == race)
                return candidate;
        }
        return nullptr;
    });
}

// The alignment's ID by its name, 0 when there is none or the query failed; the rows of a stat
// block ask the same few, kept while its lookup scope lives.
int AlignmentId(const QString& alignment)
{
    static LookupKept<QString, int> kept;
    return kept
        .get(alignment,
             [&]() -> std::optional<int> {
                 odbc::Connection* connection = DDatabase::GetConnection();
                 if (connection == nullptr)
                     return 0;
                 try {
                     // The text is bound, so an apostrophe in it is just a character of the name.
                     odbc::KeptStatement statement(
                         connection,
                         QStringLiteral("SELECT Id FROM %1 WHERE ([Name]=?)").arg(DDatabase::GetTableName(kTableInfoAlignment)));
                     statement->setString(1, alignment);
                     odbc::ResultSet* rows = statement->executeQuery();
                     return rows->next() ? rows->getInt(1) : 0;
                 } catch (const std::exception& error) {
                     DDatabase::ReportQueryFailed(error);
                     return std::nullopt;
                 }
             })
        .value_or(0);
}

// Whether the class bars the alignment, asked for every class of every row.
bool ClassBarsAlignment(const QUuid& classGuid, int alignmentId)
{
    static LookupKept<QPair<QUuid, int>, bool> kept;
    return *kept.get(qMakePair(classGuid, alignmentId),
                     [&]() -> std::optional<bool> { return Class::isAlignmentRestricted(classGuid, alignmentId); });
}

// The deities of the loaded sets, those of the alignment first, and the domains of a deity, in
// the order the rules list them.
QList<QUuid> GuidsOf(const QString& sql, const std::function<void(odbc::PreparedStatement&)>& bind)
{
    QList<QUuid> guids;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return guids;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        bind(*statement);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next())
            guids.append(rows->getGUID(1));
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return guids;
}

// A cleric of a row's alignment keeps his deity and domains where the rules let him; otherwise
// he worships a deity of the alignment (or one step from it) with as many of its domains.
void KeepFaithWithAlignment(DCharacter* character)
{
    if (!character->HasPickedGod() && !character->HasPickedDomain())
        return;
    bool keeps = !character->HasPickedGod() || DHandBook::CanWorshipGod(character, character->GetGod());
    QList<QUuid> held;
    for (int i = 0; i < character->GetNumDomains(); ++i) {
        held.append(character->GetDomain(i));
        keeps = keeps && DHandBook::CanWorshipDomain(character, held.last());
    }
    if (keeps)
        return;
    for (const QUuid& domain : std::as_const(held))
        DHandBook::RemoveCharacterDomain(character, domain);
    if (character->HasPickedGod() && !DHandBook::CanWorshipGod(character, character->GetGod())) {
        const int alignment = character->GetAlignmentId();
        const QList<QUuid> gods =
            GuidsOf(QStringLiteral("SELECT Guid FROM %1 WHERE (AlignmentId>0)%2 ORDER BY (AlignmentId=?) DESC, Name")
                        .arg(DDatabase::GetTableName(kTableInfoGod),
                             QString(DDatabase::MakeSourceFilter(kTableInfoGod, false, FCString()))),
                    [alignment](odbc::PreparedStatement& statement) { statement.setInt(1, alignment); });
        QUuid chosen;
        for (const QUuid& god : gods) {
            if (DHandBook::CanWorshipGod(character, god)) {
                chosen = god;
                break;
            }
        }
        DHandBook::SetCharacterGod(character, chosen);
    }
    const QUuid god = character->GetGod();
    const QList<QUuid> offered = GuidsOf(QStringLiteral("SELECT DomainId FROM %1 WHERE (GodId=?) ORDER BY rowid")
                                             .arg(DDatabase::GetTableName(kTableInfoGodDomain)),
                                         [&god](odbc::PreparedStatement& statement) { statement.setGUID(1, god); });
    for (const QUuid& domain : offered) {
        if (character->GetNumDomains() >= held.size())
            break;
        if (DHandBook::CanWorshipDomain(character, domain))
            DHandBook::AddCharacterDomain(character, domain);
    }
}

// Keeps the rows' race documents loaded while it lives, so that rows of one race read it once;
// the races nobody else had loaded are unloaded again at its end.
class KeptRaces
{
public:
    explicit KeptRaces(const QList<QTreeWidgetItem*>& rows)
    {
        QSet<QString> seen;
        for (QTreeWidgetItem* row : rows) {
            const QString race = row->text(kColumnRace);
            if (seen.contains(race))
                continue;
            seen.insert(race);
            DFileObject* document = FindRaceDocument(race);
            if (document == nullptr || document->GetCoreObjectRaw() != nullptr)
                continue;
            if (document->GetCoreObject(kFileObjectComplete) != nullptr)
                mLoaded.append(document);
            else
                document->PurgeCoreObject();
        }
    }
    ~KeptRaces()
    {
        for (DFileObject* document : mLoaded)
            document->PurgeCoreObject();
    }
    KeptRaces(const KeptRaces&) = delete;
    KeptRaces& operator=(const KeptRaces&) = delete;

private:
    QList<DFileObject*> mLoaded;
};

// Rows' XML turned into text on worker threads while the caller builds the next rows. The texts
// are joined in the order the rows were handed over; only a few rows are in flight at once, so
// memory stays small however many rows there are.
class TextsInOrder
{
public:
    explicit TextsInOrder(const DOutput::Transformer& transformer) : mTransformer(transformer)
    {
        mPool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 3));
    }
    // The workers use the transformer and this object: none may outlive it.
    ~TextsInOrder() { mPool.waitForDone(); }
    TextsInOrder(const TextsInOrder&) = delete;
    TextsInOrder& operator=(const TextsInOrder&) = delete;

    // One row's XML to a worker; with too many in flight, the oldest text is waited for first.
    void add(QByteArray xml)
    {
        if (qsizetype(mPending.size()) >= 2 * mPool.maxThreadCount() + 2)
            takeOldest();
        auto task = std::make_shared<std::packaged_task<Text()>>([this, xml = std::move(xml)] {
            Text result;
            result.ok = mTransformer.toText(xml, result.text);
            return result;
        });
        mPending.push_back(task->get_future());
        mPool.start([task] { (*task)(); });
    }
    // Takes the texts that are back already, in order, without waiting.
    void takeReady()
    {
        while (!mPending.empty() && mPending.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            takeOldest();
    }
    // True once a transformation failed: the joined text is no good then.
    bool failed() const { return mFailed; }
    // Every text handed over, joined in order, once all are back; empty after a failure.
    QString finish()
    {
        while (!mPending.empty())
            takeOldest();
        return mFailed ? QString() : mText;
    }

private:
    struct Text
    {
        bool ok = false;
        QString text;
    };

    void takeOldest()
    {
        Text result = mPending.front().get();
        mPending.pop_front();
        if (!result.ok)
            mFailed = true;
        else if (!mFailed)
            mText += result.text;
    }

    const DOutput::Transformer& mTransformer;
    QThreadPool mPool;
    std::deque<std::future<Text>> mPending;
    QString mText;
    bool mFailed = false;
};

} // namespace

CharacterFrame::CharacterFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags)
    : CharacterFrameBase(parent, name, flags)
{
    centerInParent();
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mJumpButton, &QPushButton::clicked, this, &CharacterFrame::Jump);
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { tabSelected(mMainTabs->widget(index)); });
    connect(mPrintButton, &QPushButton::clicked, this, &CharacterFrame::slotPrintButton);
    connect(mGenerateButton, &QPushButton::clicked, this, qOverload<>(&CharacterFrame::Generate));
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { itemSelected(current); });
    connect(mRandomClass, &QCheckBox::toggled, this, &CharacterFrame::randomClassCheck);
    connect(mRandomRace, &QCheckBox::toggled, this, &CharacterFrame::randomRaceCheck);
    connect(mRandomAlignment, &QCheckBox::toggled, this, &CharacterFrame::randomAlignmentCheck);

    mClassCombo->setEnabled(false);
    mRaceCombo->setEnabled(false);
    mAlignmentCombo->setEnabled(false);
    mJumpButton->setEnabled(false);
    mPrintButton->setEnabled(false);
    if (QStyle* style = GetStyle(1))
        setStyle(style);
    if (QStyle* style = GetStyle(2))
        mMainTabs->setStyle(style);
    mLevel->setMaximum(DDatabase::GetMaxCharacterLevel());
    FillFields();
}

CharacterFrame::~CharacterFrame() = default;

void CharacterFrame::FillFields()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    try {
        comborows::Filler classes(mClassCombo);
        classes.Clear();
        if (connection != nullptr) {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows =
                statement->executeQuery(QStringLiteral("SELECT Guid, Name FROM %1 WHERE (ClassType=%2) ORDER BY Name")
                                            .arg(DDatabase::GetTableName(kTableInfoClass))
                                            .arg(1));
            while (rows->next()) {
                const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
                if (guid.isNull())
                    continue;
                const QString className = rows->getString(QStringLiteral("Name"));
                // Only classes with a pre-built first level can become characters.
                if (FindCharacterDocument(CharacterFileName(QStringLiteral("Human"), className, 1)) == nullptr)
                    continue;
                classes.AddGuid(className, guid);
            }
        }
        classes.Finish();

        // Only the names are needed: no race document is loaded here.
        mRaceCombo->clear();
        QListWidget* races = Util::ListBox(mRaceCombo);
        FCObject* entry = nullptr;
        while (DObjectManager::NextObject(kObjectSetRaces, entry)) {
            auto* race = dynamic_cast<DFileObject*>(entry);
            if (race == nullptr)
                continue;
            const QString raceName = race->GetBaseFileName();
            auto* item = new UIListBoxItem(raceName);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(race)));
            races->addItem(item);
            if (raceName == QLatin1String("Human"))
                mRaceCombo->setCurrentIndex(races->count() - 1);
        }

        comborows::Filler alignments(mAlignmentCombo);
        alignments.Clear();
        if (connection != nullptr) {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows =
                statement->executeQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE (Id>0) ORDER BY SortNum")
                                            .arg(DDatabase::GetTableName(kTableInfoAlignment)));
            while (rows->next())
                alignments.AddData(rows->getString(QStringLiteral("Name")), rows->getInt(QStringLiteral("Id")));
        }
        alignments.Finish();
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

QString CharacterFrame::AlignmentWord(const QString& alignment)
{
    if (alignment.contains(QLatin1String("Good")))
        return QStringLiteral("Good");
    if (alignment.contains(QLatin1String("Evil")))
        return QStringLiteral("Evil");
    return QStringLiteral("Neutral");
}

QString CharacterFrame::CharacterFileName(const QString& race, const QString& className, int level)
{
    return race + QStringLiteral(", ") + className + QStringLiteral(", ") + DHandBook::BuildLevelString(level) +
           QStringLiteral(" Level.chr");
}

void CharacterFrame::randomClassCheck(bool) { mClassCombo->setEnabled(!mRandomClass->isChecked()); }

void CharacterFrame::randomRaceCheck(bool) { mRaceCombo->setEnabled(!mRandomRace->isChecked()); }

void CharacterFrame::randomAlignmentCheck(bool) { mAlignmentCombo->setEnabled(!mRandomAlignment->isChecked()); }

void CharacterFrame::itemSelected(QTreeWidgetItem* item)
{
    if (item != nullptr)
        mJumpButton->setEnabled(true);
}

FCString CharacterFrame::Generate(DTable* table, int depth)
{
    if (table == nullptr || depth > DTable::kMaxDepth)
        return FCString();
    return table->RollFirst(depth);
}

FCString CharacterFrame::RollNamedTable(const QString& name, const QString& missingCaption, bool* found)
{
    if (found != nullptr)
        *found = false;
    DFileObject* document = DObjectManager::FindObject(kObjectSetTables, FCString(name), QUuid());
    FCRef<DTable> table(document != nullptr ? DTable::CreateFromFile(document->GetAccessFilePath()) : nullptr);
    if (table == nullptr) {
        if (!missingCaption.isEmpty())
            FCReport::Warning(nullptr, missingCaption, QStringLiteral("Couldn't find table:\n") + name);
        return FCString();
    }
    if (found != nullptr)
        *found = true;
    return Generate(table.get(), 0);
}

void CharacterFrame::Generate()
{
    if (!mAppendBox->isChecked())
        mList->clear();

    QString word;
    QString alignment;
    if (mRandomAlignment->isChecked()) {
        const QString error = QStringLiteral("Error");
        word = RollNamedTable(QStringLiteral("Random NPC, Alignment"), error);
        alignment = RollNamedTable(QStringLiteral("Random NPC, Alignment - ") + word, error);
    } else {
        alignment = mAlignmentCombo->currentText();
        word = AlignmentWord(alignment);
    }

    QString className;
    if (mRandomClass->isChecked())
        className = RollNamedTable(QStringLiteral("Random NPC, Class - ") + word, QStringLiteral("Error"));
    else
        className = mClassCombo->currentText();

    QString race;
    if (mRandomRace->isChecked()) {
        const QString table = QStringLiteral("Random NPC, Race, ") + word + QStringLiteral(" - ") + className;
        bool found = false;
        race = RollNamedTable(table, QString(), &found);
        if (!found) {
            race = QStringLiteral("Human");
            FCReport::Warning(nullptr, QStringLiteral("Warning"),
                              QStringLiteral("Couldn't find table:\n") + table + QStringLiteral("\nUsing Human"));
        }
    } else {
        race = mRaceCombo->currentText();
    }

    const QString level = QString::number(mLevel->value());
    bool counted = false;
    for (int i = 0; i < mList->topLevelItemCount() && !counted; ++i) {
        QTreeWidgetItem* row = mList->topLevelItem(i);
        if (row->text(kColumnRace) == race && row->text(kColumnClass) == className && row->text(kColumnAlignment) == alignment &&
            row->text(kColumnLevel) == level) {
            row->setText(kColumnNumber, QString::number(row->text(kColumnNumber).toInt() + 1));
            counted = true;
        }
    }
    if (!counted) {
        auto* row = new QTreeWidgetItem(QStringList{race, className, alignment, level, QStringLiteral("1")});
        RowSeed(row);
        mList->addTopLevelItem(row);
    }
    mJumpButton->setEnabled(false);
}

DCharacter* CharacterFrame::decodeItem(QTreeWidgetItem* row)
{
    if (row == nullptr)
        return nullptr;
    // Hit points and whatever else a race change rolls follow the row, not the moment.
    const FC::ScopedRandomSeed dice(RowSeed(row));
    const QString race = row->text(kColumnRace);
    const QString className = row->text(kColumnClass);
    const QString alignment = row->text(kColumnAlignment);
    int level = row->text(kColumnLevel).toInt();

    DFileObject* raceDocument = FindRaceDocument(race);
    // The race stays loaded only when somebody else had loaded it.
    const bool raceWasLoaded = raceDocument != nullptr && raceDocument->GetCoreObjectRaw() != nullptr;
    auto* raceObject = raceDocument != nullptr ? dynamic_cast<DRace*>(raceDocument->GetCoreObject(kFileObjectComplete)) : nullptr;
    if (raceObject == nullptr) {
        if (raceDocument != nullptr && !raceWasLoaded)
            raceDocument->PurgeCoreObject();
        FCReport::Warning(nullptr, QStringLiteral("Race Error"), QStringLiteral("Couldn't find race file."));
        return nullptr;
    }
    auto unloadRace = [&] {
        if (!raceWasLoaded)
            raceDocument->PurgeCoreObject();
    };

    const int maxLevel = DDatabase::GetMaxCharacterLevel();
    float hitDice = raceObject->GetHitDieCount();
    if (!(hitDice > 1.0f))
        hitDice = 0.0f;
    const float extra = float(raceObject->GetLevelAdjustment()) + hitDice;
    if (float(level) + extra > float(maxLevel))
        level = int(float(maxLevel) - extra);
    if (level < 1)
        level = 1;

    DCharacter* character = nullptr;
    if (DFileObject* document = FindCharacterDocument(CharacterFileName(race, className, level)))
        character = DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr);
    const bool fallBack = character == nullptr;
    if (fallBack) {
        DFileObject* document = FindCharacterDocument(CharacterFileName(QStringLiteral("Human"), className, level));
        if (document == nullptr && level > 20)
            document = FindCharacterDocument(CharacterFileName(QStringLiteral("Human"), className, 20));
        if (document != nullptr)
            character = DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr);
    }
    if (character == nullptr) {
        unloadRace();
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        FCReport::Warning(nullptr, QStringLiteral("Character Error"), QStringLiteral("Couldn't find character file."));
        QApplication::restoreOverrideCursor();
        return nullptr;
    }

    if (level > maxLevel)
        level = maxLevel;
    const QUuid lastClass = character->GetLastHistoryClassGuid();
    for (int current = character->GetHistoryCharacterLevel(); current < level; ++current)
        character->AddHistory(lastClass, 1.0f);

    const int alignmentId = AlignmentId(alignment);
    if (alignmentId != 0) {
        character->SetAlignmentId(alignmentId);
        FCPointerArray<DCharHistory>& history = character->GetHistoryArray();
        for (int i = 0; i < history.GetSize(); ++i) {
            DCharHistory* entry = history.GetAt(i);
            if (entry == nullptr)
                continue;
            if (i == 0 && history.GetSize() > 1 && entry->GetLevel() <= 1.0f)
                continue;
            entry->SetIsExClass(ClassBarsAlignment(entry->GetClassGuid(), alignmentId));
            // The class follows its levels, as a change of race makes it: an ex-paladin of the
            // pre-built human is one as much as one of another race.
            if (DCharacterClass* own = character->GetClassPointer(entry->GetClassGuid()))
                own->SetIsExClass(entry->GetIsExClass());
        }
        KeepFaithWithAlignment(character);
    }

    if (fallBack)
        DHandBook::ChangeCharacterRace(character, raceDocument);
    unloadRace();
    // His day of spells follows what changed: spells his alignment, deity, domains or ability no
    // longer allow give way to others of their level, new slots are filled.
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (const DCharacterClass* entry = character->GetClassAtPosition(i))
            DHandBook::PrepareSpellsForDay(character, entry->GetClassGuid(), {});
    return character;
}

void CharacterFrame::tabSelected(QWidget*)
{
    if (mMainTabs->currentIndex() == 0)
        return;
    UpdateStatblock();
}

int CharacterFrame::sProgressDelay = 500;

void CharacterFrame::SetProgressDelay(int milliseconds) { sProgressDelay = milliseconds; }

void CharacterFrame::UpdateStatblock()
{
    WaitCursor wait;
    QList<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(mList); *it != nullptr; ++it)
        if ((*it)->childCount() == 0)
            rows.append(*it);
    // Each row is a composite document of its own: the texts joined are the text of one
    // composite of all rows, without holding every row's XML at once. Workers turn a row into
    // text while this thread builds the next rows, which needs the rules database.
    const DOutput::Transformer transformer(DOutput::GetCompositeStyleSheet(FCString(DOutput::kCharacterFolder)));
    QString text;
    if (transformer.isValid()) {
        TextsInOrder texts(transformer);
        // Many rows take a while: Cancel stops building and shows the characters built so far.
        QProgressDialog progress(QStringLiteral("Building the stat block..."), QStringLiteral("Cancel"), 0, int(rows.size()),
                                 this);
        progress.setWindowTitle(QStringLiteral("Character Generator"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(sProgressDelay);
        progress.setValue(0);
        odbc::ReadTransaction reading(DDatabase::GetConnection());
        // One snapshot of the rules for all rows: the names every row asks for, the loaded sets
        // and the races are read once for the whole stat block, and forgotten at its end.
        DDatabase::LookupScope lookups;
        const KeptRaces races(rows);
        qsizetype lastSize = 0;
        for (qsizetype done = 0; done < rows.size() && !texts.failed() && !progress.wasCanceled(); ++done) {
            QTreeWidgetItem* row = rows.at(done);
            FCRef<DCharacter> character(decodeItem(row));
            if (character != nullptr) {
                QByteArray xml;
                xml.reserve(lastSize + lastSize / 8);
                {
                    QTextStream stream(&xml, QIODevice::WriteOnly);
                    stream.setEncoding(QStringConverter::Utf8);
                    DOutput::ExportToCompositeStart(stream);
                    DOutput::ExportToComposite(character.get(), stream, row->text(kColumnNumber).toInt());
                    DOutput::ExportToCompositeEnd(stream);
                }
                lastSize = xml.size();
                texts.add(std::move(xml));
            }
            texts.takeReady();
            progress.setValue(int(done + 1));
        }
        text = texts.finish();
    }
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
}

void CharacterFrame::Jump()
{
    WaitCursor wait;
    QTreeWidgetItem* row = mList->currentItem();
    if (row == nullptr || !row->isSelected())
        return;
    FCRef<DCharacter> character(decodeItem(row));
    if (character == nullptr)
        return;
    auto* window = new CharWindow(nullptr, nullptr, false, Qt::Window, 1);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetCharacter(character.get());
    GeneratorPanel::DecorateJumpWindow(window, QStringLiteral("Generated Character"), QStringLiteral("Buttons/NewCharacter.bmp"));
    window->Setup();
    GeneratorPanel::ReportJumpWindow(window);
    window->show();
    window->PostShowSetup();
}

void CharacterFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Character"); }
