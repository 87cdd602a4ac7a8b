/*
 * Holds fractional values as whole thousandths in QSpinBox's int and maps them to and from text
 * through a step table. textFromValue shows a step's label when the value lies within 2 of it,
 * valueFromText reads labels back and rounds other numbers up to the next table value, validate
 * accepts labels and their beginnings before a C-locale decimal validator decides, and stepBy
 * walks the table values before it falls back to the line step.
 */
#include "editor/common/SpinBoxFractional.h"

#include <QByteArray>
#include <QDoubleValidator>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

const SpinBoxFractional::Step kDefaultSteps[] = {
    {125, "1/8"}, {167, "1/6"}, {250, "1/4"}, {333, "1/3"}, {500, "1/2"}, {1000, "1"},
};

// Truncates toward zero: 1/6 as a float times 1000 is about 166.67, which becomes 166.
int Thousandths(float value) { return int(value * 1000.0f); }

} // namespace

SpinBoxFractional::SpinBoxFractional(QWidget* parent, const char* name) : QSpinBox(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // Decimals from 0 to 999 with up to three places, read in the C locale so the point is the
    // separator in every user locale.
    mValidator = new QDoubleValidator(0.0, 999.0, 3, this);
    mValidator->setNotation(QDoubleValidator::StandardNotation);
    mValidator->setLocale(QLocale::c());
    SetSteps(kDefaultSteps, int(std::size(kDefaultSteps)));
}

SpinBoxFractional::~SpinBoxFractional() = default;

void SpinBoxFractional::SetSteps(const Step* steps, int count)
{
    // The table pointer is null whenever the count is not positive, so no loop bounded by
    // mStepCount reads it.
    mSteps = count > 0 ? steps : nullptr;
    mStepCount = mSteps != nullptr ? count : 0;
    update();
}

void SpinBoxFractional::setFloatValue(float value) { setValue(Thousandths(value)); }

float SpinBoxFractional::floatValue() const { return float(value()) / 1000.0f; }

void SpinBoxFractional::setFloatLineStep(float step)
{
    // A zero step would divide by zero when the value is shown.
    setSingleStep(qMax(1, Thousandths(step)));
}

void SpinBoxFractional::setFloatRange(float minimum, float maximum) { setRange(Thousandths(minimum), Thousandths(maximum)); }

int SpinBoxFractional::lineStep() const { return qMax(1, singleStep()); }

QString SpinBoxFractional::label(int index) const
{
    const char* text = mSteps[index].label;
    return QString::fromLatin1(text, qsizetype(qstrnlen(text, sizeof mSteps[index].label)));
}

QString SpinBoxFractional::textFromValue(int value) const
{
    // Outside the table, the value is cut down to the line step and then to whole units: 2500 with
    // a step of 1000 gives 2500/1000*1000/1000, shown as "2".
    if (mStepCount == 0 || value <= 0 || value > mSteps[mStepCount - 1].value) {
        const int step = lineStep();
        return QStringLiteral("%1").arg(value / step * step / 1000);
    }
    for (int i = 0; i < mStepCount; ++i) {
        // Within 2 of an entry: 166, which 1/6 as a float gives, is still "1/6".
        if (value >= mSteps[i].value - 2 && value <= mSteps[i].value + 2)
            return label(i);
    }
    // Inside the table's range but far from any entry: 750 shows as "0.750".
    return QStringLiteral("%1.%2").arg(value / 1000).arg(value % 1000, 3, 10, QLatin1Char('0'));
}

int SpinBoxFractional::valueFromText(const QString& text) const
{
    const QString typed = text.trimmed();
    // The labels the box shows read back as their values.
    for (int i = 0; i < mStepCount; ++i) {
        if (typed == label(i))
            return mSteps[i].value;
    }
    bool ok = false;
    // Text that does not parse counts as 0, which then becomes the first table value.
    const double number = QLocale::c().toDouble(typed, &ok) * 1000.0;
    const double thousandths = ok ? number : 0.0;
    // Other numbers round up to the next table value: "0.3" is 300, which becomes 333, the 1/3
    // entry; "2.5" passes every entry and becomes 2000.
    for (int i = 0; i < mStepCount; ++i) {
        if (mSteps[i].value >= thousandths)
            return mSteps[i].value;
    }
    return int(std::trunc(thousandths / 1000.0)) * 1000;
}

QValidator::State SpinBoxFractional::validate(QString& text, int& pos) const
{
    const QString typed = text.trimmed();
    for (int i = 0; i < mStepCount; ++i) {
        const QString entry = label(i);
        if (typed == entry)
            return QValidator::Acceptable;
        // A beginning of a label, such as "1/", is Intermediate so the user can finish typing it.
        if (!typed.isEmpty() && entry.startsWith(typed))
            return QValidator::Intermediate;
    }
    return mValidator->validate(text, pos);
}

void SpinBoxFractional::stepBy(int steps)
{
    // One step at a time, so each step can land on a table value.
    for (; steps > 0; --steps)
        stepUpOnce();
    for (; steps < 0; ++steps)
        stepDownOnce();
}

void SpinBoxFractional::stepUpOnce()
{
    const int current = value();
    for (int i = 0; i < mStepCount; ++i) {
        // Stepping up from 300 lands on 333; past the last entry the line step takes over.
        if (mSteps[i].value > current) {
            setValue(mSteps[i].value);
            return;
        }
    }
    QSpinBox::stepBy(1);
}

void SpinBoxFractional::stepDownOnce()
{
    const int current = value();
    for (int i = 0; i < mStepCount; ++i) {
        // Stepping down from 333 lands on 250; from the first entry or below it the value goes to
        // 0.
        if (mSteps[i].value >= current) {
            setValue(i > 0 ? mSteps[i - 1].value : 0);
            return;
        }
    }
    QSpinBox::stepBy(-1);
}
