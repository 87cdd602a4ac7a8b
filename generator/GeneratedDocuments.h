#pragma once

#include "generator/generator_export.h"
#include <QList>
#include <QString>
#include <QStringList>

// The documents the table generator made for its results in the user's folders, each with its
// size, modification time and file as the generator last wrote it: only a document nobody has
// changed since is deleted, so one the user saved (from its editor or through File > Open) stays.
//
// While documents are recorded, the record is also written to a file of the user's cache
// folder that its program holds locked; a program that ended without deleting its documents
// (a crash) leaves an unlocked record, and the next start deletes what it lists unchanged.
class VALTOR_GENERATOR_EXPORT GeneratedDocuments
{
public:
    GeneratedDocuments() = default;
    GeneratedDocuments(const GeneratedDocuments&) = delete;
    GeneratedDocuments& operator=(const GeneratedDocuments&) = delete;
    // Removes the record file; the documents stay.
    ~GeneratedDocuments();

    // Records a document the generator has just made, as it is now.
    void Add(const QString& path);
    // The generator wrote the recorded document again; nothing for one not recorded.
    void Rewritten(const QString& path);
    // True when the document is recorded and still as the generator last wrote it.
    bool Unchanged(const QString& path) const;
    // The document is the user's now: it is never deleted.
    void Forget(const QString& path);
    // Deletes every recorded document that is as written, and forgets them all.
    void DeleteUnchanged();
    // The recorded documents, in the order they were made.
    QStringList Paths() const;

    // Where the records are kept, in the user's cache folder.
    static QString Folder();
    // Deletes the unchanged documents of the records that no running program holds, and those
    // records; the number of documents deleted. Called at start, before the document sets are
    // read.
    static int ClearLeftovers();

    // As the generator wrote a document: size, time and file.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    struct Document
    {
        QString path;
        Stamp stamp;
    };

    qsizetype Find(const QString& path) const;
    void Log(const QByteArray& line);

    QList<Document> mDocuments;
    // The locked record file, opened when the first document is recorded.
    int mRecord = -1;
    QString mRecordPath;
    bool mRecordFailed = false;
};
