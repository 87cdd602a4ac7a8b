#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomArt.h"

// The gems page: the art objects page on the gem tables.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGem : public DB_CustomArt
{
    Q_OBJECT

public:
    explicit DB_CustomGem(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGem() override;
};
