#pragma once

#include "core/core_export.h"
#include "System/FCFileManager.h"
#include "System/FCString.h"

#include <QString>
#include <functional>
#include <memory>

class DCharacter;
class DTable;
class DTreasure;
class QDialog;
class QTextStream;
class QTreeWidget;

// The one way a document leaves the program: characters, monsters, treasure, random tables
// and the dice panel's roll lists as XML, turned into HTML or text by the style sheets of
// the installation's "xml" folder (one folder per kind), shown for print and print preview,
// and the composite documents of the generator panels.
//
// Intermediate files (the XML, the page, the text block) get a unique name per call in the
// user's cache folder and are removed when the call is done (those of a killed program at the
// next start, by the record of saves in progress); a file the caller names is
// replaced only when it was written whole. Everything is UTF-8.
class VALTOR_CORE_EXPORT DOutput
{
public:
    DOutput() = delete;

    // Kind folders below "xml", with their leading slash.
    static constexpr const char* kCharacterFolder = "/Character";
    static constexpr const char* kMonsterFolder = "/Monster";
    static constexpr const char* kTreasureFolder = "/Treasure";
    static constexpr const char* kTableFolder = "/Table";
    static constexpr const char* kRollFolder = "/Roll";
    // The style sheets the program itself asks for.
    static constexpr const char* kStatBlockStyleSheet = "Stat Block.xsl";
    static constexpr const char* kCompositeStyleSheet = "Generated";

    // The kind folder of a character: "/Monster" for a monster, else "/Character".
    static const char* GetKindFolder(const DCharacter* character);
    // Where a kind's style sheets are: installation folder + "/xml" + kind folder.
    static FCString GetStyleFolder(const char* kindFolder);
    // The kind's folder in the user's cache, made when missing; empty when it cannot be made.
    static FCString GetCacheFolder(const char* kindFolder);
    // A new empty file of a name no other call gets, in the kind's cache folder, for the
    // caller to fill; removed with the object, and a killed program's at the next start. Null
    // when none could be made. extension without its dot.
    static std::unique_ptr<FCFileManager::ScratchFile> MakeTemporaryFile(const char* kindFolder, const char* extension);

    // The document's XML at path, naming the style sheet (a null name names none). False,
    // with any old file left as it was and the system's reason in error, when it could not be
    // written whole.
    static bool ExportToXML(DCharacter* character, const FCString& path, const FCString& styleSheet, QString* error = nullptr);
    static bool ExportToXML(DTreasure* treasure, const FCString& path, const FCString& styleSheet, QString* error = nullptr);
    static bool ExportToXML(DTable* table, const FCString& path, const FCString& styleSheet, QString* error = nullptr);
    static bool ExportToXML(QTreeWidget* rollLists, const FCString& path, const FCString& styleSheet, QString* error = nullptr);

    // The document turned into HTML at path by the kind's style sheet of that name. False,
    // with any old file left as it was and the reason in error, when the export or the
    // transformation failed.
    static bool ExportToHTML(DCharacter* character, const FCString& path, const FCString& styleSheet, QString* error = nullptr);
    static bool ExportToHTML(DTreasure* treasure, const FCString& path, const FCString& styleSheet, QString* error = nullptr);
    static bool ExportToHTML(DTable* table, const FCString& path, const FCString& styleSheet, QString* error = nullptr);

    // The document's page through the style sheet, printed (a print dialog first) or shown in
    // a print preview. False when the page could not be made or printing failed or was
    // cancelled.
    static bool Print(DCharacter* character, const FCString& styleSheet, bool preview, const QString& documentName = QString());
    static bool Print(DTreasure* treasure, const FCString& styleSheet, bool preview, const QString& documentName = QString());
    static bool Print(DTable* table, const FCString& styleSheet, bool preview, const QString& documentName = QString());
    static bool Preview(DCharacter* character, const FCString& styleSheet) { return Print(character, styleSheet, true); }
    static bool Preview(DTreasure* treasure, const FCString& styleSheet) { return Print(treasure, styleSheet, true); }
    static bool Preview(DTable* table, const FCString& styleSheet) { return Print(table, styleSheet, true); }
    // A page made of the text between "<html>" and "</html>", printed or previewed; kindFolder
    // is a kind folder's name without its slash ("Character", "Roll" ...), whose style folder
    // relative pictures are found from.
    static bool Print(const QString& page, const char* kindFolder, bool preview);

