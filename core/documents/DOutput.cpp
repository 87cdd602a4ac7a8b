// The output service: which files are used, in which folder, and in which order the steps
// of an export, a transformation and a print run.

#include "core/documents/DOutput.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "core/character/DCharacter.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTable.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DXMLWriter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>
#include <memory>
#include <vector>

namespace {

using Writer = std::function<void(QTextStream& stream, const FCString& styleSheet)>;

// The intermediate files of one call, removed when the call is done (a killed call's at the
// next start).
class TemporaryFiles
{
public:
    // Empty when no file could be made.
    FCString make(const char* kindFolder, const char* extension)
    {
        std::unique_ptr<FCFileManager::ScratchFile> file = DOutput::MakeTemporaryFile(kindFolder, extension);
        if (file == nullptr)
            return FCString();
        // The scratch file is owned here until this TemporaryFiles object goes out of scope at the
        // end of the public call. A path returned by make is good only that long, so the display
        // or read of that file has to happen inside the same call.
        mFiles.push_back(std::move(file));
        return FCString(mFiles.back()->path());
    }

private:
    // Each file object is held by unique_ptr, so when the vector grows and moves its entries,
    // every file object stays where it is and keeps its path.
    std::vector<std::unique_ptr<FCFileManager::ScratchFile>> mFiles;
};

// The writer's text, UTF-8.
QByteArray WriteXML(const FCString& styleSheet, const Writer& write)
{
    QByteArray bytes;
    // The stream writes into the byte array in memory, so no file is touched while the writer
    // runs.
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setEncoding(QStringConverter::Utf8);
    write(stream, styleSheet);
    // Pushes the stream's buffered text into bytes before they are returned. Without it, the end
    // of the document could be missing from the result.
    stream.flush();
    return bytes;
}

// The writer's text, UTF-8, into a file that replaces the old one only when written whole.
bool WriteXMLFile(const FCString& path, const FCString& styleSheet, const Writer& write, QString* error = nullptr)
{
    // The whole document is built in memory first, so a writer that stops part way never reaches
    // the file at path.
    return FCFileManager::SaveFile(path, WriteXML(styleSheet, write), error);
}

// Reads the whole file as UTF-8. text is changed only when the open and the read both succeed;
// otherwise it returns false and leaves text as it was.
bool ReadText(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

// The document through the kind's style sheet into a file of the caller (target) or, when
// target is null, into a new intermediate file of the given extension.
bool Transform(const char* kindFolder, const FCString& styleSheet, const Writer& write, TemporaryFiles& files,
               const FCString& target, const char* extension, FCString* output, QString* error = nullptr)
{
    // The XML always goes through an intermediate file, because doTransform takes paths, not data.
    const FCString xmlPath = files.make(kindFolder, "xml");
    if (xmlPath.isEmpty()) {
        if (error != nullptr)
            *error = QStringLiteral("No intermediate file could be made in %1.").arg(DOutput::GetCacheFolder(kindFolder));
        return false;
    }
    if (!WriteXMLFile(xmlPath, styleSheet, write, error))
        return false;
    FCString outputPath = target;
    // Only a null target asks for a fresh intermediate file. A target that is empty but not null
    // is passed on to doTransform as given.
    if (outputPath.isNull()) {
        outputPath = files.make(kindFolder, extension);
        if (outputPath.isEmpty())
            return false;
    }
    // output is set before the transformation runs, so the caller gets the path even when
    // doTransform then fails.
    if (output != nullptr)
        *output = outputPath;
    // The sheet is looked up by name in the kind's style folder. For example, kind "/Treasure" and
    // sheet "List.xsl" give <installation>/xml/Treasure/List.xsl.
    const FCString styleSheetPath(DOutput::GetStyleFolder(kindFolder) + QLatin1Char('/') + styleSheet);
    return DOutput::doTransform(xmlPath, outputPath, styleSheetPath, error);
}

bool ExportHTML(const char* kindFolder, const FCString& path, const FCString& styleSheet, const Writer& write, QString* error)
{
    TemporaryFiles files;
    // The HTML is written straight to the caller's path. Only the XML is an intermediate file, and
    // it is removed when files goes out of scope on return.
    return Transform(kindFolder, styleSheet, write, files, path, nullptr, nullptr, error);
}

bool PrintDocument(const char* kindFolder, const FCString& styleSheet, bool preview, const Writer& write,
                   const QString& documentName)
{
    TemporaryFiles files;
    FCString page;
    // A page that could not be made is not shown.
    if (!Transform(kindFolder, styleSheet, write, files, FCString(), "html", &page))
        return false;
    // The style folder is the resource folder, so relative pictures in the page are found next to
    // the installation's style sheets rather than in the cache folder where the page sits.
    return DOutput::doDisplay(page, preview, DOutput::GetStyleFolder(kindFolder), documentName);
}

// The stat block is made in memory: no file between the writer, the style sheet and the text.
bool ExportText(const char* kindFolder, const Writer& write, QString& text)
{
    // The stat block always uses this one fixed sheet. The writer is still given the sheet's name
    // for the document it writes.
    const FCString styleSheet(DOutput::kStatBlockStyleSheet);
    // A Transformer is built on every call, so each text export reads and compiles the sheet
    // again.
    const DOutput::Transformer transformer(FCString(DOutput::GetStyleFolder(kindFolder) + QLatin1Char('/') + styleSheet));
    // When the sheet did not compile, the function returns false and text is left as it was.
    if (!transformer.isValid())
        return false;
    return transformer.toText(WriteXML(styleSheet, write), text);
}

Writer CharacterWriter(DCharacter* character)
{
    // The lambda captures the raw pointer, so the character must outlive every call of the writer.
    // A null character makes the writer write nothing at all.
    return [character](QTextStream& stream, const FCString& styleSheet) {
        if (character == nullptr)
            return;
        // The monster flag picks the root element and the note layout. Number 0 means no number
        // element is written, and composite false means a standalone document.
        if (character->HasInfoFlag(DCharacter::kInfoMonster))
            writeMonsterXML(character, stream, styleSheet, 0, false);
        else
            writeCharacterXML(character, stream, styleSheet, 0, false);
    };
}

Writer TreasureWriter(DTreasure* treasure)
{
    return [treasure](QTextStream& stream, const FCString& styleSheet) { writeTreasureXML(treasure, stream, styleSheet, false); };
}

Writer TableWriter(DTable* table)
{
    return [table](QTextStream& stream, const FCString& styleSheet) { writeTablesXML(table, stream, styleSheet); };
}

Writer RollListsWriter(QTreeWidget* list)
{
    return [list](QTextStream& stream, const FCString& styleSheet) { writeRollListsXML(list, stream, styleSheet); };
}

} // namespace

const char* DOutput::GetKindFolder(const DCharacter* character)
{
    // A null character gets the character folder.
    return character != nullptr && character->HasInfoFlag(DCharacter::kInfoMonster) ? kMonsterFolder : kCharacterFolder;
}

FCString DOutput::GetStyleFolder(const char* kindFolder)
{
    // Kind folders carry their leading slash, so "/Monster" gives <installation>/xml/Monster.
    return FCString(DOptions::GetAppPath() + QStringLiteral("/xml") + QString::fromLatin1(kindFolder));
}

FCString DOutput::GetCacheFolder(const char* kindFolder)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // When the platform reports no cache location, the result is an empty folder, and every caller
    // treats that as failure.
    if (cache.isEmpty())
        return FCString();
    const QString folder = cache + QStringLiteral("/xml") + QString::fromLatin1(kindFolder);
    // Creates the folder, and any missing parents, when it does not exist yet. If that fails, the
    // result is empty.
    if (!FCFileManager::MakeUserFolder(folder))
        return FCString();
    return FCString(folder);
}

