/*
 * Reads skin colour files into lists of named colour entries and turns those entries into widget
 * and application palettes. A Style parses an active file and a disabled file into StyleTrait
 * lists that it owns. findTrait looks a role up in those lists, then falls back to the active list
 * and then to the application palette or a placeholder colour. StyleInstance loads one family
 * folder and, when polishing a widget, builds active and disabled colour groups plus an image
 * brush for the background. StyleMain sets the application palette from the Generic folder, and
 * GetStyle hands out one cached StyleInstance per index until ShutDownStyles deletes them.
 */
#include "System/Style.h"

#include "System/DOptions.h"
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "System/FCReport.h"
#include "System/UIColorGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {
// A colour file holds some twenty lines.
constexpr qint64 kMaxColourFileBytes = 64 * 1024;

// The role names as the colour files write them, by StyleTrait::Type.
const char* const kTypeNames[StyleTrait::TypeCount] = {
    "None",       "Static",     "Base",      "Button",          "Text",         "ForegroundText", "Background",
    "ButtonText", "BrightText", "Highlight", "HighlightedText", "Light",        "Dark",           "Mid",
    "Midlight",   "Shadow",     "LabelText", "TotalText",       "UnusableText", "ErrorText"};

// Where the application palette answers for a role the skin lacks.
bool paletteRole(StyleTrait::Type type, QPalette::ColorRole& role)
{
    // Static, ErrorText and None have no palette counterpart and return false, which findTrait
    // turns into the Missing trait; LabelText, TotalText and UnusableText all share the Text role.
    switch (type) {
    case StyleTrait::Base: role = QPalette::Base; return true;
    case StyleTrait::Button: role = QPalette::Button; return true;
    case StyleTrait::Text: role = QPalette::Text; return true;
    case StyleTrait::ForegroundText: role = QPalette::WindowText; return true;
    case StyleTrait::Background: role = QPalette::Window; return true;
    case StyleTrait::ButtonText: role = QPalette::ButtonText; return true;
    case StyleTrait::BrightText: role = QPalette::BrightText; return true;
    case StyleTrait::Highlight: role = QPalette::Highlight; return true;
    case StyleTrait::HighlightedText: role = QPalette::HighlightedText; return true;
    case StyleTrait::Light: role = QPalette::Light; return true;
    case StyleTrait::Dark: role = QPalette::Dark; return true;
    case StyleTrait::Mid: role = QPalette::Mid; return true;
    case StyleTrait::Midlight: role = QPalette::Midlight; return true;
    case StyleTrait::Shadow: role = QPalette::Shadow; return true;
    case StyleTrait::LabelText:
    case StyleTrait::TotalText:
    case StyleTrait::UnusableText: role = QPalette::Text; return true;
    default: return false;
    }
}

// Reads a decimal number at p as atoi does (leading blanks, optional sign); 0 when none.
int readNumber(const char* p)
{
    // strtol skips leading blanks and stops at the first non-digit, so " 20" gives 20 and "x"
    // gives 0. The clamp then turns "300" into 255 and "-4" into 0.
    const long value = std::strtol(p, nullptr, 10);
    return int(std::clamp(value, 0L, 255L));
}

// Indexed directly by GetStyle's index 1 to 16, so slot 0 stays unused; the instances stay owned
// here until ShutDownStyles.
std::array<StyleInstance*, 17>& styleTable()
{
    static std::array<StyleInstance*, 17> table{};
    return table;
}
}

// Each channel is clamped, so (300, -5, 128) becomes (255, 0, 128); the type follows from the name
// through setName.
StyleTrait::StyleTrait(const QString& name, int red, int green, int blue)
    : mColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255))
{
    setName(name);
}

void StyleTrait::setName(const QString& name)
{
    mName = name;
    mType = None;
    // The search starts at Static, so the name "None" matches nothing and leaves the type None, as
    // any unknown name does.
    for (int type = Static; type < TypeCount; ++type) {
        if (name == QLatin1String(kTypeNames[type])) {
            mType = Type(type);
            return;
        }
    }
}

QString StyleTrait::TypeName(int type)
{
    // None is inside the range and yields "None"; only negative values or values from TypeCount
    // upward give an empty string.
    if (type < None || type >= TypeCount)
        return {};
    return QString::fromLatin1(kTypeNames[type]);
}

