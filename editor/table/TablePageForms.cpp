/*
 * Builds the widgets of the table window's four pages in code. Each base constructor creates its
 * named child widgets, gives them ranges and choices, and lays them out in a grid, leaving all
 * behaviour to subclasses that reach the widgets through public pointers. Small helpers in the
 * anonymous namespace name each widget, add vertical centring to labels, set a spin box's range
 * before its value, and make tree lists that sort by their first column.
 */
#include "editor/table/TablePageForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The letters a table row's text box shows at least.
constexpr int kTextRowLetters = 30;

// Sets the object name from a Latin-1 string and hands the same pointer back, so creating and
// naming a widget fit in one expression.
template <class Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = Named(new QLabel(text, parent), name);
    // Vertical centring is always added to the given horizontal alignment, so labels line up with
    // the spin boxes and combos beside them.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* spin = Named(new QSpinBox(parent), name);
    // The range is set before the value: a fresh QSpinBox holds 0 to 99, so a starting value
    // outside that would otherwise be clamped.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QTreeWidget* List(QWidget* parent, const char* name, const QStringList& columns, bool rootDecorated)
{
    auto* list = Named(new QTreeWidget(parent), name);
    list->setHeaderLabels(columns);
    list->setAllColumnsShowFocus(true);
    list->setRootIsDecorated(rootDecorated);
    // Each list starts sorted ascending on its first column, and the header shows the indicator,
    // so clicking a header changes the order.
    list->header()->setSortIndicatorShown(true);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}
} // namespace

TableMainFrameBase::TableMainFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableEditorFrame(parent, name != nullptr ? name : "TableMainFrameBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(595, 420);

    Frame9 = Named(new QFrame(this), "Frame9");
    TextResult = Label(Frame9, "TextResult", tr("Test"));
    mResult = Named(new QComboBox(Frame9), "mResult");
    mResult->addItems({tr("Value"), tr("Range")});
    mResultNumber = Spin(Frame9, "mResultNumber", 1, 999999, 1);
    TextResultDash = Label(Frame9, "TextResultDash", QStringLiteral("-"), Qt::AlignHCenter);
    // The to field starts at 2, one above the from field's 1, and may reach 1000000, one past the
    // from field's greatest value.
    mResultNumberTo = Spin(Frame9, "mResultNumberTo", 1, 1000000, 2);

    TextCount = Label(Frame9, "TextCount", tr("Count"));
    mCount = Named(new QComboBox(Frame9), "mCount");
    mCount->addItems({tr("Value"), tr("Roll"), tr("Result"), tr("Range"), tr("Rate")});
    mCountNumber = Spin(Frame9, "mCountNumber", 1, 999, 1);
    TextCountDash = Label(Frame9, "TextCountDash", QStringLiteral("-"), Qt::AlignHCenter);
    mCountNumberTo = Spin(Frame9, "mCountNumberTo", 1, 999, 2);
    mCountDie = Named(new QComboBox(Frame9), "mCountDie");
    mCountDie->setMinimumWidth(70);
    TextCountPlus = Label(Frame9, "TextCountPlus", QStringLiteral("+"), Qt::AlignHCenter);
    // The modifier is the only count field that may go negative, from -999 to 999, and it starts
    // at 0.
    mCountModifier = Spin(Frame9, "mCountModifier", -999, 999, 0);
    TextCountMult = Label(Frame9, "TextCountMult", QStringLiteral("*"), Qt::AlignHCenter);
    mCountMultiplier = Spin(Frame9, "mCountMultiplier", 1, 100000, 1);

    TextGenerate = Label(Frame9, "TextGenerate", tr("Object"));
    mGenerate = Named(new QComboBox(Frame9), "mGenerate");
    mGenerate->setMinimumWidth(100);
    mString = Named(new QLineEdit(Frame9), "mString");

    // The fields go in caption rows followed by control rows: result in rows 0 and 1, count in
    // rows 2 to 4 with the multiplier on its own row, and generate in rows 5 and 6.
    auto* fields = new QGridLayout(Frame9);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextResult, 0, 0);
    fields->addWidget(mResult, 1, 0);
    fields->addWidget(mResultNumber, 1, 1);
    fields->addWidget(TextResultDash, 1, 2);
    fields->addWidget(mResultNumberTo, 1, 3);
    fields->addWidget(TextCount, 2, 0);
    fields->addWidget(mCount, 3, 0);
    fields->addWidget(mCountNumber, 3, 1);
    fields->addWidget(TextCountDash, 3, 2);
    fields->addWidget(mCountNumberTo, 3, 3);
    fields->addWidget(mCountDie, 3, 3);
    fields->addWidget(TextCountPlus, 3, 4);
    fields->addWidget(mCountModifier, 3, 5);
    fields->addWidget(TextCountMult, 4, 4);
    fields->addWidget(mCountMultiplier, 4, 5);
    fields->addWidget(TextGenerate, 5, 0);
    fields->addWidget(mGenerate, 6, 0);
    // A row's text is a sentence: its box takes the width the fields leave, into the stretching
    // column, and is never narrower than some thirty letters.
    fields->addWidget(mString, 6, 1, 1, 6);
    fields->setColumnStretch(6, 1);
    mString->setMinimumWidth(mString->fontMetrics().averageCharWidth() * kTextRowLetters);

    Frame10 = Named(new QFrame(this), "Frame10");
    mAddButton = Named(new QPushButton(tr("&Add"), Frame10), "mAddButton");
    mRemoveButton = Named(new QPushButton(tr("&Remove"), Frame10), "mRemoveButton");
    mUpdateButton = Named(new QPushButton(tr("&Update"), Frame10), "mUpdateButton");
    // The buttons stack at the top of their frame, and the trailing stretch takes the spare
    // height.
    auto* buttons = new QVBoxLayout(Frame10);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    buttons->addWidget(mUpdateButton);
    buttons->addStretch();

    // Only the document list draws root decoration, so its entries can show as a tree; the list of
    // rows stays flat.
    mGenerateList = List(this, "mGenerateList", {tr("Name")}, true);
    mList = List(this, "mList", {tr("Result"), tr("Count"), tr("Type"), tr("Name")}, false);
    mList->setColumnWidth(0, 80);
    mList->setColumnWidth(1, 110);
    mList->setColumnWidth(2, 90);

    // The fields and the buttons share the top row, and each list spans both columns beneath them.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame9, 0, 0);
    grid->addWidget(Frame10, 0, 1);
    grid->addWidget(mGenerateList, 1, 0, 1, 2);
    grid->addWidget(mList, 2, 0, 1, 2);
    // The documents to pick from (hundreds of monsters) show ten rows at least, the table's own
    // rows six, and they share what room is left evenly.
    const auto rows = [](QTreeWidget* list, int count) {
        // Example: a 14-pixel font gives 18 pixels a row, so ten rows take 180; adding a 22-pixel
        // header and two 1-pixel frames gives 204.
        return count * (list->fontMetrics().height() + 4) + list->header()->sizeHint().height() + 2 * list->frameWidth();
    };
    mGenerateList->setMinimumHeight(rows(mGenerateList, 10));
    mList->setMinimumHeight(rows(mList, 6));
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
}

