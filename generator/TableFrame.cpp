#include "TableFrame.h"

#include "DOptions.h"
#include "common/EditorListItems.h"
#include "FCRandom.h"
#include "FCReport.h"
#include "GeneratorPanel.h"
#include "Style.h"
#include "character/CharWindow.h"
#include "character/DCharacter.h"
#include "character/DDieRoller.h"
#include "database/DDatabase.h"
#include "documents/DObjectManager.h"
#include "documents/DOutput.h"
#include "documents/DTable.h"
#include "documents/DTableItem.h"
#include "documents/DTreasure.h"
#include "documents/DTreasureGenerator.h"
#include "odbc/Odbc.h"
#include "records/DRulesGuids.h"
#include "treasure/TreasureWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

enum Column { kColumnName = 0, kColumnNumber = 1, kColumnExtra = 2 };

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

struct ReleaseObject
{
    void operator()(FCObject* object) const
    {
        if (object != nullptr)
            object->Release();
    }
};
template <class T> using Held = std::unique_ptr<T, ReleaseObject>;


int ShownCount(qint64 count) { return int(qBound(qint64(0), count, qint64(INT_MAX))); }

bool KindOfType(DObjectType type, QString& word, QString& extension)
{
    switch (type) {
    case kObjectTypeTreasure: word = QStringLiteral("Treasure"); extension = QStringLiteral("trs"); return true;
    case kObjectTypeCharacter: word = QStringLiteral("Character"); extension = QStringLiteral("chr"); return true;
    case kObjectTypeMonster: word = QStringLiteral("Monster"); extension = QStringLiteral("mon"); return true;
    default: return false;
    }
}

// A copy that reports any failure: a half-written document is worse than none.
bool CopyDocument(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (out.write(data) != data.size())
        return false;
    out.close();
    return out.error() == QFileDevice::NoError;
}

QByteArray FileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SameDocument(const DFileObject* a, const DFileObject* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return *a == *b;
}

QString AlignmentName(int id)
{
    try {
        if (odbc::Connection* connection = DDatabase::GetConnection()) {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
                QStringLiteral("SELECT Name FROM %1 WHERE (Id=?)").arg(DDatabase::GetTableName(kTableInfoAlignment))));
            statement->setInt(1, id);
            odbc::ResultSet* rows = statement->executeQuery();
            if (rows->next())
                return rows->getString(QStringLiteral("Name"));
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return QString();
}

} // namespace

TableFrame::TableFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags)
    : TableFrameBase(parent, name, flags)
{
    centerInParent();
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mJumpButton, &QPushButton::clicked, this, &TableFrame::Jump);
    connect(mGenerateButton, &QPushButton::clicked, this, qOverload<>(&TableFrame::Generate));
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { tabSelected(mMainTabs->widget(index)); });
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { tableSelected(current); });
    connect(mGenerateList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { itemSelected(current); });
    connect(mPrintButton, &QPushButton::clicked, this, &TableFrame::slotPrintButton);
    connect(mList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { Generate(); });
    connect(mGenerateList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { Jump(); });
    connect(mChangeName, &QPushButton::clicked, this, &TableFrame::slotChangeName);
    mGenerateList->viewport()->installEventFilter(this);
    mPrintButton->setEnabled(false);
    if (QStyle* style = GetStyle(13))
        setStyle(style);
    if (QStyle* style = GetStyle(14))
        mMainTabs->setStyle(style);
    FillList();
    {
        // Making the first entry current must not enable Generate.
        const QSignalBlocker blocker(mList);
        if (mList->topLevelItemCount() > 0)
            mList->setCurrentItem(mList->topLevelItem(0));
    }
    mGenerateButton->setEnabled(false);
    mJumpButton->hide();
    mGenerating = false;
}

TableFrame::~TableFrame()
{
    ClearResults();
}

void TableFrame::ClearResults()
{
    {
        const QSignalBlocker blocker(mGenerateList);
        mGenerateList->clear();
    }
    cleanUpFiles();
    for (DTableItem* item : std::as_const(mResultItems))
        item->Release();
    mResultItems.clear();
}

DTableItem* TableFrame::KeepCopy(const DTableItem* item)
{
    auto* copy = new DTableItem(*item);
    mResultItems.append(copy);
    return copy;
}

