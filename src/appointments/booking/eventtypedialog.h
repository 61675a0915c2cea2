#pragma once

#include "appointments/booking/evententrydialog.h"

#include <QDialog>

#include <memory>

struct AppWindows;

namespace Ui {
class EventTypeDialog;
}

// "SELECT TYPE" (TFormSelectEvent): asks whether a new booking is invoiced,
// prepares the matching entry window from the planner's selection and opens
// it, or closes without effect.
class EventTypeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EventTypeDialog(const AppWindows *windows, QWidget *parent = nullptr);
    ~EventTypeDialog() override;

    // The planner's selection the entry window is prepared from.
    void setSlot(const BookingSlot &selected) { slot = selected; }

    void btnCreateINVOICEDClick();
    void btnCreateNONinvoiceClick();

private:
    std::unique_ptr<Ui::EventTypeDialog> ui;
    const AppWindows *windows;
    BookingSlot slot;
};
