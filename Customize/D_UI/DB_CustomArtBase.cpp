/*
 * Builds the art form and, with the gem flag, the gem form: the record list, the record buttons,
 * and a frame with name, value, coin unit and the treasure table's category and value boxes. The
 * two forms differ only in object name, sizes, caption width and the group's title. No records are
 * read here.
 */
#include "Customize/D_UI/DB_CustomArtBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Makes a right-aligned caption. A width above 0 fixes it, so the name and value captions line up;
// 0 leaves the table captions at their natural width.
QLabel* Label(const QString& text, QWidget* parent, const char* name, int width)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <typename T> T* ArtBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// With no name given, the object name follows the form.
DB_CustomArtBase::DB_CustomArtBase(QWidget* parent, const char* name, Qt::WindowFlags flags, bool gemForm)
    : DB_RecordPage(parent, name != nullptr ? name : (gemForm ? "DB_CustomGemBase" : "DB_CustomArtBase"), flags)
{
    formwidgets::RecordPageFrame(this);

    mList = ArtBaseNamed(new QTreeWidget(this), "mList");
    mList->setMinimumSize(gemForm ? 515 : 520, gemForm ? 295 : 300);
    // Four columns; DB_CustomArt writes the category range text into column 2 and the value into
    // column 3.
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Category"), tr("Value")});
    // Names are the longest texts: room for them beside the narrow columns.
    mList->setColumnWidth(0, 190);
    // Only one record can be selected at a time.
    mList->setSelectionMode(QAbstractItemView::SingleSelection);

    MakeRecordButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();

    mDataFrame = ArtBaseNamed(new QFrame(this), "mEditFrame");
    mDataFrame->setMinimumSize(gemForm ? 510 : 515, 130);
    const int labelWidth = gemForm ? 45 : 40;
    TextName = Label(tr("Name:"), mDataFrame, "TextName", labelWidth);
    mName = ArtBaseNamed(new QLineEdit(mDataFrame), "mName");
    mName->setMinimumWidth(gemForm ? 455 : 460);
    TextValue = Label(tr("Value:"), mDataFrame, "TextValue", labelWidth);
    mValue = ArtBaseNamed(new QSpinBox(mDataFrame), "mValue");
    // Value takes up to nine digits.
    mValue->setRange(0, 999999999);
    mValue->setMinimumWidth(gemForm ? 100 : 80);
    mUnits = ArtBaseNamed(new QComboBox(mDataFrame), "mUnits");
    mUnits->setMinimumWidth(61);
    // Only the art form caps the widths of value and unit; on the gem form they can grow.
    if (!gemForm) {
        mValue->setMaximumWidth(160);
        mUnits->setMaximumWidth(91);
    }
    GroupTable = ArtBaseNamed(new QGroupBox(gemForm ? tr("Table 7-5") : tr("Table 7-6"), mDataFrame), "GroupTable");
    GroupTable->setMinimumWidth(gemForm ? 500 : 510);
    GroupTable->setFixedHeight(50);
    TextTableCategory = Label(tr("%:"), GroupTable, "TextTableCategory", 0);
    mTableCategory = ArtBaseNamed(new QComboBox(GroupTable), "mTableCategory");
    mTableCategory->setMinimumWidth(160);
    TextTableValue = Label(tr("Value:"), GroupTable, "TextTableValue", 0);
    mTableValue = ArtBaseNamed(new QComboBox(GroupTable), "mTableValue");
    mTableValue->setMinimumWidth(180);
    // The category and value boxes share one row inside the group box, with small margins to fit
    // its fixed height of 50.
    auto* tableRow = new QHBoxLayout(GroupTable);
    tableRow->setContentsMargins(6, 2, 6, 2);
    tableRow->addWidget(TextTableCategory);
    tableRow->addWidget(mTableCategory);
    tableRow->addWidget(TextTableValue);
    tableRow->addWidget(mTableValue);

    auto* fields = new QVBoxLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(TextName);
    nameRow->addWidget(mName);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(TextValue);
    valueRow->addWidget(mValue);
    valueRow->addWidget(mUnits);
    valueRow->addStretch();
    fields->addLayout(nameRow);
    fields->addLayout(valueRow);
    fields->addWidget(GroupTable);
    fields->addStretch();

    auto* layout = new QVBoxLayout(this);
    // Only the list has a stretch factor, so any spare height goes to it.
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);

    // Tab runs from the list to New and Delete, then through the fields from top to bottom, and
    // ends on Accept.
    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mValue);
    setTabOrder(mValue, mUnits);
    setTabOrder(mUnits, mTableCategory);
    setTabOrder(mTableCategory, mTableValue);
    setTabOrder(mTableValue, mAcceptButton);
}

DB_CustomArtBase::~DB_CustomArtBase() = default;
