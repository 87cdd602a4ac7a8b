/*
 * Builds the widgets and layouts of the spell page and nothing else: no box is filled and no
 * signal is connected here, that is left to the derived page. The constructor makes the spell
 * list, places the record buttons made by the base page in one row, fills a frame with the spell's
 * fields on a six-column grid, and builds one tab holding the class, domain and discipline
 * choices, the level, the add and remove buttons and the level list. These four parts stack in a
 * single column. Last, it sets the keyboard focus order through every input of the page.
 */
#include "Customize/D_UI/DB_CustomSpellBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"
#include "editor/common/EntryWidths.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace formwidgets;

// A null name falls back to the class name, so the base page is always given a name.
DB_CustomSpellBase::DB_CustomSpellBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomSpellBase", flags)
{
    formwidgets::RecordPageFrame(this);

    mList = Named(new QTreeWidget(this), "mList");
    // The twelve headers fix the column order that the texts of each spell row must follow.
    DB_Records::SetupListView(mList,
                              {tr("Name"), tr("Set"), tr("Descriptor"), tr("School"), tr("Casting Time"), tr("Duration"),
                               tr("Components"), tr("Target/Area"), tr("Range"), tr("Save"), tr("Resistance"), tr("Text")});
    // Fifteen spells of the thousand in view at least: the window opens as high as that needs.
    mList->setMinimumSize(520, mList->header()->sizeHint().height() + 15 * (mList->fontMetrics().height() + 1) +
                                   2 * mList->frameWidth() + mList->horizontalScrollBar()->sizeHint().height());

    // This has to come before the button row, because it creates the New, Delete and Accept
    // buttons the row places.
    MakeRecordButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // The gap sets Accept apart from New and Delete, and the stretch keeps all three at the left
    // edge.
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();

    mDataFrame = Named(new QFrame(this), "mDataFrame");
    // As wide as its layout needs: a least width of its own would let the window squeeze it.
    mDataFrame->setMinimumHeight(220);
    // This is only a short alias for the frame that parents every field widget below.
    QFrame* d = mDataFrame;
    TextName = Caption(tr("Name:"), d, "TextName");
    mName = Named(new QLineEdit(d), "mName");
    TextSchool = Caption(tr("School:"), d, "TextSchool");
    mSchool = ReadOnlyBox(d, "mSchool");
    TextDescriptor = Caption(tr("Descriptor:"), d, "TextDescriptor");
    mDescriptor = ReadOnlyBox(d, "mDescriptor");
    // The caption named TextDuration_2 carries the Components text, so its name does not match
    // what it shows.
    TextDuration_2 = Caption(tr("Components:"), d, "TextDuration_2");
    mComponents = ReadOnlyBox(d, "mComponents");
    TextDuration = Caption(tr("Duration:"), d, "TextDuration");
    mDuration = ReadOnlyBox(d, "mDuration");
    TextTargetArea = Caption(tr("Target/Area:"), d, "TextTargetArea");
    mTargetArea = Named(new QLineEdit(d), "mTargetArea");
    TextCastingTime = Caption(tr("Casting Time:"), d, "TextCastingTime");
    // The spin box holds the count from 0 to 999, and the units box beside it names what is
    // counted.
    mCastingTime = Spin(d, "mCastingTime", 0, 999);
    mCastingTimeUnits = ReadOnlyBox(d, "mCastingTimeUnits");
    TextRange = Caption(tr("Range:"), d, "TextRange");
    mRange = ReadOnlyBox(d, "mRange");
    TextResistance = Caption(tr("Resistance:"), d, "TextResistance");
    mResistance = ReadOnlyBox(d, "mResistance");
    TextSave = Caption(tr("Save:"), d, "TextSave");
    mSave = ReadOnlyBox(d, "mSave");
    // Their longest entries (ranges with their distances, casting times) show whole.
    for (QComboBox* box : {mCastingTimeUnits, mRange})
        KeepWidthToEntries(box);
    // This label is made directly rather than by Caption so that it can be aligned to the top,
    // beside the tall text box.
    TextText = Named(new QLabel(tr("Text:"), d), "TextText");
    TextText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mText = Named(new QTextEdit(d), "mText");
    // Pasted formatting is dropped, so the text stays plain.
    mText->setAcceptRichText(false);

    // Captions sit in columns 0, 2 and 4, and fields in columns 1, 3 and 5. The wider fields span
    // columns 1 to 3.
    auto* grid = new QGridLayout(d);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(TextName, 0, 0);
    grid->addWidget(mName, 0, 1, 1, 3);
    grid->addWidget(TextSchool, 0, 4);
    grid->addWidget(mSchool, 0, 5);
    grid->addWidget(TextDescriptor, 1, 0);
    grid->addWidget(mDescriptor, 1, 1, 1, 3);
    grid->addWidget(TextDuration_2, 1, 4);
    grid->addWidget(mComponents, 1, 5);
    grid->addWidget(TextDuration, 2, 0);
    grid->addWidget(mDuration, 2, 1, 1, 3);
    grid->addWidget(TextTargetArea, 3, 0);
    grid->addWidget(mTargetArea, 3, 1, 1, 3);
    grid->addWidget(TextCastingTime, 3, 4);
    // The spin box keeps its natural width, and the units box stretches to fill the rest of the
    // cell.
    auto* time = new QHBoxLayout;
    time->addWidget(mCastingTime);
    time->addWidget(mCastingTimeUnits, 1);
    grid->addLayout(time, 3, 5);
    grid->addWidget(TextRange, 4, 0);
    grid->addWidget(mRange, 4, 1);
    grid->addWidget(TextResistance, 4, 2);
    grid->addWidget(mResistance, 4, 3);
    grid->addWidget(TextSave, 4, 4);
    grid->addWidget(mSave, 4, 5);
    grid->addWidget(TextText, 5, 0);
    grid->addWidget(mText, 5, 1, 1, 5);
    // The three field columns share extra width equally. Row 5, the text, takes all extra height
    // of the frame.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(5, 1);

    mTab = Named(new QTabWidget(this), "mTab");
    tab = Named(new QWidget(mTab), "tab");
    TextClass = Caption(tr("Class:"), tab, "TextClass");
    mTabClass = ReadOnlyBox(tab, "mTabClass");
    TextDomain = Caption(tr("Domain:"), tab, "TextDomain");
    mTabDomain = ReadOnlyBox(tab, "mTabDomain");
    TextDiscipline = Caption(tr("Discipline:"), tab, "TextDiscipline");
    mTabDiscipline = ReadOnlyBox(tab, "mTabDiscipline");
    TextLevel = Caption(tr("Level:"), tab, "TextLevel");
    // Spell levels run from 0 to 9.
    mTabLevel = Spin(tab, "mTabLevel", 0, 9);
    mTabAddButton = Button(tr("A&dd"), tab, "mTabAddButton");
    mTabDeleteButton = Button(tr("R&emove"), tab, "mTabDeleteButton");
    mToList = Named(new QTreeWidget(tab), "mToList");
    DB_Records::SetupListView(mToList, {tr("Class/Domain"), tr("Set"), tr("Level")});
    {
        // Row 4 is empty and stretches, which keeps the four choice rows at the top of the tab.
        auto* choices = new QGridLayout;
        choices->addWidget(TextClass, 0, 0);
        choices->addWidget(mTabClass, 0, 1);
        choices->addWidget(TextDomain, 1, 0);
        choices->addWidget(mTabDomain, 1, 1);
        choices->addWidget(TextDiscipline, 2, 0);
        choices->addWidget(mTabDiscipline, 2, 1);
        choices->addWidget(TextLevel, 3, 0);
        choices->addWidget(mTabLevel, 3, 1, Qt::AlignLeft);
        choices->setColumnStretch(1, 1);
        choices->setRowStretch(4, 1);
        // The stretches above and below centre the Add and Remove buttons vertically between the
        // choices and the list.
        auto* middle = new QVBoxLayout;
        middle->addStretch();
        middle->addWidget(mTabAddButton);
        middle->addWidget(mTabDeleteButton);
        middle->addStretch();
        // Of any extra width, the choices get two parts and the level list three.
        auto* row = new QHBoxLayout(tab);
        row->setContentsMargins(4, 4, 4, 4);
        row->addLayout(choices, 2);
        row->addLayout(middle);
        row->addWidget(mToList, 3);
    }
    mTab->addTab(tab, tr("Spell Class"));

    // From top to bottom: the list, the button row, the field frame and the tab.
    auto* layout = new QGridLayout(this);
    layout->addWidget(mList, 0, 0);
    layout->addLayout(buttons, 1, 0);
    layout->addWidget(mDataFrame, 2, 0);
    layout->addWidget(mTab, 3, 0);
    // The fields and the classes keep their least height, the list takes the rest: it asks for
    // the height of all its rows, so a taller window lengthens the list alone.
    mList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    // Focus moves through Add, then the level list, then Remove, so the list is reached before its
    // Remove button.
    QWidget* order[] = {mList,
                        mNewButton,
                        mDeleteButton,
                        mName,
                        mSchool,
                        mDescriptor,
                        mComponents,
                        mDuration,
                        mTargetArea,
                        mCastingTime,
                        mCastingTimeUnits,
                        mRange,
                        mResistance,
                        mSave,
                        mText,
                        mTabClass,
                        mTabDomain,
                        mTabDiscipline,
                        mTabLevel,
                        mTabAddButton,
                        mToList,
                        mTabDeleteButton,
                        mTab,
                        mAcceptButton};
    // Each call links a widget to the one after it. With 24 widgets that makes 23 calls, running
    // from mList to mAcceptButton.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Qt deletes the child widgets and layouts along with their parents, so nothing needs to be freed
// here.
DB_CustomSpellBase::~DB_CustomSpellBase() = default;
