#include "database/DDatabase.h"
#include "database/DSimpleInfo.h"
#include "FCFile.h"
#include "MainWindow.h"
#include "MyProgressBar.h"
#include "ReportRecorder.h"
#include "Style.h"
#include "UIDocFrame.h"
#include "UIDocWindow.h"
#include "UIListItems.h"
#include "UISpinBoxFloat.h"
#include "ValtorHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {
// Runs the check on the next modal dialog once it is open; the check closes it.
void WhenModal(std::function<void(QWidget*)> check)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        check(modal);
        // A failed check leaves the dialog open: close it, so the test goes on to report.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr && dialog == modal)
            dialog->done(QDialog::Rejected);
    });
    timer->start(5);
}

// The staged installation folder: skins, document folders and the bundled rules database.
QString shareDir() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

// A character page with the widgets the editors are made of.
class SampleFrame : public UIDocFrame
{
public:
    explicit SampleFrame(QWidget* parent)
        : UIDocFrame(parent, "SampleFrame")
    {
        setStyle(GetStyle(2));
        auto* layout = new QVBoxLayout(this);
        auto* abilities = new QGroupBox(QStringLiteral("Abilities"), this);
        auto* grid = new QHBoxLayout(abilities);
        auto* name = new QLabel(QStringLiteral("Strength"), abilities);
        auto* score = new QLabel(QStringLiteral("16"), abilities);
        score->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* total = new QLabel(QStringLiteral("+3"), abilities);
        total->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* weight = new UISpinBoxFloat(0, 999900, 5, abilities, "mWeight");
        weight->setFloatValue(12.5f);
        grid->addWidget(name);
        grid->addWidget(score);
        grid->addWidget(total);
        grid->addWidget(weight);
        layout->addWidget(abilities);

        auto* feats = new QTreeWidget(this);
        feats->setObjectName(QStringLiteral("mFeats"));
        feats->setHeaderLabels({QStringLiteral("Feat"), QStringLiteral("Source")});
        const struct {
            const char* name;
            int state;
            unsigned flags;
        } rows[] = {{"Alertness", 0, 0}, {"Cleave", 1, 0}, {"Power Attack", 0, 1}, {"Whirlwind", 2, 0}};
        for (const auto& row : rows) {
            auto* item = new UIListViewItem(feats);
            item->setText(0, QString::fromLatin1(row.name));
            item->setText(1, QStringLiteral("Core"));
            item->SetItemState(row.state);
            item->AddItemFlag(row.flags);
        }
        layout->addWidget(feats);

        auto* bottom = new QHBoxLayout;
        auto* progress = new MyProgressBar(0, 100, 65, MyProgressBar::Horizontal, this, "mProgress");
        bottom->addWidget(progress);
        auto* disabled = new QLineEdit(QStringLiteral("Disabled"), this);
        disabled->setEnabled(false);
        bottom->addWidget(disabled);
        bottom->addWidget(new QCheckBox(QStringLiteral("Favoured"), this));
        bottom->addWidget(new QPushButton(QStringLiteral("Roll"), this));
        layout->addLayout(bottom);
    }
    QString getDefaultExtension() override { return QStringLiteral("chr"); }
};

class SampleWindow : public UIDocWindow
{
public:
    SampleWindow()
        : UIDocWindow(nullptr, "SampleWindow")
    {
        createMenu(0x1B, 1);
        setFileName(QStringLiteral("New Character"));
        auto* frame = new SampleFrame(this);
        setDocFrame(frame);
        setCentralWidget(frame);
        setStyle(GetStyle(1));
        resize(520, 380);
        setCaptionWithFileName();
    }
};

QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}
}

