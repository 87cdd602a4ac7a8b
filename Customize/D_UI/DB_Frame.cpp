#include "Customize/D_UI/DB_Frame.h"

#include "System/Style.h"

DB_Frame::DB_Frame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    if (QStyle* skin = GetStyle(10))
        setStyle(skin);
}

DB_Frame::~DB_Frame() = default;
