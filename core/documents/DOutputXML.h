#pragma once

#include "FCString.h"

class DCharacter;
class DItem;
class DTable;
class DTreasure;
class QTextStream;
class QTreeWidget;
class FCObject;
template <class T> class FCPointerSet;
class DChosenSkill;

// The document writers of the XML export. The element names, their order and the value
// formats are read by the style sheets of the installation's "xml" folders, so they are a
// file format. Every writer goes through the element writers of DXMLWriter.h.

// The version every document names.
inline constexpr const char* kXMLVersionText = "1.5.0";

// The prologue of a document: unless embedded, the declaration and, when a style sheet is
// named (a null name is none, an empty one is given), its instruction; then an empty line.
void writeXMLPrologue(QTextStream& stream, const FCString& styleSheet, bool declaration);

// Characters and monsters: a whole document, or with composite set the root element alone
// for a generator's composite document; number 0 writes no number element.
void writeCharacterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number,
                       bool composite);
void writeMonsterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number,
                     bool composite);
// The body shared by both and by companions: position -2 and no owner for the document's own
// creature; with the owner, position 0 for his familiar (whose hit dice, saves and skills come
// from him) and a positive one for any other animal.
void writeCharacterBodyXML(DCharacter* character, QTextStream& stream, bool sortSpells, int position,
                           DCharacter* owner);

// The body's features, combat and skills sections.
void writeFeaturesXML(DCharacter* character, QTextStream& stream);
void writeCombatXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner);
void writeWeaponsXML(DCharacter* character, QTextStream& stream);
void writeItemHelpXML(QTextStream& stream, DItem* item);
void writeSkillsXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner);

// The body's spell sections.
void writeSpellsXML(DCharacter* character, QTextStream& stream);
void writeSpellListsXML(DCharacter* character, QTextStream& stream, bool sortSpells);
// The items, spells, load, languages, money, game master's and variables sections.
void writeCharacterPossessionsXML(DCharacter* character, QTextStream& stream, bool sortSpells);

// A treasure hoard; with composite set the root element alone.
void writeTreasureXML(DTreasure* treasure, QTextStream& stream, const FCString& styleSheet, bool composite);
// The dice panel's roll sets: each top-level row is a set, the rows below it its rolls.
void writeRollListsXML(QTreeWidget* list, QTextStream& stream, const FCString& styleSheet);
// A random table inside a tables root.
void writeTablesXML(DTable* table, QTextStream& stream, const FCString& styleSheet);
