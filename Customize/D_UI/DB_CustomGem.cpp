/*
 * Makes the gems page the art page over the gem tables; DB_CustomArt does the rest.
 */
#include "Customize/D_UI/DB_CustomGem.h"

#include "core/database/DDatabaseTables.h"

DB_CustomGem::DB_CustomGem(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomArt(parent, name, flags, kTableInfoGem, kTableTable75Gems, true)
{
}

DB_CustomGem::~DB_CustomGem() = default;
