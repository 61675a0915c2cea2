#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class NamedQuery;
class RecordListModel;

namespace Ui {
class EventLinkDialog;
}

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
    ~EventLinkDialog() override;

    // Forgets any earlier choice and shows the open query's rows.
    void prepare();
    std::optional<Choice> choice() const { return chosen; }

    void btnLinkEventClick();
    void btnCancelClick();

private:
    std::unique_ptr<Ui::EventLinkDialog> ui;
    NamedQuery *query;
    RecordListModel *model;
    std::optional<Choice> chosen;
};
