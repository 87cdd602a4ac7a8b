#pragma once

#include "editor/editor_export.h"
#include "editor/common/PrintStyleDialogBase.h"

#include <QString>

// Lets the user choose the XSL style sheet a document is printed, previewed or exported with:
// the style sheets of the document kind's folder under the installation's "xml" folder. The
// list shows each style's name ("Character Sheet"); the caller reads the chosen file name
// ("Character Sheet.xsl") from GetStyleFile after exec accepted.
class VALTOR_EDITOR_EXPORT PrintStyleDialog : public PrintStyleDialogBase
{
    Q_OBJECT

public:
    PrintStyleDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, int flags = 0);
    ~PrintStyleDialog() override;

    // folder: the kind's folder below "xml", as "/Character", "/Monster", "/Treasure", "/Table".
    // Lists its "*.xsl" files in name order and makes the first current; "Continue..." stays
    // disabled while none is listed.
    void Setup(QString folder);
    QComboBox* GetStyleCombo() const { return mStyles; }
    // The chosen style's file name; empty while none is listed.
    QString GetStyleFile() const;
};
