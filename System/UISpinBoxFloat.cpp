#include "System/UISpinBoxFloat.h"

#include <QDoubleValidator>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

UISpinBoxFloat::UISpinBoxFloat(QWidget* parent, const char* name) : QSpinBox(parent) { init(name); }

UISpinBoxFloat::UISpinBoxFloat(int minValue, int maxValue, int lineStep, QWidget* parent, const char* name) : QSpinBox(parent)
{
    // The validator must exist before the range makes the box check its text.
    init(name);
    setRange(minValue, maxValue);
    setSingleStep(lineStep);
}

void UISpinBoxFloat::init(const char* name)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    mValidator = new QDoubleValidator(0.0, 99.0, 1, this);
    // Texts reach the validator with a dot for a decimal point; a comma there is no thousands
    // separator to skip but a typing error.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    mValidator->setLocale(plain);
    mValidator->setNotation(QDoubleValidator::StandardNotation);
}

void UISpinBoxFloat::setDecimalPlaces(int places)
{
    // Zero places keeps one decimal: the box always shows a fraction.
    mScale = places >= 1 ? std::pow(10.0, places) : 10.0;
    update();
}

// Truncates toward zero; values beyond int saturate, as converting them is undefined.
static int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// Rounds half away from zero, so negative values land on the same step as positive ones.
static int scaledRound(double value) { return toInt(value < 0 ? value - 0.5 : value + 0.5); }

void UISpinBoxFloat::setFloatValue(float value) { setValue(scaledRound(double(value) * mScale)); }

float UISpinBoxFloat::floatValue() const { return float(value() / mScale); }

void UISpinBoxFloat::setFloatLineStep(float step) { setSingleStep(scaledRound(double(step) * mScale)); }

void UISpinBoxFloat::setFloatRange(float minValue, float maxValue)
{
    setRange(toInt(double(minValue) * mScale), toInt(double(maxValue) * mScale));
}

float UISpinBoxFloat::minFloatValue() const { return float(minimum() / mScale); }

float UISpinBoxFloat::maxFloatValue() const { return float(maximum() / mScale); }

int UISpinBoxFloat::step() const
{
    // A zero step would divide by zero when snapping; treat it as single units.
    return singleStep() > 0 ? singleStep() : 1;
}

int UISpinBoxFloat::decimalPlaces() const
{
    int places = 0;
    for (double s = mScale; s >= 10.0 - 1e-9; s /= 10.0)
        ++places;
    return places;
}

QString UISpinBoxFloat::textFromValue(int value) const
{
    const int snapped = (value / step()) * step();
    if (!mAlwaysShowDecimal)
        return QString::number(snapped / mScale, 'g', 6);

    const long long scale = std::llround(mScale);
    const long long magnitude = std::llabs(static_cast<long long>(snapped));
    const QString whole = QString::number(magnitude / scale);
    const QString fraction = QStringLiteral("%1").arg(magnitude % scale, decimalPlaces(), 10, QLatin1Char('0'));
    return (snapped < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

QString UISpinBoxFloat::withDotDecimal(const QString& text) const
{
    // The box shows a dot; the user may type the decimal separator of the locale as well. The
    // C locale is no one's own: there a comma is a decimal separator too, never a thousands one.
    QString plain = text.trimmed();
    const QLocale shown = locale();
    const QString point = shown.language() == QLocale::C ? QStringLiteral(",") : shown.decimalPoint();
    if (point != QLatin1String("."))
        plain.replace(point, QStringLiteral("."));
    return plain;
}

int UISpinBoxFloat::valueFromText(const QString& text) const
{
    const float number = QLocale::c().toFloat(withDotDecimal(text));
    const int scaled = toInt(double(number) * mScale);
    return (scaled / step()) * step();
}

QValidator::State UISpinBoxFloat::validate(QString& text, int& pos) const
{
    // The decimal validator follows the box's range and places; a fixed 0..99 with one
    // decimal would refuse most values the customisation pages give it.
    mValidator->setRange(minimum() / mScale, maximum() / mScale, decimalPlaces());
    QString plain = withDotDecimal(text);
    int plainPos = qMin(pos, int(plain.size()));
    return mValidator->validate(plain, plainPos);
}
