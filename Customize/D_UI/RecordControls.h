#pragma once

#include <QObject>
#include <QPushButton>
#include <QTreeWidget>

namespace DB_Records {

// A record page's list and its New, Remove and Accept buttons, connected to the page's slots:
// both a new current row and a changed selection show the current row.
template <class Page> void ConnectRecordControls(Page* page)
{
    QObject::connect(page->mList, &QTreeWidget::currentItemChanged, page,
                     [page](QTreeWidgetItem* item) { page->slot_selected(item); });
    QObject::connect(page->mList, &QTreeWidget::itemSelectionChanged, page,
                     [page] { page->slot_selected(page->mList->currentItem()); });
    QObject::connect(page->mNewButton, &QPushButton::clicked, page, &Page::slot_new);
    QObject::connect(page->mDeleteButton, &QPushButton::clicked, page, &Page::slot_delete);
    QObject::connect(page->mAcceptButton, &QPushButton::clicked, page, &Page::slot_accept);
}

} // namespace DB_Records
