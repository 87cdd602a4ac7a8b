/*
 * Implements the three treasure pages. The main page hands all list building and editing to a
 * TreasureUtil subclass, List, that is bound to the page's own widgets. Its button slots emit
 * dataChanged only when the list logic reports a change. The notes page writes the text into the
 * treasure on every change. The stat-block page rebuilds its HTML from DOutput::ExportToText
 * whenever it is shown. Each SetDocument first calls the base, which sets mDocument, and then
 * refreshes according to NeedsUpdate.
 */
#include "editor/treasure/TreasurePages.h"

#include "editor/common/DItemGeneratorValues.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTreasure.h"
#include "core/records/DRulesTypes.h"
#include "core/rules/DHelp.h"
#include "editor/treasure/TreasureUtil.h"
#include "editor/common/WrappedTexts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// This is the style passed to every item, magic-item and coin dialog that the main page opens.
constexpr int kDialogStyle = 5;
}

// The treasure-list logic on the page's widgets. The item-type dialog's kind 4 is the magic
// item, whatever the row's magic mark says.
class TreasureMainFrame::List : public TreasureUtil
{
public:
    // The page owns this object, so mPage outlives it.
    explicit List(TreasureMainFrame* page) : mPage(page) {}

    // These overrides give TreasureUtil the page's own widgets, so the shared list code can drive
    // this form.
    QTreeWidget* GetGeneratedList() override { return mPage->mList; }
    QPushButton* GetEditButton() override { return mPage->mEditButton; }
    QPushButton* GetRemoveButton() override { return mPage->mRemoveButton; }
    QLabel* GetTotalGP() override { return mPage->mValue; }
    QWidget* GetDialogParent() override { return mPage; }

    using TreasureUtil::AddCustomItem;
    using TreasureUtil::EditItem;
    using TreasureUtil::RemoveItem;
    using TreasureUtil::UpdateActionButtons;

protected:
    // The magic branch is chosen by item type alone; the generator's mIsMagic flag is ignored
    // here.
    bool IsMagicChoice(const DItemGeneratorValues& values) const override { return values.mItemType == kItemMagic; }

private:
    TreasureMainFrame* mPage;
};

TreasureMainFrame::TreasureMainFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureMainFrameBase(parent, name, flags), mListLogic(std::make_unique<List>(this))
{
    // A curse's description and other long texts read whole, on further lines.
    WrapLongTexts(mList, {0});
    // A change of current row updates the buttons and clears the help text.
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { slotItemSelected(current); });
    // Selection can change without the current row changing, so the buttons also follow
    // itemSelectionChanged.
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { mListLogic->UpdateActionButtons(); });
    // Clicking a row clears the help pane, even if that row was already current.
    connect(mList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mAddButton, &QPushButton::clicked, this, &TreasureMainFrame::slotAddItem);
    connect(mEditButton, &QPushButton::clicked, this, &TreasureMainFrame::slotEditItem);
    connect(mRemoveButton, &QPushButton::clicked, this, &TreasureMainFrame::slotRemoveItem);
}

TreasureMainFrame::~TreasureMainFrame()
{
    // The rows go before the list logic that made them, quietly: the help pane may be gone.
    const QSignalBlocker blocker(mList);
    mList->clear();
}

void TreasureMainFrame::SetDocument(DTreasure* treasure)
{
    // The base call comes first. The list logic then takes the treasure, and SetTreasure resets
    // its append tracking only if the treasure is a different one.
    TreasureEditorFrame::SetDocument(treasure);
    mListLogic->SetTreasure(treasure);
    // The flag is cleared before filling, so a later showing of the same treasure keeps the list
    // as it stands.
    if (NeedsUpdate()) {
        SetNeedsUpdate(false);
        FillList();
    }
    // Edit and Remove act on the selected row: none on a new or refilled list.
    mListLogic->UpdateActionButtons();
    // Any help text left over from another row or page is cleared.
    ClearHelpText();
}

