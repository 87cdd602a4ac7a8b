/*
 * Defines the shared base frame for customisation pages: it names and styles the frame, and can
 * take a snapshot of the fields below some frames. A page compares a snapshot taken when a record
 * was shown with a later one to tell the user's edits from its own filling.
 */
#include "Customize/D_UI/DB_Frame.h"

#include "System/Style.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

DB_Frame::DB_Frame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    // The object name is optional; without one it stays empty.
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // The style GetStyle returns for 10 is applied when there is one; a null result keeps the
    // inherited style.
    if (QStyle* skin = GetStyle(10))
        setStyle(skin);
}

DB_Frame::~DB_Frame() = default;

QStringList DB_Frame::FieldValues(const QList<const QWidget*>& frames)
{
    // The fields' values only: lists in the fields are either written as they change or refilled.
    QStringList values;
    // A null frame adds nothing. findChildren is recursive, so a line edit inside another field,
    // such as the one a spin box holds, adds its own entry too.
    for (const QWidget* frame : frames)
        for (const QWidget* field : frame != nullptr ? frame->findChildren<QWidget*>() : QList<QWidget*>()) {
            if (const auto* line = qobject_cast<const QLineEdit*>(field))
                values.append(line->text());
            else if (const auto* text = qobject_cast<const QTextEdit*>(field))
                values.append(text->toPlainText());
            else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
                values.append(plain->toPlainText());
            else if (const auto* combo = qobject_cast<const QComboBox*>(field))
                values.append(combo->currentText());
            else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
                values.append(spin->text());
            else if (const auto* slider = qobject_cast<const QAbstractSlider*>(field))
                values.append(QString::number(slider->value()));
            else if (const auto* button = qobject_cast<const QAbstractButton*>(field); button != nullptr && button->isCheckable())
                values.append(button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    return values;
}
