#pragma once

// The keyboard's way to the controls of a shown window: every button, check box, radio button,
// checkable group and labelled field the window shows at once, and every item of its menus, has
// an Alt key of its own. A letter two of them share only moves the focus between them.

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace mnemonics {

// A caption as shown: the marking ampersand dropped, a doubled one kept.
inline QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The Alt key of a caption, upper case, or empty where it has none.
inline QString KeyOf(const QString& text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText).toUpper();
}

// Controls of one view with their captions; a caption that needs no key of its own (a dialog's
// OK and Cancel, which Enter and Escape reach) only counts when it has one.
struct Captions
{
    QList<std::pair<QString, bool>> entries; // caption, needs a key

    void add(const QString& text, bool needsKey = true)
    {
        if (!Shown(text).trimmed().isEmpty())
            entries.append({text, needsKey});
    }

    // The captions without a key and the keys taken twice, as lines under where.
    QStringList findings(const QString& where) const
    {
        QStringList lines;
        std::map<QString, QStringList> byKey;
        for (const auto& [text, needsKey] : entries) {
            const QString key = KeyOf(text);
            if (key.isEmpty()) {
                // "..." and "+" have no letter to mark.
                const QString shown = Shown(text);
                if (needsKey && std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                    lines << QStringLiteral("%1: no Alt key: \"%2\"").arg(where, Shown(text));
                continue;
            }
            byKey[key] << QStringLiteral("\"%1\"").arg(Shown(text));
        }
        for (const auto& [key, texts] : byKey)
            if (texts.size() > 1)
                lines << QStringLiteral("%1: %2 shared by %3").arg(where, key, texts.join(QStringLiteral(", ")));
        return lines;
    }
};

inline bool ShowsText(const QAbstractButton* button)
{
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return tool == nullptr || tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
}

// The items of a menu and of the menus within it, each menu a view of its own.
inline QStringList MenuFindings(const QMenu* menu, const QString& where)
{
    Captions captions;
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        captions.add(action->text());
        if (action->menu() != nullptr)
            lines << MenuFindings(action->menu(), where + QStringLiteral(" > ") + Shown(action->text()));
    }
    return captions.findings(where) + lines;
}

// What the shown window offers the keyboard: its controls and its menu bar's titles, shown
// together, and each of its menus.
inline QStringList Findings(QWidget* window, const QString& where)
{
    Captions captions;
    QStringList lines;
    const auto shown = [window](const QWidget* widget) { return widget->isVisible() && widget->window() == window; };
    // A button its caption's key presses needs none of its own.
    QList<const QWidget*> labelled;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && label->buddy() != nullptr && !KeyOf(label->text()).isEmpty())
            labelled << label->buddy();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!shown(button) || !ShowsText(button) || labelled.contains(button))
            continue;
        const auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
        captions.add(button->text(), box == nullptr || box->standardButton(button) == QDialogButtonBox::NoButton);
    }
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (shown(group) && group->isCheckable())
            captions.add(group->title());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && label->buddy() != nullptr && label->textFormat() != Qt::RichText)
            captions.add(label->text());
    // A tab's key, where it has one, is the window's too.
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (shown(bar))
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->isTabVisible(tab))
                    captions.add(bar->tabText(tab), false);
    if (auto* main = qobject_cast<QMainWindow*>(window); main != nullptr && main->menuWidget() != nullptr)
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()); bar != nullptr && bar->isVisible())
            for (QAction* action : bar->actions()) {
                if (!action->isVisible() || action->menu() == nullptr)
                    continue;
                captions.add(action->text());
                lines << MenuFindings(action->menu(), where + QStringLiteral(" > menu ") + Shown(action->text()));
            }
    return captions.findings(where) + lines;
}

} // namespace mnemonics
