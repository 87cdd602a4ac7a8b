#pragma once
// Differences between bundled content and the facts it is made from that a check knows of, each
// with its reason. The check fails on any difference not listed and on a listed one that no
// longer occurs, so that a new difference cannot hide among the known ones and a mended one
// loses its mark.
#include <QList>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

struct KnownDifference
{
    const char* subject; // the class or monster that differs
    const char* field;
    const char* reason;
};

struct FoundDifference
{
    QString subject;
    QString field;
    QString line; // the difference as the check reports it
};

// Whether a listed difference covers a found one.
using CoversDifference = std::function<bool(const KnownDifference&, const FoundDifference&)>;

inline bool SameSubjectAndField(const KnownDifference& known, const FoundDifference& found)
{
    return found.subject == QLatin1String(known.subject) && found.field == QLatin1String(known.field);
}

// Prints every found difference a listed one covers, with its reason, and fails on every other;
// then fails on each listed difference that covered none.
inline void ExpectOnlyKnownDifferences(const std::vector<KnownDifference>& known, const QList<FoundDifference>& found,
                                       const CoversDifference& covers = SameSubjectAndField)
{
    QSet<const KnownDifference*> used;
    for (const FoundDifference& difference : found) {
        const KnownDifference* match = nullptr;
        for (const KnownDifference& entry : known)
            if (match == nullptr && covers(entry, difference))
                match = &entry;
        if (match != nullptr) {
            used.insert(match);
            std::printf("known: %s (%s)\n", qPrintable(difference.line), match->reason);
        } else {
            ADD_FAILURE() << difference.line.toStdString();
        }
    }
    for (const KnownDifference& entry : known)
        EXPECT_TRUE(used.contains(&entry)) << entry.subject << " " << entry.field
                                           << " agrees with the facts now: its mark can go";
    std::fflush(stdout);
}
