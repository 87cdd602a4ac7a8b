#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratedDocuments.h"
#include "generator/TableFrameBase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableRoller.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <vector>

class DTreasure;
class QCloseEvent;
class QProgressDialog;
class QTreeWidgetItem;
class SortCountListItem;
class SortListItem;

// Rolls the random tables of the loaded source sets: the tree lists them by the parts of their
// names, a roll (DTableRoller) follows rows naming further tables and turns every other matching
// row into a counted result. Monster, character and treasure results get a document of their
// own in the user set's folder, deleted again with the results unless someone changed it since
// (saved it) or the user gave it a name. A Generate merges its results in memory and writes one
// document per result row.
class VALTOR_GENERATOR_EXPORT TableFrame : public TableFrameBase
{
    Q_OBJECT

public:
    // A row count never exceeds this, whatever its dice say; the limits of one Generate.
    static constexpr qint64 kMaxCount = DTableItem::kMaxCount;
    static constexpr int kMaxTableRolls = DTableRoller::kMaxTableRolls;
    static constexpr int kMaxTreasureRuns = DTableRoller::kMaxTreasureRuns;
    // Temporary names tried before giving up.
    static constexpr int kCreateTries = 20;

    explicit TableFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~TableFrame() override;

    QObject* qObject() { return this; }
    void UpdateStatblock();

    // The documents made for the results that the next clean-up deletes unless changed.
    QStringList FilesToCleanUp() const { return mDocuments.Paths(); }

public slots:
    void itemSelected(QTreeWidgetItem* item);
    void tableSelected(QTreeWidgetItem* item);
    void tabSelected(QWidget* page);
    void Generate();
    void Jump();
    void slotPrintButton();
    void slotChangeName();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Made active again, the panel lists the tables saved since it filled its list.
    void changeEvent(QEvent* event) override;
    void FillList();
    SortListItem* insertName(const QString& name);
    // Lists a result of the roll, merged into a row of its kind where one matches.
    void GeneratedItem(const DTableRollResult::Entry& entry);

    // The path of a new empty document of the kind, recorded for clean-up; null for other
    // kinds or when none could be made, with the system's reason in why.
    QString createTemporaryFile(DObjectType type, QString* why = nullptr);
    void saveForCleanUp(const QString& path);
    void cleanUpFiles();

    // The result list's name column follows the list's width.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The name the user types for a document; false when cancelled. Tests answer it.
    virtual bool AskNewName(const QString& proposal, QString& answer);
    // Opens the document in its editor and waits for the window to close; true when the
    // window saved the document.
    virtual bool RunEditor(DObjectType type, const QString& path);

    // How long a Generate runs before it shows its progress, in milliseconds.
    int mProgressDelay = 500;
    // The sets' change count the list was filled at.
    unsigned mListedAt = 0;

private:
    // The Jump button as it stands with no result to open.
    void NoJump();
    void ClearResults();
    // The selected item of the list, or null.
    static QTreeWidgetItem* Selected(const QTreeWidget* list);
    // Shows the progress of a long Generate; false once it is cancelled.
    bool ShowProgress(const DTableRollResult& sofar);
    // The result row of the group that this table row's result merges into, or null.
    SortCountListItem* MergeRow(const QTreeWidgetItem* group, const QString& name, const DTableItem* item) const;
    // The treasure result row, the first of its group; null before the first treasure.
    SortCountListItem* TreasureRow() const;
    // The hoard a Generate's treasure adds to: the earlier results' hoard, else a new one.
    DTreasure* StartHoard();
    void AddTreasure(const DTableRollResult& result);
    // Writes the hoard into the result row's document.
    void SaveHoard(DTreasure* hoard, SortCountListItem* row);
    void NoteFailure(const QString& name, const QString& why);
    void ReportProblems();
    // Holds the result's row copy for as long as the results live.
    DTableItem* KeepRow(DTableItem* row);
    SortCountListItem* GroupRow(const QString& word);
    // Widens the name column to its longest name (a treasure's temporary name is long) as far
    // as the number and extra columns stay in view, never narrower than the form made it.
    void FitNameColumn();

    GeneratedDocuments mDocuments;
    bool mGenerating = false;
    // An editor that Jump opened is open.
    bool mEditing = false;
    std::vector<FCRef<DTableItem>> mResultItems;

    // What one Generate holds until it ends.
    QElapsedTimer mClock;
    qint64 mLastProgress = 0;
    QPointer<QProgressDialog> mProgress;
    QStringList mFailedNames;
    QStringList mFailureReasons;
    QStringList mMissing;
};
