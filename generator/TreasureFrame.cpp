/*
 * Runs the treasure generator panel: a level box, Generate and Append, a list of the current
 * treasure, a stat-block tab and Jump. The treasure is held by TreasureUtil; SetTreasure stores it
 * and refills the list, and GenerateTreasureSpecific rolls into it at the box's level, doing
 * nothing while there is no treasure. The stat block is rebuilt only when a tab other than the
 * first is shown. Jump gives a new editor window a clone of the treasure, so rolls here and edits
 * there never touch the same object.
 */
#include "generator/TreasureFrame.h"

#include "generator/GeneratorPanel.h"
#include "System/Style.h"
#include "core/database/DDatabase.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "editor/treasure/TreasureWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

TreasureFrame::TreasureFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags)
    : TreasureFrameBase(parent, name, flags)
{
    centerInParent();
    ShowFirstSize();
    // Levels run from 1 to 30 and start at 1.
    mLevel->setRange(1, 30);
    mLevel->setValue(1);
    connect(mGenerateButton, &QPushButton::clicked, this, &TreasureFrame::GenerateTreasure_Slot);
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mJumpButton, &QPushButton::clicked, this, &TreasureFrame::Jump);
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ItemSelected_Slot(current); });
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { tabSelected(mMainTabs->widget(index)); });
    connect(mPrintButton, &QPushButton::clicked, this, &TreasureFrame::slotPrintButton);
    // Print stays off until a stat block is shown; ShowBlock is handed the button.
    mPrintButton->setEnabled(false);
    SetupControls();
    // Each style is applied only when GetStyle returns one.
    if (QStyle* style = GetStyle(5))
        setStyle(style);
    if (QStyle* style = GetStyle(6))
        mMainTabs->setStyle(style);
}

TreasureFrame::~TreasureFrame()
{
    // The rows hold items of the treasure; they go first.
    const QSignalBlocker blocker(mList);
    // Blocked so that clearing fires no currentItemChanged into the selection handler while the
    // frame is being destroyed.
    mList->clear();
}

void TreasureFrame::SetTreasure(DTreasure* treasure)
{
    TreasureUtil::SetTreasure(treasure);
    FillGeneratedList();
}

bool TreasureFrame::GetAppend() { return mAppendBox->isChecked(); }

void TreasureFrame::GenerateTreasureSpecific()
{
    // A value still being typed into the level box counts.
    mLevel->interpretText();
    if (GetTreasure() != nullptr)
        DTreasureGenerator::GenerateTreasure(GetTreasure(), mLevel->value(), 1);
}

void TreasureFrame::GenerateTreasure_Slot() { GenerateTreasure(); }

// Selecting a row of the list does nothing.
void TreasureFrame::ItemSelected_Slot(QTreeWidgetItem*) {}

void TreasureFrame::tabSelected(QWidget*)
{
    // Tab 0 is the generator page; any other tab shows the stat block.
    if (mMainTabs->currentIndex() == 0)
        return;
    UpdateStatblock();
}

void TreasureFrame::UpdateStatblock()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    // No treasure, or a failed export, shows an empty block rather than partial text.
    if (GetTreasure() == nullptr || !DOutput::ExportToText(GetTreasure(), text))
        text.clear();
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
    // Restored on every path, since nothing between returns early.
    QApplication::restoreOverrideCursor();
}

void TreasureFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Treasure"); }

void TreasureFrame::Jump()
{
    // The database is loaded, if needed, before the editor opens.
    DDatabase::PreloadIfNeeded(nullptr);
    const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    // With no parent and deleted on close, the editor lives on after the panel closes.
    auto* window = new TreasureWindow(nullptr, nullptr, false, flags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window edits a copy: later rolls here and its saves there stay apart.
    if (GetTreasure() != nullptr) {
        FCRef<DTreasure> copy(static_cast<DTreasure*>(GetTreasure()->Clone()));
        window->SetTreasure(copy.get());
    }
    GeneratorPanel::DecorateJumpWindow(window, QStringLiteral("Generated Treasure"), QStringLiteral("Buttons/NewTreasure.bmp"));
    // Setup runs after the treasure and the decoration are set.
    window->Setup();
    GeneratorPanel::ReportJumpWindow(window);
    window->show();
}
