// The details and output style dialogs: removal with renumbering and one callback before the
// row goes, the remove button's state, the style sheets listed, and the window flags.

#include "System/DOptions.h"
#include "System/UIListItems.h"
#include "editor/common/Details.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/PrintStyleDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace dialogs_test {

namespace {

// One call of the removal callback, as RecordRemoval saw it.
struct Removal
{
    QWidget* owner;
    QString text;
    // Whether the row was still in its tree when the callback ran.
    bool stillListed;
};
// Cleared at the start of each test that checks removals, since it is shared by them all.
QList<Removal> gRemovals;

// Given to Details as its removal callback. It records the row's text and whether the row still
// belongs to a tree, which shows whether the call came before the row was deleted.
void RecordRemoval(QWidget* owner, QTreeWidgetItem* row)
{
    gRemovals.append({owner, row->text(0), row->treeWidget() != nullptr});
}

// The data value decides whether a row can be removed: the tests give -1 to a heading, which never
// enables Remove, and 0 and up to removable rows.
UIListViewItem* AddRow(QTreeWidget* list, const QString& name, int data)
{
    auto* row = new UIListViewItem(list);
    row->setText(0, name);
    row->setText(1, QStringLiteral("+1"));
    row->SetData(data);
    return row;
}

QStringList Names(QTreeWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// Reads each top-level row's data through UIItemBase, so the tests can check the numbering after a
// removal.
QList<int> Data(QTreeWidget* list)
{
    QList<int> data;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        data << dynamic_cast<UIItemBase*>(list->topLevelItem(i))->GetData();
    return data;
}

// Sends the key press straight to the focused widget, or to the dialog when there is none, so it
// is handled before this returns.
void PressEscape(QWidget* dialog, QWidget* focus)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus != nullptr ? focus : dialog, &press);
}

} // namespace

// The rows are numbered -1, 0, 1 and 2. Removing Cloak (1) renumbers Amulet from 2 to 1, and the
// heading keeps -1.
TEST(Details, RemovalRenumbersAndCallsBackOnceBeforeTheRowGoes)
{
    QWidget owner;
    gRemovals.clear();
    Details dialog(nullptr, "Details", true, DialogFlags::kCloseButtonOnly, 1, &owner, &RecordRemoval);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Details"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Details"));
    QTreeWidget* list = dialog.mDetailsList;
    AddRow(list, QStringLiteral("Base"), -1);
    AddRow(list, QStringLiteral("Ring"), 0);
    UIListViewItem* cloak = AddRow(list, QStringLiteral("Cloak"), 1);
    AddRow(list, QStringLiteral("Amulet"), 2);
    EXPECT_EQ(Names(list), (QStringList{"Base", "Ring", "Cloak", "Amulet"})) << "rows stay in the order added";
    EXPECT_FALSE(dialog.mRemoveButton->isHidden());
    EXPECT_FALSE(dialog.mRemoveButton->isEnabled());

    // Making a removable row current is what enables Remove.
    list->setCurrentItem(cloak);
    EXPECT_TRUE(dialog.mRemoveButton->isEnabled());
    dialog.mRemoveButton->click();
    ASSERT_EQ(gRemovals.size(), 1);
    EXPECT_EQ(gRemovals[0].owner, &owner);
    EXPECT_EQ(gRemovals[0].text, QStringLiteral("Cloak"));
    EXPECT_TRUE(gRemovals[0].stillListed) << "called before the row is deleted";
    EXPECT_EQ(Names(list), (QStringList{"Base", "Ring", "Amulet"}));
    EXPECT_EQ(Data(list), (QList<int>{-1, 0, 1}));

    // Nothing selected: nothing happens.
    list->clearSelection();
    // Called directly to show that RemoveDetail itself checks the selection, not only the button's
    // state.
    dialog.RemoveDetail();
    EXPECT_EQ(gRemovals.size(), 1);
    EXPECT_EQ(list->topLevelItemCount(), 3);
}

TEST(Details, RowsThatCannotBeRemovedNeverEnableRemove)
{
    QWidget owner;
    gRemovals.clear();
    Details dialog(nullptr, "Details", true, DialogFlags::kCloseButtonOnly, 7, &owner, &RecordRemoval);
    QTreeWidget* list = dialog.mDetailsList;
    UIListViewItem* heading = AddRow(list, QStringLiteral("Heading"), -1);
    UIListViewItem* ring = AddRow(list, QStringLiteral("Ring"), 0);
    list->setCurrentItem(ring);
    EXPECT_TRUE(dialog.mRemoveButton->isEnabled());
    // Moving the current row to a heading disables Remove again.
    list->setCurrentItem(heading);
    EXPECT_FALSE(dialog.mRemoveButton->isEnabled());
    dialog.RemoveDetail();
    EXPECT_TRUE(gRemovals.isEmpty()) << "a heading is never removed";
    EXPECT_EQ(Data(list), (QList<int>{-1, 0}));
}

