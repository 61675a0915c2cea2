#pragma once

class QAbstractItemView;
class RecordListModel;

namespace RecordListView {

// Shows the model in the view with the model's selection model, so the view's
// current row and the cursor's current record follow each other. The
// selection model the view made for itself is deleted.
void attach(QAbstractItemView *view, RecordListModel *model);

} // namespace RecordListView
