/*
 * Hands start-up to the host, runs the event loop and shuts the host down while the application
 * object still exists; the destructor's later ShutDown then returns at once.
 */
#include "app/host/ValtorHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before anything writes a file.
    ValtorHost::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valtor"));
    QApplication::setApplicationVersion(QStringLiteral("1.5.0"));
    QApplication::setOrganizationName(QStringLiteral("Valtor"));

    ValtorHost host;
    if (!host.StartUp(QApplication::arguments()))
        return 1;
    const int result = app.exec();
    host.ShutDown();
    return result;
}