std::unique_ptr<FCFileManager::ScratchFile> DOutput::MakeTemporaryFile(const char* kindFolder, const char* extension)
{
    const FCString folder = GetCacheFolder(kindFolder);
    if (folder.isEmpty())
        return nullptr;
    auto file = std::make_unique<FCFileManager::ScratchFile>(folder, QString::fromLatin1(extension));
    // A scratch file with an empty path could not be made. It is turned into null, so callers have
    // only one thing to check.
    if (file->path().isEmpty())
        return nullptr;
    return file;
}

bool DOutput::ExportToXML(DCharacter* character, const FCString& path, const FCString& styleSheet, QString* error)
{
    // The sheet is only named in the XML, not applied, so this call needs no style folder at all.
    return WriteXMLFile(path, styleSheet, CharacterWriter(character), error);
}

bool DOutput::ExportToXML(DTreasure* treasure, const FCString& path, const FCString& styleSheet, QString* error)
{
    return WriteXMLFile(path, styleSheet, TreasureWriter(treasure), error);
}

bool DOutput::ExportToXML(DTable* table, const FCString& path, const FCString& styleSheet, QString* error)
{
    return WriteXMLFile(path, styleSheet, TableWriter(table), error);
}

bool DOutput::ExportToXML(QTreeWidget* rollLists, const FCString& path, const FCString& styleSheet, QString* error)
{
    return WriteXMLFile(path, styleSheet, RollListsWriter(rollLists), error);
}

bool DOutput::ExportToHTML(DCharacter* character, const FCString& path, const FCString& styleSheet, QString* error)
{
    // GetKindFolder looks at the same monster flag that CharacterWriter checks, so the style
    // folder and the document's root always match.
    return ExportHTML(GetKindFolder(character), path, styleSheet, CharacterWriter(character), error);
}