void TableFrame::FillList()
{
    mList->clear();
    mList->setRootIsDecorated(true);
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetTables, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetTables, object, cursor)) {
        auto* entry = dynamic_cast<DTableFileObject*>(object);
        if (entry == nullptr)
            continue;
        SortListItem* leaf = insertName(entry->GetBaseFileName());
        leaf->SetFileObject(entry);
        if (entry->GetCount() == DTableFileObject::kUnknown) {
            // Only a table this walk loaded is unloaded again.
            const bool wasLoaded = entry->GetCoreObjectRaw() != nullptr;
            auto* table = dynamic_cast<DTable*>(entry->GetCoreObject(0));
            if (table == nullptr) {
                if (!wasLoaded)
                    entry->PurgeCoreObject();
                FCReport::Warning(this, QStringLiteral("File not found"), entry->GetAccessFilePath());
                continue;
            }
            entry->SetCount(table->Count());
            entry->SetModifier(table->Modifier());
            entry->SetDie(table->Die());
            if (!wasLoaded)
                entry->PurgeCoreObject();
        }
        QString roll = QString::number(entry->GetCount()) + QLatin1Char('d') + QString::number(entry->GetDie());
        if (entry->GetModifier() != 0)
            roll += QLatin1Char('+') + QString::number(entry->GetModifier());
        leaf->setText(1, roll, entry->GetDie() * 100 + entry->GetCount());
    }
}

SortListItem* TableFrame::insertName(const QString& name)
{
    QTreeWidgetItem* parent = nullptr;
    QString rest = name;
    for (;;) {
        QString part;
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            part = rest.left(comma).trimmed();
            // The blank after the comma goes with it.
            rest = rest.mid(comma + 2).trimmed();
        } else {
            part = rest.trimmed();
            rest.clear();
        }

        // The last, empty part of a name already listed is a leaf of its own.
        const bool leafOnly = part.isEmpty() && rest.isEmpty() && parent != nullptr;
        const int count = parent != nullptr ? parent->childCount() : mList->topLevelItemCount();
        QTreeWidgetItem* found = nullptr;
        int index = 0;
        for (; !leafOnly && index < count; ++index) {
            QTreeWidgetItem* item = parent != nullptr ? parent->child(index) : mList->topLevelItem(index);
            if (item->text(0) == part) {
                found = item;
                break;
            }
        }
        if (found != nullptr) {
            if (found->childCount() == 0) {
                // A table of this very name: it moves under a node of the name.
                QTreeWidgetItem* leaf =
                    parent != nullptr ? parent->takeChild(index) : mList->takeTopLevelItem(index);
                SortListItem* node = parent != nullptr ? new SortListItem(parent) : new SortListItem(mList);
                node->setText(0, part);
                node->addChild(leaf);
                found = node;
            }
            parent = found;
            continue;
        }

        SortListItem* item = parent != nullptr ? new SortListItem(parent) : new SortListItem(mList);
        item->setText(0, part.isEmpty() && parent != nullptr ? parent->text(0) : part);
        if (rest.isEmpty())
            return item;
        parent = item;
    }
}

void TableFrame::tableSelected(QTreeWidgetItem* item)
{
    mGenerateButton->setEnabled(item != nullptr && item->childCount() == 0);
}

void TableFrame::itemSelected(QTreeWidgetItem* item)
{
    mJumpButton->hide();
    mChangeName->setEnabled(false);
    auto* row = dynamic_cast<SortCountListItem*>(item);
    if (row == nullptr || row->childCount() > 0 || row->GetFileObject() == nullptr)
        return;
    switch (row->GetFileObject()->GetObjectType()) {
    case kObjectTypeTreasure: mJumpButton->setText(tr("&Jump to Treasure Editor")); break;
    case kObjectTypeCharacter: mJumpButton->setText(tr("&Jump to Character Editor")); break;
    case kObjectTypeMonster: mJumpButton->setText(tr("&Jump to Monster Editor")); break;
    default: mJumpButton->setText(QString()); return;
    }
    mJumpButton->show();
    mChangeName->setEnabled(true);
}

