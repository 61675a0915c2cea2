#pragma once

#include "data/datamodule.h"
#include "invoicing/invoicespage.h"
#include "mainwindowfixture.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The real main window on a test database in a start directory, with its
// pages installed and every window the invoices page opens created from the
// start-up list; "now" fixed to 15 June 2024, 10:00.
struct InvoicesPageFixture : MainWindowFixture
{
    static QDate today() { return QDate(2024, 6, 15); }
    static QString day(int offset) { return today().addDays(offset).toString(Qt::ISODate); }

    ClockOverride clock{QDateTime(today(), QTime(10, 0))};
    ScriptedPrompt prompt;

    InvoicesPageFixture()
    {
        db.insert(QStringLiteral("settings"),
                  {{QStringLiteral("InvoiceTerms"), 30}, {QStringLiteral("InvoiceTerms2"), 7}});
        createMainWindow({"TFormEmailOptions", "TFormSearchInvoice", "TFormEmailing",
                          "TformInvoiceSettings", "TFormEventInvoice", "TformEditInvoice",
                          "TFormDeleteInvoice", "TformEditLateInvoice", "TformCredit",
                          "TFormCreditEdit"});
        if (QTest::currentTestFailed())
            return;
        form->show();
    }
    // The window goes before the prompt and the clock it may still use.
    ~InvoicesPageFixture()
    {
        form.reset();
        data.reset();
    }

    InvoicesPage *page() const
    {
        return qobject_cast<InvoicesPage *>(form->pagePanel(MainPage::Invoices));
    }
    template <class T> T *control(const QString &name) const
    {
        T *c = form->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QPushButton *button(const QString &name) const { return control<QPushButton>(name); }
    QCheckBox *box(const QString &name) const { return control<QCheckBox>(name); }
    static QString switchName(int flag)
    {
        return QStringList{"", "Jvs1", "JvS2", "JvS3", "JvS4", "JvS5", "JvS6", "JvS7"}.at(flag);
    }
    QCheckBox *statusSwitch(int flag) const { return box(switchName(flag)); }

    void openPage() { QTest::mouseClick(button(QStringLiteral("btnInvoices")), Qt::LeftButton); }

    // An invoice as creation leaves it, changed by the overrides.
    qint64 addInvoice(const QString &number, const QVariantMap &overrides = {})
    {
        const QVariantMap row =
            TestRows::raisedInvoice(number, today().addDays(-30),
                                    QStringLiteral("1000") + number.right(4).rightJustified(4, '0'),
                                    1, 100'0000, overrides);
        const qint64 id = db.insert(QStringLiteral("invoices"), row);
        if (id < 0)
            qFatal("cannot add invoice: %s", qPrintable(db.lastError()));
        return id;
    }

    // The cells of one column of a list, top to bottom.
    QStringList column(const QString &list, int column) const
    {
        QAbstractItemModel *model = control<QTableView>(list)->model();
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, column).data().toString();
        return out;
    }
    QStringList shownInvoices() const { return column(QStringLiteral("gridinvoice2"), 2); }
    QString currentNumber() const
    {
        return data->invoices()->field(QStringLiteral("InvNumber")).toString();
    }
};
