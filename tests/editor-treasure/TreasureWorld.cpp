#include "tests/editor-treasure/TreasureWorld.h"

#include "tests/common/TestWorld.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <memory>

namespace tworld {
namespace {

std::unique_ptr<TestWorld>& TheWorld()
{
    static std::unique_ptr<TestWorld> world;
    return world;
}

} // namespace

bool Start(QString* why)
{
    auto& world = TheWorld();
    world = std::make_unique<TestWorld>();
    if (!world->CopyBundledDatabase(why) || !world->CopyStaged({"xml", "Art"}, why))
        return false;
    world->MakeFolders({"Core/Treasure", "User/Treasure"});
    return world->Open(why);
}

void Stop()
{
    TheWorld()->Close();
    TheWorld().reset();
}

QString AppPath() { return TheWorld()->AppPath(); }

QString DatabasePath() { return TheWorld()->DatabasePath(); }

ReportRecorder& Reports() { return TheWorld()->Reports(); }

bool Exec(const QString& sql) { return TestDatabase::Build(DatabasePath(), sql); }

void OnNextModal(std::function<void(QDialog*)> act, bool accept)
{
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