void TableFrame::Generate()
{
    if (mGenerating || !mGenerateButton->isEnabled())
        return;
    mGenerateButton->setEnabled(false);
    mGenerating = true;
    if (!mAppendBox->isChecked())
        ClearResults();

    auto* leaf = dynamic_cast<SortListItem*>(mList->currentItem());
    DFileObject* entry = leaf != nullptr && leaf->childCount() == 0 ? leaf->GetFileObject() : nullptr;
    if (entry != nullptr) {
        WaitCursor wait;
        mTableRolls = 0;
        Generate(dynamic_cast<DTable*>(entry->GetCoreObject(0)), 0, entry->GetObjectSet());
    }

    FitNameColumn();
    mJumpButton->hide();
    mChangeName->setEnabled(false);
    mGenerateButton->setEnabled(true);
    mGenerating = false;
}

void TableFrame::FitNameColumn()
{
    // The whole name where there is room for it beside the number and the extra text; a
    // longer text stays cut, with its tooltip.
    const QAbstractItemView* view = mGenerateList;
    const int extra = qBound(mGenerateList->header()->sectionSizeHint(kColumnExtra),
                             view->sizeHintForColumn(kColumnExtra), 150);
    const int room = mGenerateList->viewport()->width() - mGenerateList->columnWidth(kColumnNumber) - extra;
    const int wanted = qMin(view->sizeHintForColumn(kColumnName), room);
    // The last column stretches over what is left, but never below the width it was given.
    mGenerateList->setColumnWidth(kColumnExtra, extra);
    mGenerateList->setColumnWidth(kColumnName, qMax(kNameColumnWidth, wanted));
}

bool TableFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == mGenerateList->viewport())
        FitNameColumn();
    return TableFrameBase::eventFilter(watched, event);
}

void TableFrame::Generate(DTable* table, int depth, const QUuid& sourceSet)
{
    if (table == nullptr || depth > DTable::kMaxDepth || mTableRolls >= kMaxTableRolls)
        return;
    ++depth;
    ++mTableRolls;
    // A nested roll may reach this very table again.
    table->Retain();
    const int roll = table->Roll();
    const FCPointerArray<DTableItem>& items = table->GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        DTableItem* item = items.GetAt(i);
        if (item == nullptr || !item->Matches(roll))
            continue;
        const qint64 count = item->RollCount(roll);
        if (item->Generate() == kTableGenerateTable) {
            DFileObject* file = item->getFileObject();
            if (file == nullptr)
                continue;
            for (qint64 n = 0; n < count && mTableRolls < kMaxTableRolls; ++n) {
                DFileObject* nested = DObjectManager::FindObject(kObjectSetTables, file->GetBaseFileName(),
                                                                 file->GetObjectSet());
                if (nested == nullptr)
                    break;
                Generate(dynamic_cast<DTable*>(nested->GetCoreObject(0)), depth, sourceSet);
            }
            continue;
        }
        GeneratedItem(item, count, sourceSet);
    }
    table->Release();
}

SortCountListItem* TableFrame::GroupRow(const QString& word)
{
    for (int i = 0; i < mGenerateList->topLevelItemCount(); ++i) {
        auto* group = dynamic_cast<SortCountListItem*>(mGenerateList->topLevelItem(i));
        if (group != nullptr && group->text(kColumnName) == word && group->childCount() > 0)
            return group;
    }
    auto* group = new SortCountListItem(mGenerateList);
    group->setText(kColumnName, word);
    group->setExpanded(true);
    return group;
}

