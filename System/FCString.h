#pragma once

#include "System/system_export.h"
#include <QByteArray>
#include <QString>

// The system's string: a QString with a Latin-1 view and a few number formatters.
class VALTOR_SYSTEM_EXPORT FCString : public QString
{
public:
    FCString() = default;
    FCString(const FCString& other) = default;
    FCString(FCString&& other) noexcept = default;
    FCString(const QString& text) : QString(text) {}
    FCString(QString&& text) noexcept : QString(std::move(text)) {}
    FCString(const QChar* chars, qsizetype length) : QString(chars, length) {}
    FCString(const char* latin1) : QString(QString::fromLatin1(latin1)) {}
    ~FCString() = default;

    FCString& operator=(const FCString& other) = default;
    FCString& operator=(FCString&& other) noexcept = default;
    FCString& operator=(const QString& other)
    {
        QString::operator=(other);
        return *this;
    }

    // Zero-terminated Latin-1 text, valid until the string changes or is destroyed.
    const char* c_str() const;
    qsizetype size() const { return QString::size(); }

    static FCString numberWithSign(int value);
    static FCString numberWithSign(long value);
    static FCString numberWithSign(double value);
    static FCString numberWithCommas(long value);

private:
    mutable QByteArray mLatin1;
};
