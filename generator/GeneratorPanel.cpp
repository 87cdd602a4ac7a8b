#include "generator/GeneratorPanel.h"

#include "System/DOptions.h"
#include "System/Style.h"
#include "System/UIDocWindow.h"
#include "System/UIWindowManager.h"
#include "core/documents/DOutput.h"

#include <QBitmap>
#include <QIcon>
#include <QPushButton>
#include <QTextBrowser>

namespace {
UIWindowManager* sWindowManager = nullptr;
constexpr const char* kBlockTextProperty = "blockText";
}

QString GeneratorPanel::BlockOf(QTextBrowser* block) { return block->property(kBlockTextProperty).toString(); }

void GeneratorPanel::SetWindowManager(UIWindowManager* manager) { sWindowManager = manager; }

UIWindowManager* GeneratorPanel::GetWindowManager() { return sWindowManager; }

QString GeneratorPanel::BlockText(const QString& text)
{
    // Written in place: appending character by character cost more than the rest of a
    // thousand-row stat block's text handling.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            *out++ = c;
    result.truncate(out - result.constData());
    return result;
}

void GeneratorPanel::ShowBlock(QTextBrowser* block, QPushButton* printButton, const QString& text)
{
    const QString shown = BlockText(text);
    // The text as given is what Print sends, not the document the browser made of it.
    block->setProperty(kBlockTextProperty, shown);
    block->setHtml(shown);
    printButton->setEnabled(!shown.isEmpty());
}

void GeneratorPanel::PrintBlock(QTextBrowser* block, const char* kindFolder) { DOutput::Print(BlockOf(block), kindFolder, true); }

void GeneratorPanel::DecorateJumpWindow(UIDocWindow* window, const QString& name, const QString& icon)
{
    window->setFileName(name);
    // The name is the document's title, not a file: Save asks where to put it, as for a new one.
    window->setHasNeverBeenSaved(true);
    window->setCaptionWithFileName();
    FCPixmap picture(DOptions::GetArtPath() + icon);
    if (!picture.isNull()) {
        picture.setMask(picture.createHeuristicMask(true));
        window->setWindowIcon(QIcon(picture));
    }
    window->setupForModeType(UIDocumentMode);
}

void GeneratorPanel::ReportJumpWindow(UIDocWindow* window)
{
    if (sWindowManager != nullptr)
        sWindowManager->windowOpened(window);
}
