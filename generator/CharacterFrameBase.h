#pragma once

#include "generator/generator_export.h"
#include "generator/GeneratorForm.h"
#include "System/UIDocFrame.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

// The form of the character generator: the choices, Generate and the result list on page
// 0, the shared stat-block page and buttons.
class VALTOR_GENERATOR_EXPORT CharacterFrameBase : public UIDocFrame, public GeneratorForm
{
    Q_OBJECT

public:
    explicit CharacterFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mList = nullptr;
    QCheckBox* mRandomClass = nullptr;
    QComboBox* mClassCombo = nullptr;
    QCheckBox* mRandomRace = nullptr;
    QComboBox* mRaceCombo = nullptr;
    QCheckBox* mRandomAlignment = nullptr;
    QComboBox* mAlignmentCombo = nullptr;
    QSpinBox* mLevel = nullptr;
    QPushButton* mGenerateButton = nullptr;
    QCheckBox* mAppendBox = nullptr;
};