void TableFrame::GeneratedItem(DTableItem* item, qint64 count, const QUuid&)
{
    QString word;
    DObjectType type = kObjectTypeMonster;
    switch (item->Generate()) {
    case kTableGenerateMonster: word = QStringLiteral("Monster"); type = kObjectTypeMonster; break;
    case kTableGenerateCharacter: word = QStringLiteral("Character"); type = kObjectTypeCharacter; break;
    case kTableGenerateTreasure: word = QStringLiteral("Treasure"); type = kObjectTypeTreasure; break;
    case kTableGenerateText: word = QStringLiteral("Text"); break;
    default: return;
    }
    SortCountListItem* group = GroupRow(word);

    QString name;
    DTableItem* result = item;
    DFileObject* document = nullptr;
    if (item->Generate() == kTableGenerateMonster || item->Generate() == kTableGenerateCharacter) {
        DFileObject* named = item->getFileObject();
        name = named != nullptr ? QString(named->GetBaseFileName()) : QString();
        result = KeepCopy(item);
        document = result->getFileObject();
        const QString temporary = createTemporaryFile(type);
        const DObjectSetId set = type == kObjectTypeMonster ? kObjectSetMonsters : kObjectSetCharacters;
        DFileObject* found = nullptr;
        if (named != nullptr) {
            found = DObjectManager::FindObject(set, FCString(name), named->GetObjectSet());
            if (found == nullptr)
                found = DObjectManager::FindObject(set, FCString(name), QUuid());
        }
        if (found == nullptr) {
            FCReport::Warning(this, QStringLiteral("File not found, possibly because set not loaded"),
                              named != nullptr ? QString(named->GetAccessFilePath()) : name);
        } else if (temporary.isEmpty() || !CopyDocument(found->GetAccessFilePath(), temporary)) {
            FCReport::Warning(this, QStringLiteral("File Error"),
                              QStringLiteral("Couldn't make a document for the result:\n") + name);
            document = nullptr;
        } else {
            document->SetObjectType(type);
            document->SetObjectSet(kSetUser);
            document->SetRelativeFilePath(FCString(QFileInfo(temporary).fileName()));
        }
    } else if (item->Generate() == kTableGenerateTreasure) {
        const int runs = int(qMin(count, qint64(DTreasureGenerator::kMaxTreasureRuns)));
        for (int i = 0; i < mGenerateList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = mGenerateList->topLevelItem(i);
            if (top->text(kColumnName) != word || top->childCount() == 0)
                continue;
            auto* existing = dynamic_cast<SortCountListItem*>(top->child(0));
            if (existing == nullptr || existing->GetFileObject() == nullptr)
                continue;
            const FCString path = existing->GetFileObject()->GetAccessFilePath();
            // A hoard that no longer reads is started anew in the same document.
            Held<DTreasure> hoard(DTreasure::CreateFromFile(path));
            if (hoard == nullptr)
                hoard.reset(new DTreasure);
            DTreasureGenerator::GenerateTreasure(hoard.get(), item->MiscLevel(), runs);
            if (!hoard->SaveToFile(path))
                FCReport::Warning(this, QStringLiteral("File Error"), QStringLiteral("Couldn't save ") + path);
            existing->setCount(ShownCount(qint64(existing->Count()) + 1));
            existing->setText(kColumnNumber, QString::number(existing->Count()));
            return;
        }
        result = KeepCopy(item);
        document = result->getFileObject();
        Held<DTreasure> hoard(item->getFileObject() != nullptr
                                  ? DTreasure::CreateFromFile(item->getFileObject()->GetAccessFilePath())
                                  : nullptr);
        if (hoard == nullptr)
            hoard.reset(new DTreasure);
        const QString temporary = createTemporaryFile(kObjectTypeTreasure);
        name = QFileInfo(temporary).baseName();
        DTreasureGenerator::GenerateTreasure(hoard.get(), item->MiscLevel(), runs);
        if (temporary.isEmpty() || !hoard->SaveToFile(FCString(temporary))) {
            FCReport::Warning(this, QStringLiteral("File Error"),
                              QStringLiteral("Couldn't make a document for the treasure."));
            document = nullptr;
            name = word;
        } else {
            document->SetObjectType(kObjectTypeTreasure);
            document->SetObjectSet(kSetUser);
            document->SetRelativeFilePath(FCString(QFileInfo(temporary).fileName()));
        }
        count = 1;
    } else {
        name = item->GenerateString();
    }

    SortCountListItem* row = nullptr;
    for (int i = 0; i < group->childCount() && row == nullptr; ++i) {
        auto* child = dynamic_cast<SortCountListItem*>(group->child(i));
        if (child == nullptr || child->getItem() == nullptr || child->text(kColumnName) != name ||
            child->getItem()->Generate() != result->Generate())
            continue;
        const DTableItem* other = child->getItem();
        if (result->Generate() != kTableGenerateText &&
            (other->MiscLevel() != result->MiscLevel() || other->MiscAlignment() != result->MiscAlignment() ||
             !SameDocument(other->MiscRace(), result->MiscRace())))
            continue;
        row = child;
    }
    if (row != nullptr) {
        count += row->Count();
        // The merged row keeps its own document.
        document = row->GetFileObject();
        result = row->getItem();
    } else {
        row = new SortCountListItem(group);
    }

    row->setText(kColumnName, name);
    row->setToolTip(kColumnName, name);
    row->setCount(ShownCount(count));
    row->setText(kColumnNumber, QString::number(row->Count()));
    if (result->Generate() != kTableGenerateText)
        row->SetFileObject(document);
    row->setItem(result);

    QString extra;
    switch (result->Generate()) {
    case kTableGenerateMonster:
        if (result->MiscLevel() != 0)
            extra = QStringLiteral("HD %1").arg(result->MiscLevel());
        break;
    case kTableGenerateCharacter:
        if (result->MiscLevel() != 0)
            extra = QStringLiteral("Lvl %1").arg(result->MiscLevel());
        if (result->MiscRace() != nullptr) {
            if (!extra.isEmpty())
                extra += QStringLiteral("; ");
            extra += result->MiscRace()->GetBaseFileName();
        }
        if (result->MiscAlignment() != 0) {
            const QString alignment = AlignmentName(result->MiscAlignment());
            if (!alignment.isEmpty()) {
                if (!extra.isEmpty())
                    extra += QStringLiteral("; ");
                extra += alignment;
            }
        }
        break;
    case kTableGenerateTreasure:
        if (result->MiscLevel() > 0)
            extra = QStringLiteral("EL %1").arg(result->MiscLevel());
        break;
    default: break;
    }
    row->setText(kColumnExtra, extra);
}

