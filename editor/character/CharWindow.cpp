#include "editor/character/CharWindow.h"

#include "System/Style.h"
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
}

void CharWindow::Cascade()
{
    // Down and right of a shown character or monster window in the same place, so that no new
    // window hides another; back to the screen's corner once a step would leave the screen.
    constexpr int kStep = 24;
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const auto taken = [this](const QPoint& at) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [this, &at](const QWidget* other) {
            return other != this && other->isVisible() && qobject_cast<const CharWindow*>(other) != nullptr && other->pos() == at;
        });
    };
    QPoint at = pos();
    for (int step = 1; step <= 100 && taken(at); ++step) {
        at += QPoint(kStep, kStep);
        if (!area.isEmpty() && (at.x() + width() > area.right() + 1 || at.y() + height() > area.bottom() + 1))
            at = area.topLeft() + QPoint(step % 10 * kStep, 0);
    }
    move(at);
}

void CharWindow::SetCharacter(DCharacter* character)
{
    mFrame->SetCharacter(character);
    // A window without a file yet is named for what it holds: a monster is no character.
    if (character == nullptr || (getFileName() != kUnsavedCharacter && getFileName() != kUnsavedMonster))
        return;
    const QString& unsaved = character->HasInfoFlag(DCharacter::kInfoMonster) ? kUnsavedMonster : kUnsavedCharacter;
    if (getFileName() != unsaved) {
        setFileName(unsaved);
        setCaptionWithFileName();
    }
}

DCharacter* CharWindow::GetCharacter() const { return mFrame->GetCharacter(); }

void CharWindow::Setup()
{
    mFrame->Setup();
    // The window grows once to what its pages need, so no page is drawn squeezed.
    if (mFrame->layout() != nullptr) {
        mFrame->layout()->invalidate();
        const QSize need = size().expandedTo(mFrame->minimumSizeHint() + (size() - mFrame->size()));
        if (minimumSize() == maximumSize())
            setFixedSize(need);
        else
            resize(need);
    }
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

void CharWindow::CharacterDataChanged() { setHasChanged(true); }

bool CharWindow::saveToFile(const QString& path)
{
    if (!UIDocWindowBase::saveToFile(path))
        return false;
    DObjectManager::HandleCharacterSave(FCString(path));
    return true;
}
