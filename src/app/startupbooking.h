#pragma once

class QObject;
struct StartupContext;

// The booking windows created at start-up, each connected to the planner
// page's requests: INSERT opens the event type chooser, the Insert key on free
// slots the invoiced entry window, a double-click the event editor, "Delete
// Event" on a grouped event the group deletion window.
namespace StartupBooking {
QObject *createNonInvoiceEvent(StartupContext &context); // "TFormNonInvoiceEvent"
QObject *createSelectEvent(StartupContext &context);     // "TFormSelectEvent"
QObject *createEventEdit(StartupContext &context);       // "TFormEventEdit"
QObject *createDeleteEvent(StartupContext &context);     // "TFormDeleteEvent"
QObject *createEventLink(StartupContext &context);       // "TformEventLink"
QObject *createAppointment(StartupContext &context);     // "TformAppointment"
} // namespace StartupBooking
