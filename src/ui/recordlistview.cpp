/*
 * Points a view at a RecordListModel and swaps in the model's shared selection model, deleting the
 * one setModel created.
 */
#include "ui/recordlistview.h"

#include "ui/recordlistmodel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace RecordListView {

void attach(QAbstractItemView *view, RecordListModel *model)
{
    view->setModel(model);
    QItemSelectionModel *own = view->selectionModel();
    view->setSelectionModel(model->selectionModel());
    if (own != model->selectionModel())
        delete own;
}

} // namespace RecordListView
