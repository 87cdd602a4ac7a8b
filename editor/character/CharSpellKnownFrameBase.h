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

// The form of the spells known page: the caster and filter boxes with the per-day list, the
// spells to learn beside the spells known, and the known counts with how a spell is paid for.
class VALTOR_EDITOR_EXPORT CharSpellKnownFrameBase : public CharSpellListFrame
{
    Q_OBJECT

public:
    CharSpellKnownFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellKnownFrameBase() override;

    QSplitter* Splitter17;
    QWidget* Layout2;
    QSplitter* Splitter16;
    QWidget* Layout5;
    QWidget* Layout1;

    QLabel* mCanKnowLabel;
    QTreeWidget* mCanKnow;
    QLabel* mBuyWithLabel;
    QComboBox* mBuyWith;
    QLabel* mTotalFundsLabel;
    QLabel* mTotalFunds;

public slots:
    virtual void BuySpellTypeChanged(int) {}
    virtual void PerformActionKnow(int) {}

protected:
    virtual void languageChange();
};
