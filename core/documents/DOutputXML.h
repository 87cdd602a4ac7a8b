#pragma once

#include "core/core_export.h"
#include "System/FCString.h"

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
VALTOR_CORE_EXPORT void writeXMLPrologue(QTextStream& stream, const FCString& styleSheet, bool declaration);

// Characters and monsters: a whole document, or with composite set the root element alone
// for a generator's composite document; number 0 writes no number element.
VALTOR_CORE_EXPORT void writeCharacterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number,
                                          bool composite);
VALTOR_CORE_EXPORT void writeMonsterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number,
                                        bool composite);
// The body shared by both and by companions: position -2 and no owner for the document's own
// creature; with the owner, position 0 for his familiar (whose hit dice, saves and skills come
// from him) and a positive one for any other animal.
VALTOR_CORE_EXPORT void writeCharacterBodyXML(DCharacter* character, QTextStream& stream, bool sortSpells, int position,
                                              DCharacter* owner);

// The body's features, combat and skills sections.
VALTOR_CORE_EXPORT void writeFeaturesXML(DCharacter* character, QTextStream& stream);
VALTOR_CORE_EXPORT void writeCombatXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner);
VALTOR_CORE_EXPORT void writeWeaponsXML(DCharacter* character, QTextStream& stream);
VALTOR_CORE_EXPORT void writeItemHelpXML(QTextStream& stream, DItem* item);
VALTOR_CORE_EXPORT void writeSkillsXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner);

// The body's spell sections.
VALTOR_CORE_EXPORT void writeSpellsXML(DCharacter* character, QTextStream& stream);
VALTOR_CORE_EXPORT void writeSpellListsXML(DCharacter* character, QTextStream& stream, bool sortSpells);
// The items, spells, load, languages, money, game master's and variables sections.
VALTOR_CORE_EXPORT void writeCharacterPossessionsXML(DCharacter* character, QTextStream& stream, bool sortSpells);

// A treasure hoard; with composite set the root element alone.
VALTOR_CORE_EXPORT void writeTreasureXML(DTreasure* treasure, QTextStream& stream, const FCString& styleSheet, bool composite);
// The dice panel's roll sets: each top-level row is a set, the rows below it its rolls.
VALTOR_CORE_EXPORT void writeRollListsXML(QTreeWidget* list, QTextStream& stream, const FCString& styleSheet);
// A random table inside a tables root.
VALTOR_CORE_EXPORT void writeTablesXML(DTable* table, QTextStream& stream, const FCString& styleSheet);
