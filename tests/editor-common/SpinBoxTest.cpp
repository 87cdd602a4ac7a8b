// The fractional spin box: step sequences through the table and by the line step, the texts
// of table values and decimals, typed texts, a line step below one thousandth, no table.

#include "editor/common/SpinBoxFractional.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace spin_box_test {

namespace {

// Lets the tests reach the text hooks the toolkit calls.
class Box : public SpinBoxFractional
{
public:
    using SpinBoxFractional::SpinBoxFractional;
    using SpinBoxFractional::textFromValue;
    using SpinBoxFractional::validate;
    using SpinBoxFractional::valueFromText;
    using SpinBoxFractional::lineEdit;
};

// Steps the box `count` times in one direction and records the text shown after each step, so a
// whole walk can be compared at once.
QStringList StepTexts(Box& box, bool up, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        if (up)
            box.stepUp();
        else
            box.stepDown();
        texts << box.text();
    }
    return texts;
}

} // namespace

TEST(SpinBoxFractional, StepsThroughTheTableThenByTheLineStep)
{
    Box box;
    // Box declares no Q_OBJECT of its own, so its meta-object still reports the base class's name.
    EXPECT_STREQ(box.metaObject()->className(), "SpinBoxFractional");
    // The box holds integer thousandths: the float range 0 to 999 becomes 0 to 999000, and
    // reaching "3" reads back as 3000.
    box.setFloatRange(0.0f, 999.0f);
    box.setFloatLineStep(1.0f);
    box.setFloatValue(0.0f);
    // From 0 the steps first go through the table's entries, 1/8 up to 1/2. From 1 on, they add
    // the line step of one whole unit.
    EXPECT_EQ(StepTexts(box, true, 8), (QStringList{"1/8", "1/6", "1/4", "1/3", "1/2", "1", "2", "3"}));
    EXPECT_EQ(box.value(), 3000);
    // One step below 1/8 reaches 0, the minimum, and a further step down stays there.
    EXPECT_EQ(StepTexts(box, false, 9), (QStringList{"2", "1", "1/2", "1/3", "1/4", "1/6", "1/8", "0", "0"}));
    EXPECT_EQ(box.value(), 0);

    // Several steps at once go the same way.
    box.stepBy(3);
    // stepBy(3) from 0 moves three table entries (1/8, 1/6, 1/4), giving 250. stepBy(-2) then goes
    // back two, to 1/8 = 125.
    EXPECT_EQ(box.value(), 250);
    box.stepBy(-2);
    EXPECT_EQ(box.value(), 125);
}

TEST(SpinBoxFractional, TheRangeClampsTheSteps)
{
    Box box;
    box.setFloatRange(0.125f, 9999.0f);
    box.setFloatLineStep(1.0f);
    // The float bounds are kept in thousandths: 0.125 becomes 125 and 9999 becomes 9999000.
    EXPECT_EQ(box.minimum(), 125);
    EXPECT_EQ(box.maximum(), 9999000);
    box.setFloatValue(0.125f);
    box.stepDown();
    EXPECT_EQ(box.value(), 125) << "0 is below the range";
    // A value set below the minimum is clamped up to 125.
    box.setFloatValue(0.0f);
    EXPECT_EQ(box.value(), 125);

    Box small;
    small.setFloatRange(0.0f, 2.5f);
    small.setFloatLineStep(1.0f);
    small.setFloatValue(2.0f);
    // One line step from 2.0 would give 3.0, but the maximum of 2.5 holds it at 2500.
    small.stepUp();
    EXPECT_EQ(small.value(), 2500);
    EXPECT_FLOAT_EQ(small.floatValue(), 2.5f);
}

