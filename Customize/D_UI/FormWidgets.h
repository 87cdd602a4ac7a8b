#pragma once

// Small makers of the named widgets the customisation pages' forms are built of.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

namespace formwidgets {

template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A field's caption, right-aligned against its field.
inline QLabel* Caption(const QString& text, QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

inline QComboBox* ReadOnlyBox(QWidget* parent, const char* name)
{
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(false);
    return box;
}

inline QSpinBox* Spin(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(low, high);
    return spin;
}

inline QPushButton* Button(const QString& text, QWidget* parent, const char* name)
{
    return Named(new QPushButton(text, parent), name);
}

// A record page's frame: 530 by 530 and never smaller, a raised panel.
inline void RecordPageFrame(QFrame* page)
{
    page->setWindowTitle(QStringLiteral("QFrameForm"));
    page->resize(530, 530);
    page->setMinimumSize(530, 530);
    page->setFrameShape(QFrame::Panel);
    page->setFrameShadow(QFrame::Raised);
}

} // namespace formwidgets
