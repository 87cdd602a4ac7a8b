// The XSL transformation (libxslt) and the display of a page for print and print preview
// (Qt PrintSupport, the page in a QTextDocument).

#include "documents/DOutput.h"

#include "FCFileManager.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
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

#include <cstdarg>
#include <memory>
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

// The messages libxml2 and libxslt raise during one transformation, collected instead of
// going to stderr.
class ErrorCollector
{
public:
    ErrorCollector()
    {
        xmlSetGenericErrorFunc(this, &ErrorCollector::Collect);
        xsltSetGenericErrorFunc(this, &ErrorCollector::Collect);
    }
    ~ErrorCollector()
    {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    QString text() const { return mText.trimmed(); }
    void add(const QString& text) { mText += text + QLatin1Char('\n'); }

private:
    static void Collect(void* context, const char* format, ...)
    {
        char buffer[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        va_end(arguments);
        // Messages come in pieces; a long text simply stops at the buffer's end.
        static_cast<ErrorCollector*>(context)->mText += QString::fromUtf8(buffer);
    }

    QString mText;
};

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
        return true;
    }();
    Q_UNUSED(initialized);
}

} // namespace

void DOutput::SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

bool DOutput::doTransform(const FCString& xmlPath, const FCString& outputPath, const FCString& styleSheetPath,
                          QString* error)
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

    DocPtr styleDoc = ParseFile(styleSheetPath, XSLT_PARSE_OPTIONS, errors);
    if (!styleDoc)
        return fail(QString());
    // On success the style sheet owns its document.
    std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return fail(QStringLiteral("%1 is no XSL style sheet").arg(styleSheetPath));
    styleDoc.release();
    if (style->errors > 0)
        return fail(QStringLiteral("%1 has errors").arg(styleSheetPath));

    DocPtr source = ParseFile(xmlPath, 0, errors);
    if (!source)
        return fail(QString());

    // A style sheet may read files beside it, but neither write files nor reach the network.
    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(style.get(), source.get()));
    if (!prefs || !context)
        return fail(QStringLiteral("Out of memory"));
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(prefs.get(), context.get());

    DocPtr result(xsltApplyStylesheetUser(style.get(), source.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        return fail(QStringLiteral("The transformation of %1 failed").arg(xmlPath));

    xmlChar* buffer = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&buffer, &length, result.get(), style.get()) != 0) {
        xmlFree(buffer);
        return fail(QStringLiteral("The result of %1 could not be written").arg(xmlPath));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), buffer != nullptr ? length : 0);
    xmlFree(buffer);

    QString reason;
    if (!FCFileManager::SaveFile(outputPath, bytes, &reason))
        return fail(QStringLiteral("%1: %2").arg(outputPath, reason));
    if (error != nullptr)
        error->clear();
    return true;
}

bool DOutput::doDisplay(const FCString& htmlPath, bool preview, const FCString& resourceFolder)
{
    // Fonts and printers need the GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    ErrorCollector ignored;
    QByteArray bytes;
    if (!ReadInput(htmlPath, bytes, ignored))
        return false;
    const QStringConverter::Encoding encoding =
        QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    const QString html = decoder.decode(bytes);

    const QString folder = resourceFolder.isEmpty() ? QFileInfo(htmlPath).absolutePath() : QString(resourceFolder);
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    document.setHtml(html);

    QPrinter printer(QPrinter::HighResolution);
    if (preview) {
        QPrintPreviewDialog dialog(&printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&document](QPrinter* target) { document.print(target); });
        RunDialog(dialog);
        return printer.printerState() != QPrinter::Error;
    }
    QPrintDialog dialog(&printer);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}
