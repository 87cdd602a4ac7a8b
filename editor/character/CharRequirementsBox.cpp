/*
 * Turns the lines a requirement check produces into readable sentences and shows them in a message
 * box. Each line wraps its text in a FONT tag whose colour is a placeholder: <2> marks a
 * requirement met, <3> one not met and <1> a neutral line. Readable rewrites each line through an
 * ordered rule table and merges runs of alternative lines of one kind into a single sentence. Text
 * then adds marks, escapes the text and turns placeholders into colours of the page's palette, and
 * Show displays the result at the page's width.
 */
#include "editor/character/CharRequirementsBox.h"

#include "System/FCReportStyled.h"
#include "System/FCString.h"
#include "System/Style.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

#include <functional>

namespace CharRequirementsBox {
namespace {
constexpr QRgb kNotMetOnLight = 0xB00000;
constexpr QRgb kNotMetOnDark = 0xFF7070;
// QColor lightness runs from 0 to 255; a window colour below this midpoint counts as a dark box.
constexpr int kDarkBoxLightness = 128;

// Uppercase #RRGGBB from the colour's components, with alpha dropped.
QString ColorName(const QColor& color) { return QString::asprintf("#%02X%02X%02X", color.red(), color.green(), color.blue()); }

// "1st", "2nd", "3rd", "4th" ... "11th", "21st".
QString Ordinal(const QString& number)
{
    // 12 gives lastTwo 12, inside 11 to 13, so 12th; 112 gives 112th; 22 gives 22nd. Text that is
    // not a number reads as 0 and gets th.
    const int value = number.toInt();
    const int lastTwo = value % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (value % 10 == 1)
            suffix = "st";
        else if (value % 10 == 2)
            suffix = "nd";
        else if (value % 10 == 3)
            suffix = "rd";
    }
    return number + QLatin1String(suffix);
}

// One line of a check ("<FONT color=<2>>text</FONT>"): its placeholder and its text.
struct Line
{
    QString placeholder;
    QString text;
};

// A line not in the FONT form comes back whole as text with an empty placeholder; the placeholder
// group is optional, and the greedy text group runs to the last closing tag, across line breaks.
Line Parse(const QString& line)
{
    static const QRegularExpression font(QStringLiteral("^<FONT color=(<\\d>)?>(.*)</FONT>$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = font.match(line);
    if (!match.hasMatch())
        return {QString(), line};
    return {match.captured(1), match.captured(2)};
}

using Captures = QStringList;
// A pattern and the builder that turns its captures (capture 0 being the whole match) into words.
struct Rule
{
    QRegularExpression pattern;
    std::function<QString(const Captures&)> words;
};

// How the checks write a requirement, and how the rules say it.
const QList<Rule>& Rules()
{
    // Built once, on first use. The first matching pattern wins, so forms sharing a prefix go
    // specific first: the Knowledge pair, then [Any n], [Any], (any) and plain Skill, and Racial
    // Attack: any before Racial Attack.
    static const QList<Rule> rules = [] {
        QList<Rule> list;
        const auto add = [&list](const char* pattern, std::function<QString(const Captures&)> words) {
            list.append({QRegularExpression(QString::fromLatin1(pattern)), std::move(words)});
        };
        // Puts capture i in place of %i: 'Domain Spell:Fire >= 3' captures Fire and 3, and '%2
        // spells of the %1 domain' becomes '3 spells of the Fire domain'.
        const auto format = [](const char* text) {
            return [text](const Captures& c) {
                QString result = QString::fromLatin1(text);
                for (int i = 1; i < c.size(); ++i)
                    result.replace(QStringLiteral("%%1").arg(i), c.at(i));
                return result;
            };
        };
        add("^BAB >= (-?\\d+)$", format("Base attack bonus +%1"));
        // 'Base Ref >= 4' becomes 'Base Reflex save +4'; any save other than Fort or Ref reads as
        // Will.
        add("^Base (Fort|Ref|Will) >= (-?\\d+)$", [](const Captures& c) {
            const QString save = c.at(1) == QLatin1String("Fort")  ? QStringLiteral("Fortitude")
                                 : c.at(1) == QLatin1String("Ref") ? QStringLiteral("Reflex")
                                                                   : QStringLiteral("Will");
            return QStringLiteral("Base %1 save +%2").arg(save, c.at(2));
        });
        add("^Skill:Knowledge\\(Any 2 Types\\) >= (\\d+)$", format("Two Knowledge skills, %1 ranks each"));
        add("^Skill:(.+) \\[Any (\\d+)\\] >= (\\d+)$", format("%1: %2 of its kinds, %3 ranks each"));
        add("^Skill:(.+) \\[Any\\] >= (\\d+)$", format("%1 (any kind) %2 ranks"));
        add("^Skill:(.+) \\(any\\) >= (-?\\d+)$", format("%1 (any kind) %2 ranks"));
        add("^Skill:(.+) >= (-?\\d+)$", format("%1 %2 ranks"));
        add("^Ability:(.+) >= (\\d+)$", format("%1 %2"));
        add("^Spell Caster >= (\\d+)$", format("Caster level %1"));
        add("^Class:(.+) >= (\\d+)$", format("%1 level %2"));
        add("^Character Level >= (\\d+)$", format("Character level %1"));
        add("^ECL >= (\\d+)$", format("Effective character level %1"));
        add("^Level >= (\\d+)$", format("Level %1"));
        add("^Base PP >= (\\d+)$", format("Base power points %1"));
        add("^Total PP >= (\\d+)$", format("Power points %1"));
        add("^Manifester Level >= (\\d+)$", format("Manifester level %1"));
        add("^Natural Armor >= (\\d+)$", format("Natural armor bonus +%1"));
        add("^Languages >= (\\d+)$", format("Speaks %1 languages"));
        add("^Size >= (.+)$", format("Size %1 or larger"));
        // 'Feat Type:Metamagic >= 2' becomes '2 metamagic feats'.
        add("^Feat Type:(.+) >= (\\d+)$",
            [](const Captures& c) { return QStringLiteral("%1 %2 feats").arg(c.at(2), c.at(1).toLower()); });
        add("^Feat:(.+)$", [](const Captures& c) {
            QString feat = c.at(1);
            // A word character directly before a parenthesis gets a space: 'Weapon
            // Focus(Longsword)' becomes 'Weapon Focus (Longsword)'.
            static const QRegularExpression tight(QStringLiteral("(\\w)\\("));
            feat.replace(tight, QStringLiteral("\\1 ("));
            return QStringLiteral("Feat: ") + feat;
        });
        add("^Speed:(.+)$", format("%1 speed"));
        add("^Racial Feat$", format("A feat of the race"));
        add("^Weapon Prof$", format("Proficiency with the weapon"));
        add("^Natural Weapon$", format("A natural weapon"));
        add("^Not psionic$", format("Not psionic"));
        add("^(?:Racial Family|Race):(.+)$", format("Race: %1"));
        add("^Not Racial Quality:(.+)$", format("Without the special quality %1"));
        add("^Racial Quality:(.+)$", format("Special quality: %1"));
        add("^Racial Attack: any$", format("A special attack"));
        add("^Racial Attack:(.+)$", format("Special attack: %1"));
        add("^Specific Spell:(.+)$", format("Able to cast %1"));
        add("^Domain Spell:(.+) >= (\\d+)$", format("%2 spells of the %1 domain"));
        add("^School Spell:(.+) >= (\\d+)$", format("%2 spells of the %1 school"));
        add("^Specific Domain:(.+)$", format("Domain: %1"));
        add("^(?:Specific |Partial )?Alignment:(.+)$", format("Alignment: %1"));
        add("^Class Feature:(.+)$", format("Class feature: %1"));
        add("^Spellcasting:(\\d+\\w\\w)-level (.+)$", format("Able to cast %1-level %2 spells"));
        add("^Spellcasting: max\\. spell level in a (.+) spellcasting class$", format("Spells of a %1 spellcasting class"));
        add("^Variable:(.+) >= (\\d+)$", format("%1 %2"));
        // 'School Level:Evocation,3' becomes 'Able to cast 3rd-level Evocation spells'.
        add("^School Level:(.+),(\\d+)$",
            [](const Captures& c) { return QStringLiteral("Able to cast %1-level %2 spells").arg(Ordinal(c.at(2)), c.at(1)); });
        add("^School Number:(.+),(\\d+)$", format("Knows %2 %1 spells"));
        add("^Language:(.+)$", format("Speaks %1"));
        add("^Monster:(.+)$", format("Creature type: %1"));
        add("^Not Monster:(.+)$", format("Creature type: not %1"));
        add("^Alignment of:(.+)$", format("An alignment the %1 template allows too"));
        add("^Not Race SubType:(.+)$", format("Not of the %1 subtype"));
        add("^Race SubType:(.+)$", format("Subtype: %1"));
        add("^Not Template:(.+)$", format("Without the %1 template"));
        add("^Template:(.+)$", format("Template: %1"));
        return list;
    }();
    return rules;
}

// A leading 'or ' is set aside and put back, so 'or BAB >= 6' becomes 'or Base attack bonus +6';
// text that no rule matches is returned as it is.
QString Words(QString text)
{
    QString prefix;
    if (text.startsWith(QLatin1String("or "))) {
        prefix = QStringLiteral("or ");
        text = text.mid(3);
    }
    for (const Rule& rule : Rules()) {
        const QRegularExpressionMatch match = rule.pattern.match(text);
        if (match.hasMatch())
            return prefix + rule.words(match.capturedTexts());
    }
    return prefix + text;
}

// The kind of a line whose rows are alternatives (one met is enough): the class and template
// checks list each allowed alignment, race and spell school on a row of its own.
QString AlternativeKind(const QString& text)
{
    static const QRegularExpression kinds(
        QStringLiteral("^(Alignment|Race|School Level|School Number|Monster|Not Monster|Not Template):(.+)$"));
    const QRegularExpressionMatch match = kinds.match(text);
    // Lines of other kinds return empty and are never grouped.
    if (!match.hasMatch())
        return QString();
    // Schools of one spell level or count are alternatives; another level is another need.
    const int comma = match.captured(2).lastIndexOf(QLatin1Char(','));
    // 'School Level:Evocation,3' and 'School Level:Necromancy,3' both give the kind 'School
    // Level,3' and merge, while a ',4' line starts a new run.
    return match.captured(1) + (comma >= 0 ? match.captured(2).mid(comma) : QString());
}

QString Joined(const QStringList& names, const QString& last = QStringLiteral(" or "))
{
    // No names give an empty string, one name gives itself, and three give 'a, b or c'.
    if (names.size() < 2)
        return names.value(0);
    return QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", ")) + last + names.last();
}

// The alternatives as one need: "Alignment: Neutral Good, Neutral or Chaotic Good".
QString JoinedWords(const QString& kind, const QStringList& texts)
{
    QStringList names;
    for (const QString& text : texts) {
        // The name is everything after the first colon; for a kind with a count, the trailing ',n'
        // is cut, so 'Evocation,3' gives Evocation and count is 3.
        QString name = text.section(QLatin1Char(':'), 1);
        if (kind.contains(QLatin1Char(',')))
            name = name.section(QLatin1Char(','), 0, -2);
        names << name;
    }
    const QString count = kind.section(QLatin1Char(','), 1);
    if (kind == QLatin1String("Monster") || kind == QLatin1String("Not Monster")) {
        // The variants of a type listed with it ("Humanoid (Will)" beside "Humanoid") are that type.
        QStringList types;
        // With 'Humanoid' and 'Humanoid (Orc)' both listed, only 'Humanoid' stays, giving
        // 'Creature type: Humanoid'.
        for (const QString& name : names)
            if (!names.contains(name.section(QStringLiteral(" ("), 0, 0)) || !name.contains(QStringLiteral(" (")))
                types << name;
        if (kind == QLatin1String("Monster"))
            return types.size() < 2 ? QStringLiteral("Creature type: ") + types.value(0)
                                    : QStringLiteral("Creature type: one of ") + types.join(QStringLiteral(", "));
        return types.size() < 2 ? QStringLiteral("Creature type: not ") + types.value(0)
                                : QStringLiteral("Creature type: none of ") + types.join(QStringLiteral(", "));
    }
    if (kind.startsWith(QLatin1String("School Level")))
        return QStringLiteral("Able to cast %1-level spells of %2").arg(Ordinal(count), Joined(names));
    if (kind.startsWith(QLatin1String("School Number")))
        return QStringLiteral("Knows %1 spells of %2").arg(count, Joined(names));
    // Any other kind is named with the joined values: three Race lines for Elf, Dwarf and Gnome
    // give 'Race: Elf, Dwarf or Gnome'.
    return kind + QStringLiteral(": ") + Joined(names);
}
} // namespace

