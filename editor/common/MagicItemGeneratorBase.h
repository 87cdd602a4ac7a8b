#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

// The form of the magic item dialog: the tabs of the item and its curse above the list of
// what the item now is, and OK and Cancel. Flags are the window flags numbers of DialogFlags.
class MagicItemGeneratorBase : public QDialog
{
    Q_OBJECT

public:
    MagicItemGeneratorBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~MagicItemGeneratorBase() override;

    QSplitter* Splitter2;
    QTabWidget* mTabs;
    QWidget* mItemTab;
    QFrame* mLocationFrame;
    QWidget* tab;
    QCheckBox* mCurseStatus;
    QComboBox* mCurseType;
    QComboBox* mCurseSubType;
    QComboBox* mCurseDesc;
    QLabel* mCurseDescLabel;
    QTreeWidget* mGeneratedList;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;

public slots:
    virtual void CurseStatusChanged(bool on);
    virtual void CurseSubTypeChanged(int index);
    virtual void CurseTypeChanged(int index);
    virtual void CurseDescriptionChanged(const QString& text);

protected:
    virtual void languageChange();
};
