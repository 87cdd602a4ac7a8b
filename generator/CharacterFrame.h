#pragma once

#include "generator/generator_export.h"
#include "generator/CharacterFrameBase.h"
#include "System/FCString.h"

class DCharacter;
class DTable;
class QTreeWidgetItem;

// Random non-player characters by alignment, class, race and level: each Generate adds a
// row (or counts an identical one up); a row becomes a character, from the pre-built
// documents, only for the stat block and for Jump.
class VALTOR_GENERATOR_EXPORT CharacterFrame : public CharacterFrameBase
{
    Q_OBJECT

public:
    explicit CharacterFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~CharacterFrame() override;

    QObject* qObject() { return this; }
    // Builds every row's character into the stat block; past the progress delay a dialog shows
    // how far it got and offers Cancel.
    void UpdateStatblock();
    // How long the stat block builds before its progress dialog shows (tests show it at once).
    static void SetProgressDelay(int milliseconds);

    // The word of an alignment text: "Good", else "Evil", else "Neutral" (letter case counts).
    static QString AlignmentWord(const QString& alignment);
    // The character document name of a race, class and level.
    static QString CharacterFileName(const QString& race, const QString& className, int level);

public slots:
    void itemSelected(QTreeWidgetItem* item);
    void tabSelected(QWidget* page);
    void Generate();
    void Jump();
    void randomClassCheck(bool on);
    void randomRaceCheck(bool on);
    void randomAlignmentCheck(bool on);
    void slotPrintButton();

protected:
    void FillFields();
    // One roll of the table, nested tables followed; empty without a table or past the depth.
    FCString Generate(DTable* table, int depth);
    // The row's character (one reference for the caller), or null after telling why.
    DCharacter* decodeItem(QTreeWidgetItem* row);

private:
    static int sProgressDelay;

    // The roll of the named table; missing tells with the warning's caption, or not at all
    // when empty. found says whether the table was there and loaded.
    FCString RollNamedTable(const QString& name, const QString& missingCaption, bool* found = nullptr);
};