TableSpecFrameBase::TableSpecFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableEditorFrame(parent, name != nullptr ? name : "TableSpecFrameBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(595, 420);

    // Four columns get fixed widths; Extra is the last section, which a tree header stretches by
    // default into the width that is left.
    mList = List(this, "mList", {tr("Result"), tr("Count"), tr("Type"), tr("Name"), tr("Extra")}, false);
    mList->setColumnWidth(0, 70);
    mList->setColumnWidth(1, 90);
    mList->setColumnWidth(2, 80);
    mList->setColumnWidth(3, 170);
    TextLevel = Label(this, "TextLevel", tr("Level:"), Qt::AlignRight);
    mLevel = Spin(this, "mLevel", 1, 999, 1);
    TextRace = Label(this, "TextRace", tr("Race:"), Qt::AlignRight);
    mRace = Named(new QComboBox(this), "mRace");
    mRace->setMinimumWidth(110);
    TextAlignment = Label(this, "TextAlignment", tr("Alignment:"), Qt::AlignRight);
    mAlignment = Named(new QComboBox(this), "mAlignment");
    mAlignment->setMinimumWidth(110);
    mUpdateButton = Named(new QPushButton(tr("&Update"), this), "mUpdateButton");

    auto* grid = new QGridLayout(this);
    // The list spans all eight grid columns, and the fields sit on the row beneath it.
    grid->addWidget(mList, 0, 0, 1, 8);
    grid->addWidget(TextLevel, 1, 0);
    grid->addWidget(mLevel, 1, 1);
    grid->addWidget(TextRace, 1, 2);
    grid->addWidget(mRace, 1, 3);
    grid->addWidget(TextAlignment, 1, 4);
    grid->addWidget(mAlignment, 1, 5);
    // Column 6 holds nothing and takes all the spare width, which pushes the Update button to the
    // right edge.
    grid->setColumnStretch(6, 1);
    grid->addWidget(mUpdateButton, 1, 7);
}

TableNotesFrameBase::TableNotesFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableEditorFrame(parent, name != nullptr ? name : "TableNotesFrameBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(595, 420);
    mNotes = Named(new QPlainTextEdit(this), "mNotes");
    // The notes page, like the stat block page, holds a single widget that fills its grid.
    auto* grid = new QGridLayout(this);
    grid->addWidget(mNotes, 0, 0);
}

TableStatblockFrameBase::TableStatblockFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableEditorFrame(parent, name != nullptr ? name : "TableStatblockFrameBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(595, 420);
    mStatBlock = Named(new QTextBrowser(this), "mStatBlock");
    mStatBlock->setAcceptRichText(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(mStatBlock, 0, 0);
}
