#include "editor/character/CharWindow.h"

#include "System/Style.h"
#include "System/UIPlacement.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"
#include "core/documents/DObjectManager.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QPushButton>
#include <algorithm>

namespace {
// The names a window has until its document is saved or opened from a file.
const QString kUnsavedCharacter = QStringLiteral("Character");
const QString kUnsavedMonster = QStringLiteral("Monster");
} // namespace

CharWindow::CharWindow(QWidget* parent, const char* name, bool noSave, Qt::WindowFlags flags, int style)
    : UIDocWindow(parent, name, false, flags)
{
    Build(noSave ? (MenuPrint | MenuExport) : (MenuSave | MenuPrint | MenuExport), style, false);
}

CharWindow::CharWindow(QWidget* parent, const char* name, bool, Qt::WindowFlags flags, int style, unsigned menuFlags)
    : UIDocWindow(parent, name, false, flags)
{
    Build(menuFlags, style, true);
}

void CharWindow::Build(unsigned menuFlags, int style, bool fixSize)
{
    createMenu(menuFlags, style);
    setFileName(kUnsavedCharacter);
    mFrame = new CharWindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    if (fixSize)
        setFixedSize(mFrame->size());
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
    centerInParent();
    Cascade();
    connect(mFrame, &CharWindowFrame::dataChanged, this, &CharWindow::CharacterDataChanged);
    setCaptionWithFileName();
}

void CharWindow::Cascade()
{
    // Down and right of the shown document windows, so that no new window hides another, and
    // whole on the screen.
    QList<QWidget*> others;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && qobject_cast<UIDocWindow*>(other) != nullptr)
            others.append(other);
    UICascade(this, others);
}

void CharWindow::SetCharacter(DCharacter* character)
{
    mFrame->SetCharacter(character);
    // A window without a file yet is named for what it holds: a monster is no character.
    if (character != nullptr && (getFileName() == kUnsavedCharacter || getFileName() == kUnsavedMonster))
        setFileName(character->HasInfoFlag(DCharacter::kInfoMonster) ? kUnsavedMonster : kUnsavedCharacter);
    setCaptionWithFileName();
}

DCharacter* CharWindow::GetCharacter() const { return mFrame->GetCharacter(); }

void CharWindow::Setup()
{
    mFrame->Setup();
    // Sized once for its largest page, so no page is drawn squeezed and none makes it grow.
    mFrame->SizeWindow();
    // Sized, the window is placed again before it shows.
    if (!isVisible())
        Cascade();
}

void CharWindow::setupForModeType(UIDocWindowModeType mode)
{
    UIDocWindowBase::setupForModeType(mode);
    if (mode == UIDialogMode) {
        connect(mFrame->mOkButton, &QPushButton::clicked, this, &UIDocWindow::Accept, Qt::UniqueConnection);
        connect(mFrame->mCancelButton, &QPushButton::clicked, this, &UIDocWindow::Reject, Qt::UniqueConnection);
        mFrame->mOkButton->show();
        mFrame->mCancelButton->show();
    } else {
        mFrame->mOkButton->hide();
        mFrame->mCancelButton->hide();
    }
}

void CharWindow::PostShowSetup()
{
    if (getDocFrame() != nullptr)
        mFrame->ResizePages();
}

void CharWindow::CharacterDataChanged() { documentEdited(); }

bool CharWindow::saveToFile(const QString& path)
{
    if (!UIDocWindowBase::saveToFile(path))
        return false;
    DObjectManager::HandleCharacterSave(FCString(path));
    return true;
}
