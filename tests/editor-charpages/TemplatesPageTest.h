#pragma once

#include <QObject>

// The Templates page in the character window: applying in order and removing in reverse,
// prerequisites, the requirements box, help, the change-flag words and the saved document.
class TemplatesPageTest : public QObject
{
    Q_OBJECT

private slots:
    void applyThenRemoveInReverse();
    void prerequisites_data();
    void prerequisites();
    void requirementsBoxAndHelp();
    void changeFlags_data();
    void changeFlags();
    void savedDocumentHoldsTheTemplates();
};