TEST(Details, WithoutCallbackItOnlyShows)
{
    for (bool withOwner : {false, true}) {
        SCOPED_TRACE(withOwner);
        QWidget owner;
        // With no name given, the object name is DetailsBase. With no callback, Remove is hidden
        // whether or not there is an owner.
        Details dialog(nullptr, nullptr, true, DialogFlags::kCloseButtonOnly, 1, withOwner ? &owner : nullptr, nullptr);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("DetailsBase"));
        EXPECT_TRUE(dialog.mRemoveButton->isHidden());
        UIListViewItem* ring = AddRow(dialog.mDetailsList, QStringLiteral("Ring"), 0);
        dialog.mDetailsList->setCurrentItem(ring);
        EXPECT_FALSE(dialog.mRemoveButton->isEnabled());
        dialog.RemoveDetail();
        EXPECT_EQ(dialog.mDetailsList->topLevelItemCount(), 1);
    }
}

// Checks the window hints for each flag value, then shows that Escape closes only the dialog that
// has a close button.
TEST(DialogFlags, CloseButtonOnlyOrNoButtonsAndNoEscape)
{
    const Qt::WindowFlags closeOnly = DialogFlags::WindowFlags(DialogFlags::kCloseButtonOnly);
    EXPECT_TRUE(closeOnly & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(closeOnly & Qt::WindowTitleHint);
    EXPECT_TRUE(closeOnly & Qt::CustomizeWindowHint);
    EXPECT_FALSE(closeOnly & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    const Qt::WindowFlags none = DialogFlags::WindowFlags(DialogFlags::kNoButtons);
    EXPECT_TRUE(none & Qt::WindowTitleHint);
    EXPECT_FALSE(none & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    for (int flags : {DialogFlags::kCloseButtonOnly, DialogFlags::kNoButtons}) {
        SCOPED_TRACE(flags);
        Details dialog(nullptr, "Details", false, flags, 1);
        dialog.show();
        // Escape goes to the OK button, as when it has the focus.
        PressEscape(&dialog, dialog.mOkButton);
        if (flags == DialogFlags::kNoButtons) {
            EXPECT_TRUE(dialog.isVisible()) << "Escape does not close a dialog without close button";
            // A dialog that was never closed keeps result 0.
            EXPECT_EQ(dialog.result(), 0);
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        }
    }
}

// A temporary folder stands in as the application path. Its xml/Character folder holds a folder
// named Folder.xsl, two .xsl files, and two files that are not .xsl files.
TEST(PrintStyleDialog, ListsTheStyleSheetFilesOnly)
{
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const QString folder = app.path() + QStringLiteral("/xml/Character");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Folder.xsl")));
    ASSERT_TRUE(QDir().mkpath(app.path() + QStringLiteral("/xml/Table")));
    for (const char* name : {"Stat Block.xsl", "Full.xsl", "notes.txt", "Brief.XSL.bak"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<xsl/>");
    }
    // The application path is global, so it is saved here and put back at the end.
    const FCString before = DOptions::GetAppPath();
    DOptions::SetAppPath(FCString(app.path()));

    PrintStyleDialog dialog(nullptr, nullptr, true, DialogFlags::kCloseButtonOnly);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("PrintStyleDialogBase"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Output Style"));
    EXPECT_EQ(dialog.PushButton3->text(), QStringLiteral("&Continue..."));
    EXPECT_EQ(dialog.GetStyleCombo()->maxVisibleItems(), 10);
    EXPECT_EQ(dialog.GetStyleCombo()->count(), 0);
    // Setup lists the style sheets of xml plus the given subfolder of the application path.
    dialog.Setup(QStringLiteral("/Character"));
    QStringList listed;
    for (int i = 0; i < dialog.GetStyleCombo()->count(); ++i)
        listed << dialog.GetStyleCombo()->itemText(i);
    // Styles by name, made with their files.
    EXPECT_EQ(listed, (QStringList{"Full", "Stat Block"}));
    // The first style, by name, is current, and its file name carries the extension that the
    // listed name drops.
    EXPECT_EQ(dialog.GetStyleCombo()->currentText(), QStringLiteral("Full"));
    EXPECT_EQ(dialog.GetStyleFile(), QStringLiteral("Full.xsl"));
    EXPECT_TRUE(dialog.PushButton3->isEnabled());
    dialog.PushButton3->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));

    // The xml/Table folder exists but is empty, so nothing is listed and Continue stays disabled.
    PrintStyleDialog empty(nullptr, nullptr, true, DialogFlags::kCloseButtonOnly);
    empty.Setup(QStringLiteral("/Table"));
    EXPECT_EQ(empty.GetStyleCombo()->count(), 0);
    EXPECT_FALSE(empty.PushButton3->isEnabled()) << "nothing to continue with";
    EXPECT_EQ(empty.GetStyleCombo()->currentText(), QString());
    EXPECT_EQ(empty.GetStyleFile(), QString());

    DOptions::SetAppPath(before);
}

} // namespace dialogs_test
