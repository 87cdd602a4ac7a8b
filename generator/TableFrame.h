#pragma once

#include "TableFrameBase.h"
#include "documents/DFileObject.h"
#include "documents/DTableItem.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUuid>

class DTable;
class DTreasure;
class QProgressDialog;
class QTreeWidgetItem;
class SortCountListItem;
class SortListItem;

// Rolls the random tables of the loaded source sets: the tree lists them by the parts of their
// names, a roll follows rows naming further tables and turns every other matching row into a
// counted result. Monster, character and treasure results get a document of their own in the
// user set's folder, deleted again with the results unless the user saved it or gave it a name.
// A Generate merges its results in memory and writes one document per result row.
class TableFrame : public TableFrameBase
{
    Q_OBJECT

public:
    // A row count never exceeds this, whatever its dice say. One Generate rolls tables at most
    // kMaxTableRolls times, every call counting, those refused for depth too; its treasure rows
    // together generate treasure at most kMaxTreasureRuns times (an encounter level 30 run reads
    // the item tables for tens of milliseconds).
    static constexpr qint64 kMaxCount = DTableItem::kMaxCount;
    static constexpr int kMaxTableRolls = 10000;
    static constexpr int kMaxTreasureRuns = 50;
    // Temporary names tried before giving up.
    static constexpr int kCreateTries = 20;

    explicit TableFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});
    ~TableFrame() override;

    QObject* qObject() { return this; }
    void UpdateStatblock();

    const QStringList& FilesToCleanUp() const { return mFilesToCleanUp; }

public slots:
    void itemSelected(QTreeWidgetItem* item);
    void tableSelected(QTreeWidgetItem* item);
    void tabSelected(QWidget* page);
    void Generate();
    void Jump();
    void slotPrintButton();
    void slotChangeName();

protected:
    void FillList();
    SortListItem* insertName(const QString& name);
    void Generate(DTable* table, int depth, const QUuid& sourceSet);
    void GeneratedItem(DTableItem* item, qint64 count, const QUuid& sourceSet);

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

private:
    void ClearResults();
    // The selected item of the list, or null.
    static QTreeWidgetItem* Selected(const QTreeWidget* list);
    // Shows the progress of a long Generate; false once it is cancelled or out of calls.
    bool KeepRolling();
    // The result row of the group that this table row's result merges into, or null.
    SortCountListItem* MergeRow(const QTreeWidgetItem* group, const QString& name, const DTableItem* item) const;
    void AddTreasure(SortCountListItem* group, DTableItem* item, qint64 count);
    // Writes the hoard of this Generate into its document, once.
    void SaveHoard();
    void NoteFailure(const QString& name, const QString& why);
    void ReportProblems();
    // Holds a row copy for as long as the results live.
    DTableItem* KeepCopy(const DTableItem* item);
    SortCountListItem* GroupRow(const QString& word);
    // Widens the name column to its longest name (a treasure's temporary name is long) as far
    // as the number and extra columns stay in view, never narrower than the form made it.
    void FitNameColumn();

    QStringList mFilesToCleanUp;
    bool mGenerating = false;
    QList<DTableItem*> mResultItems;

    // What one Generate holds until it ends.
    int mTableCalls = 0;
    int mTreasureRuns = 0;
    bool mCancelled = false;
    QElapsedTimer mClock;
    qint64 mLastProgress = 0;
    QPointer<QProgressDialog> mProgress;
    // The hoard that the treasure results share, in memory until the Generate ends.
    DTreasure* mHoard = nullptr;
    SortCountListItem* mHoardRow = nullptr;
    bool mHoardChanged = false;
    QStringList mFailedNames;
    QStringList mFailureReasons;
    QStringList mMissing;
};
