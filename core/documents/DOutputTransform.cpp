// The XSL transformation (libxslt) and the display of a page for print and print preview
// (Qt PrintSupport, the page in a QTextDocument).

#include "core/documents/DOutput.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCReport.h"
#include "System/UIFileDialog.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringConverter>
#include <QTextDocument>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <libxslt/documents.h>

#include <cstdarg>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

// Documents and style sheets larger than this are refused rather than read whole.
constexpr qint64 kMaxInputBytes = 64 * 1024 * 1024;

DOutput::DialogRunner& Runner()
{
    static DOutput::DialogRunner runner;
    return runner;
}

int RunDialog(QDialog& dialog)
{
    const DOutput::DialogRunner& runner = Runner();
    return runner ? runner(dialog) : dialog.exec();
}

// The messages libxml2 and libxslt raise during one compilation or transformation, collected
// instead of going to stderr. Several threads may transform at once: libxml2's handler is the
// calling thread's own, libxslt's process-wide one is set once and hands each message to the
// collector of the thread that raised it, and a transformation's messages go to its context.
class ErrorCollector
{
public:
    ErrorCollector() : mOuter(sCurrent)
    {
        sCurrent = this;
        xmlSetGenericErrorFunc(this, &ErrorCollector::Collect);
    }
    ~ErrorCollector()
    {
        sCurrent = mOuter;
        if (mOuter != nullptr)
            xmlSetGenericErrorFunc(mOuter, &ErrorCollector::Collect);
        else
            xmlSetGenericErrorFunc(nullptr, nullptr);
    }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    QString text() const { return mText.trimmed(); }
    void add(const QString& text) { mText += text + QLatin1Char('\n'); }
    // The transformation's own messages (xsl:message, run-time errors) come here.
    void attach(xsltTransformContext* context) { xsltSetTransformErrorFunc(context, this, &ErrorCollector::Collect); }

    static void Collect(void* context, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        static_cast<ErrorCollector*>(context)->append(format, arguments);
        va_end(arguments);
    }
    // libxslt's process-wide handler: the message belongs to whoever collects on this thread.
    static void CollectOnThisThread(void*, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        if (sCurrent != nullptr)
            sCurrent->append(format, arguments);
        else
            std::vfprintf(stderr, format, arguments);
        va_end(arguments);
    }

private:
    void append(const char* format, va_list arguments)
    {
        char buffer[1024];
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        // Messages come in pieces; a long text simply stops at the buffer's end.
        mText += QString::fromUtf8(buffer);
    }

    static thread_local ErrorCollector* sCurrent;
    ErrorCollector* mOuter;
    QString mText;
};

thread_local ErrorCollector* ErrorCollector::sCurrent = nullptr;

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StyleFree
{
    void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};
struct ContextFree
{
    void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
struct PrefsFree
{
    void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// A regular file read whole; a pipe or a device would hold the program up for good.
bool ReadInput(const QString& path, QByteArray& bytes, ErrorCollector& errors)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        errors.add(QStringLiteral("No such file: %1").arg(path));
        return false;
    }
    if (info.st_size > kMaxInputBytes) {
        errors.add(QStringLiteral("File too large: %1").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.add(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        errors.add(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// The document at path, parsed without network access; its URL lets relative includes and
// document() calls resolve from its folder.
DocPtr ParseFile(const QString& path, int options, ErrorCollector& errors)
{
    QByteArray bytes;
    if (!ReadInput(path, bytes, errors))
        return nullptr;
    const QByteArray url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    xmlDoc* doc = xmlReadMemory(bytes.constData(), int(bytes.size()), url.constData(), nullptr, options | XML_PARSE_NONET);
    if (doc == nullptr)
        errors.add(QStringLiteral("%1 does not parse").arg(path));
    return DocPtr(doc);
}

void InitializeOnce()
{
    static const bool initialized = [] {
        xmlInitParser();
        xsltInit();
        xsltSetGenericErrorFunc(nullptr, &ErrorCollector::CollectOnThisThread);
        return true;
    }();
    Q_UNUSED(initialized);
}

QString UrlOf(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// A compiled style sheet with the bytes of every file it was compiled from (the sheet, its
// includes and imports): it stays good only while each of them reads the same.
struct CompiledStyle
{
    ~CompiledStyle() { xsltFreeStylesheet(style); }
    xsltStylesheet* style = nullptr;
    std::vector<std::pair<QString, QByteArray>> sources;

    bool current() const
    {
        for (const auto& [path, bytes] : sources) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size() || file.readAll() != bytes)
                return false;
        }
        return true;
    }
};

// The sheets compiled so far, by absolute path. Compiling takes far longer than the
// transformation of one stat block, and the generators transform one per row.
std::mutex& StyleGate()
{
    static std::mutex gate;
    return gate;
}
std::map<QString, std::shared_ptr<const CompiledStyle>>& StyleCache()
{
    // Kept to the end: the sheets are freed with the process, not after libxml2's own cleanup.
    static auto* cache = new std::map<QString, std::shared_ptr<const CompiledStyle>>;
    return *cache;
}

// Records the bytes of each include and import as the compiler loads it. The bytes are read
// before the loader reads the file, so a change in between only makes the next call compile anew.
// The loader is process-wide while a sheet compiles; a transformation on another thread that
// loads a document meanwhile passes straight through.
const xsltDocLoaderFunc gDefaultLoader = xsltDocDefaultLoader;
thread_local std::vector<std::pair<QString, QByteArray>>* gLoading = nullptr;

xmlDocPtr RecordingLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* context, xsltLoadType type)
{
    if (gLoading != nullptr && type != XSLT_LOAD_DOCUMENT) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(uri));
        const QUrl url(name);
        const QString path = url.isLocalFile() ? url.toLocalFile() : name;
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        gLoading->emplace_back(path, bytes);
    }
    return gDefaultLoader(uri, dict, options, context, type);
}

// The style sheet at path, compiled once and again only when one of its files changed; null
// with the reason in errors when it cannot be read or compiled.
std::shared_ptr<const CompiledStyle> LoadStyle(const QString& path, ErrorCollector& errors)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    std::lock_guard<std::mutex> lock(StyleGate());
    auto& cache = StyleCache();
    const auto found = cache.find(key);
    if (found != cache.end()) {
        if (found->second->current())
            return found->second;
        cache.erase(found);
    }

