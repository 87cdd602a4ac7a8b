/*
 * Builds the whole widget tree of the template page: the templates list, the record buttons, the
 * name and help text, and two tabs that each hold an editing frame next to a list, one for effects
 * and one for requirements. Small helpers name each widget and give it its fixed size or range as
 * it is made. The constructor then lays out the frames, sets the stretch shares of the page and
 * chains the keyboard tab order. It fills no list or combo and connects no signal; it only creates
 * the widgets the page reads through its public pointers.
 */
#include "Customize/D_UI/DB_CustomTemplateBase.h"

#include "Customize/D_UI/DB_Records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the Qt object name and hands the same widget back, so a widget can be made, named and
// stored in one expression; the name is read as Latin-1.
template <class W> W* TemplateBaseNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Labels are always 20 pixels high, and only their width varies, so the label columns of a grid
// line up.
QLabel* TemplateBaseLabel(const QString& text, QWidget* parent, const char* name, int width)
{
    auto* label = TemplateBaseNamed(new QLabel(text, parent), name);
    label->setFixedSize(width, 20);
    return label;
}

// The combos are pick-only: the user cannot type a value of his own, only choose one of the filled
// entries.
QComboBox* TemplateBaseCombo(QWidget* parent, const char* name, int minWidth)
{
    auto* box = TemplateBaseNamed(new QComboBox(parent), name);
    box->setEditable(false);
    box->setMinimumSize(minWidth, 20);
    return box;
}

