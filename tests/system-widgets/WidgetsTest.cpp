/*
 * Exercises four widget helpers through what they show and return: the fixed-point spin box, whose
 * int value is the float shown times scale(); the progress bar's text and geometry; the list item
 * classes' states, flags, keys and stores; and the warning box shown by FCReport. The small
 * SpinBox subclass lifts the protected text hooks and the line edit into reach so tests can call
 * them directly. Data-driven slots pair a _data function with a test of the same name. main runs
 * the four test objects in turn on one QApplication and returns a non-zero status when any of them
 * fails.
 */
#include "System/FCReport.h"
#include "System/MyProgressBar.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTest>
#include <climits>

namespace {
// Lets tests reach the text hooks the toolkit calls.
class SpinBox : public UISpinBoxFloat
{
public:
    using UISpinBoxFloat::textFromValue;
    using UISpinBoxFloat::UISpinBoxFloat;
    using UISpinBoxFloat::valueFromText;
    using UISpinBoxFloat::lineEdit;
};
}

class SpinBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows give the decimal places, raw step, whether trailing decimals are forced, the raw int
    // value and the text expected; with 2 places the raw value counts hundredths.
    void text_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // 120 is 1.20, and the general format drops the trailing zero.
        QTest::newRow("general format") << 2 << 1 << false << 120 << "1.2";
        QTest::newRow("whole number") << 2 << 1 << false << 999900 << "9999";
        // 123 with step 5 is snapped to 120 before formatting, so it shows 1.2.
        QTest::newRow("snapped to the step") << 2 << 5 << false << 123 << "1.2";
        QTest::newRow("always decimal") << 2 << 1 << true << 105 << "1.05";
        // Forced decimals keep every place, so 150 shows 1.50 and not 1.5.
        QTest::newRow("always decimal keeps zeros") << 2 << 1 << true << 150 << "1.50";
        QTest::newRow("always decimal below one") << 2 << 1 << true << 5 << "0.05";
        QTest::newRow("always decimal negative") << 2 << 1 << true << -105 << "-1.05";
        // -5 keeps its sign even though the whole part is zero: -0.05.
        QTest::newRow("negative below one") << 2 << 1 << true << -5 << "-0.05";
        QTest::newRow("three places") << 3 << 5 << true << 1005 << "1.005";
    }

    void text()
    {
        QFETCH(int, places);
        QFETCH(int, step);
        QFETCH(bool, always);
        QFETCH(int, value);
        QFETCH(QString, shown);
        SpinBox box;
        box.setDecimalPlaces(places);
        // The wide range keeps setValue from clamping any row's value.
        box.setRange(-1000000, 1000000);
        box.setSingleStep(step);
        box.setAlwaysShowDecimal(always);
        box.setValue(value);
        QCOMPARE(box.textFromValue(value), shown);
        // Checks both the hook and the text the box actually shows after setValue.
        QCOMPARE(box.text(), shown);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // With a 0.05 step (5 hundredths) typed values are truncated down to a multiple of the
        // step: 1.23 reads as 123 and ends at 120.
        QTest::newRow("truncated to the step") << "1.23" << 120 << "1.2";
        // As the row name says, 1.15 is read as a float just below 1.15, so it scales to just
        // under 115 and truncates to 110.
        QTest::newRow("float just below 1.15") << "1.15" << 110 << "1.1";
        // Whole numbers above 99 are taken at full size: 150 is 15000 hundredths.
        QTest::newRow("above 99") << "150" << 15000 << "150";
    }

    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        SpinBox box;
        // A float range of 0 to 9999 is 0 to 999900 in hundredths, as floatOperations checks.
        box.setFloatRange(0, 9999);
        box.setFloatLineStep(0.05f);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Selecting the current text first makes the typed keys replace it instead of being
        // inserted.
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, typed);
        // Return commits the edit so value() reflects the typed text.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
    }

    void decimalSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        const QLocale german(QLocale::German, QLocale::Germany);
        // Under a German locale a comma and a dot are both read as the decimal point, and the box
        // shows a dot either way.
        QTest::newRow("German comma") << german << "2,5" << 250 << "2.5";
        QTest::newRow("German dot") << german << "2.5" << 250 << "2.5";
        QTest::newRow("German comma, two places") << german << "0,75" << 75 << "0.75";
        // The C locale also takes a comma as the decimal point.
        QTest::newRow("C dot") << QLocale::c() << "2.5" << 250 << "2.5";
        QTest::newRow("C comma") << QLocale::c() << "2,5" << 250 << "2.5";
        // Where a comma separates thousands it is refused as typed: the box shows what it read.
        QTest::newRow("English comma is refused") << QLocale(QLocale::English, QLocale::UnitedStates) << "2,5" << 2500 << "25";
        QTest::newRow("English dot") << QLocale(QLocale::English, QLocale::UnitedStates) << "2.5" << 250 << "2.5";
    }

    // A weight typed with the locale's decimal separator is read as the user meant it.
    void decimalSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        SpinBox box;
        // Only the box gets the locale, so its parsing follows the row while the rest of the
        // program keeps the default.
        box.setLocale(locale);
        box.setFloatRange(0, 9999);
        box.setFloatLineStep(0.05f);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
    }

    void threePlacesTakeTheirStep()
    {
        SpinBox box;
        // Three places make the scale 1000, so a step of 0.005 is 5 raw units.
        box.setDecimalPlaces(3);
        box.setFloatRange(0, 10);
        box.setFloatLineStep(0.005f);
        box.setAlwaysShowDecimal(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.lineEdit()->selectAll();
        // Three typed decimals are taken, not refused after the first.
        QTest::keyClicks(&box, QStringLiteral("0.25"));
        QTest::keyClick(&box, Qt::Key_Return);
        // 0.25 at scale 1000 is 250 raw; all three typed decimals were accepted.
        QCOMPARE(box.value(), 250);
        QTest::keyClick(&box, Qt::Key_Up);
        // Up adds one step, 250 + 5 = 255, shown with all three places as 0.255.
        QCOMPARE(box.text(), QStringLiteral("0.255"));
    }

    void floatOperations()
    {
        SpinBox box;
        // The default scale is 100, i.e. two decimal places.
        QCOMPARE(box.scale(), 100.0);
        box.setFloatRange(0, 9999);
        QCOMPARE(box.minimum(), 0);
        QCOMPARE(box.maximum(), 999900);
        QCOMPARE(box.maxFloatValue(), 9999.0f);
        box.setFloatValue(0.125f);
        // 0.125 scales to 12.5 and rounds to 13, so floatValue reads back 0.13.
        QCOMPARE(box.value(), 13);
        QCOMPARE(box.floatValue(), 0.13f);
        box.setFloatLineStep(0.05f);
        QCOMPARE(box.singleStep(), 5);
        box.setFloatValue(100000.0f);
        // A float past the range is clamped to the raw maximum 999900.
        QCOMPARE(box.value(), 999900);

        box.setRange(-1000, 1000);
        box.setFloatValue(-1.0f);
        // Negative floats scale the same way: -1.0 is -100.
        QCOMPARE(box.value(), -100);

        // Scaled values beyond int saturate.
        box.setFloatRange(-1e10f, 1e10f);
        // 1e10 times 100 is past int, so the range saturates to INT_MIN and INT_MAX rather than
        // wrapping.
        QCOMPARE(box.minimum(), INT_MIN);
        QCOMPARE(box.maximum(), INT_MAX);
        box.setFloatValue(1e12f);
        // 1e12 scaled saturates to INT_MAX likewise.
        QCOMPARE(box.value(), INT_MAX);
        box.setRange(-1000, 1000);
        // Sets -100 so the checks below can see whether changing the places touches the raw value.
        box.setFloatValue(-1.0f);

        box.setDecimalPlaces(3);
        QCOMPARE(box.scale(), 1000.0);
        box.setDecimalPlaces(0);
        QCOMPARE(box.scale(), 10.0);
        // The raw value stays -100 across both place changes; only the scale moves.
        QCOMPARE(box.value(), -100);
    }

    void rangeConstructor()
    {
        QWidget parent;
        // Arguments are raw minimum, raw maximum, raw step, parent and object name; the scale
        // stays at the default 100.
        SpinBox box(0, 999900, 5, &parent, "mWeight");
        QCOMPARE(box.objectName(), QStringLiteral("mWeight"));
        QCOMPARE(box.maximum(), 999900);
        QCOMPARE(box.singleStep(), 5);
        QCOMPARE(box.scale(), 100.0);
        box.setFloatValue(12.5f);
        // 12.5 is 1250 raw, shown in the general format.
        QCOMPARE(box.text(), QStringLiteral("12.5"));
    }

    void nonNumberAndZeroStep()
    {
        SpinBox box;
        // Text that is not a number reads as 0.
        QCOMPARE(box.valueFromText(QStringLiteral("abc")), 0);
        box.setSingleStep(0);
        // With step 0 no snapping happens, yet 0.57 reads as 56: the float 0.57 times 100 lands
        // just under 57 and is truncated, while 57 still formats back as 0.57.
        QCOMPARE(box.valueFromText(QStringLiteral("0.57")), 56);
        QCOMPARE(box.textFromValue(57), QStringLiteral("0.57"));
    }
};

class ProgressBarTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows set range, value and format; %p is the percent, %v the value and %m the maximum, as the
    // value and maximum row shows.
    void text_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0 << 100 << 50 << "%p%"
                              << "50%";
        // An empty range 5..5 must give 0%.
        QTest::newRow("empty range") << 5 << 5 << 5 << "%p%"
                                     << "0%";
        QTest::newRow("value and maximum") << 0 << 200 << 50 << "%v of %m (%p%)"
                                           << "50 of 200 (25%)";
        // 150 in 0..100 shows 100%: the value is held inside the range.
        QTest::newRow("held inside the range") << 0 << 100 << 150 << "%p%"
                                               << "100%";
        // The percent is taken from the minimum: (15 - 10) / (20 - 10) is 50.
        QTest::newRow("offset range") << 10 << 20 << 15 << "%p"
                                      << "50";
        // 1e9 of 2e9 is 50% even though 1e9 times 100 does not fit an int.
        QTest::newRow("wide range") << 0 << 2000000000 << 1000000000 << "%p%"
                                    << "50%";
        // The span INT_MAX - INT_MIN does not fit an int, yet a full bar must read 100%.
        QTest::newRow("whole int range") << INT_MIN << INT_MAX << INT_MAX << "%p%"
                                         << "100%";
    }

    void text()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        MyProgressBar bar(minimum, maximum, value, MyProgressBar::Horizontal);
        bar.setValue(value);
        bar.setFormat(format);
        QCOMPARE(bar.text(), text);
    }

    void defaultsAndAdvance()
    {
        MyProgressBar bar;
        QCOMPARE(bar.format(), QStringLiteral("%p%"));
        QCOMPARE(bar.minValue(), 0);
        QCOMPARE(bar.maxValue(), 100);
        QCOMPARE(bar.lineStep(), 1);
        QCOMPARE(bar.pageStep(), 10);
        QCOMPARE(bar.frameStyle(), 0x33);
        QVERIFY(bar.textEnabled());
        // advance adds to the current value: 0 + 30 + 30 = 60.
        bar.advance(30);
        bar.advance(30);
        QCOMPARE(bar.text(), QStringLiteral("60%"));
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // A horizontal bar has a fixed height of 24; turning it vertical moves the fixed 24 to the
        // width.
        QCOMPARE(bar.sizeHint().height(), 24);
        bar.setOrientation(MyProgressBar::Vertical);
        QCOMPARE(bar.sizeHint().width(), 24);
        QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }

    void verticalFillsFromTheBottom()
    {
        MyProgressBar bar(0, 100, 50, MyProgressBar::Vertical);
        bar.setTextEnabled(false);
        bar.setBarColor(QColor(200, 0, 0));
        bar.resize(30, 100);
        const QImage image = bar.grab().toImage();
        const QRect r = bar.contentsRect();
        // Samples two pixels in from the bottom and from the top: the lower half is filled, the
        // upper half is not.
        QCOMPARE(image.pixelColor(r.center().x(), r.bottom() - 2), QColor(200, 0, 0));
        QVERIFY(image.pixelColor(r.center().x(), r.top() + 2) != QColor(200, 0, 0));
        QCOMPARE(bar.barRect().bottom(), r.bottom());
        // At 50 of 100 the bar is half the contents height, anchored to its bottom.
        QCOMPARE(bar.barRect().height(), r.height() / 2);
    }

    void horizontalFillsFromTheLeft()
    {
        MyProgressBar bar(0, 4, 1, MyProgressBar::Horizontal);
        bar.setTextEnabled(false);
        bar.setBarColor(QColor(0, 0, 200));
        bar.resize(104, 24);
        const QImage image = bar.grab().toImage();
        const QRect r = bar.contentsRect();
        QCOMPARE(bar.barRect().left(), r.left());
        // 1 of 4 gives a quarter of the contents width, starting at the left edge.
        QCOMPARE(bar.barRect().width(), r.width() / 4);
        QCOMPARE(image.pixelColor(r.left() + 1, r.center().y()), QColor(0, 0, 200));
        QVERIFY(image.pixelColor(r.right() - 1, r.center().y()) != QColor(0, 0, 200));
    }

    void blockStyleDrawsNoText()
    {
        auto render = [](MyProgressBar::BarStyle style, bool textOn) {
            MyProgressBar bar(0, 100, 40, MyProgressBar::Horizontal);
            bar.resize(200, 24);
            bar.setBarStyle(style);
            bar.setTextEnabled(textOn);
            return bar.grab().toImage();
        };
        // A Blocked bar draws the same pixels with text on or off, while text changes a Solid
        // bar's image.
        QCOMPARE(render(MyProgressBar::Blocked, true), render(MyProgressBar::Blocked, false));
        QVERIFY(render(MyProgressBar::Solid, true) != render(MyProgressBar::Solid, false));
    }

    void blocksFillTheirShare()
    {
        MyProgressBar bar(0, 100, 50, MyProgressBar::Horizontal);
        bar.setBarStyle(MyProgressBar::Blocked);
        bar.setBarColor(QColor(0, 150, 0));
        bar.resize(200, 24);
        const QImage image = bar.grab().toImage();
        const QRect r = bar.contentsRect();
        // Blocks are the contents height less 4 tall and 0.67 of that wide, with 2 px gaps; places
        // counts how many fit across. With a 196 by 20 contents rect, blocks are 16 by 10, slots
        // 12 wide, places is 194 / 12 + 1 = 17, and at 50% the last block starts 2 + 7 * 12 = 86
        // px in.
        const int blockHeight = r.height() - 4;
        const int blockWidth = int(blockHeight * 0.67);
        const int places = (r.width() - 2) / (blockWidth + 2) + 1;
        // The last block drawn is the half-way one.
        QCOMPARE(bar.barRect().left(), r.left() + 2 + (places / 2 - 1) * (blockWidth + 2));
        // Near the left the first block is green; near the right nothing of the bar colour is
        // drawn.
        QCOMPARE(image.pixelColor(r.left() + 3, r.center().y()), QColor(0, 150, 0));
        QVERIFY(image.pixelColor(r.right() - 3, r.center().y()) != QColor(0, 150, 0));
    }

    void paletteChangeResetsColours()
    {
        MyProgressBar bar;
        bar.setBarColor(Qt::red);
        bar.setBarTextColor(Qt::green);
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Highlight, QColor(1, 2, 3));
        palette.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
        // Setting a palette replaces the colours set earlier with its Highlight and
        // HighlightedText.
        bar.setPalette(palette);
        QCOMPARE(bar.barColor(), QColor(1, 2, 3));
        QCOMPARE(bar.barTextColor(), QColor(4, 5, 6));
    }

    void barPixmap()
    {
        MyProgressBar bar;
        // An empty pixmap with none set leaves barPixmap null.
        bar.setBarPixmap(QPixmap());
        QVERIFY(bar.barPixmap() == nullptr);
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::blue);
        bar.setBarPixmap(pixmap);
        QVERIFY(bar.barPixmap() != nullptr);
        // An empty pixmap does not clear one already set; setting a bar colour does.
        bar.setBarPixmap(QPixmap());
        QVERIFY(bar.barPixmap() != nullptr);
        bar.setBarColor(Qt::yellow);
        QVERIFY(bar.barPixmap() == nullptr);
    }
};

class ItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void newItemState()
    {
        // A new item has data -1, state 0 and no flags.
        UIListBoxItem item(QStringLiteral("Fighter"));
        QCOMPARE(item.GetData(), -1);
        QCOMPARE(item.GetItemState(), 0);
        QVERIFY(!item.HasItemFlag(0xffffffff));
        // SetItemState returns true only when the state changes: 0 to 0 is false, 0 to 2 true, 2
        // again false.
        QVERIFY(!item.SetItemState(0));
        QVERIFY(item.SetItemState(2));
        QVERIFY(!item.SetItemState(2));
        // Flags are bits: adding 0x1 | 0x4 and then removing 0x4 leaves 0x1.
        item.AddItemFlag(0x1 | 0x4);
        item.RemoveItemFlag(0x4);
        QVERIFY(item.HasItemFlag(0x1));
        QVERIFY(!item.HasItemFlag(0x4));
    }

    void unusableRowsCannotBeSelected()
    {
        QTreeWidget view;
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        auto* usable = new UIListViewItem(&view);
        usable->setText(0, QStringLiteral("Alertness"));
        auto* unusable = new UIListViewItem(&view);
        unusable->setText(0, QStringLiteral("Cleave"));
        auto* check = new UICheckListViewItem(&view, QStringLiteral("Dodge"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto click = [&view](QTreeWidgetItem* item) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(item).center());
        };
        // The row is selected first so the test can see state 1 drop an existing selection.
        view.setCurrentItem(unusable);
        QVERIFY(unusable->isSelected());
        QVERIFY(unusable->SetItemState(1));
        QVERIFY(!unusable->isSelected());
        // Clicks go to the viewport at the row's centre, as a user's would, so the selection rules
        // apply.
        click(unusable);
        QVERIFY(!unusable->isSelected());
        click(usable);
        QVERIFY(usable->isSelected());

        // Check rows follow the same rule as plain rows.
        QVERIFY(check->SetItemState(1));
        click(check);
        QVERIFY(!check->isSelected());

        // Error only: still selectable, drawn red.
        QVERIFY(unusable->SetItemState(2));
        // State 2 leaves the row selectable and colours it red (255, 0, 0).
        click(unusable);
        QVERIFY(unusable->isSelected());
        QCOMPARE(unusable->foreground(0).color(), QColor(255, 0, 0));

        QListWidget list;
        auto* row = new UIListBoxItem(QStringLiteral("Elf"));
        list.addItem(row);
        // List box rows lose ItemIsSelectable in state 1 and regain it in state 0; state 3 is also
        // drawn red.
        row->SetItemState(1);
        QVERIFY(!(row->flags() & Qt::ItemIsSelectable));
        row->SetItemState(0);
        QVERIFY(row->flags() & Qt::ItemIsSelectable);
        row->SetItemState(3);
        QCOMPARE(row->foreground().color(), QColor(255, 0, 0));
    }

    void boldFlag()
    {
        QTreeWidget view;
        auto* item = new UIListViewItem(&view);
        item->setText(0, QStringLiteral("Power Attack"));
        QVERIFY(!item->font(0).bold());
        // Flag 1 makes column 0 bold, for plain and check rows alike.
        item->AddItemFlag(1);
        QVERIFY(item->font(0).bold());
        auto* check = new UICheckListViewItem(&view, QStringLiteral("Dodge"));
        check->AddItemFlag(1);
        QVERIFY(check->font(0).bold());
    }

    void orderedItemsSortByOrder()
    {
        QTreeWidget view;
        view.setColumnCount(2);
        const struct
        {
            const char* name;
            int order;
        } rows[] = {{"a", 42}, {"b", 7}, {"c", 100}};
        for (const auto& row : rows) {
            auto* item = new UIListViewOrderedItem(&view);
            item->setText(0, QString::fromLatin1(row.name));
            item->setText(1, QString::fromLatin1(row.name));
            item->setOrder(row.order);
        }
        auto* first = static_cast<UIListViewOrderedItem*>(view.topLevelItem(0));
        // The key is the order zero-padded to ten digits, for any column and either sort
        // direction.
        QCOMPARE(first->key(0, true), QStringLiteral("0000000042"));
        QCOMPARE(first->key(1, false), QStringLiteral("0000000042"));
        // By text the rows would sort a, b, c; by order 7, 42, 100 they sort b, a, c, which the
        // checks below expect.
        view.sortItems(1, Qt::AscendingOrder);
        QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("b"));
        QCOMPARE(view.topLevelItem(1)->text(0), QStringLiteral("a"));
        QCOMPARE(view.topLevelItem(2)->text(0), QStringLiteral("c"));
    }

    void compositeKeys_data()
    {
        QTest::addColumn<int>("key0");
        QTest::addColumn<int>("key1");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        // Keys are built for composite column 2: one set number gives ten padded digits, and a
        // second appends ten more.
        QTest::newRow("one number") << 5 << -1 << 2 << "0000000005";
        QTest::newRow("two numbers") << 5 << 12 << 2 << "00000000050000000012";
        // If the first key is -1 the column's own text is used instead.
        QTest::newRow("first key unset") << -1 << 12 << 2 << "Longsword";
        // Columns other than the composite one keep their text.
        QTest::newRow("other column") << 5 << 12 << 0 << "text 0";
    }

    void compositeKeys()
    {
        QFETCH(int, key0);
        QFETCH(int, key1);
        QFETCH(int, column);
        QFETCH(QString, key);
        QTreeWidget view;
        auto* item = new UIListViewSuperCompositeItem(&view);
        item->setText(0, QStringLiteral("text 0"));
        item->setText(2, QStringLiteral("Longsword"));
        item->setCompositeColumn(2, 0);
        item->setCompositeKey(key0, 0, 0);
        item->setCompositeKey(key1, 0, 1);
        QCOMPARE(item->key(column, true), key);

        auto* composite = new UIListViewCompositeItem(&view);
        composite->setText(1, QStringLiteral("Dagger"));
        // Before setCompositeColumn the key is the plain text.
        QCOMPARE(composite->key(1, true), QStringLiteral("Dagger"));
        composite->setCompositeColumn(1);
        composite->setCompositeKey(-3);
        // A negative key keeps its sign inside the ten characters: -3 becomes -000000003.
        QCOMPARE(composite->key(1, true), QStringLiteral("-000000003"));
    }

    void storesAndGuidsIgnoreBadIndexes()
    {
        QTreeWidget view;
        UIListViewSuperCompositeItem super(&view);
        // setStore takes the value first, then the indices; out-of-range writes such as (2, 0)
        // leave nothing behind, so getStore(2, 0) reads 0.
        super.setStore(9, 1, 3);
        super.setStore(8, 2, 0);
        super.setStore(8, 0, 4);
        QCOMPARE(super.getStore(1, 3), 9);
        QCOMPARE(super.getStore(2, 0), 0);
        UIListViewCompositeItem composite(&view);
        composite.setStore(4, 3);
        // A negative index is neither stored nor read: getStore(-1) gives 0.
        composite.setStore(1, -1);
        QCOMPARE(composite.getStore(3), 4);
        QCOMPARE(composite.getStore(-1), 0);

        const QUuid guid = QUuid::createUuid();
        UIListBoxDoubleGuidItem box;
        UIListViewDoubleGuidItem row(&view);
        // The list box item keeps a GUID at index 1 but not at 2; the tree row keeps index 0 but
        // not -1. Unset or refused slots read as null.
        box.setGuid(guid, 1);
        box.setGuid(guid, 2);
        row.setGuid(guid, 0);
        row.setGuid(guid, -1);
        QCOMPARE(box.getGuid(1), guid);
        QVERIFY(box.getGuid(0).isNull());
        QVERIFY(box.getGuid(2).isNull());
        QCOMPARE(row.getGuid(0), guid);
        QVERIFY(row.getGuid(-1).isNull());
        // A fresh GUID row holds the null GUID.
        QVERIFY(UIListViewGuidItem(&view).GetGuid().isNull());
    }

    void checkItems()
    {
        QTreeWidget view;
        auto* parent = new QTreeWidgetItem(&view);
        // a and b are radio buttons; c is a plain check item.
        auto* a = new UICheckListViewItem(parent, QStringLiteral("a"), UICheckListViewItem::RadioButton);
        auto* b = new UICheckListViewItem(parent, a, QStringLiteral("b"), UICheckListViewItem::RadioButton);
        auto* c = new UICheckListViewItem(parent, a, QStringLiteral("c"));
        // A sibling given to the constructor does not place the row.
        QCOMPARE(parent->indexOfChild(b), 1);
        QCOMPARE(parent->indexOfChild(c), 2);
        // Turning b on turns a off as its radio sibling under the same parent, while c, a check
        // item, stays on.
        a->setOn(true);
        c->setOn(true);
        b->setOn(true);
        QVERIFY(!a->isOn());
        QVERIFY(b->isOn());
        QVERIFY(c->isOn());
        // A top-level row given a sibling is still appended, landing at index 1 after parent.
        auto* top = new UICheckListViewItem(&view, parent, QStringLiteral("top"));
        QCOMPARE(view.indexOfTopLevelItem(top), 1);
    }

    void fileItems_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // The shown name stops at the first point, so 'Orc, Fighter.1st.chr' becomes 'Orc,
        // Fighter'; a name without a point shows whole.
        QTest::newRow("two points") << "/tmp/Orc, Fighter.1st.chr"
                                    << "Orc, Fighter";
        QTest::newRow("no point") << "/tmp/Readme"
                                  << "Readme";
    }

    void fileItems()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        const QFileInfo info(file);
        UIFileInfoItem item(info);
        QCOMPARE(item.text(), shown);
        QCOMPARE(item.GetFileInfo().filePath(), file);
        QTreeWidget view;
        auto* row = new UIFileInfoListViewItem(&view, info);
        QCOMPARE(row->text(0), shown);
        // The tree row keeps the same file info it was given.
        QCOMPARE(row->GetFileInfo(), info);
    }

    void iconItems()
    {
        QListWidget view;
        view.setViewMode(QListView::IconMode);
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        // The constructor adds the item to the view, with its text and the pixmap as its icon.
        auto* item = new UIIconViewItem(&view, QStringLiteral("Sword"), pixmap);
        QCOMPARE(view.count(), 1);
        QCOMPARE(item->text(), QStringLiteral("Sword"));
        QVERIFY(!item->icon().isNull());
        // Unlike list rows, the icon item stays selectable in state 1.
        QVERIFY(item->SetItemState(1));
        QVERIFY(item->flags() & Qt::ItemIsSelectable);
    }
};

