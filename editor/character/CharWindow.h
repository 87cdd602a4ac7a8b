#pragma once

#include "editor/editor_export.h"
#include "System/UIDocWindow.h"

class CharWindowFrame;
class DCharacter;

// The document window of a character (style 1) or a monster (style 7).
class VALTOR_EDITOR_EXPORT CharWindow : public UIDocWindow
{
    Q_OBJECT

public:
    CharWindow(QWidget* parent, const char* name, bool noSave, Qt::WindowFlags flags, int style);
    // With the menu flags of createMenu; the window keeps the frame's size.
    CharWindow(QWidget* parent, const char* name, bool noSave, Qt::WindowFlags flags, int style, unsigned menuFlags);

    void SetCharacter(DCharacter* character);
    DCharacter* GetCharacter() const;
    CharWindowFrame* GetFrame() const { return mFrame; }
    void Setup();
    void setupForModeType(UIDocWindowModeType mode) override;
    void PostShowSetup();

public slots:
    void CharacterDataChanged();

protected:
    // The document sets hear of a save only once the file is in place.
    bool saveToFile(const QString& path) override;

private:
    void Build(unsigned menuFlags, int style, bool fixSize);
    void Cascade();

    CharWindowFrame* mFrame = nullptr;
};