    QByteArray bytes;
    if (!ReadInput(path, bytes, errors))
        return nullptr;
    const QByteArray url = UrlOf(path).toUtf8();
    DocPtr styleDoc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), url.constData(), nullptr, XSLT_PARSE_OPTIONS | XML_PARSE_NONET));
    if (!styleDoc) {
        errors.add(QStringLiteral("%1 does not parse").arg(path));
        return nullptr;
    }
    auto compiled = std::make_shared<CompiledStyle>();
    compiled->sources.emplace_back(key, bytes);
    gLoading = &compiled->sources;
    xsltSetLoaderFunc(&RecordingLoader);
    // On success the style sheet owns its document.
    compiled->style = xsltParseStylesheetDoc(styleDoc.get());
    xsltSetLoaderFunc(gDefaultLoader);
    gLoading = nullptr;
    if (compiled->style == nullptr) {
        errors.add(QStringLiteral("%1 is no XSL style sheet").arg(path));
        return nullptr;
    }
    styleDoc.release();
    if (compiled->style->errors > 0) {
        errors.add(QStringLiteral("%1 has errors").arg(path));
        return nullptr;
    }
    cache[key] = compiled;
    return compiled;
}

// The source through the style sheet, as the bytes its output method writes.
bool Apply(const CompiledStyle& compiled, xmlDoc* source, const QString& sourceName, QByteArray& bytes, ErrorCollector& errors)
{
    // A style sheet may read files beside it, but neither write files nor reach the network.
    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(compiled.style, source));
    if (!prefs || !context) {
        errors.add(QStringLiteral("Out of memory"));
        return false;
    }
    errors.attach(context.get());
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(prefs.get(), context.get());

    DocPtr result(xsltApplyStylesheetUser(compiled.style, source, nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK) {
        errors.add(QStringLiteral("The transformation of %1 failed").arg(sourceName));
        return false;
    }

    xmlChar* buffer = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&buffer, &length, result.get(), compiled.style) != 0) {
        xmlFree(buffer);
        errors.add(QStringLiteral("The result of %1 could not be written").arg(sourceName));
        return false;
    }
    bytes = QByteArray(reinterpret_cast<const char*>(buffer), buffer != nullptr ? length : 0);
    xmlFree(buffer);
    return true;
}

} // namespace

DOutput::Transformer::Transformer(const FCString& styleSheetPath)
    : mStyleSheetPath(styleSheetPath)
      // Relative names in the document resolve from the style sheet's folder, where the
      // document would lie as a file.
      ,
      mUrl(UrlOf(styleSheetPath).toUtf8())
{
    InitializeOnce();
    ErrorCollector errors;
    mStyle = LoadStyle(styleSheetPath, errors);
    mError = errors.text();
}

DOutput::Transformer::~Transformer() = default;