// The program's message boxes as the user sees them.
class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // A short requirement under a long title: the title bar shows the title, the icon and the
    // three buttons, each a square a title line high.
    void aShortTextKeepsTheWholeTitle()
    {
        // Passes an empty hook so the warning appears as a message box, which the timer below
        // looks for.
        FCReport::SetHook({});
        const QString title = QStringLiteral("Requirements for Improved Natural Armor: Iron Hide");
        int shown = 0;
        // A zero timer fires once the box's own event loop is running, measures the box and closes
        // it with Ok; if no modal box is found, shown stays 0 and the check below fails.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            shown = box->width();
            box->done(QMessageBox::Ok);
        });
        FCReport::Warning(nullptr, title, QStringLiteral("Needs Con 13."));
        // Measured with the font Qt uses for subwindow title bars.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        QVERIFY(shown > 0);
        // The width must hold the title text plus four line heights: one each for the icon and the
        // three buttons.
        QVERIFY2(shown >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
                 qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(shown).arg(metrics.horizontalAdvance(title))));
    }
};

int main(int argc, char* argv[])
{
    // One QApplication serves all four test objects; QTEST_MAIN would run only a single one.
    QApplication app(argc, argv);
    int status = 0;
    SpinBoxTest spin;
    // Statuses are OR-ed so any failing object makes the exit status non-zero, and every object
    // still runs after a failure.
    status |= QTest::qExec(&spin, argc, argv);
    ProgressBarTest progress;
    status |= QTest::qExec(&progress, argc, argv);
    ItemsTest items;
    status |= QTest::qExec(&items, argc, argv);
    MessageBoxTest boxes;
    status |= QTest::qExec(&boxes, argc, argv);
    return status;
}

#include "WidgetsTest.moc"
