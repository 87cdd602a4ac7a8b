#pragma once

#include "D_UI/DB_CustomArt.h"

// The gems page: the art objects page on the gem tables.
class DB_CustomGem : public DB_CustomArt
{
    Q_OBJECT

public:
    explicit DB_CustomGem(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGem() override;
};
