#pragma once

#include "core/core_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class QWidget;

// The kinds of rules records the customisation window removes, by what documents keep of them.
enum class DRecordKind : int {
    God,
    Domain,
    Feat,
    Spell,
    // Weapons, armour, shields and goods: documents name them by GUID.
    Item,
    // Magic items, art objects and gems: documents keep a copy of the whole record.
    KeptItem,
    Language,
    Skill,
    Class,
    Template
};

// What documents lose when a record of the kind leaves the rules database, for the question
// before the removal. The program cannot know every document, so it says which kinds of
// documents and what they lose.
VALTOR_CORE_EXPORT QString DocumentLossText(DRecordKind kind);

// Whether the rules database holds a record, whatever source sets are loaded: a record of a set
// the user turned off is not missing. Unknown when the database could not be asked.
enum class DRecordPresence { Present, Missing, Unknown };
VALTOR_CORE_EXPORT DRecordPresence RecordPresence(DRecordKind kind, const QUuid& guid, const QUuid& subGuid = QUuid());
// The table an item of that item type is named in; -1 for a kind documents keep whole.
VALTOR_CORE_EXPORT int ItemRecordTable(int itemType);
VALTOR_CORE_EXPORT DRecordPresence ItemRecordPresence(int itemType, const QUuid& guid);

// The records a document named that the rules database no longer holds, found when it was
// opened, and what was taken away with them so that the document stays whole. Not stored: the
// document is told anew each time it is opened until it is saved without them.
class VALTOR_CORE_EXPORT DMissingRecords
{
public:
    void Add(DRecordKind kind, const QUuid& guid);
    // One line of what followed ("The domains chosen for the missing deity: War, Sun").
    void AddConsequence(const QString& line);
    bool IsEmpty() const { return mRecords.isEmpty(); }
    int Count() const { return int(mRecords.size()); }
    bool Contains(DRecordKind kind, const QUuid& guid) const;
    int CountOf(DRecordKind kind) const;
    const QStringList& Consequences() const { return mConsequences; }
    // Something was taken out of the document: every missing kind but a class, whose levels
    // are kept as the history they are.
    bool ChangedDocument() const;
    void Clear();
    // The message for the user: which records are missing, by kind, and what was taken away.
    QString Text(const QString& documentName) const;
    // Shows Text in one message ("Records missing"), nothing when none is missing; true when the
    // document was changed.
    bool Report(QWidget* parent, const QString& documentName) const;

private:
    struct Record
    {
        DRecordKind kind;
        QUuid guid;
    };
    QList<Record> mRecords;
    QStringList mConsequences;
};
