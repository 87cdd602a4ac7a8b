#pragma once

#include "System/system_export.h"
#include "System/FCString.h"

#include <QIODevice>

struct hvl_file;

// A QIODevice over the hvl file layer: files on disk or inside a mounted packed archive.
class VALTOR_SYSTEM_EXPORT FCFile : public QIODevice
{
public:
    FCFile();
    explicit FCFile(const FCString& name);
    ~FCFile() override;

    FCFile(const FCFile&) = delete;
    FCFile& operator=(const FCFile&) = delete;

    // Toolkit mode bits: 1 read, 2 write, 4 append.
    bool open(int mode);
    bool open(OpenMode mode) override { return open(int(mode.toInt())); }
    // A stdio mode text such as "rb" or "wb".
    bool open(const FCString& mode);
    // Buffered writes may fail only here: a failed flush or close sets the error state
    // (hasFailed, errorString with the system's text) and counts as a failed write.
    void close() override;
    bool flush();
    // A write, flush or close of this file failed since it was opened.
    bool hasFailed() const { return mFailed; }
    // Everything up to the end, read in pieces so that a size claimed by a packed entry is
    // never allocated ahead of its bytes; empty, with the error state set, when a read fails.
    QByteArray readAll();

    // Failed writes, flushes and closes of every FCFile so far, and the system's text of the
    // last one: a caller compares the count around work that writes through files it cannot see.
    static quint64 FailedWriteCount();
    static QString LastWriteError();
    // Counts a failed write of a file saved otherwise (FCFileManager::SaveFile), with its reason.
    static void CountWriteFailure(const QString& reason);

    qint64 size() const override;
    qint64 at() const { return pos(); }
    bool at(qint64 position) { return seek(position); }
    bool seek(qint64 position) override;
    bool atEnd() const override;
    bool isSequential() const override { return false; }

    qint64 readBlock(char* data, qint64 length);
    qint64 writeBlock(const char* data, qint64 length);
    int getch();
    int putch(int c);
    int ungetch(int c);

    const FCString& name() const { return mName; }
    // The mode text open(int) uses for the toolkit's mode bits; empty when none applies.
    static FCString ModeText(int mode);

protected:
    qint64 readData(char* data, qint64 length) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    void writeFailed(int error);

    FCString mName;
    hvl_file* mHandle = nullptr;
    bool mFailed = false;
};
