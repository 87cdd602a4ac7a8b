/*
 * Sets up and tears down the treasure tests' world through the shared TestWorld, and answers modal
 * dialogs from a polling timer. The path, report and SQL helpers each read TestWorld::Current(),
 * so they are used between a successful Start and Stop.
 */
#include "tests/editor-treasure/TreasureWorld.h"

#include "tests/common/TestWorld.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <memory>

namespace tworld {
bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    // The && stops at the first failed copy, leaving its reason in why.
    if (!world.CopyBundledDatabase(why) || !world.CopyStaged({"xml", "Art"}, why))
        return false;
    world.MakeFolders({"Core/Treasure", "User/Treasure"});
    return world.Open(why);
}

void Stop() { TestWorld::End(); }

QString AppPath() { return TestWorld::Current().AppPath(); }

QString DatabasePath() { return TestWorld::Current().DatabasePath(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

bool Exec(const QString& sql) { return TestDatabase::Build(DatabasePath(), sql); }

void OnNextModal(std::function<void(QDialog*)> act, bool accept)
{
    // Polls every 5 ms because a dialog opened with exec() is only active once its loop runs. An
    // active modal widget that is not a QDialog casts to null and keeps the timer polling. The
    // timer has no parent and deletes itself once a dialog is found.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (act)
            act(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start();
}

} // namespace tworld
