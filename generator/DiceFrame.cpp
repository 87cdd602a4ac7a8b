/*
 * Runs the die roller dialog built by DiceFrameBase. The constructor wires the Roll button, the
 * quick buttons, the die combo, tab changes, Close and Print, then fills the die combo and reads
 * the quick sets. Both Roll and the quick buttons go through DieRoll, which adds one row per roll
 * under a top-level group keyed by RollLabel. Leaving page 0 exports the list as text into the
 * stat block through GeneratorPanel::ShowBlock; Print then sends the text that ShowBlock stored.
 * The quick arrays are indexed by button id 1 to 9, while mQuick is indexed from 0.
 */
#include "generator/DiceFrame.h"

#include "generator/GeneratorPanel.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/character/DDieRoller.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Odbc.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <memory>

DiceFrame::DiceFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags) : DiceFrameBase(parent, name, flags)
{
    centerInParent();
    connect(mRollButton, &QPushButton::clicked, this, &DiceFrame::slotRoll);
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { slotTabSelected(mMainTabs->widget(index)); });
    connect(mDieCombo, qOverload<int>(&QComboBox::activated), this, &DiceFrame::slotDieCombo);
    connect(ButtonGroup, &QButtonGroup::idClicked, this, &DiceFrame::slotQuickButton);
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mPrintButton, &QPushButton::clicked, this, &DiceFrame::slotPrintButton);
    // Print stays off until ShowBlock is given text.
    mPrintButton->setEnabled(false);

    // The item data of each entry is what slotRoll passes to RollDie as the die and what
    // slotDieCombo takes as its number of sides.
    Util::FillComboWithTable(mDieCombo, kTableTypesDice, 2, 9999, FCString("Id"), FCString());
    // The tree has one column, so its header adds nothing.
    mList->header()->hide();
    // This runs after the base constructor so that the mQuick buttons exist to be relabelled.
    ReadQuickSets();

    if (QStyle* style = GetStyle(11))
        setStyle(style);
    if (QStyle* style = GetStyle(12))
        mMainTabs->setStyle(style);
}

DiceFrame::~DiceFrame() = default;

QString DiceFrame::RollLabel(int count, int die, int modifier)
{
    QString label = QString::number(count) + QLatin1Char('d') + QString::number(die);
    // Only a positive modifier needs the '+'; a negative number carries its own '-', and zero adds
    // nothing. The label is also the group key in DieRoll, so a change of format stops Append from
    // finding older groups.
    if (modifier > 0)
        label += QLatin1Char('+');
    if (modifier != 0)
        label += QString::number(modifier);
    return label;
}

QString DiceFrame::QuickLabel(int count, int die, int modifier)
{
    QString label = QStringLiteral("Quick ");
    // With one die the count is left out, so (1, 20, 0) gives "Quick d20".
    if (count > 1)
        label += QString::number(count);
    label += QLatin1Char('d') + QString::number(die);
    if (modifier > 0)
        label += QLatin1Char('+');
    if (modifier != 0)
        label += QString::number(modifier);
    return label;
}

// A set missing from the table keeps its zeros, so its button rolls DieRoll(0, 0, 0, 1): group
// "0d0" with one row showing 0.
void DiceFrame::ReadQuickSets()
{
    try {
        odbc::Connection* connection = DDatabase::GetConnection();
        // Without a connection the buttons keep the base texts "&1" to "&9".
        if (connection == nullptr)
            return;
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        const QString sql = QStringLiteral("SELECT Id, DieCount, DieId, Modifier FROM %1 WHERE (Id>=1) AND (Id<=9)")
                                .arg(DDatabase::GetTableName(kTableInfoDieQuickButtons));
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next()) {
            const int id = rows->getInt(QStringLiteral("Id"));
            // The SQL already limits ids to 1..9; this check keeps the arrays in bounds even if
            // kQuickCount changes.
            if (id < 1 || id > kQuickCount)
                continue;
            mQuickCount[id] = rows->getInt(QStringLiteral("DieCount"));
            mQuickDie[id] = rows->getInt(QStringLiteral("DieId"));
            mQuickModifier[id] = rows->getInt(QStringLiteral("Modifier"));
            // For set 3 this gives "&3. Quick 2d6+1"; the '&' makes the digit the button's
            // keyboard mnemonic.
            mQuick[id - 1]->setText(QStringLiteral("&%1. ").arg(id) +
                                    QuickLabel(mQuickCount[id], mQuickDie[id], mQuickModifier[id]));
        }
    } catch (const std::exception& error) {
        // Sets read before the failure keep their values and labels.
        DDatabase::ReportQueryFailed(error);
    }
}

void DiceFrame::slotRoll()
{
    // Text typed but not yet confirmed in the spin boxes is committed first, so value() matches
    // what is shown.
    mNumber->interpretText();
    mModifier->interpretText();
    mSets->interpretText();
    DieRoll(mNumber->value(), Util::GetCurrentItemData(mDieCombo), mModifier->value(), mSets->value());
}

void DiceFrame::slotQuickButton(int id)
{
    // Ids come from ButtonGroup and are 1 to 9; anything else would index past the arrays.
    if (id < 1 || id > kQuickCount)
        return;
    DieRoll(mQuickCount[id], mQuickDie[id], mQuickModifier[id], 1);
}

void DiceFrame::slotDieCombo(int)
{
    const int sides = Util::GetCurrentItemData(mDieCombo);
    // For a d6 the least modifier becomes -5. Item data of 0 or less restores the base form's
    // -999. The spin box raises a current value that falls below the new minimum.
    mModifier->setMinimum(sides > 0 ? 1 - sides : -999);
}

void DiceFrame::DieRoll(int count, int die, int modifier, int times)
{
    const QString label = RollLabel(count, die, modifier);
    QTreeWidgetItem* group = nullptr;
    // Append reuses a top-level group whose label matches exactly. Without Append the list is
    // cleared, so it holds only this roll.
    if (mAppendCheck->isChecked()) {
        const QList<QTreeWidgetItem*> found = mList->findItems(label, Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
        if (!found.isEmpty())
            group = found.first();
    } else {
        mList->clear();
    }
    if (group == nullptr)
        group = new QTreeWidgetItem(mList, {label});

    // Numbering continues after the group's existing rows: a group with 3 rows gives the new rows
    // orders 3, 4 and so on.
    int order = group->childCount();
    for (int time = 0; time < times; ++time) {
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += DDieRoller::RollDie(die);
        // The modifier is added once per set, so 2d6+1 x3 gives three rows, each the sum of two
        // dice plus 1.
        total += modifier;
        auto* row = new UIListViewOrderedItem(group);
        row->setText(0, QString::number(total));
        row->setOrder(order++);
    }
    group->setExpanded(true);
}

void DiceFrame::slotTabSelected(QWidget*)
{
    // Page 0 is the roll page; any other page is the stat block, which is rebuilt from the current
    // list.
    if (mMainTabs->currentIndex() == 0)
        return;
    UpdateStatblock();
}

void DiceFrame::UpdateStatblock()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    // A failed export shows empty text, and ShowBlock then disables Print.
    if (!DOutput::ExportToText(mList, text))
        text.clear();
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
    QApplication::restoreOverrideCursor();
}

// Print sends the text ShowBlock stored, not the browser's document.
void DiceFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Roll"); }
