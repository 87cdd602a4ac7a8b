#pragma once

#include "generator/generator_export.h"
#include "generator/MonsterFrameBase.h"

#include <QPointer>

class CharWindow;
class DCharacter;
class MonsterRaceItem;
class QTreeWidgetItem;

// Every monster document of the loaded source sets as a tree grouped by the comma-separated
// parts of the names; the chosen monster advanced to the chosen hit dice for its stat block
// and in a character window.
class VALTOR_GENERATOR_EXPORT MonsterFrame : public MonsterFrameBase
{
    Q_OBJECT

public:
    explicit MonsterFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~MonsterFrame() override;

    QObject* qObject() { return this; }
    void UpdateStatblock();
    // The window that holds the monster of the last stat block (never shown), or null.
    CharWindow* StatBlockWindow() const;

public slots:
    void itemSelected(QTreeWidgetItem* item);
    void tabSelected(QWidget* page);
    void Jump();
    void slotPrintButton();

protected:
    void FillList();
    MonsterRaceItem* insertName(const QString& name);

private:
    // The access path of the selected leaf's document; empty for none.
    QString SelectedPath() const;
    // The window's monster advanced to the chosen hit dice; false when it has no monster
    // with a race and race class to advance or show.
    bool AdvanceMonster(CharWindow* window);
    void DropHiddenWindow();

    // Guarded: the window may go before the panel does.
    QPointer<CharWindow> mHiddenWindow;
};
