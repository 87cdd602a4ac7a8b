#pragma once

// Small makers of the named widgets the editors' forms are built of.
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

namespace formparts {

// The ids of a pick list's action buttons in their group: Add, Remove and Clear (or the page's
// own third action in its place: Max Ranks, a new group).
enum ActionButton : int { kActionAdd = 0, kActionRemove = 1, kActionClear = 2 };

// The help pane along a document window's bottom: four lines of its font high, as the character
// window's, scrolling for a longer text.
inline void SetHelpPaneHeight(QTextBrowser* pane)
{
    constexpr int kLines = 4;
    const int margins = 2 * (pane->frameWidth() + int(pane->document()->documentMargin()));
    pane->setFixedHeight(kLines * pane->fontMetrics().lineSpacing() + margins);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A widget of the form with its object name.
template <class T> T* Make(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The Add, Remove and Clear buttons stacked in their box between a pick form's two lists,
// numbered kActionAdd, kActionRemove and kActionClear in their group; space is the room above Clear. The box.
inline QGroupBox* MakeActionButtons(QWidget* form, QPushButton*& add, QPushButton*& remove, QPushButton*& clear,
                                    QButtonGroup*& group, int space = 0)
{
    auto* box = Make<QGroupBox>(form, "mActionButtonGroupBox");
    auto* buttons = new QVBoxLayout(box);
    add = Make<QPushButton>(box, "mAddButton");
    remove = Make<QPushButton>(box, "mRemoveButton");
    clear = Make<QPushButton>(box, "mClearButton");
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    if (space > 0)
        buttons->addSpacing(space);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    group = new QButtonGroup(form);
    group->setObjectName(QStringLiteral("mActionButtonGroup"));
    group->addButton(add, kActionAdd);
    group->addButton(remove, kActionRemove);
    group->addButton(clear, kActionClear);
    return box;
}

} // namespace formparts