class HostTest : public QObject
{
    Q_OBJECT

private slots:
    void appDirFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::newRow("separate") << QStringList{"valtor", "--app-dir", "/opt/valtor"} << "/opt/valtor";
        QTest::newRow("joined") << QStringList{"valtor", "--app-dir=/opt/v/../valtor"} << "/opt/valtor";
        QTest::newRow("missing value") << QStringList{"valtor", "--app-dir"} << QCoreApplication::applicationDirPath();
        QTest::newRow("none") << QStringList{"valtor"} << QCoreApplication::applicationDirPath();
    }

    void appDirFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QCOMPARE(ValtorHost::AppDirFromArguments(arguments), folder);
    }

    void startUpShowsTheSkinnedMainWindow()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        MainWindow* main = host.mainWindow();
        QVERIFY(main != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(qobject_cast<StyleMain*>(QApplication::style()) != nullptr);
        QVERIFY(UIDocWindow::printer() != nullptr);
        QCOMPARE(UIDocWindow::printer(), host.printer());

        // The generic skin colours the application.
        auto* generic = qobject_cast<StyleInstance*>(GetStyle(15));
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window),
                 generic->findTrait(StyleTrait::Background, false)->color());

        QCOMPARE(actionTexts(main->menuBar()->findChild<QMenu*>(QStringLiteral("mFileMenu"))),
                 (QStringList{QStringLiteral("New &Character..."), QStringLiteral("New &Monster..."),
                              QStringLiteral("New &Race..."), QStringLiteral("New &Treasure..."),
                              QStringLiteral("New T&able..."), QStringLiteral("&Open..."), QString(),
                              QStringLiteral("E&xit")}));
        QVERIFY(main->windowMenu()->actions().isEmpty());
        QVERIFY(!main->windowMenu()->isEnabled());
        QCOMPARE(actionTexts(main->menuBar()->findChild<QMenu*>(QStringLiteral("mHelpMenu"))),
                 QStringList{QStringLiteral("&About Valtor...")});

        main->findChild<QAction*>(QStringLiteral("mAboutAction"))->trigger();
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.messages.first().title, QStringLiteral("About Valtor"));

        if (const QString dir = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
            SampleWindow sample;
            host.windowOpened(&sample);
            sample.move(main->pos() + QPoint(120, 90));
            sample.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sample));
            QTest::qWait(300);
            QVERIFY(main->grab().save(dir + QStringLiteral("/main-window.png")));
            QVERIFY(sample.grab().save(dir + QStringLiteral("/document-window.png")));
            QMenu* file = sample.fileMenu();
            file->popup(sample.mapToGlobal(QPoint(0, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(file));
            QVERIFY(file->grab().save(dir + QStringLiteral("/file-menu.png")));
            file->hide();
            sample.setHasChanged(false);
        }

        host.ShutDown();
        QVERIFY(host.mainWindow() == nullptr);
        QVERIFY(UIDocWindow::printer() == nullptr);
    }

    void startUpConnectsAndPreloadsTheRulesDatabase()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QCOMPARE(reports.count(), 0);
        QVERIFY(DDatabase::GetConnection() != nullptr);
        const QUuid coreSet = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
        QVERIFY(DDatabase::GetSetInfo(coreSet) != nullptr);
        // One call before the maps, then one per row read: more than the four source sets.
        QVERIFY(host.recordsPreloaded() > 5);
        host.ShutDown();
        QVERIFY(DDatabase::GetConnection() == nullptr);
    }

    void startUpWithoutADatabaseGoesOn()
    {
        QTemporaryDir empty;
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), empty.path()}));
        QVERIFY(reports.saw(QStringLiteral("Connect failed.")));
        QVERIFY(DDatabase::GetConnection() == nullptr);
        QVERIFY(host.mainWindow() != nullptr);
        host.ShutDown();
    }

    void missingGameModeDatabaseIsNamedInTheFailedConnect()
    {
        // The only mode's database is missing: the message names that file, not the default.
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("Database")));
        QFile modes(app.filePath(QStringLiteral("Database/GameModes.txt")));
        QVERIFY(modes.open(QIODevice::WriteOnly));
        modes.write("*\tgone.sqlite\tGone\n");
        modes.close();
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), app.path()}));
        QVERIFY(reports.saw(QStringLiteral("Connect failed.")));
        const auto failed = std::find_if(reports.messages.begin(), reports.messages.end(), [](const FCReport::Message& m) {
            return m.title == QStringLiteral("Connect failed.");
        });
        QVERIFY(failed != reports.messages.end());
        QVERIFY2(failed->text.contains(QStringLiteral("gone.sqlite")), qPrintable(failed->text));
        QVERIFY2(!failed->text.contains(QStringLiteral("Database.mdb")), qPrintable(failed->text));
        host.ShutDown();
    }

    void fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram()
    {
        // The system ends a process that writes past its file-size limit, unless it ignores
        // the signal: then the write fails with the system's text and the session goes on.
        std::signal(SIGXFSZ, SIG_DFL);
        QTemporaryDir empty;
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), empty.path()}));
        struct sigaction current {};
        QCOMPARE(sigaction(SIGXFSZ, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_IGN);

        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit tiny = old;
        tiny.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        FCFile file(FCString(empty.filePath(QStringLiteral("big.bin"))));
        const bool opened = file.open(QIODevice::WriteOnly);
        file.write(QByteArray(5000, 'x'));
        file.close();
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(opened);
        QVERIFY(file.hasFailed());
        QCOMPARE(file.errorString(), QStringLiteral("File too large"));
        host.ShutDown();
    }

    void newCharacterAndMonsterFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // A human fighter by clicks on the bundled rules.
        QStringList races;
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* filter = modal->findChild<QComboBox*>(QStringLiteral("mRaceFilter"));
            auto* race = modal->findChild<QComboBox*>(QStringLiteral("mRaceCombo"));
            auto* from = modal->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = modal->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(filter != nullptr && race != nullptr && from != nullptr && add != nullptr && ok != nullptr);
            for (int i = 0; i < race->count(); ++i)
                races << race->itemText(i);
            const int human = race->findText(QStringLiteral("Human"));
            QVERIFY(human >= 0);
            race->setCurrentIndex(human);
            emit race->activated(human);
            QVERIFY(!ok->isEnabled());
            for (const char* name : {"Fighter", "Wizard"}) {
                const QList<QTreeWidgetItem*> rows = from->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
                QVERIFY(!rows.isEmpty());
                from->setCurrentItem(rows.constFirst());
                rows.constFirst()->setSelected(true);
                add->click();
            }
            QVERIFY(ok->isEnabled());
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-character.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewCharacterAction"))->trigger();
        QVERIFY(races.contains(QStringLiteral("Elf")) && races.contains(QStringLiteral("Dwarf")));
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* character = host.openWindows().constFirst();
        QVERIFY(character->getHasChanged());
        QCOMPARE(character->getDefaultExtension(), QStringLiteral("chr"));

        // A monster from the race list, grouped by name.
        int groups = 0;
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("mRaceList"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(list != nullptr && ok != nullptr);
            QTreeWidgetItem* leaf = nullptr;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = list->topLevelItem(i);
                if (row->childCount() > 0) {
                    ++groups;
                    if (leaf == nullptr && row->child(0)->childCount() == 0) {
                        row->setExpanded(true);
                        leaf = row->child(0);
    // Each test's user folder, never the real one.
    std::unique_ptr<QTemporaryDir> mUserDir;

                    }
    void init()
    {
        mUserDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mUserDir->isValid());
        qputenv("VALTOR_USER_DIR", mUserDir->path().toLocal8Bit());
    }

    void cleanup()
    {
        qunsetenv("VALTOR_USER_DIR");
        mUserDir.reset();
    }

                }
            }
            QVERIFY(leaf != nullptr);
            list->setCurrentItem(leaf);
            QVERIFY(ok->isEnabled());
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-monster.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
        QVERIFY(groups > 0);
        QCOMPARE(host.openWindows().size(), 2);
        UIDocWindowBase* monster = host.openWindows().at(1);
        QVERIFY(monster->getHasChanged());
        QCOMPARE(monster->getDefaultExtension(), QStringLiteral("mon"));
        if (!shots.isEmpty())
            QVERIFY(monster->getWidget()->grab().save(shots + QStringLiteral("/new-monster-window.png")));
    void userDirFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("folder");
        QTest::newRow("separate") << QStringList{"valtor", "--user-dir", "/tmp/me"} << "/tmp/env" << "/tmp/me";
        QTest::newRow("joined") << QStringList{"valtor", "--user-dir=/tmp/a/../me"} << "" << "/tmp/me";
        QTest::newRow("environment") << QStringList{"valtor", "--user-dir"} << "/tmp/env" << "/tmp/env";
        QTest::newRow("none") << QStringList{"valtor", "--app-dir", "/opt/valtor"} << ""
                              << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

    void userDirFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, folder);
        if (environment.isEmpty())
            qunsetenv("VALTOR_USER_DIR");
        else
            qputenv("VALTOR_USER_DIR", environment.toLocal8Bit());
        QCOMPARE(ValtorHost::UserDirFromArguments(arguments), folder);
    }


        // Cancel opens nothing.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            modal->findChild<QPushButton*>(QStringLiteral("mCancelButton"))->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 2);
        character->setHasChanged(false);
        monster->setHasChanged(false);
        host.ShutDown();
    }

    void generatorsOnTheBundledRules()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // Two 10th-level fighters of the bundled tables: the pre-built humans and a random race.
        QPointer<QWidget> characters = host.mainWindow()->openCharacterGenerator();
        QVERIFY(characters != nullptr);
        auto* randomClass = characters->findChild<QCheckBox*>(QStringLiteral("mRandomClass"));
        auto* classes = characters->findChild<QComboBox*>(QStringLiteral("mClassCombo"));
        auto* level = characters->findChild<QSpinBox*>(QStringLiteral("mLevel"));
        auto* generate = characters->findChild<QPushButton*>(QStringLiteral("mGenerateButton"));
        auto* rows = characters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        auto* block = characters->findChild<QTextBrowser*>(QStringLiteral("mBlock"));
        auto* tabs = characters->findChild<QTabWidget*>(QStringLiteral("mMainTabs"));
        QVERIFY(randomClass != nullptr && classes != nullptr && level != nullptr && generate != nullptr);
        QVERIFY(rows != nullptr && block != nullptr && tabs != nullptr);
        randomClass->setChecked(false);
        const int fighter = classes->findText(QStringLiteral("Fighter"));
        QVERIFY(fighter >= 0);
        classes->setCurrentIndex(fighter);
        level->setValue(10);
        generate->click();
        QVERIFY(rows->topLevelItemCount() >= 1);
        rows->setCurrentItem(rows->topLevelItem(0));
        tabs->setCurrentIndex(1);
        QVERIFY(block->toPlainText().contains(QStringLiteral("Ftr10")));
        if (!shots.isEmpty()) {
            characters->resize(760, 460);
            QTest::qWait(100);
            QVERIFY(characters->grab().save(shots + QStringLiteral("/character-generator-bundled.png")));
        }

        // The bestiary's tree and an adult red dragon's stat block.
        QPointer<QWidget> monsters = host.mainWindow()->openMonsterGenerator();
        QVERIFY(monsters != nullptr);
        auto* tree = monsters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        QVERIFY(tree != nullptr);
        QTreeWidgetItem* dragon = nullptr;
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("Adult"), Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : found)
            if (item->parent() != nullptr && item->parent()->text(0) == QStringLiteral("Red"))
                dragon = item;
        QVERIFY(dragon != nullptr);
        tree->setCurrentItem(dragon);
        auto* monsterTabs = monsters->findChild<QTabWidget*>(QStringLiteral("mMainTabs"));
        auto* monsterBlock = monsters->findChild<QTextBrowser*>(QStringLiteral("mBlock"));
        QVERIFY(monsterTabs != nullptr && monsterBlock != nullptr);
        monsterTabs->setCurrentIndex(1);
        QVERIFY(monsterBlock->toPlainText().contains(QStringLiteral("Dragon")));
        if (!shots.isEmpty()) {
            monsters->resize(760, 460);
            QTest::qWait(100);
            QVERIFY(monsters->grab().save(shots + QStringLiteral("/monster-generator-bundled.png")));
        }
        QVERIFY(!reports.saw(QStringLiteral("Query failed")));
        host.ShutDown();
        QVERIFY(characters == nullptr && monsters == nullptr);
    }

    void newRaceAndRaceFilesFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // A Large dragon with the fire sub type, by clicks on the bundled rules.
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* type = modal->findChild<QComboBox*>(QStringLiteral("mClass"));
            auto* die = modal->findChild<QComboBox*>(QStringLiteral("mHitDieType"));
            auto* size = modal->findChild<QComboBox*>(QStringLiteral("mSize"));
            auto* direction = modal->findChild<QComboBox*>(QStringLiteral("mLongTall"));
            auto* from = modal->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = modal->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(type && die && size && direction && from && add && ok);
            const int dragon = type->findText(QStringLiteral("Dragon"));
            QVERIFY(dragon >= 0);
            QVERIFY(type->findText(QStringLiteral("Humanoid")) >= 0);
            type->setCurrentIndex(dragon);
            emit type->activated(dragon);
            QVERIFY(die->count() >= 1);
            const int large = size->findText(QStringLiteral("Large"));
            QVERIFY(large >= 0 && direction->count() >= 2);
            size->setCurrentIndex(large);
            emit size->activated(large);
            QVERIFY(direction->isEnabled());
            const QList<QTreeWidgetItem*> fire = from->findItems(QStringLiteral("Fire"), Qt::MatchExactly);
            QVERIFY(!fire.isEmpty());
            from->setCurrentItem(fire.constFirst());
            fire.constFirst()->setSelected(true);
            add->click();
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-race.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewRaceAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* race = host.openWindows().constFirst();
        QVERIFY(race->getHasChanged());
        QCOMPARE(race->getDefaultExtension(), QStringLiteral("rac"));
        auto* header = race->getWidget()->findChild<QLabel*>(QStringLiteral("mSizeTypeLabel"));
        QVERIFY(header != nullptr);
        QCOMPARE(header->text(), QStringLiteral("Large Dragon (Fire)"));
        // The stats page offers the bundled bonus types and favoured classes.
        auto* bonusTypes = race->getWidget()->findChild<QComboBox*>(QStringLiteral("mAcBonusTypes"));
        auto* favored = race->getWidget()->findChild<QComboBox*>(QStringLiteral("mFavoredClass"));
        QVERIFY(bonusTypes != nullptr && favored != nullptr);
        QVERIFY(bonusTypes->findText(QStringLiteral("Natural Armor")) >= 0);
        QVERIFY(favored->findText(QStringLiteral("Wizard")) >= 0 && favored->itemText(0) == QStringLiteral("Any"));
        if (!shots.isEmpty())
            QVERIFY(race->getWidget()->grab().save(shots + QStringLiteral("/race-stats.png")));

        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Fire Dragon.rac"));
        QVERIFY(race->getDocFrame()->saveToFile(path));
        race->setHasChanged(false);
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getWidget()->findChild<QLabel*>(QStringLiteral("mSizeTypeLabel"))->text(),
                 QStringLiteral("Large Dragon (Fire)"));

        // Cancel opens nothing.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            modal->findChild<QPushButton*>(QStringLiteral("mCancelButton"))->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewRaceAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 2);
        host.ShutDown();
    }

    void tableFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewTableAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* table = host.openWindows().constFirst();
        QCOMPARE(table->getFileName(), QStringLiteral("New Table"));
        QCOMPARE(table->getDefaultExtension(), QStringLiteral("tbl"));
        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Encounters.tbl"));
        QVERIFY(table->getDocFrame()->saveToFile(path));
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getDefaultExtension(), QStringLiteral("tbl"));
        host.ShutDown();
    }

    void treasureFromTheFileAndGeneratorsMenus()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewTreasureAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* treasure = host.openWindows().constFirst();
        QCOMPARE(treasure->getFileName(), QStringLiteral("New Treasure"));
        QCOMPARE(treasure->getDefaultExtension(), QStringLiteral("trs"));
        QVERIFY(treasure->getWidget()->findChild<QTreeWidget*>(QStringLiteral("mList"))->isVisible());

        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Hoard.trs"));
        QVERIFY(treasure->getDocFrame()->saveToFile(path));
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getDefaultExtension(), QStringLiteral("trs"));

        QStringList generators;
        for (QAction* action : host.mainWindow()->generatorsMenu()->actions())
            generators << action->text();
        QVERIFY(generators.contains(QStringLiteral("Treasure Generator\u2026")));
        QVERIFY(generators.contains(QStringLiteral("Die Roller\u2026")));
        QPointer<QWidget> panel = host.mainWindow()->openTreasureGenerator();
        QCOMPARE(panel->windowTitle(), QStringLiteral("Treasure Generator"));
        QPointer<QWidget> dice = host.mainWindow()->openDieRoller();
        QCOMPARE(dice->windowTitle(), QStringLiteral("Die Roller"));
        for (QWidget* widget : {panel.data(), dice.data()})
            widget->close();
        host.ShutDown();
        QCOMPARE(reports.count(), 0);
    }

    void windowMenuFollowsTheDocumentWindows()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QMenu* menu = host.mainWindow()->windowMenu();

        auto* first = new SampleWindow;
        auto* second = new SampleWindow;
        second->setFileName(QStringLiteral("/tmp/Seoni.chr"));
        second->setHasChanged(false);
        host.windowOpened(first);
        host.windowOpened(second);
        host.windowOpened(second);
        QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("&1 New Character *"), QStringLiteral("&2 Seoni.chr")}));
        QVERIFY(menu->isEnabled());

        // Choosing an entry brings that window up.
        menu->actions().at(1)->trigger();
        QVERIFY(second->isVisible());

        // A new file name shows at once.
        second->setFileName(QStringLiteral("/tmp/Ezren.chr"));
        second->setCaptionWithFileName();
        host.documentFileChanged(second);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&2 Ezren.chr"));

        // Closing asks the question and takes the entry away.
        reports.answerNext(QMessageBox::No);
        first->show();
        QVERIFY(first->close());
        QCOMPARE(actionTexts(menu), QStringList{QStringLiteral("&1 Ezren.chr")});

        // A window deleted behind the host's back leaves no dangling entry.
        delete second;
        QVERIFY(menu->actions().isEmpty());
        QVERIFY(host.openWindows().isEmpty());
        delete first;
        host.ShutDown();
    }

    void exitAsksEveryDocument()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QPointer<SampleWindow> document = new SampleWindow;
        host.windowOpened(document);
        document->show();
        QAction* exit = host.mainWindow()->findChild<QAction*>(QStringLiteral("mExitAction"));

        reports.answerNext(QMessageBox::Cancel);
        exit->trigger();
        QVERIFY(host.mainWindow()->isVisible());
        QVERIFY(document->isVisible());

        reports.answerNext(QMessageBox::No);
        exit->trigger();
        QVERIFY(!host.mainWindow()->isVisible());
        QVERIFY(!document->isVisible());
        QCOMPARE(reports.count(), 2);
        host.ShutDown();
    }

    void shutDownRemovesOpenWindows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void shutDownRemovesOpenWindows()
    {
        QFETCH(int, count);
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QList<QPointer<SampleWindow>> documents;
        for (int i = 0; i < count; ++i) {
            documents.append(new SampleWindow);
            host.windowOpened(documents.last());
        }
        host.ShutDown();
        for (const QPointer<SampleWindow>& document : documents)
            QVERIFY(document.isNull());
    }

    void saveFailedClearsBusyCursors()
    {
        ValtorHost host;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(host.saveFailed(), 2);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(HostTest)
#include "HostTest.moc"