QStringList Readable(const QStringList& lines)
{
    QStringList readable;
    const auto append = [&readable](const QString& placeholder, const QString& text) {
        readable << QStringLiteral("<FONT color=") + placeholder + QLatin1Char('>') + text + QStringLiteral("</FONT>");
    };
    // Each pass takes line i plus the following lines of the same non-empty kind; a run of one
    // line is worded alone with its own placeholder.
    for (qsizetype i = 0; i < lines.size();) {
        const Line line = Parse(lines.at(i));
        const QString kind = AlternativeKind(line.text);
        qsizetype end = i + 1;
        if (!kind.isEmpty())
            while (end < lines.size() && AlternativeKind(Parse(lines.at(end)).text) == kind)
                ++end;
        if (end - i < 2) {
            append(line.placeholder, Words(line.text));
            ++i;
            continue;
        }
        if (kind == QLatin1String("Not Template")) {
            // Templates the creature must not have (one half-dragon of many): the one it has is
            // named alone, the others together.
            QStringList met;
            for (qsizetype at = i; at < end; ++at) {
                const Line excluded = Parse(lines.at(at));
                const QString name = excluded.text.section(QLatin1Char(':'), 1);
                // Only a <3> line is named alone, in its own not-met colour.
                if (excluded.placeholder == QLatin1String("<3>"))
                    append(excluded.placeholder, QStringLiteral("Without the %1 template").arg(name));
                else
                    met << name;
            }
            // The joined line is neutral when the run's first line is, and met otherwise.
            if (!met.isEmpty())
                append(Parse(lines.at(i)).placeholder == QLatin1String("<1>") ? QStringLiteral("<1>") : QStringLiteral("<2>"),
                       QStringLiteral("Without the templates ") + Joined(met, QStringLiteral(" and ")));
            i = end;
            continue;
        }
        QStringList texts;
        // Alternatives: one met is enough; exclusions ("Not ..."): each must be met.
        const bool every = kind.startsWith(QLatin1String("Not "));
        // For alternatives the run shows met if any line is <2> and not met otherwise; for
        // exclusions it shows met only when all lines are <2>. A run whose lines are all <1> stays
        // neutral. Alignment lines <3>, <2>, <3> give one met line.
        QString placeholder = QStringLiteral("<3>");
        bool allMet = true;
        bool neutral = true;
        for (qsizetype at = i; at < end; ++at) {
            const Line alternative = Parse(lines.at(at));
            texts << alternative.text;
            if (alternative.placeholder == QLatin1String("<2>"))
                placeholder = alternative.placeholder;
            else
                allMet = false;
            if (alternative.placeholder != QLatin1String("<1>"))
                neutral = false;
        }
        if (every)
            placeholder = allMet ? QStringLiteral("<2>") : QStringLiteral("<3>");
        append(neutral ? QStringLiteral("<1>") : placeholder, JoinedWords(kind, texts));
        i = end;
    }
    return readable;
}

