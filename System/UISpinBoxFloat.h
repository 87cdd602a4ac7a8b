#pragma once

#include "System/system_export.h"
#include <QSpinBox>

class QDoubleValidator;

// An integer spin box that shows its value divided by a scale, so callers work in
// decimals while the toolkit steps in whole units (value 120 at scale 100 shows 1.2).
class VALTOR_SYSTEM_EXPORT UISpinBoxFloat : public QSpinBox
{
    Q_OBJECT

public:
    explicit UISpinBoxFloat(QWidget* parent = nullptr, const char* name = nullptr);
    UISpinBoxFloat(int minValue, int maxValue, int lineStep, QWidget* parent = nullptr, const char* name = nullptr);

    void setDecimalPlaces(int places);
    double scale() const { return mScale; }

    void setFloatValue(float value);
    float floatValue() const;
    void setFloatLineStep(float step);
    void setFloatRange(float minValue, float maxValue);
    float minFloatValue() const;
    float maxFloatValue() const;

    void setAlwaysShowDecimal(bool on) { mAlwaysShowDecimal = on; }
    bool alwaysShowDecimal() const { return mAlwaysShowDecimal; }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    void init(const char* name);
    int step() const;
    int decimalPlaces() const;
    QString withDotDecimal(const QString& text) const;

    bool mAlwaysShowDecimal = false;
    double mScale = 100.0;
    QDoubleValidator* mValidator = nullptr;
};