TEST(SpinBoxFractional, Texts)
{
    struct Case
    {
        float value;
        int thousandths;
        const char* text;
    };
    // A value one thousandth off a table entry still shows the entry's label (126 shows "1/8", 999
    // shows "1"), while 128 or 990 show three decimals. Above the table, only the whole part is
    // shown (2500 shows "2"). 1/6 and 1/3 as floats are stored cut down to 166 and 333.
    const Case cases[] = {
        {0.4f, 400, "0.400"}, {0.05f, 50, "0.050"},   {1.0f / 6, 166, "1/6"}, {1.0f / 3, 333, "1/3"},
        {0.126f, 126, "1/8"}, {0.128f, 128, "0.128"}, {2.5f, 2500, "2"},      {7.0f, 7000, "7"},
        {0.0f, 0, "0"},       {1.0f, 1000, "1"},      {0.999f, 999, "1"},     {0.99f, 990, "0.990"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Box box;
        box.setFloatRange(0.0f, 999.0f);
        box.setFloatLineStep(1.0f);
        box.setFloatValue(c.value);
        EXPECT_EQ(box.value(), c.thousandths);
        EXPECT_EQ(box.text(), QLatin1String(c.text));
    }

    // A finer line step shows finer whole parts above the table.
    Box tenths;
    tenths.setFloatRange(0.0f, 999.0f);
    tenths.setFloatLineStep(0.5f);
    // textFromValue is called directly, with a line step of one half.
    EXPECT_EQ(tenths.textFromValue(2500), QStringLiteral("2"));
}

TEST(SpinBoxFractional, TypedTexts)
{
    Box box;
    box.setFloatRange(0.0f, 999.0f);
    box.setFloatLineStep(1.0f);
    struct Case
    {
        const char* typed;
        int value;
    };
    // Typed decimals snap to the table: "0.3" gives 333 (1/3) and "0.2" gives 250 (1/4). "7.5"
    // above the table keeps only whole units, giving 7000. A typed "1/6" rounds to 167, unlike the
    // 166 of setFloatValue.
    const Case cases[] = {{"0.3", 333},  {"0.125", 125}, {"0.2", 250}, {"1", 1000},
                          {"7.5", 7000}, {"12", 12000},  {"1/6", 167}, {"1/2", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(box.valueFromText(QLatin1String(c.typed)), c.value);
    }

    QString text = QStringLiteral("0.3");
    int pos = 3;
    EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("1/");
    pos = 2;
    EXPECT_EQ(box.validate(text, pos), QValidator::Intermediate) << "on its way to a label";
    text = QStringLiteral("1000");
    pos = 4;
    // 1000 is above the maximum of 999, so the validator must not accept it.
    EXPECT_NE(box.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("0.1234");
    pos = 6;
    EXPECT_EQ(box.validate(text, pos), QValidator::Invalid) << "three decimals at most";
    text = QStringLiteral("abc");
    pos = 3;
    EXPECT_EQ(box.validate(text, pos), QValidator::Invalid);

    // Typed into the box over what it shows, and Enter.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selected all the shown text, so these keys replace it rather than add to it.
    QTest::keyClicks(&box, QStringLiteral("0.3"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), 333);
    // The typed 0.3 is stored as 333 and then shown as its table label.
    EXPECT_EQ(box.text(), QStringLiteral("1/3"));
}

TEST(SpinBoxFractional, ALineStepBelowOneThousandthIsOneThousandth)
{
    // A line step of zero, one below a thousandth, or a negative one each becomes a single step of
    // 1. Text for 2500 then divides by a nonzero step, and stepUp adds one thousandth: 2500
    // becomes 2501.
    for (float step : {0.0f, 0.0004f, -1.0f}) {
        SCOPED_TRACE(step);
        Box box;
        box.setFloatRange(0.0f, 999.0f);
        box.setFloatLineStep(step);
        EXPECT_EQ(box.singleStep(), 1);
        box.setFloatValue(2.5f);
        EXPECT_EQ(box.text(), QStringLiteral("2")) << "no division by zero";
        box.stepUp();
        EXPECT_EQ(box.value(), 2501);
    }
}

TEST(SpinBoxFractional, WithoutATableItIsAWholeNumberSpinBox)
{
    // A three-entry table. Values above its last entry, 2500, move by the line step.
    static const SpinBoxFractional::Step kFaces[] = {{500, "1/2"}, {1000, "1"}, {2500, "2 1/2"}};
    Box box;
    box.setFloatRange(0.0f, 999.0f);
    box.setFloatLineStep(1.0f);
    box.SetSteps(kFaces, 3);
    box.setFloatValue(2.5f);
    // 2.5 equals the table's last value, so it shows that entry's own label.
    EXPECT_EQ(box.text(), QStringLiteral("2 1/2"));
    box.stepUp();
    EXPECT_EQ(box.value(), 3500) << "above the table, by the line step";
    box.setFloatValue(1.0f);
    box.stepUp();
    // From 1000, the next table entry is 2500, not 1000 plus a line step.
    EXPECT_EQ(box.value(), 2500);

    // A count of 0 drops the table. Steps are then whole line steps from 0, the text truncates 0.5
    // to "0", and a typed "3.7" gives 3000.
    box.SetSteps(kFaces, 0);
    EXPECT_EQ(box.GetStepCount(), 0);
    box.setFloatValue(0.0f);
    box.stepUp();
    box.stepUp();
    EXPECT_EQ(box.value(), 2000);
    EXPECT_EQ(box.text(), QStringLiteral("2"));
    box.setFloatValue(0.5f);
    EXPECT_EQ(box.text(), QStringLiteral("0"));
    EXPECT_EQ(box.valueFromText(QStringLiteral("3.7")), 3000);
    // From 500, one step down of 1000 is clamped at the minimum of 0.
    box.stepDown();
    EXPECT_EQ(box.value(), 0);

    // A null table gives no steps even with a nonzero count.
    box.SetSteps(nullptr, 4);
    EXPECT_EQ(box.GetStepCount(), 0) << "no table, whatever the count";
}

} // namespace spin_box_test