// Everything this class does not override is drawn by the toolkit's Windows style.
Style::Style() : QProxyStyle(QStringLiteral("Windows")) {}

Style::~Style()
{
    // Only traits given to push_back are deleted here; the Missing and OsColor traits are function
    // statics and are not allocated by this class.
    qDeleteAll(mActiveTraits);
    qDeleteAll(mDisabledTraits);
}

StyleTrait* Style::MissingTrait()
{
    // Created once on the first call and shared by every Style; all callers get the same address.
    static StyleTrait missing(QStringLiteral("Missing"), 255, 0, 255);
    return &missing;
}

StyleTrait* Style::OsColorTrait()
{
    // Allocated once on the first call; its name stays "OsColor" while findTrait changes only its
    // colour.
    static StyleTrait osColor(QStringLiteral("OsColor"), 0, 0, 0);
    return &osColor;
}

void Style::push_back(StyleTrait* trait, bool disabled)
{
    if (trait == nullptr)
        return;
    (disabled ? mDisabledTraits : mActiveTraits).append(trait);
}

StyleTrait* Style::findTrait(const QString& name, bool disabled) const
{
    // The first exact name match wins, so a duplicate name later in a file is never returned. A
    // disabled lookup falls back to the active list even when the disabled list has entries.
    for (StyleTrait* trait : traits(disabled))
        if (trait->name() == name)
            return trait;
    if (disabled)
        return findTrait(name, false);
    return MissingTrait();
}

StyleTrait* Style::findTrait(StyleTrait::Type type, bool disabled) const
{
    for (StyleTrait* trait : traits(disabled))
        if (trait->type() == type)
            return trait;
    // The active list is tried only when the disabled file produced any traits. With an empty
    // disabled list, a disabled lookup goes straight to the palette's Disabled group.
    if (disabled && !mDisabledTraits.isEmpty())
        return findTrait(type, false);

    QPalette::ColorRole role;
    if (!paletteRole(type, role))
        return MissingTrait();
    const QPalette palette = QApplication::palette();
    // UnusableText always takes the palette's Disabled colour, even for an active lookup.
    const bool useDisabled = disabled || type == StyleTrait::UnusableText;
    OsColorTrait()->setColor(palette.color(useDisabled ? QPalette::Disabled : QPalette::Active, role));
    return OsColorTrait();
}

void Style::load(QFile& file, bool disabled)
{
    // An already open file is parsed straight from its device, without the size check, and is
    // closed afterwards.
    if (file.isOpen()) {
        parse(file, disabled);
        file.close();
        return;
    }
    // Read whole first: a pipe or a device named as a colour file would otherwise hold the
    // program up for good or never end.
    QByteArray content;
    QString error;
    const auto read = FCFileManager::ReadSmallFile(file.fileName(), kMaxColourFileBytes, content, &error);
    if (read == FCFileManager::SmallFileRefused) {
        // Each refused file is told once; its skin keeps the toolkit's colours.
        static QStringList told;
        // The list of reported names is static, so each file name is warned about at most once per
        // run.
        if (!told.contains(file.fileName())) {
            told.append(file.fileName());
            FCReport::Warning(nullptr, QStringLiteral("Valtor"), error);
        }
    }
    // Only SmallFileRead goes on to parsing; any other result leaves the trait lists untouched.
    if (read != FCFileManager::SmallFileRead)
        return;
    content.replace("\r\n", "\n");
    QBuffer buffer(&content);
    // The buffer reads from content, which lives until parse returns.
    buffer.open(QIODevice::ReadOnly);
    parse(buffer, disabled);
}