void TableFrame::Jump()
{
    auto* row = dynamic_cast<SortCountListItem*>(mGenerateList->currentItem());
    DFileObject* entry = row != nullptr ? row->GetFileObject() : nullptr;
    if (entry == nullptr)
        return;
    const DObjectType type = entry->GetObjectType();
    if (type != kObjectTypeTreasure && type != kObjectTypeCharacter && type != kObjectTypeMonster)
        return;
    const QString path = entry->GetAccessFilePath();
    const QByteArray before = FileContents(path);
    RunEditor(type, path);
    // A document saved in its editor is the user's now: the clean-up passes it by.
    if (FileContents(path) != before) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        mFilesToCleanUp.removeIf(
            [&](const QString& recorded) { return QFileInfo(recorded).absoluteFilePath() == absolute; });
    }
}

void TableFrame::RunEditor(DObjectType type, const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    const unsigned menu = UIDocWindow::MenuSave | UIDocWindow::MenuPrint | UIDocWindow::MenuExport |
                          UIDocWindow::MenuNoSaveAs;
    UIDocWindow* window = nullptr;
    QString icon;
    if (type == kObjectTypeTreasure) {
        DDatabase::PreloadIfNeeded(nullptr);
        window = new TreasureWindow(nullptr, nullptr, true, flags, menu);
        icon = QStringLiteral("Buttons/NewTreasure.bmp");
    } else {
        window = new CharWindow(nullptr, nullptr, true, flags, type == kObjectTypeMonster ? 7 : 1, menu);
        icon = type == kObjectTypeMonster ? QStringLiteral("Buttons/NewMonster.bmp")
                                          : QStringLiteral("Buttons/NewCharacter.bmp");
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load(path)) {
        delete window;
        QApplication::restoreOverrideCursor();
        return;
    }
    FCPixmap picture(DOptions::GetArtPath() + icon);
    if (!picture.isNull()) {
        picture.setMask(picture.createHeuristicMask(true));
        window->setWindowIcon(QIcon(picture));
    }
    window->setupForModeType(UIDocumentMode);
    if (auto* character = qobject_cast<CharWindow*>(window)) {
        character->Setup();
        QTimer::singleShot(0, character, &CharWindow::PostShowSetup);
    } else if (auto* treasure = qobject_cast<TreasureWindow*>(window)) {
        treasure->Setup();
    }
    QApplication::restoreOverrideCursor();
    window->exec();
}

void TableFrame::tabSelected(QWidget*)
{
    if (mMainTabs->currentIndex() == 0)
        return;
    UpdateStatblock();
}