// The range is set before the value because a QSpinBox clamps to its current range: set first, a
// value of 9999 would be cut to 99 by the default range of 0 to 99.
QSpinBox* TemplateBaseSpin(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* box = TemplateBaseNamed(new QSpinBox(parent), name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Buttons share a fixed height of 25 pixels, and each call gives the width.
QPushButton* TemplateBaseButton(const QString& text, QWidget* parent, const char* name, int width)
{
    auto* button = TemplateBaseNamed(new QPushButton(text, parent), name);
    button->setFixedSize(width, 25);
    return button;
}

} // namespace

// With no name given, the page is named after this class.
DB_CustomTemplateBase::DB_CustomTemplateBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomTemplateBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    resize(530, 530);
    setMinimumSize(530, 530);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    // The templates list has three columns, and the stretch shares set at the end of the
    // constructor give it two parts of the page's spare height.
    mList = TemplateBaseNamed(new QTreeWidget(this), "mList");
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("HelpText")});
    mList->setMinimumSize(515, 200);

    // The new, delete and accept buttons are placed in the row just below, so this call must come
    // before the row is built.
    MakeRecordButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // The stretches on both sides put accept alone in the middle, apart from new and delete on the
    // left.
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();

    mDataFrame = TemplateBaseNamed(new QFrame(this), "mDataFrame");
    mDataFrame->setFrameShape(QFrame::NoFrame);
    mDataFrame->setMinimumSize(510, 280);
    // The label is right-aligned so that it sits against the field it names.
    TextName = TemplateBaseLabel(tr("Name:"), mDataFrame, "TextName", 45);
    TextName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mName = TemplateBaseNamed(new QLineEdit(mDataFrame), "mName");
    mName->setMinimumSize(450, 20);
    mHelpText = TemplateBaseLabel(tr("Text:"), mDataFrame, "mHelpText", 45);
    // Top-aligned because the text box beside it is three lines high, not one.
    mHelpText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mText = TemplateBaseNamed(new QTextEdit(mDataFrame), "mText");
    mText->setAcceptRichText(false);
    // A help text runs to a few sentences: it wraps at the box's width and shows three lines,
    // scrolling when there are more.
    mText->setLineWrapMode(QTextEdit::WidgetWidth);
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Three line spacings plus the frame on top and bottom plus the document margin on both sides:
    // with a spacing of 16, a frame of 1 and a margin of 4 that is 48 + 2 + 8 = 58 pixels.
    const int threeLines =
        3 * mText->fontMetrics().lineSpacing() + 2 * mText->frameWidth() + int(2 * mText->document()->documentMargin());
    mText->setMinimumSize(450, threeLines);
    // Equal minimum and maximum make the height fixed, so the box never grows with the page and
    // longer text scrolls.
    mText->setMaximumHeight(threeLines);
    TabWidget7 = TemplateBaseNamed(new QTabWidget(mDataFrame), "TabWidget7");
    TabWidget7->setMinimumSize(520, 230);

    // ---- Effects ----
    tab = TemplateBaseNamed(new QWidget(TabWidget7), "tab");
    Splitter5 = TemplateBaseNamed(new QSplitter(Qt::Horizontal, tab), "Splitter5");
    Frame5 = TemplateBaseNamed(new QFrame(Splitter5), "Frame5");
    Frame5->setMinimumSize(236, 201);
    // The cap of 300 pixels keeps the editing frame narrow, so the effects list beside it takes
    // the rest of the splitter.
    Frame5->setMaximumWidth(300);
    mEffectTypeLabel = TemplateBaseLabel(tr("Type:"), Frame5, "mEffectTypeLabel", 55);
    mEffectType = TemplateBaseCombo(Frame5, "mEffectType", 165);
    mMinHDLabel = TemplateBaseLabel(tr("HD    Min:"), Frame5, "mMinHDLabel", 55);
    mMinHD = TemplateBaseSpin(Frame5, "mMinHD", 0, 9999, 0);
    mMaxHDLabel = TemplateBaseLabel(tr("Max:"), Frame5, "mMaxHDLabel", 35);
    // The maximum starts at the top of its range.
    mMaxHD = TemplateBaseSpin(Frame5, "mMaxHD", 0, 9999, 9999);
    // Both data labels start with no text.
    mDataGuid1Label = TemplateBaseLabel(QString(), Frame5, "mDataGuid1Label", 55);
    mDataGuid1 = TemplateBaseCombo(Frame5, "mDataGuid1", 165);
    mDataGuid2Label = TemplateBaseLabel(QString(), Frame5, "mDataGuid2Label", 55);
    mDataGuid2 = TemplateBaseCombo(Frame5, "mDataGuid2", 165);
    mData1Label = TemplateBaseLabel(tr("Data 1:"), Frame5, "mData1Label", 55);
    // Both data fields range from -9999999 to 9999999, so they can hold negative numbers as well.
    mData1 = TemplateBaseSpin(Frame5, "mData1", -9999999, 9999999, 0);
    mData2Label = TemplateBaseLabel(tr("Data 2:"), Frame5, "mData2Label", 40);
    mData2 = TemplateBaseSpin(Frame5, "mData2", -9999999, 9999999, 0);
    mHitDieLabel = TemplateBaseLabel(tr("Die:"), Frame5, "mHitDieLabel", 30);
    mHitDie = TemplateBaseCombo(Frame5, "mHitDie", 80);
    // Clears the 20-pixel minimum height the combo helper gave, so this combo alone can shrink
    // below it.
    mHitDie->setMinimumHeight(0);
    mAddEffectButton = TemplateBaseButton(tr("A&dd"), Frame5, "mAddEffectButton", 80);
    mRemoveEffectButton = TemplateBaseButton(tr("R&emove"), Frame5, "mRemoveEffectButton", 80);
    // Starts disabled: the effects list is empty, so nothing is selected to remove.
    mRemoveEffectButton->setEnabled(false);
    {
        auto* grid = new QGridLayout(Frame5);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(3);
        grid->addWidget(mEffectTypeLabel, 0, 0);
        // The grid has five columns; the wide widgets span columns 1 to 4 while paired fields such
        // as the two hit-dice bounds share a row.
        grid->addWidget(mEffectType, 0, 1, 1, 4);
        grid->addWidget(mMinHDLabel, 1, 0);
        grid->addWidget(mMinHD, 1, 1);
        grid->addWidget(mMaxHDLabel, 1, 2);
        grid->addWidget(mMaxHD, 1, 3, 1, 2);
        grid->addWidget(mDataGuid1Label, 2, 0);
        grid->addWidget(mDataGuid1, 2, 1, 1, 4);
        grid->addWidget(mDataGuid2Label, 3, 0);
        grid->addWidget(mDataGuid2, 3, 1, 1, 4);
        grid->addWidget(mData1Label, 4, 0);
        grid->addWidget(mData1, 4, 1);
        grid->addWidget(mData2Label, 4, 2);
        grid->addWidget(mData2, 4, 3, 1, 2);
        grid->addWidget(mHitDieLabel, 5, 0, Qt::AlignRight);
        grid->addWidget(mHitDie, 5, 1, 1, 2);
        auto* row = new QHBoxLayout;
        row->addWidget(mAddEffectButton);
        row->addWidget(mRemoveEffectButton);
        row->addStretch();
        grid->addLayout(row, 6, 0, 1, 5);
        // The stretch on the empty row below the buttons keeps every row packed at the top of the
        // frame.
        grid->setRowStretch(7, 1);
    }
    mEffects = TemplateBaseNamed(new QTreeWidget(Splitter5), "mEffects");
    DB_Records::SetupListView(mEffects, {tr("Hit Dice"), tr("Type"), tr("Info")});
    mEffects->setMinimumSize(270, 195);
    // Index 1 is the effects list, so any width the splitter gains goes to the list and not to the
    // frame.
    Splitter5->setStretchFactor(1, 1);
    (new QVBoxLayout(tab))->addWidget(Splitter5);
    TabWidget7->addTab(tab, tr("Effects"));

    // ---- Requirements ----
    tab_2 = TemplateBaseNamed(new QWidget(TabWidget7), "tab_2");
    Splitter9 = TemplateBaseNamed(new QSplitter(Qt::Horizontal, tab_2), "Splitter9");
    Frame7 = TemplateBaseNamed(new QFrame(Splitter9), "Frame7");
    // The requirements frame takes the same size limits as the effects frame, so the two tabs
    // match.
    Frame7->setMinimumSize(236, 201);
    Frame7->setMaximumWidth(300);
    mRequirementTypeLabel = TemplateBaseLabel(tr("Type:"), Frame7, "mRequirementTypeLabel", 55);
    mRequirementType = TemplateBaseCombo(Frame7, "mRequirementType", 165);
    mRequirementInfoLabel = TemplateBaseLabel(QString(), Frame7, "mRequirementInfoLabel", 55);
    mRequirementInfo = TemplateBaseCombo(Frame7, "mRequirementInfo", 165);
    mRequirementDataLabel = TemplateBaseLabel(QString(), Frame7, "mRequirementDataLabel", 55);
    mRequirementData = TemplateBaseSpin(Frame7, "mRequirementData", 0, 9999, 0);
    // The spin box gets at least 55 pixels of width; column 2 stretches beside it instead of
    // widening it.
    mRequirementData->setMinimumWidth(55);
    mInvertLogic = TemplateBaseNamed(new QCheckBox(tr("&Invert Logic"), Frame7), "mInvertLogic");
    mAddRequirementButton = TemplateBaseButton(tr("A&dd"), Frame7, "mAddRequirementButton", 80);
    mRemoveRequirementButton = TemplateBaseButton(tr("R&emove"), Frame7, "mRemoveRequirementButton", 80);
    // Starts disabled for the same reason as the remove button of effects.
    mRemoveRequirementButton->setEnabled(false);
    {
        auto* grid = new QGridLayout(Frame7);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(3);
        grid->addWidget(mRequirementTypeLabel, 0, 0);
        grid->addWidget(mRequirementType, 0, 1, 1, 2);
        grid->addWidget(mRequirementInfoLabel, 1, 0);
        grid->addWidget(mRequirementInfo, 1, 1, 1, 2);
        grid->addWidget(mRequirementDataLabel, 2, 0);
        grid->addWidget(mRequirementData, 2, 1);
        // Column 2 takes the spare width, so the data spin box stays narrow in column 1.
        grid->setColumnStretch(2, 1);
        grid->addWidget(mInvertLogic, 3, 0, 1, 3);
        auto* row = new QHBoxLayout;
        row->addWidget(mAddRequirementButton);
        row->addWidget(mRemoveRequirementButton);
        row->addStretch();
        grid->addLayout(row, 4, 0, 1, 3);
        grid->setRowStretch(5, 1);
    }
    mRequirements = TemplateBaseNamed(new QTreeWidget(Splitter9), "mRequirements");
    DB_Records::SetupListView(mRequirements, {tr("Type"), tr("Info")});
    // The requirements list takes the same minimum size and splitter share as the effects list.
    mRequirements->setMinimumSize(270, 195);
    Splitter9->setStretchFactor(1, 1);
    (new QVBoxLayout(tab_2))->addWidget(Splitter9);
    TabWidget7->addTab(tab_2, tr("Requirements"));

    auto* fields = new QGridLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addWidget(mName, 0, 1);
    fields->addWidget(mHelpText, 1, 0);
    fields->addWidget(mText, 1, 1);
    fields->addWidget(TabWidget7, 2, 0, 1, 2);
    // Only the tab widget row stretches, so name and text keep their heights.
    fields->setRowStretch(2, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(mList, 0, 0);
    layout->addLayout(buttons, 1, 0);
    layout->addWidget(mDataFrame, 2, 0);
    // Spare height goes two parts to the templates list and three parts to the data frame.
    layout->setRowStretch(0, 2);
    layout->setRowStretch(2, 3);

    QWidget* order[] = {mList,
                        mNewButton,
                        mDeleteButton,
                        mName,
                        mText,
                        mEffectType,
                        mMinHD,
                        mMaxHD,
                        mDataGuid1,
                        mDataGuid2,
                        mData1,
                        mData2,
                        mAddEffectButton,
                        mEffects,
                        mRemoveEffectButton,
                        mRequirementType,
                        mRequirementInfo,
                        mRequirementData,
                        mInvertLogic,
                        mAddRequirementButton,
                        mRequirements,
                        mRemoveRequirementButton,
                        mAcceptButton,
                        TabWidget7};
    // Chains each widget to the next, from index 1 to the end: the 24 entries give 23 calls,
    // starting at the list and ending at the tab widget.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Owns nothing itself: the widgets are Qt children of the page and are deleted with it.
DB_CustomTemplateBase::~DB_CustomTemplateBase() = default;
