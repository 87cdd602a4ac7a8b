#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

// The form of the language page: the languages, the record buttons, name and text.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomLanguageBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomLanguageBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomLanguageBase() override;

    QFrame* frame;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextText;
    QTextEdit* mHelpText;
};
