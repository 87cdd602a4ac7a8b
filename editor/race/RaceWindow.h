#pragma once

#include "editor/editor_export.h"
#include "System/UIDocWindow.h"

class DRace;
class RaceWindowFrame;

// The document window of a race (.rac), style 3; no printing and no export.
class VALTOR_EDITOR_EXPORT RaceWindow : public UIDocWindow
{
    Q_OBJECT

public:
    RaceWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    // The frame retains the race; the caller keeps its own reference.
    void SetRace(DRace* race);
    DRace* GetRace() const;
    RaceWindowFrame* GetFrame() const { return mFrame; }
    void Setup();
    void PostShowSetup();

public slots:
    void RaceDataChanged();

protected:
    // The document sets hear of a save once the file is in place.
    bool saveToFile(const QString& path) override;

private:
    RaceWindowFrame* mFrame = nullptr;
};