bool DOutput::Transformer::toText(const QByteArray& xml, QString& text, QString* error) const
{
    ErrorCollector errors;
    const auto fail = [&errors, error]() {
        if (error != nullptr)
            *error = errors.text();
        return false;
    };
    const auto* style = static_cast<const CompiledStyle*>(mStyle.get());
    if (style == nullptr) {
        errors.add(mError);
        return fail();
    }
    DocPtr source(xmlReadMemory(xml.constData(), int(xml.size()), mUrl.constData(), nullptr, XML_PARSE_NONET));
    if (!source) {
        errors.add(QStringLiteral("The document for %1 does not parse").arg(mStyleSheetPath));
        return fail();
    }
    QByteArray bytes;
    if (!Apply(*style, source.get(), QStringLiteral("the document for %1").arg(mStyleSheetPath), bytes, errors))
        return fail();
    text = QString::fromUtf8(bytes);
    if (error != nullptr)
        error->clear();
    return true;
}

namespace {

// A PDF file the printer writes itself is not checked: a full disk leaves the old file cut
// short and the print counted as done. The file is made in memory instead, with the printer's
// page settings, and saved as every document is: beside the old file, which it replaces only
// once written whole. False, with the system's reason told, when it could not be.
bool PrintToFile(const QTextDocument& document, QPrinter& printer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setPageRanges(printer.pageRanges());
        document.print(&writer);
    }
    const QString path = printer.outputFileName();
    QString reason;
    if (FCFileManager::SaveFile(path, buffer.data(), &reason))
        return true;
    FCReport::Warning(nullptr, QStringLiteral("Print"), QStringLiteral("Couldn't print to %1\n\n%2").arg(path, reason));
    return false;
}

// The page onto the printer, or into the PDF file it names. A preview draws its pages on a
// stand-in engine of the printer, which writes no file.
bool PrintPage(const QTextDocument& document, QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine != nullptr &&
        engine->type() == QPaintEngine::Pdf)
        return PrintToFile(document, printer);
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace

void DOutput::SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

bool DOutput::doTransform(const FCString& xmlPath, const FCString& outputPath, const FCString& styleSheetPath, QString* error)
{
    InitializeOnce();
    ErrorCollector errors;
    const auto fail = [&errors, error](const QString& reason) {
        if (!reason.isEmpty())
            errors.add(reason);
        if (error != nullptr)
            *error = errors.text();
        return false;
    };

    const std::shared_ptr<const CompiledStyle> style = LoadStyle(styleSheetPath, errors);
    if (!style)
        return fail(QString());
    DocPtr source = ParseFile(xmlPath, 0, errors);
    if (!source)
        return fail(QString());
    QByteArray bytes;
    if (!Apply(*style, source.get(), xmlPath, bytes, errors))
        return fail(QString());

    QString reason;
    if (!FCFileManager::SaveFile(outputPath, bytes, &reason))
        return fail(QStringLiteral("%1: %2").arg(outputPath, reason));
    if (error != nullptr)
        error->clear();
    return true;
}

bool DOutput::doDisplay(const FCString& htmlPath, bool preview, const FCString& resourceFolder, const QString& documentName)
{
    // Fonts and printers need the GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    ErrorCollector ignored;
    QByteArray bytes;
    if (!ReadInput(htmlPath, bytes, ignored))
        return false;
    const QStringConverter::Encoding encoding = QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    const QString html = decoder.decode(bytes);

    const QString folder = resourceFolder.isEmpty() ? QFileInfo(htmlPath).absolutePath() : QString(resourceFolder);
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    document.setHtml(html);

    QPrinter printer(QPrinter::HighResolution);
    if (!documentName.isEmpty()) {
        printer.setDocName(documentName);
        // Without a printer the dialog prints to a file: proposed under the document's name in
        // the user's documents folder, where Save and Export put his documents, not as print.pdf
        // wherever the program started. Made again as his folders are made: his alone.
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            QString folder = DOptions::GetUserDataPath();
            if (!FCFileManager::MakeUserFolder(folder))
                folder = QDir::homePath();
            const QString file = UIFileDialog::SafeFileName(documentName, QStringLiteral("pdf"));
            if (!file.isEmpty())
                printer.setOutputFileName(folder + QLatin1Char('/') + file);
        }
    }
    if (preview) {
        bool written = true;
        QPrintPreviewDialog dialog(&printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&document, &written](QPrinter* target) { written = PrintPage(document, *target) && written; });
        RunDialog(dialog);
        return written && printer.printerState() != QPrinter::Error;
    }
    QPrintDialog dialog(&printer);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    return PrintPage(document, printer);
}
