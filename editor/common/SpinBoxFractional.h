#pragma once

#include "editor/editor_export.h"
#include <QSpinBox>

class QDoubleValidator;

// A spin box for values the rules write as fractions or decimals (challenge ratings such as
// 1/8, hit dice such as 1/2, a face of 2 1/2). The value, range and line step are held in
// thousandths. A value of the step table shows the entry's label, any other value a decimal
// number; stepping goes through the table's values before it steps by the line step.
class VALTOR_EDITOR_EXPORT SpinBoxFractional : public QSpinBox
{
    Q_OBJECT

public:
    // One step: a value in thousandths and its label (at most 15 characters). Tables are the
    // callers' static data, in rising order of value.
    struct Step
    {
        int value;
        char label[16];
    };

    explicit SpinBoxFractional(QWidget* parent = nullptr, const char* name = nullptr);
    ~SpinBoxFractional() override;

    // Not owned. A count of 0 (or no table) makes a plain whole-number spin box.
    void SetSteps(const Step* steps, int count);
    const Step* GetSteps() const { return mSteps; }
    int GetStepCount() const { return mStepCount; }

    // Values times 1000, truncated toward zero.
    void setFloatValue(float value);
    float floatValue() const;
    // A step below one thousandth becomes one thousandth.
    void setFloatLineStep(float step);
    void setFloatRange(float minimum, float maximum);

    void stepBy(int steps) override;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    void stepUpOnce();
    void stepDownOnce();
    QString label(int index) const;
    // The line step in thousandths, never below 1.
    int lineStep() const;

    const Step* mSteps = nullptr;
    int mStepCount = 0;
    QDoubleValidator* mValidator = nullptr;
};
