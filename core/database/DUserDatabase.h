#pragma once

#include "core/core_export.h"
#include <QString>
#include <QStringList>
#include <functional>

// The user's copy of a bundled rules database. The installation folder is only read: the
// user's records, the companion cache and every other write go to his copy, made from the
// bundled database on first start and made anew, with his own records carried over, when
// the bundled content is newer than the content his copy was made from.
namespace DUserDatabase {

// Rows of the internal settings table: the shipped content's version (raised by hand when
// the shipped content changes for the users) and a stamp of the content sources that the
// build writes, so a rebuilt database with the same version is taken up too.
constexpr int kContentVersionRowId = 21;
constexpr int kContentStampRowId = 22;
// The user's copy only: the time (milliseconds since 1970) of the newest copy set aside beside
// it whose records it holds, or which the user chose not to carry; an older one is not offered.
constexpr int kSetAsideSeenRowId = 23;

struct VALTOR_CORE_EXPORT Content
{
    bool readable = false;
    // The file is held locked by another program: nothing could be read.
    bool busy = false;
    qint64 version = 0;
    qint64 stamp = 0;
    // The user's copy only (ReadCopy): it failed SQLite's check, which said why.
    bool damaged = false;
    QString damage;
    // A read failed for the system's reason (an I/O error), not for what the file holds: the
    // reason is in damage.
    bool readFailed = false;
    // The row kSetAsideSeenRowId; 0 without one.
    qint64 setAsideSeen = 0;
};
// Reads the file without writing to it (the bundled database).
VALTOR_CORE_EXPORT Content ReadContent(const QString& path);
// Reads the user's copy, opened to write so that SQLite rolls back a write a crash left
// half done (a read-only connection cannot), and checks its pages.
VALTOR_CORE_EXPORT Content ReadCopy(const QString& path);

// True when a copy made from `copy`'s content is to be made anew from `bundled`'s: a higher
// version, or the same version with another stamp. An older bundled database never
// replaces a copy.
VALTOR_CORE_EXPORT bool IsNewer(const Content& bundled, const Content& copy);

struct VALTOR_CORE_EXPORT Outcome
{
    enum Kind {
        Used, // the user's copy was up to date
        Made, // first start: a copy of the bundled database
        Upgraded, // made anew, the user's records carried over
        KeptAside, // made anew; the old copy could not be carried over and lies beside it
        Failed, // no copy could be made (message says why); the copy is left as it was
        Damaged, // the copy failed its check: made anew with what could be read of the
        // user's records; the old copy lies beside it
        Recovered, // there was no copy but one set aside: made anew with its records carried
        ReadOnly, // nothing can be written beside the copy (error says why): it is read as it is
    };
    Kind kind = Failed;
    // KeptAside and Damaged: the old copy's new path; Recovered: the copy carried from.
    QString keptCopy;
    // Failed, KeptAside and ReadOnly: what went wrong; Damaged: what the check found.
    QString error;
    // ReadOnly: the bundled content is newer than the copy's, which stays as it was.
    bool upgradeDue = false;
    // The user's own rows carried over, and the shipped links he had removed removed again
    // (Upgraded, Damaged, Recovered).
    int rowsCarried = 0;
    // Damaged and Recovered: the tables that could not be read whole, and why nothing could
    // be carried (empty when what could be read was).
    QStringList notCarried;
    QString carryError;
};

// Bytes copied so far of the whole.
using Progress = std::function<void(qint64 done, qint64 total)>;
// What the start says while it waits for another copy of the program that holds the user's copy.
using Waiting = std::function<void(const QString& text)>;

// How long a start waits for another copy of the program (60 s); the wait before.
VALTOR_CORE_EXPORT int SetLockWait(int ms);

// Makes sure `copy` is the user's up-to-date copy of `bundled`. Two programs starting at
// once wait for each other, the second telling `waiting` so; a copy another program holds
// locked is used as it is, and is told of only when newer content was due. A copy is
// set aside only when its content cannot be carried into the new one; when a write fails (a
// full disk, an I/O error) the copy stays as it was and the next start tries again. What a
// start killed halfway left is cleared first.
VALTOR_CORE_EXPORT Outcome Prepare(const QString& bundled, const QString& copy, const Progress& progress,
                                   const Waiting& waiting = {});

// The newest copy set aside beside `copy` (named <name>-<date>-<time>.<suffix>) that is newer
// than the records `copy` holds: set aside after the last one whose records it took or that
// the user passed over. Empty when there is none.
VALTOR_CORE_EXPORT QString NewerSetAside(const QString& copy);

struct VALTOR_CORE_EXPORT SetAsideCarry
{
    bool carried = false;
    // A write failed (the reason in error): nothing changed, and the next start asks again.
    bool tryAgain = false;
    // The user's records carried (their link rows not counted).
    int rowsCarried = 0;
    // Records left out because the copy has a record under the same key already.
    int rowsLeft = 0;
    // Tables of a damaged copy that could not be read whole.
    QStringList notCarried;
    QString error;
};
// Carries the user's own records of the set-aside copy `aside` into `copy` in one
// transaction, but those `copy` has under the same key already; a damaged copy gives what can
// be read of it. His records are those of a set `bundled` does not ship. Unless a write failed,
// `aside` is not offered again.
VALTOR_CORE_EXPORT SetAsideCarry CarryFromSetAside(const QString& aside, const QString& copy, const QString& bundled);
// The user chose not to carry `aside`'s records: it is not offered again.
VALTOR_CORE_EXPORT bool PassOver(const QString& aside, const QString& copy);
// What the user is asked before the carry, and told after it.
VALTOR_CORE_EXPORT QString OfferText(const QString& aside, const QString& copy);
VALTOR_CORE_EXPORT QString Message(const SetAsideCarry& carry, const QString& aside);

// Copies the user's own records of `from` into the database `into` in one transaction: the
// rows of every table whose source set is not one of `into`'s sets (the user set aside),
// and the rows of the tables without a source set that name one of those rows' keys (their
// link rows). A link table whose shipped rows `from` recorded (its "shipped" table) has his
// own changes instead, between shipped records too: the links he added go into `into`, the
// shipped ones he removed come out of it. Cache tables are left out; they fill again. False
// with the error text when anything could not be carried, and then `into` is as it was.
VALTOR_CORE_EXPORT bool CarryUserRecords(const QString& from, const QString& into, int* rowsCarried, QString* error);

// The text the user is told for an outcome; empty when there is nothing to tell.
VALTOR_CORE_EXPORT QString Message(const Outcome& outcome, const QString& copy);

} // namespace DUserDatabase
