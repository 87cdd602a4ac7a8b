#include "app/host/ValtorHost.h"

#include "core/character/DCharacter.h"

#include "core/database/DDatabase.h"
#include "core/database/DUserDatabase.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "generator/GeneratedDocuments.h"
#include "generator/GeneratorPanel.h"
#include "app/host/MainWindow.h"
#include "System/MyProgressBar.h"
#include "System/Style.h"
#include "System/UIDocWindow.h"
#include "System/UIDocWindowBase.h"
#include "System/UIFileDialog.h"
#include "System/UIPlacement.h"
#include "editor/character/CharWindow.h"
#include "editor/common/EditorFeatTargetPicker.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <utility>

namespace {
// The preload calls back once per row with no argument, so the bar it drives is kept here.
MyProgressBar* sLoadingBar = nullptr;

void preloadProgress()
{
    if (sLoadingBar == nullptr)
        return;
    const int value = sLoadingBar->value() + 1;
    // The row count is not known in advance: the range grows ahead of the rows read.
    if (value >= sLoadingBar->maxValue())
        sLoadingBar->setMaxValue(sLoadingBar->maxValue() * 2);
    sLoadingBar->setValue(value);
    if (value % 64 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A small window with a progress bar that stands while the user's copy of the rules
// database is made and while the database preloads.
class LoadingWindow : public QWidget
{
public:
    LoadingWindow() : QWidget(nullptr, Qt::SplashScreen)
    {
        setObjectName(QStringLiteral("mLoadingWindow"));
        auto* layout = new QVBoxLayout(this);
        mLabel = new QLabel(QCoreApplication::translate("ValtorHost", "Loading the rules database..."), this);
        layout->addWidget(mLabel);
        mBar = new MyProgressBar(0, 1024, 0, MyProgressBar::Horizontal, this, "mLoadingBar");
        mBar->setFormat(QCoreApplication::translate("ValtorHost", "%v records"));
        mBar->setMinimumWidth(320);
        layout->addWidget(mBar);
        sLoadingBar = mBar;
    }
    ~LoadingWindow() override { sLoadingBar = nullptr; }
    LoadingWindow(const LoadingWindow&) = delete;
    LoadingWindow& operator=(const LoadingWindow&) = delete;

    // Kilobytes of the copy made so far.
    void copied(qint64 done, qint64 total)
    {
        if (mBar->format() != QLatin1String("%p%")) {
            mLabel->setText(QCoreApplication::translate("ValtorHost", "Making your copy of the rules database..."));
            mBar->setFormat(QStringLiteral("%p%"));
        }
        mBar->setMaxValue(int(qMax<qint64>(1, total / 1024)));
        mBar->setValue(int(done / 1024));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Another copy of the program holds the user's copy: the start waits for it, and says so.
    void waiting(const QString& text)
    {
        mLabel->setText(text);
        mLabel->setWordWrap(true);
        mBar->setFormat(QString());
        mBar->setMaxValue(1);
        mBar->setValue(0);
        // Tall enough for the wrapped text, whole.
        if (mLabel->text() != mShownWaiting) {
            mShownWaiting = mLabel->text();
            layout()->activate();
            resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Back to counting the records read.
    void preloading()
    {
        mLabel->setText(QCoreApplication::translate("ValtorHost", "Loading the rules database..."));
        mBar->setFormat(QCoreApplication::translate("ValtorHost", "%v records"));
        mBar->setMaxValue(1024);
        mBar->setValue(0);
    }

private:
    QLabel* mLabel;
    MyProgressBar* mBar;
    QString mShownWaiting;
};

// The folders of the user's documents, as the installation folder lays them out.
void MakeUserFolders()
{
    const QString user = DOptions::GetUserPath();
    // A folder that cannot be made is told of when something is to be written there.
    for (const char* folder : {"User/Characters", "User/Monsters", "User/Races", "User/Table", "User/Treasure", "User/Encounters",
                               "User/Modules", "Portraits/User", "Database"})
        FCFileManager::MakeUserFolder(user + QLatin1Char('/') + QLatin1String(folder));
}

// Asks whether the records of a newer copy set aside go into the copy in use, and tells how
// that went.
void OfferSetAside(const QString& copy, const QString& bundled)
{
    const QString aside = DUserDatabase::NewerSetAside(copy);
    if (aside.isEmpty())
        return;
    const QString title = QCoreApplication::translate("ValtorHost", "Rules database");
    if (FCReport::Ask(nullptr, QMessageBox::Question, title, DUserDatabase::OfferText(aside, copy),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
        DUserDatabase::PassOver(aside, copy);
        return;
    }
    const DUserDatabase::SetAsideCarry carry = DUserDatabase::CarryFromSetAside(aside, copy, bundled);
    const QString told = DUserDatabase::Message(carry, aside);
    if (carry.carried && carry.rowsLeft == 0 && carry.notCarried.isEmpty())
        FCReport::Information(nullptr, title, told);
    else
        FCReport::Warning(nullptr, title, told);
}

QString FolderArgument(const QStringList& arguments, const QString& option)
{
    const QString joined = option + QLatin1Char('=');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == option && i + 1 < arguments.size())
            return QDir(arguments.at(i + 1)).absolutePath();
        if (argument.startsWith(joined))
            return QDir(argument.mid(joined.size())).absolutePath();
    }
    return QString();
}
}

ValtorHost::ValtorHost() = default;

ValtorHost::~ValtorHost() { ShutDown(); }

QString ValtorHost::AppDirFromArguments(const QStringList& arguments)
{
    const QString given = FolderArgument(arguments, QStringLiteral("--app-dir"));
    if (!given.isEmpty())
        return given;
    // Installed as <prefix>/bin/valtor with its data in <prefix>/share/valtor.
    const QString program = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(program + QStringLiteral("/../share/valtor"));
    if (QFileInfo::exists(installed + QStringLiteral("/Database")))
        return installed;
    return program;
}

QString ValtorHost::UserDirFromArguments(const QStringList& arguments)
{
    const QString given = FolderArgument(arguments, QStringLiteral("--user-dir"));
    if (!given.isEmpty())
        return given;
    const QString fromEnvironment = qEnvironmentVariable("VALTOR_USER_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void ValtorHost::IgnoreFileSizeSignal()
{
    // Past a file-size limit the system would end the process, and the session with it;
    // ignored, the write fails with "File too large" and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool ValtorHost::StartUp(const QStringList& arguments)
{
    IgnoreFileSizeSignal();
    // The libraries' start-up order: every path derives from the installation folder, the
    // file layer searches it, classes are known before any record is made by name, and
    // the database preloads records by class name.
    DOptions::SetAppPath(AppDirFromArguments(arguments));
    // The installation folder is only read: the user's documents and records go to his own.
    DOptions::SetUserPath(UserDirFromArguments(arguments));
    MakeUserFolders();
    // The table generator's documents a crash left behind, before the document sets list them,
    // and what killed saves left.
    GeneratedDocuments::ClearLeftovers();
    FCFileManager::ClearLeftoverSaves();
    FCFileManager::SetCommandLine(arguments);
    FCFileManager::StartUp();
    FCClassInfo::InitializeClasses();
    FC::SeedRandom();

    DDatabase::AddGameModes(FCString());
    {
        LoadingWindow loading;
        loading.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QString name = DDatabase::ActiveGameModeDbName();
        const QString bundled = DOptions::GetDatabasePath() + QLatin1Char('/') + name;
        const QString copy = DOptions::GetUserDatabasePath() + QLatin1Char('/') + name;
        const DUserDatabase::Outcome made = DUserDatabase::Prepare(
            bundled, copy, [&loading](qint64 done, qint64 total) { loading.copied(done, total); },
            [&loading](const QString& text) { loading.waiting(text); });
        loading.preloading();
        // Without a copy of his own the user still sees the bundled rules, and is told first
        // that his changes cannot be kept; a missing bundled database is the failed connect's to tell.
        // The installation's database is then only read, so that nothing the user does this
        // session is written into the installation folder.
        QString database = copy;
        const bool bundledOnly = made.kind == DUserDatabase::Outcome::Failed && !QFileInfo::exists(copy) &&
                                 QFileInfo(bundled).isFile();
        if (bundledOnly)
            database = bundled;
        // Nothing can be written beside the copy: it is only read, as the user has been told.
        const bool readOnly = bundledOnly || made.kind == DUserDatabase::Outcome::ReadOnly;
        if (const QString message = DUserDatabase::Message(made, copy); !message.isEmpty() && QFileInfo(bundled).isFile())
            FCReport::Warning(nullptr, QCoreApplication::translate("ValtorHost", "Rules database"), message);
        // A copy set aside at an earlier start holds records the copy in use lacks; one set
        // aside just now has been told of.
        if (!readOnly && made.kind != DUserDatabase::Outcome::KeptAside && made.kind != DUserDatabase::Outcome::Damaged &&
            made.kind != DUserDatabase::Outcome::Recovered)
            OfferSetAside(copy, bundled);
        // A failed connect has been reported; the program goes on without rules records.
        DDatabase::StartUp(FCString(database), preloadProgress, readOnly);
        mRecordsPreloaded = sLoadingBar ? sLoadingBar->value() : 0;
        // The document sets of the loaded source sets, which the database names.
        DObjectManager::StartUp(preloadProgress);
    }

    // The skins need the application object, which the caller has made.
    StartUpStyles();
    QApplication::setStyle(new StyleMain);
    // The rules engine asks the user for feat targets through the editor's picker.
    EditorFeatTargetPicker::RegisterForProgram();

    mPrinter = std::make_unique<QPrinter>();
    UIDocWindow::setPrinter(mPrinter.get());

    mMainWindow = std::make_unique<MainWindow>();
    mMainWindow->setCloseGuard([this] { return closeAllWindows(); });
    // The windows the generator panels open are listed like every other document window.
    GeneratorPanel::SetWindowManager(this);
    QMenu* file = mMainWindow->fileMenu();
    auto* open = new QAction(QCoreApplication::translate("ValtorHost", "&Open..."), file);
    open->setObjectName(QStringLiteral("mOpenAction"));
    open->setShortcut(QKeySequence::Open);
    QObject::connect(open, &QAction::triggered, mMainWindow.get(), [this] { openFile(); });
    file->insertAction(file->actions().value(0), open);
    auto* newCharacterAction = new QAction(QCoreApplication::translate("ValtorHost", "New &Character..."), file);
    newCharacterAction->setObjectName(QStringLiteral("mNewCharacterAction"));
    QObject::connect(newCharacterAction, &QAction::triggered, mMainWindow.get(), [this] { newCharacter(); });
    auto* newMonsterAction = new QAction(QCoreApplication::translate("ValtorHost", "New &Monster..."), file);
    newMonsterAction->setObjectName(QStringLiteral("mNewMonsterAction"));
    QObject::connect(newMonsterAction, &QAction::triggered, mMainWindow.get(), [this] { newMonster(); });
    auto* newRaceAction = new QAction(QCoreApplication::translate("ValtorHost", "New &Race..."), file);
    newRaceAction->setObjectName(QStringLiteral("mNewRaceAction"));
    QObject::connect(newRaceAction, &QAction::triggered, mMainWindow.get(), [this] { newRace(); });
    auto* newTreasureAction = new QAction(QCoreApplication::translate("ValtorHost", "New &Treasure..."), file);
    newTreasureAction->setObjectName(QStringLiteral("mNewTreasureAction"));
    QObject::connect(newTreasureAction, &QAction::triggered, mMainWindow.get(), [this] { newTreasure(); });
    auto* newTableAction = new QAction(QCoreApplication::translate("ValtorHost", "New T&able..."), file);
    newTableAction->setObjectName(QStringLiteral("mNewTableAction"));
    QObject::connect(newTableAction, &QAction::triggered, mMainWindow.get(), [this] { newTable(); });
    file->insertActions(open, {newCharacterAction, newMonsterAction, newRaceAction, newTreasureAction, newTableAction});
    file->insertSeparator(file->actions().value(file->actions().indexOf(open) + 1));
    mMainWindow->show();
    mStarted = true;
    return true;
}

void ValtorHost::ShutDown()
{
    if (!mStarted)
        return;
    mStarted = false;

    // Windows hold their skins: every one goes before the skins do.
    // Each deletion takes its entry out of mWindows, so walk a copy.
    const QList<Entry> windows = std::exchange(mWindows, {});
    for (const Entry& entry : windows)
        delete entry.widget.data();
    mMainWindow.reset();
    GeneratorPanel::SetWindowManager(nullptr);
    UIDocWindow::setPrinter(nullptr);
    mPrinter.reset();
    EditorFeatTargetPicker::UnregisterForProgram();
    ShutDownStyles();
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    FCFileManager::ShutDown();
}

void ValtorHost::openFile()
{
    const QString folder = DOptions::GetUserDataPath() + QStringLiteral("/Characters");
    // The user's folders of every kind, then the shipped ones, so the ready documents are a click away.
    QStringList places;
    for (const DObjectType kind :
         {kObjectTypeCharacter, kObjectTypeMonster, kObjectTypeRace, kObjectTypeTreasure, kObjectTypeTable})
        places += DObjectManager::GetKindFolders(kind);
    std::stable_partition(places.begin(), places.end(),
                          [](const QString& place) { return !DOptions::IsInstallationPath(place); });
    const QString path = UIFileDialog::getOpenFileName(
        mMainWindow.get(), QCoreApplication::translate("ValtorHost", "Open"), folder,
        QStringLiteral("Characters, Monsters, Races, Treasure and Tables (*.chr *.mon *.rac *.trs *.tbl);;"
                       "Character (*.chr);;Monster (*.mon);;Race (*.rac);;Treasure (*.trs);;Table (*.tbl)"),
        places);
    if (!path.isEmpty())
        openDocument(path);
}

UIDocWindowBase* ValtorHost::openDocument(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("rac"))
        return openRace(path);
    if (extension == QLatin1String("trs"))
        return openTreasure(path);
    if (extension == QLatin1String("tbl"))
        return openTable(path);
    if (extension != QLatin1String("chr") && extension != QLatin1String("mon")) {
        FCReport::Warning(mMainWindow.get(), QCoreApplication::translate("ValtorHost", "Open"),
                          QCoreApplication::translate("ValtorHost",
                                                      "%1 cannot be opened: only characters (.chr), monsters (.mon), "
                                                      "races (.rac), treasure (.trs) and tables (.tbl) can.")
                              .arg(path));
        return nullptr;
    }
    // The style follows the document: a monster's window wears the monster skin.
    const bool monster = extension == QLatin1String("mon");
    auto* window = new CharWindow(nullptr, nullptr, false, {}, monster ? 7 : 1);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load(path)) {
        delete window;
        return nullptr;
    }
    if (window->GetCharacter() != nullptr && window->GetCharacter()->HasInfoFlag(1) != monster) {
        // A monster saved under .chr (or the other way round) wears its own kind's skin.
        if (QStyle* skin = GetStyle(window->GetCharacter()->HasInfoFlag(1) ? 7 : 1))
            window->setStyle(skin);
    }
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    windowOpened(window);
    window->show();
    window->PostShowSetup();
    return window;
}

bool ValtorHost::closeAllWindows()
{
    pruneWindows();
    const QList<Entry> windows = mWindows;
    for (const Entry& entry : windows) {
        if (entry.widget.isNull() || entry.widget->isHidden())
            continue;
        if (!entry.widget->close())
            return false;
    }
    return true;
}

QList<UIDocWindowBase*> ValtorHost::openWindows() const
{
    QList<UIDocWindowBase*> result;
    for (const Entry& entry : mWindows)
        if (!entry.widget.isNull())
            result.append(entry.document);
    return result;
}

void ValtorHost::windowOpened(UIDocWindowBase* window)
{
    if (window == nullptr || window->getWidget() == nullptr)
        return;
    pruneWindows();
    for (const Entry& entry : std::as_const(mWindows))
        if (entry.document == window)
            return;
    window->setWindowManager(this);
    QWidget* widget = window->getWidget();
    // Not yet shown, at its full size: down and right of the open windows, whole on the screen.
    if (!widget->isVisible()) {
        QList<QWidget*> others;
        for (const Entry& entry : std::as_const(mWindows))
            others.append(entry.widget.data());
        UICascade(widget, others);
    }
    mWindows.append({window, widget});
    // The menu names each window by its title, which follows the document's name and changes.
    if (mMainWindow)
        QObject::connect(widget, &QWidget::windowTitleChanged, mMainWindow.get(), [this] { updateWindowMenu(); });
    if (mMainWindow)
        QObject::connect(widget, &QObject::destroyed, mMainWindow.get(), [this](QObject* gone) {
            // The guard may not be cleared yet while the widget's own destructor runs.
            mWindows.removeIf([gone](const Entry& entry) { return entry.widget.data() == gone; });
            updateWindowMenu();
        });
    updateWindowMenu();
}

void ValtorHost::windowClosed(UIDocWindowBase* window)
{
    mWindows.removeIf([window](const Entry& entry) { return entry.document == window; });
    updateWindowMenu();
}

void ValtorHost::windowMinimized(UIDocWindowBase*) { updateWindowMenu(); }

void ValtorHost::documentFileChanged(UIDocWindowBase*) { updateWindowMenu(); }

void ValtorHost::windowActivated(UIDocWindowBase* window)
{
    pruneWindows();
    for (const Entry& entry : std::as_const(mWindows)) {
        if (entry.document != window)
            continue;
        QWidget* widget = entry.widget.data();
        if (widget->isMinimized())
            widget->showNormal();
        else
            widget->show();
        widget->raise();
        widget->activateWindow();
        return;
    }
}

int ValtorHost::saveFailed()
{
    // A busy cursor left by the save would hide that the warning waits for an answer.
    int restored = 0;
    while (QApplication::overrideCursor() != nullptr && restored < 64) {
        QApplication::restoreOverrideCursor();
        ++restored;
    }
    return restored;
}

void ValtorHost::pruneWindows()
{
    mWindows.removeIf([](const Entry& entry) { return entry.widget.isNull(); });
}

void ValtorHost::updateWindowMenu()
{
    if (!mMainWindow)
        return;
    pruneWindows();
    QList<MainWindow::WindowEntry> entries;
    QHash<QString, int> seen;
    for (const Entry& entry : std::as_const(mWindows)) {
        QString title = entry.widget->windowTitle();
        if (title.isEmpty())
            title = QFileInfo(entry.document->getFileName()).fileName();
        // Windows of one title (two new trolls, one file in two folders) are told apart by number.
        const int same = ++seen[title];
        if (same > 1)
            title += QStringLiteral(" (%1)").arg(same);
        UIDocWindowBase* document = entry.document;
        entries.append({title, [this, document] { windowActivated(document); }});
    }
    mMainWindow->setWindowEntries(entries);
}
