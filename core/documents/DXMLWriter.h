#pragma once

#include "FCString.h"

#include <QString>

class QTextStream;

// The element writers of every XML document: one element per line, indented by one tab
// per open element, each line ended by a single line feed. The depth is one counter for
// the whole process, so only one document is written at a time.

// The current nesting depth; a document writer sets it to 0 when it begins.
int xmlDepth();
void xmlSetDepth(int depth);

// As many tabs as the depth; empty at 0 or below.
FCString xmlIndent();
// The text with "&", ">" and "<" escaped, tabs and line feeds as character references and
// every character above 127 as a decimal reference; characters XML cannot hold (most
// control characters, lone surrogates) become the replacement character.
FCString xmlEscape(const QString& text);
const char* xmlBoolText(bool value);

void startXMLElement(QTextStream& stream, const char* name);
void startXMLElement(QTextStream& stream, const QString& name);
void endXMLElement(QTextStream& stream, const char* name);
void endXMLElement(QTextStream& stream, const QString& name);

// Text values are escaped; an int is written in decimal, a float as printf's "%g".
void writeXMLElement(QTextStream& stream, const char* name, const QString& value);
void writeXMLElement(QTextStream& stream, const char* name, const FCString& value);
void writeXMLElement(QTextStream& stream, const char* name, const char* value);
void writeXMLElement(QTextStream& stream, const char* name, int value);
void writeXMLElement(QTextStream& stream, const char* name, float value);
void writeXMLElement(QTextStream& stream, const QString& name, const QString& value);
void writeXMLElement(QTextStream& stream, const QString& name, int value);

// An empty element with the attributes name and value, both escaped with their quotation marks.
void writeXMLNameValue(QTextStream& stream, const char* tag, const QString& name, const QString& value);
void writeXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value);
