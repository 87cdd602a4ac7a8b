#include "character/CharWindow.h"

#include "Style.h"
#include "character/CharWindowFrame.h"
#include "documents/DObjectManager.h"

#include <QLayout>
#include <QPushButton>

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
    setFileName(QStringLiteral("Character"));
    mFrame = new CharWindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    if (fixSize)
        setFixedSize(mFrame->size());
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
    centerInParent();
    connect(mFrame, &CharWindowFrame::dataChanged, this, &CharWindow::CharacterDataChanged);
}

void CharWindow::SetCharacter(DCharacter* character) { mFrame->SetCharacter(character); }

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
