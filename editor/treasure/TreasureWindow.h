#pragma once

#include "editor/editor_export.h"
#include "System/UIDocWindow.h"

class DTreasure;
class TreasureWindowFrame;

// The document window of a treasure hoard (.trs), style 5.
class VALTOR_EDITOR_EXPORT TreasureWindow : public UIDocWindow
{
    Q_OBJECT

public:
    // The File menu saves, prints and exports; a modal window only prints and exports.
    TreasureWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);
    // The same with the caller's File-menu flags (UIDocWindow::MenuFlags).
    TreasureWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, unsigned menuFlags);

    // The frame retains the treasure; the caller keeps its own reference.
    void SetTreasure(DTreasure* treasure);
    DTreasure* GetTreasure() const;
    TreasureWindowFrame* GetFrame() const { return mFrame; }
    // Shows the "Treasure" page.
    void Setup();

public slots:
    void TreasureDataChanged();

protected:
    // The document sets hear of a save once the file is in place, and only then.
    bool saveToFile(const QString& path) override;

private:
    void Build(unsigned menuFlags);

    TreasureWindowFrame* mFrame = nullptr;
};
