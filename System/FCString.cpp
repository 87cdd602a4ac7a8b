#include "System/FCString.h"

const char* FCString::c_str() const
{
    // Kept while the text is the same, so two views of one string may be used together.
    QByteArray latin1 = toLatin1();
    if (latin1 != mLatin1)
        mLatin1 = std::move(latin1);
    return mLatin1.constData();
}

FCString FCString::numberWithSign(int value) { return numberWithSign(static_cast<long>(value)); }

FCString FCString::numberWithSign(long value)
{
    const QString digits = QString::number(value);
    return value >= 0 ? FCString(QLatin1Char('+') + digits) : FCString(digits);
}

FCString FCString::numberWithSign(double value)
{
    const QString digits = QString::number(value, 'g', 6);
    return value >= 0 ? FCString(QLatin1Char('+') + digits) : FCString(digits);
}

FCString FCString::numberWithCommas(long value)
{
    QString text = QString::number(value);
    // Groups count digits only, so a minus sign is never followed by a comma.
    const qsizetype digitsStart = value < 0 ? 1 : 0;
    qsizetype point = text.size();
    while (point - digitsStart > 3) {
        point -= 3;
        text.insert(point, QLatin1Char(','));
    }
    return text;
}