void TableFrame::UpdateStatblock()
{
    WaitCursor wait;
    const FCString xmlPath = DOutput::MakeTemporaryPath(DOutput::kTableFolder, "xml");
    if (xmlPath.isEmpty())
        return;
    QFile file(xmlPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QFile::remove(xmlPath);
        return;
    }
    {
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::Utf8);
        DOutput::ExportToCompositeStart(stream);
        for (int g = 0; g < mGenerateList->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = mGenerateList->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i) {
                auto* row = dynamic_cast<SortCountListItem*>(group->child(i));
                if (row == nullptr || row->getItem() == nullptr)
                    continue;
                const DTableItem* item = row->getItem();
                DFileObject* entry = row->GetFileObject();
                switch (item->Generate()) {
                case kTableGenerateText:
                    DOutput::ExportToComposite(item->GenerateString(), item->MiscLevel(), stream, row->Count());
                    break;
                case kTableGenerateMonster:
                case kTableGenerateCharacter:
                    if (entry != nullptr) {
                        Held<DCharacter> character(
                            DCharacter::CreateFromFile(entry->GetAccessFilePath(), false, nullptr));
                        if (character != nullptr)
                            DOutput::ExportToComposite(character.get(), stream, row->Count());
                    }
                    break;
                case kTableGenerateTreasure:
                    if (entry != nullptr) {
                        Held<DTreasure> treasure(DTreasure::CreateFromFile(entry->GetAccessFilePath()));
                        if (treasure != nullptr)
                            DOutput::ExportToComposite(treasure.get(), stream);
                    }
                    break;
                default: break;
                }
            }
        }
        DOutput::ExportToCompositeEnd(stream);
    }
    file.close();
    QString text;
    if (file.error() != QFileDevice::NoError ||
        !DOutput::ExportToCompositeTransform(FCString(DOutput::kTableFolder), xmlPath, text))
        text.clear();
    QFile::remove(xmlPath);
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
}

void TableFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Table"); }

QString TableFrame::createTemporaryFile(DObjectType type)
{
    QString word;
    QString extension;
    if (!KindOfType(type, word, extension))
        return QString();
    const QString folder = DObjectManager::GetObjectPath(type, kSetUser);
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        // Within one millisecond the counter tells the names apart.
        QString name = folder + QStringLiteral("Generated ") + word + QLatin1Char(' ') +
                       QString::number(FC::GetSystemTime());
        if (attempt > 0)
            name += QLatin1Char('-') + QString::number(attempt);
        name += QLatin1Char('.') + extension;
        if (QFileInfo::exists(name))
            continue;
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        file.close();
        saveForCleanUp(name);
        return name;
    }
    return QString();
}

void TableFrame::saveForCleanUp(const QString& path) { mFilesToCleanUp.append(path); }

void TableFrame::cleanUpFiles()
{
    for (const QString& path : std::as_const(mFilesToCleanUp))
        QFile::remove(path);
    mFilesToCleanUp.clear();
}

bool TableFrame::AskNewName(const QString& proposal, QString& answer)
{
    bool ok = false;
    answer = QInputDialog::getText(this, QStringLiteral("Valtor"), QStringLiteral("Please enter new file name"),
                                   QLineEdit::Normal, proposal, &ok);
    return ok;
}

void TableFrame::slotChangeName()
{
    auto* row = dynamic_cast<SortCountListItem*>(mGenerateList->currentItem());
    DFileObject* entry = row != nullptr ? row->GetFileObject() : nullptr;
    if (entry == nullptr)
        return;
    const DObjectType type = entry->GetObjectType();
    if (type != kObjectTypeTreasure && type != kObjectTypeCharacter && type != kObjectTypeMonster)
        return;
    const QString old = entry->GetRelativeFilePath();
    const QString extension = old.right(4);
    QString proposal = old.left(old.size() - extension.size());
    QDir folder(DObjectManager::GetObjectPath(type, entry->GetObjectSet()));
    for (;;) {
        QString text;
        if (!AskNewName(proposal, text) || text.isEmpty()) {
            entry->SetRelativeFilePath(FCString(old));
            return;
        }
        proposal = text;
        // The document stays in its folder.
        if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text == QLatin1String("..") ||
            text == QLatin1String(".") || QDir::isAbsolutePath(text)) {
            FCReport::Warning(this, QStringLiteral("Valtor"),
                              QStringLiteral("A file name cannot name a folder:\n") + text);
            continue;
        }
        const QString renamed = text + extension;
        if (folder.rename(old, renamed)) {
            entry->SetRelativeFilePath(FCString(renamed));
            row->setText(kColumnName, text);
            row->setToolTip(kColumnName, text);
            FitNameColumn();
            return;
        }
    }
}
