#pragma once

#include "core/core_export.h"
#include "System/FCString.h"

#include <QString>

class QTextStream;

// The element writers of every XML document: one element per line, indented by one tab
// per open element, each line ended by a single line feed. The depth is one counter for
// the whole process, so only one document is written at a time.

// The current nesting depth; a document writer sets it to 0 when it begins.
VALTOR_CORE_EXPORT int xmlDepth();
VALTOR_CORE_EXPORT void xmlSetDepth(int depth);

// As many tabs as the depth; empty at 0 or below.
VALTOR_CORE_EXPORT FCString xmlIndent();
// The text with "&", ">" and "<" escaped, tabs and line feeds as character references and
// every character above 127 as a decimal reference; characters XML cannot hold (most
// control characters, lone surrogates) become the replacement character.
VALTOR_CORE_EXPORT FCString xmlEscape(const QString& text);
VALTOR_CORE_EXPORT const char* xmlBoolText(bool value);

VALTOR_CORE_EXPORT void startXMLElement(QTextStream& stream, const char* name);
VALTOR_CORE_EXPORT void startXMLElement(QTextStream& stream, const QString& name);
VALTOR_CORE_EXPORT void endXMLElement(QTextStream& stream, const char* name);
VALTOR_CORE_EXPORT void endXMLElement(QTextStream& stream, const QString& name);

// Text values are escaped; an int is written in decimal, a float as printf's "%g".
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const char* name, const QString& value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const char* name, const FCString& value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const char* name, const char* value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const char* name, int value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const char* name, float value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const QString& name, const QString& value);
VALTOR_CORE_EXPORT void writeXMLElement(QTextStream& stream, const QString& name, int value);

// An empty element with the attributes name and value, both escaped with their quotation marks.
VALTOR_CORE_EXPORT void writeXMLNameValue(QTextStream& stream, const char* tag, const QString& name, const QString& value);
VALTOR_CORE_EXPORT void writeXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value);
// The start of such an element holding others; endXMLElement closes it.
VALTOR_CORE_EXPORT void startXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value);