    // The document's stat block through the kind's "Stat Block.xsl", as text. False, with
    // text left as it was, when the export or the transformation failed.
    static bool ExportToText(DCharacter* character, QString& text);
    static bool ExportToText(DTreasure* treasure, QString& text);
    static bool ExportToText(DTable* table, QString& text);
    static bool ExportToText(QTreeWidget* rollLists, QString& text);

    // The composite document of a generator panel, written by the caller onto a stream of its
    // own (a file from MakeTemporaryPath): start, entries in the caller's order, end.
    static void ExportToCompositeStart(QTextStream& stream);
    // A text entry; number 0 writes no number element.
    static void ExportToComposite(const FCString& text, int order, QTextStream& stream, int number);
    static void ExportToComposite(DCharacter* character, QTextStream& stream, int count);
    static void ExportToComposite(DTreasure* treasure, QTextStream& stream);
    static void ExportToCompositeEnd(QTextStream& stream);
    // The composite document at xmlPath turned into text by the style sheet "Generated" of
    // installation folder + "/xml" + kindFolder (appended as given, so with its slash).
    static bool ExportToCompositeTransform(const FCString& kindFolder, const FCString& xmlPath, QString& text);

    // XML and an XSL style sheet into the output file, which is replaced only by a complete
    // result: a failure leaves any old output as it was, returns false and says why in error.
    static bool doTransform(const FCString& xmlPath, const FCString& outputPath, const FCString& styleSheetPath,
                            QString* error = nullptr);
    // A style sheet read and compiled once, for many documents held in memory (a generator's
    // rows); it keeps the sheet as it was when made. Make it on one thread; toText may then
    // run on several threads at once while the transformer lives.
    class Transformer
    {
    public:
        explicit Transformer(const FCString& styleSheetPath);
        ~Transformer();
        Transformer(const Transformer&) = delete;
        Transformer& operator=(const Transformer&) = delete;

        // False when the style sheet could not be compiled; toText then says why.
        bool isValid() const { return mStyle != nullptr; }
        // The XML (UTF-8) through the style sheet, as text. False, with text left as it was and
        // the reason in error, when the document does not parse or the transformation failed.
        bool toText(const QByteArray& xml, QString& text, QString* error = nullptr) const;

    private:
        FCString mStyleSheetPath;
        QByteArray mUrl;
        std::shared_ptr<const void> mStyle;
        QString mError;
    };
    // The style sheet of a generator's composite documents: installation folder + "/xml" +
    // kindFolder (appended as given, so with its slash) + "/Generated".
    static FCString GetCompositeStyleSheet(const FCString& kindFolder);

    // The HTML page at htmlPath printed (preview false: a print dialog, then the printer) or
    // shown in a print preview. Relative pictures are found from resourceFolder, by default
    // the page's folder. False when the page cannot be read, printing fails or is cancelled,
    // or no GUI application runs.
    // documentName: the printed file's name proposed in the user's documents folder.
    static bool doDisplay(const FCString& htmlPath, bool preview, const FCString& resourceFolder = FCString(),
                          const QString& documentName = QString());

    // How the print and preview dialogs run: exec() unless set. Tests answer them here
    // without a modal loop; an empty runner restores exec().
    using DialogRunner = std::function<int(QDialog& dialog)>;
    static void SetDialogRunner(DialogRunner runner);
};
