#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharSpellListFrame.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The form of the spells prepared page: filters, caster and spells per day on the left, the
// spells that may be prepared beside the prepared spells and the buttons.
class VALTOR_EDITOR_EXPORT CharSpellPreparedFrameBase : public CharSpellListFrame
{
    Q_OBJECT

public:
    CharSpellPreparedFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellPreparedFrameBase() override;

    QSplitter* Splitter24;
    QWidget* Layout8;
    QSplitter* Splitter23;
    QWidget* Layout19;

    QPushButton* mAddExtraButton;
    QCheckBox* mMetamagic;

public slots:
    virtual void PerformActionPrepare(int) {}

protected:
    virtual void languageChange();
};