QString Text(QWidget* page, const QStringList& lines)
{
    QStringList shown;
    bool marked = false;
    for (const QString& readable : Readable(lines)) {
        const Line line = Parse(readable);
        // The colour alone does not tell every reader: a mark says met or not met.
        QString mark;
        if (line.placeholder == QLatin1String("<2>"))
            mark = QStringLiteral("\u2714 ");
        else if (line.placeholder == QLatin1String("<3>"))
            mark = QStringLiteral("\u2718 ");
        marked = marked || !mark.isEmpty();
        // The requirement text is HTML-escaped so characters such as < or & show as written, while
        // the FONT tags and the mark stay markup.
        shown << QStringLiteral("<FONT color=") + line.placeholder + QLatin1Char('>') + mark + line.text.toHtmlEscaped() +
                     QStringLiteral("</FONT>");
    }
    // Placeholders are replaced only after joining, so the None line and the legend get colours
    // too.
    QString text = shown.join(QStringLiteral("<br>"));
    // With no lines the box says None in the met colour, and the legend is added only when some
    // line carries a mark.
    if (text.isEmpty())
        text = QStringLiteral("<FONT color=<2>>None</FONT>");
    else if (marked)
        text += QStringLiteral("<br><br><FONT color=<1>>\u2714 met, \u2718 not met</FONT>");
    // Every line is read as text, none greyed as if disabled: a requirement not met stands out
    // in red, dark on a light box and light on a dark one.
    const QPalette palette = page->palette();
    const QColor ink = palette.color(QPalette::Active, QPalette::Text);
    const bool darkBox = palette.color(QPalette::Active, QPalette::Window).lightness() < kDarkBoxLightness;
    const QColor notMet = darkBox ? QColor(kNotMetOnDark) : QColor(kNotMetOnLight);
    // <1> and <2> both take the palette's text colour; only <3> gets the red.
    text.replace(QStringLiteral("<1>"), ColorName(ink));
    text.replace(QStringLiteral("<2>"), ColorName(ink));
    text.replace(QStringLiteral("<3>"), ColorName(notMet));
    return text;
}

void Show(QWidget* page, const QString& caption, const QString& text)
{
    // The page width is read before the box exists and is captured by value for the set-up
    // callback.
    const int width = page->width();
    FCReportStyled::Ask(page, QMessageBox::NoIcon, caption, QStringLiteral("<html>") + text + QStringLiteral("</html>"),
                        QMessageBox::Ok, QMessageBox::Ok, [width](QMessageBox& box) {
                            // The style is parented to the box so Qt deletes it with the box; the
                            // minimum width keeps the box at least as wide as the page before
                            // adjustSize fits the text.
                            auto* skin = new StyleInstance(-1, FCString(QStringLiteral("Character")));
                            skin->setParent(&box);
                            box.setStyle(skin);
                            box.setMinimumWidth(width);
                            box.adjustSize();
                        });
}

} // namespace CharRequirementsBox