void Style::parse(QIODevice& file, bool disabled)
{
    char buffer[128];
    for (;;) {
        // fgets-like: at most 127 characters; the rest of a longer line comes next.
        const qint64 length = file.readLine(buffer, sizeof buffer);
        if (length <= 0)
            break;
        std::string line(buffer, size_t(length));
        // Only the text up to the newline is kept; tabs and carriage returns then become blanks,
        // so "Text\t(1,2,3)" splits like "Text (1,2,3)".
        if (const auto newline = line.find('\n'); newline != std::string::npos)
            line.resize(newline);
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r'; }, ' ');
        // Lines without any letter, such as blank lines, are skipped before a trait is allocated.
        if (std::none_of(line.begin(), line.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            continue;

        auto* trait = new StyleTrait;
        size_t position = line.size();
        // Each blank ends a candidate name made of everything before it, and the first candidate
        // that names a role wins; for "Base (10, 20, 30)" the prefix "Base" matches and colour
        // parsing starts after that blank. A line with no blank never calls setName. A line whose
        // prefixes match no role keeps the last prefix as its name with type None. Both kinds of
        // line are still stored, in black.
        for (size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', space + 1)) {
            trait->setName(QString::fromLatin1(line.data(), qsizetype(space)));
            if (trait->type() != StyleTrait::None) {
                position = space + 1;
                break;
            }
        }

        int rgb[3] = {0, 0, 0};
        // The three numbers are read between '(' and ',', between ',' and ',', and between ',' and
        // ')'. For "(300, 20,x)" this gives 255, 20 and 0; a missing separator ends the loop and
        // leaves the remaining channels at 0.
        const size_t open = line.find('(', position);
        if (open != std::string::npos && trait->type() != StyleTrait::None) {
            size_t cursor = open + 1;
            const char closers[3] = {',', ',', ')'};
            for (int i = 0; i < 3 && cursor <= line.size(); ++i) {
                const size_t end = line.find(closers[i], cursor);
                const std::string part = line.substr(cursor, end == std::string::npos ? std::string::npos : end - cursor);
                rgb[i] = readNumber(part.c_str());
                if (end == std::string::npos)
                    break;
                cursor = end + 1;
            }
        }
        trait->setColor(QColor(rgb[0], rgb[1], rgb[2]));
        push_back(trait, disabled);
    }
}

void Style::polish(QWidget* widget)
{
    // The base class runs first; the rest only changes background filling and, for sunken labels,
    // colours.
    QProxyStyle::polish(widget);
    if (widget == nullptr)
        return;

    // Push buttons and tab widgets never fill their background, whether or not they are windows,
    // and need nothing more here.
    if (qobject_cast<QPushButton*>(widget) != nullptr || qobject_cast<QTabWidget*>(widget) != nullptr) {
        widget->setAutoFillBackground(false);
        return;
    }
    // Group boxes, labels and buttons draw no background of their own, so the window's
    // image continues through them.
    if (!widget->isWindow() && (qobject_cast<QGroupBox*>(widget) != nullptr || qobject_cast<QLabel*>(widget) != nullptr ||
                                qobject_cast<QAbstractButton*>(widget) != nullptr))
        widget->setAutoFillBackground(false);

    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr || label->frameShadow() != QFrame::Sunken)
        return;

    const Style* skin = nullptr;
    const QWidget* skinned = nullptr;
    // The walk starts at the label itself and stops at the first widget whose style is a Style
    // with its active flag set. It also stops at the enclosing window, and without a match the
    // label keeps its look.
    for (const QWidget* w = label; w != nullptr; w = w->parentWidget()) {
        const auto* candidate = qobject_cast<const Style*>(w->style());
        if (candidate != nullptr && candidate->activeLoaded()) {
            skin = candidate;
            skinned = w;
            break;
        }
        if (w->isWindow())
            break;
    }
    if (skin == nullptr)
        return;

    // The frame shape picks the role: Panel uses LabelText, StyledPanel uses Text and any other
    // shape uses TotalText.
    StyleTrait::Type type = StyleTrait::TotalText;
    if (label->frameShape() == QFrame::Panel)
        type = StyleTrait::LabelText;
    else if (label->frameShape() == QFrame::StyledPanel)
        type = StyleTrait::Text;

    label->setBackgroundRole(QPalette::Base);
    label->setAutoFillBackground(true);
    // The new palette starts from the skinned widget's palette, not from the label's own.
    QPalette palette = skinned->palette();
    // Each colour is copied out at once, because the second lookup may reuse the shared OsColor
    // trait and change its colour.
    const QColor active = skin->findTrait(type, false)->color();
    const QColor disabled = skin->findTrait(type, true)->color();
    // On a Base background the label draws with the Text role, so both carry the colour.
    for (auto role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    label->setPalette(palette);
}

void Style::unpolish(QWidget* widget) { QProxyStyle::unpolish(widget); }

StyleInstance::StyleInstance(int depth, const FCString& family) : mDepth(depth), mFamily(family)
{
    const QString folder = DOptions::GetStylePath() + family + QLatin1Char('/');
    QFile active(folder + QStringLiteral("Active.txt"));
    load(active, false);
    // Both loaded flags are set whatever load found, even for a refused or missing file;
    // Style::polish tests only the active flag.
    mActiveLoaded = true;
    QFile disabled(folder + QStringLiteral("Disabled.txt"));
    load(disabled, true);
    mDisabledLoaded = true;
}

QString StyleInstance::layerPath() const
{
    if (mDepth == -1)
        return {};
    // Depth 1 gives Layer1.bmp, and every other depth except -1 gives Layer2.bmp.
    return DOptions::GetStylePath() + mFamily + (mDepth == 1 ? QStringLiteral("/Layer1.bmp") : QStringLiteral("/Layer2.bmp"));
}

void StyleInstance::polish(QWidget* widget)
{
    if (widget == nullptr)
        return;
    mSavedPalette = widget->palette();

    FCPixmap image;
    const bool hasImage = mDepth != -1;
    // An image that fails to load leaves the pixmap null, which the window brush below allows for.
    if (hasImage)
        image.load(layerPath());

    auto A = [this](StyleTrait::Type type) { return findTrait(type, false)->color(); };
    auto D = [this](StyleTrait::Type type) { return findTrait(type, true)->color(); };

    UIColorGroup active;
    UIColorGroup disabled;
    const struct
    {
        QPalette::ColorRole role;
        StyleTrait::Type type;
    } roles[] = {{QPalette::Base, StyleTrait::Base},         {QPalette::WindowText, StyleTrait::ForegroundText},
                 {QPalette::Button, StyleTrait::Button},     {QPalette::Light, StyleTrait::Light},
                 {QPalette::Dark, StyleTrait::Dark},         {QPalette::Mid, StyleTrait::Mid},
                 {QPalette::Text, StyleTrait::Text},         {QPalette::BrightText, StyleTrait::BrightText},
                 {QPalette::Midlight, StyleTrait::Midlight}, {QPalette::ButtonText, StyleTrait::ButtonText},
                 {QPalette::Shadow, StyleTrait::Shadow}};
    for (const auto& entry : roles) {
        active.setColor(entry.role, A(entry.type));
        disabled.setColor(entry.role, D(entry.type));
    }
    // The disabled group takes the active Highlight colours, not the disabled ones.
    active.setColor(QPalette::Highlight, A(StyleTrait::Highlight));
    active.setColor(QPalette::HighlightedText, A(StyleTrait::HighlightedText));
    disabled.setColor(QPalette::Highlight, A(StyleTrait::Highlight));
    disabled.setColor(QPalette::HighlightedText, A(StyleTrait::HighlightedText));

    if (hasImage) {
        // An unreadable image would leave a brush that paints nothing; fall back to the colour.
        const QColor current = widget->palette().color(QPalette::Active, QPalette::Window);
        // With an image, the brush tiles the picture and carries the widget's current window
        // colour.
        active.setBrush(QPalette::Window, image.isNull() ? QBrush(current) : QBrush(current, image));
    } else {
        active.setBrush(QPalette::Window, QBrush(D(StyleTrait::Background)));
    }
    // The disabled window always gets the disabled background colour, with or without an image.
    disabled.setBrush(QPalette::Window, QBrush(D(StyleTrait::Background)));
    active.setUnusableColor(A(StyleTrait::UnusableText));
    active.setErrorColor(A(StyleTrait::ErrorText));

    QPalette palette = widget->palette();
    active.applyTo(palette, QPalette::Active);
    disabled.applyTo(palette, QPalette::Disabled);
    // Inactive gets the same colours as Active, so an unfocused window looks the same as a focused
    // one.
    active.applyTo(palette, QPalette::Inactive);
    widget->setPalette(palette);
    // Pages inside a window paint their own layer, as the window does.
    if (!widget->isWindow() && hasImage)
        widget->setAutoFillBackground(true);

    // Runs last so that its sunken-label colours are laid over the palette just set, instead of
    // being replaced by it.
    Style::polish(widget);
}

StyleMain::StyleMain()
{
    // Unlike StyleInstance, this constructor leaves both loaded flags false, so the sunken-label
    // search in Style::polish passes over this style.
    const QString folder = DOptions::GetStylePath() + QStringLiteral("Generic/");
    QFile active(folder + QStringLiteral("Active.txt"));
    load(active, false);
    QFile disabled(folder + QStringLiteral("Disabled.txt"));
    load(disabled, true);
}

void StyleMain::polish(QApplication* application)
{
    QProxyStyle::polish(application);
    // The previous application palette is kept so that unpolish can restore it.
    mSavedPalette = QApplication::palette();

    auto A = [this](StyleTrait::Type type) { return findTrait(type, false)->color(); };
    auto D = [this](StyleTrait::Type type) { return findTrait(type, true)->color(); };
    QPalette palette;
    const struct
    {
        QPalette::ColorRole role;
        StyleTrait::Type type;
    } roles[] = {{QPalette::WindowText, StyleTrait::ForegroundText},
                 {QPalette::Button, StyleTrait::Button},
                 {QPalette::Light, StyleTrait::Light},
                 {QPalette::Dark, StyleTrait::Dark},
                 {QPalette::Mid, StyleTrait::Mid},
                 {QPalette::Text, StyleTrait::Text},
                 {QPalette::BrightText, StyleTrait::BrightText},
                 {QPalette::Base, StyleTrait::Base},
                 {QPalette::Midlight, StyleTrait::Midlight},
                 {QPalette::ButtonText, StyleTrait::ButtonText},
                 {QPalette::Shadow, StyleTrait::Shadow},
                 {QPalette::Highlight, StyleTrait::Highlight},
                 {QPalette::HighlightedText, StyleTrait::HighlightedText}};
    for (const auto& entry : roles) {
        palette.setColor(QPalette::Active, entry.role, A(entry.type));
        palette.setColor(QPalette::Inactive, entry.role, A(entry.type));
        palette.setColor(QPalette::Disabled, entry.role, D(entry.type));
    }
    // The disabled background keeps the active colour.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, A(StyleTrait::Background));
    QApplication::setPalette(palette);
}

void StyleMain::unpolish(QApplication* application)
{
    QApplication::setPalette(mSavedPalette);
    QApplication::setFont(QApplication::font());
    QProxyStyle::unpolish(application);
}

FCPixmap::FCPixmap(const QString& path) { load(path); }

bool FCPixmap::load(const QString& path)
{
    // A pipe or a device in place of an image would block or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    FCFile file{FCString(path)};
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&file);
    const QImage image = reader.read();
    file.close();
    // A null image leaves the pixmap as it was, yet load still returns true.
    if (!image.isNull())
        convertFromImage(image);
    return true;
}

QStyle* GetStyle(int index)
{
    static const struct
    {
        const char* family;
        int depth;
    } kinds[] = {{"Character", 1}, {"Character", 2}, {"Race", 1},    {"Race", 2},   {"Treasure", 1}, {"Treasure", 2},
                 {"Monster", 1},   {"Monster", 2},   {"House", 1},   {"House", 2},  {"Roll", 1},     {"Roll", 2},
                 {"Table", 1},     {"Table", 2},     {"Generic", 1}, {"Generic", 2}};
    // Indexes 1 and 2 give Character at depths 1 and 2, 3 and 4 give Race, and so on up to 16,
    // which is Generic at depth 2; any index outside 1 to 16 gives null.
    if (index < 1 || index > 16)
        return nullptr;
    StyleInstance*& slot = styleTable()[size_t(index)];
    if (slot == nullptr) {
        const auto& kind = kinds[index - 1];
        slot = new StyleInstance(kind.depth, FCString(QString::fromLatin1(kind.family)));
        // The index is stored as the instance's style type.
        slot->setType(index);
    }
    return slot;
}

// Clears every slot, so the next GetStyle for each index creates a new instance.
void StartUpStyles() { styleTable().fill(nullptr); }

void ShutDownStyles()
{
    // Each slot goes back to null after deletion, so a later GetStyle builds a fresh instance
    // instead of returning a deleted one.
    for (StyleInstance*& slot : styleTable()) {
        delete slot;
        slot = nullptr;
    }
}
