#pragma once

#include "Customize/customize_export.h"
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the class feature dialog: the class's features by level and the editor of a
// new one below them.
class VALTOR_CUSTOMIZE_EXPORT ClassFeatureBase : public QDialog
{
    Q_OBJECT

public:
    explicit ClassFeatureBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
    ~ClassFeatureBase() override;

    QTreeWidget* mFeatureList;
    QLabel* TextLabel1;
    QComboBox* mFeature;
    QLabel* TextLabel2;
    QSpinBox* mSpinLevel;
    QComboBox* mComboDataGuid;
    QSpinBox* mSpinVariable1;
    QComboBox* mComboVariable1;
    QComboBox* mComboVariable2;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QFrame* Line1;
    QPushButton* mCancelButton;
    QPushButton* mOkButton;
};
