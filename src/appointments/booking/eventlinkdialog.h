#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class NamedQuery;
class QTableView;
class RecordListModel;

// "LINKING EVENTS" (TformEventLink): the candidates of the link query in a
// read-only list; LINK EVENT remembers the highlighted one's code and key.
class EventLinkDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        QString barcode;
        QString plannerKey;
    };

    explicit EventLinkDialog(NamedQuery *candidates, QWidget *parent = nullptr);

    // Forgets any earlier choice and shows the open query's rows.
    void prepare();
    std::optional<Choice> choice() const { return chosen; }

    void btnLinkEventClick();
    void btnCancelClick();

private:
    NamedQuery *query;
    RecordListModel *model;
    QTableView *list;
    std::optional<Choice> chosen;
};