int TreasureMainFrame::GetHelpId() { return DHelp::GetFrameHelpId(19); }

void TreasureMainFrame::FillList() { mListLogic->FillGeneratedList(); }

void TreasureMainFrame::slotAddItem()
{
    // AddCustomItem returns true only when the treasure itself changed, so a cancelled dialog does
    // not mark the document edited.
    if (mListLogic->AddCustomItem(kDialogStyle))
        emit dataChanged();
}

void TreasureMainFrame::slotEditItem()
{
    if (mListLogic->EditItem(kDialogStyle))
        emit dataChanged();
}

void TreasureMainFrame::slotRemoveItem()
{
    if (mListLogic->RemoveItem())
        emit dataChanged();
}

void TreasureMainFrame::slotItemSelected(QTreeWidgetItem* item)
{
    mListLogic->UpdateActionButtons();
    // The buttons are updated first, then the help pane is cleared for the newly current row.
    FromItemHelp(item);
}

void TreasureMainFrame::FromItemHelp(QTreeWidgetItem*) { ClearHelpText(); }

// ---- Notes ----

TreasureNotesFrame::TreasureNotesFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureNotesFrameBase(parent, name, flags)
{
    // Every edit to the text, keystrokes included, goes through NotesChanged.
    connect(mNotes, &QPlainTextEdit::textChanged, this, &TreasureNotesFrame::NotesChanged);
}

void TreasureNotesFrame::SetDocument(DTreasure* treasure)
{
    TreasureEditorFrame::SetDocument(treasure);
    // Showing the notes again is no change: the editor is only refilled when it differs.
    const QString notes = treasure != nullptr ? QString(treasure->GetNotes()) : QString();
    if (NeedsUpdate() || mNotes->toPlainText() != notes) {
        // Blocking the editor's signals keeps setPlainText from calling NotesChanged, which would
        // write the notes back and emit dataChanged.
        const QSignalBlocker blocker(mNotes);
        mNotes->setPlainText(notes);
    }
    // The flag is cleared whether or not the editor was refilled.
    SetNeedsUpdate(false);
}

void TreasureNotesFrame::CommitChanges() { StoreNotes(); }

int TreasureNotesFrame::GetHelpId() { return DHelp::GetFrameHelpId(20); }

void TreasureNotesFrame::StoreNotes()
{
    // With no document the text stays in the editor only.
    if (mDocument != nullptr)
        mDocument->SetNotes(FCString(mNotes->toPlainText()));
}

void TreasureNotesFrame::NotesChanged()
{
    // The text is stored before dataChanged is emitted, so anything reacting to the signal reads
    // the new notes.
    StoreNotes();
    emit dataChanged();
}

// ---- Stat block ----

TreasureStatblockFrame::TreasureStatblockFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureStatblockFrameBase(parent, name, flags)
{
}

// For example, "Gem\n@50 gp" becomes "Gem<br>50 gp": the line feed is dropped and the at sign
// becomes a break tag. Every other character is copied as it stands, including angle brackets.
QString TreasureStatblockFrame::BlockText(const QString& text)
{
    QString result;
    // The result is at least as long as the kept characters, so reserving the input's length
    // avoids most reallocations.
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            continue;
        if (c == QLatin1Char('@'))
            result += QStringLiteral("<br>");
        else
            result += c;
    }
    return result;
}

void TreasureStatblockFrame::SetDocument(DTreasure* treasure)
{
    TreasureEditorFrame::SetDocument(treasure);
    // The page is rebuilt on every showing, so there is no pending update to keep.
    SetNeedsUpdate(false);
    // The text this call produced, never a file another window or run may have written.
    QString text;
    // When there is no treasure or the export fails, the text is emptied, so the page shows
    // nothing rather than partial output.
    if (treasure == nullptr || !DOutput::ExportToText(treasure, text))
        text.clear();
    mStatBlock->setHtml(BlockText(text));
}

int TreasureStatblockFrame::GetHelpId() { return DHelp::GetFrameHelpId(21); }
