#pragma once

#include "TableFrameBase.h"
#include "documents/DFileObject.h"
#include "documents/DTableItem.h"

#include <QList>
#include <QStringList>
#include <QUuid>

class DTable;
class QTreeWidgetItem;
class SortCountListItem;
class SortListItem;

// Rolls the random tables of the loaded source sets: the tree lists them by the parts of their
// names, a roll follows rows naming further tables and turns every other matching row into a
// counted result. Monster, character and treasure results get a document of their own in the
// user set's folder, deleted again with the results unless the user gave it a name.
class TableFrame : public TableFrameBase
{
    Q_OBJECT

public:
    // A row count never exceeds this, whatever its dice say; rows naming another table are
    // followed at most this many times in one Generate, and a treasure row generates treasure
    // at most DTreasureGenerator::kMaxTreasureRuns times.
    static constexpr qint64 kMaxCount = DTableItem::kMaxCount;
    static constexpr int kMaxTableRolls = 10000;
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
    // kinds or when none could be made.
    QString createTemporaryFile(DObjectType type);
    void saveForCleanUp(const QString& path);
    void cleanUpFiles();

    // The result list's name column follows the list's width.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The name the user types for a document; false when cancelled. Tests answer it.
    virtual bool AskNewName(const QString& proposal, QString& answer);
    // Opens the document in its editor and waits for the window to close.
    virtual void RunEditor(DObjectType type, const QString& path);

private:
    void ClearResults();
    // Holds a row copy for as long as the results live.
    DTableItem* KeepCopy(const DTableItem* item);
    SortCountListItem* GroupRow(const QString& word);
    // Widens the name column to its longest name (a treasure's temporary name is long) as far
    // as the number and extra columns stay in view, never narrower than the form made it.
    void FitNameColumn();

    QStringList mFilesToCleanUp;
    bool mGenerating = false;
    int mTableRolls = 0;
    QList<DTableItem*> mResultItems;
};