bool DOutput::ExportToHTML(DTreasure* treasure, const FCString& path, const FCString& styleSheet, QString* error)
{
    return ExportHTML(kTreasureFolder, path, styleSheet, TreasureWriter(treasure), error);
}

bool DOutput::ExportToHTML(DTable* table, const FCString& path, const FCString& styleSheet, QString* error)
{
    return ExportHTML(kTableFolder, path, styleSheet, TableWriter(table), error);
}

bool DOutput::Print(DCharacter* character, const FCString& styleSheet, bool preview, const QString& documentName)
{
    return PrintDocument(GetKindFolder(character), styleSheet, preview, CharacterWriter(character), documentName);
}

bool DOutput::Print(DTreasure* treasure, const FCString& styleSheet, bool preview, const QString& documentName)
{
    return PrintDocument(kTreasureFolder, styleSheet, preview, TreasureWriter(treasure), documentName);
}

bool DOutput::Print(DTable* table, const FCString& styleSheet, bool preview, const QString& documentName)
{
    return PrintDocument(kTableFolder, styleSheet, preview, TableWriter(table), documentName);
}

bool DOutput::Print(const QString& page, const char* kindFolder, bool preview)
{
    // The caller passes the folder name without a slash, and one is added here. For example,
    // "Roll" becomes "/Roll", which is the form that GetStyleFolder and the cache expect.
    const QByteArray folder = QByteArray("/") + kindFolder;
    TemporaryFiles files;
    const FCString path = files.make(folder.constData(), "html");
    if (path.isEmpty())
        return false;
    // The page text is wrapped exactly as given, with no escaping, so it must already be HTML.
    const QByteArray bytes = "<html>" + page.toUtf8() + "</html>";
    if (!FCFileManager::SaveFile(path, bytes))
        return false;
    return doDisplay(path, preview, GetStyleFolder(folder.constData()));
}

bool DOutput::ExportToText(DCharacter* character, QString& text)
{
    return ExportText(GetKindFolder(character), CharacterWriter(character), text);
}

bool DOutput::ExportToText(DTreasure* treasure, QString& text)
{
    return ExportText(kTreasureFolder, TreasureWriter(treasure), text);
}

bool DOutput::ExportToText(DTable* table, QString& text) { return ExportText(kTableFolder, TableWriter(table), text); }

bool DOutput::ExportToText(QTreeWidget* rollLists, QString& text)
{
    return ExportText(kRollFolder, RollListsWriter(rollLists), text);
}

void DOutput::ExportToCompositeStart(QTextStream& stream)
{
    // The declaration is written by hand because the stream belongs to the caller. Start, then the
    // entries, then End must all run on the same stream, or the "generated" element stays open.
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    startXMLElement(stream, "generated");
}

void DOutput::ExportToComposite(const FCString& text, int order, QTextStream& stream, int number)
{
    startXMLElement(stream, "string");
    writeXMLElement(stream, "name", text);
    writeXMLElement(stream, "order", order);
    if (number != 0)
        writeXMLElement(stream, "number", number);
    endXMLElement(stream, "string");
}

void DOutput::ExportToComposite(DCharacter* character, QTextStream& stream, int count)
{
    if (character == nullptr)
        return;
    // Composite entries pass an empty but not null sheet name, and composite true.
    const FCString none(QStringLiteral(""));
    if (character->HasInfoFlag(DCharacter::kInfoMonster))
        writeMonsterXML(character, stream, none, count, true);
    else
        writeCharacterXML(character, stream, none, count, true);
}

void DOutput::ExportToComposite(DTreasure* treasure, QTextStream& stream)
{
    writeTreasureXML(treasure, stream, FCString(QStringLiteral("")), true);
}

void DOutput::ExportToCompositeEnd(QTextStream& stream) { endXMLElement(stream, "generated"); }

FCString DOutput::GetCompositeStyleSheet(const FCString& kindFolder)
{
    // For example, kindFolder "/Monster" gives <installation>/xml/Monster/Generated.
    return FCString(DOptions::GetAppPath() + QStringLiteral("/xml") + kindFolder + QLatin1Char('/') +
                    QLatin1String(kCompositeStyleSheet));
}

bool DOutput::ExportToCompositeTransform(const FCString& kindFolder, const FCString& xmlPath, QString& text)
{
    const QString folder = DOptions::GetAppPath() + QStringLiteral("/xml") + kindFolder;
    // Only the last part of the style path names the cache subfolder. For example, "/Treasure"
    // gives the file name "Treasure", which becomes "/Treasure" again.
    const QByteArray cacheKind = QFileInfo(folder).fileName().toLatin1().prepend('/');
    TemporaryFiles files;
    const FCString block = files.make(cacheKind.constData(), "txt");
    if (block.isEmpty())
        return false;
    if (!doTransform(xmlPath, block, GetCompositeStyleSheet(kindFolder)))
        return false;
    // The text block is read before files goes out of scope and removes it.
    return ReadText(block, text);
}
