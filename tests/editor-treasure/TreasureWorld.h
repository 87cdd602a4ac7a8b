#pragma once

#include <QString>
#include <functional>

class QDialog;
class ReportRecorder;

// The world of the treasure tests: an installation folder of its own with the staged style
// sheets and pictures, and a copy of the bundled rules database that tests may change.
namespace tworld {

bool Start(QString* why);
void Stop();
QString AppPath();
QString DatabasePath();
ReportRecorder& Reports();
// Runs SQL on the database copy; the connection sees it on its next query.
bool Exec(const QString& sql);

// Runs act on the next modal dialog once its loop runs, then accepts or rejects it.
void OnNextModal(std::function<void(QDialog*)> act, bool accept);
inline void AcceptNextModal(std::function<void(QDialog*)> act = {}) { OnNextModal(std::move(act), true); }
inline void RejectNextModal() { OnNextModal({}, false); }

} // namespace tworld
