/*
 * Holds the shared pieces of the late-payment window tests. Windows builds a fixture store, a
 * scripted prompt and the late, credit note and amend windows over one model and session, installs
 * the prompt for its own lifetime, and finds or presses controls by object name. pdfText and
 * amount turn a written PDF and a money count into plain text that can be searched.
 */
#pragma once

#include "invoicing/creditnotedialogs.h"
#include "invoicing/latepaymentdialog.h"
#include "latefixture.h"
#include "pdfreadback.h"
#include "ui/scriptedprompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

// The notice shown after each stored change to the charges.
inline const QString ClickUpdatePdf =
    QStringLiteral("Click UPDATE PDF to recreate the\rinvoice using the new data");

// The three windows over the late-payment fixture, with the scripted prompt
// installed while they live.
struct Windows
{
    // Members are built in declaration order, so f exists before the dialogs receive its model and
    // session, and the dialogs are destroyed before it.
    LateFixture f;
    ScriptedPrompt prompt;
    LatePaymentDialog late{&f.cm(), &f.session};
    CreditNoteDialog credit{&f.cm(), &f.session};
    CreditNoteAmendDialog amend{&f.cm(), &f.session};

    Windows() { Prompts::install(&prompt); }
    ~Windows() { Prompts::install(nullptr); }

    template <class T> T *control(QWidget *window, const char *name)
    {
        // A missing control stops the whole run with qFatal instead of failing a single check.
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    template <class T> T *lp(const char *name) { return control<T>(&late, name); }
    void press(QWidget *window, const char *name)
    {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    void pressLate(const char *name) { press(&late, name); }
    bool openLate()
    {
        if (!late.prepare())
            return false;
        late.show();
        return true;
    }
    // Types a fee into the open charge editor and presses its SAVE or UPDATE.
    void storeCharge(const QString &fee, const char *button)
    {
        lp<QLineEdit>("edFee")->setText(fee);
        pressLate(button);
    }
    void selectCharge(qint64 feeCount)
    {
        Table *charges = f.cm().lateCharges();
        for (int row = 0; row < charges->recordCount(); ++row)
            if (charges->fieldAt(row, "PenaltyCost").toLongLong() == feeCount) {
                auto *grid = lp<QTableView>("gridCharges");
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(row, 0)).center());
                return;
            }
        qFatal("no charge of %lld", feeCount);
    }
    QString text(const char *label) { return lp<QLabel>(label)->text(); }
};

inline QString pdfText(const QString &pdf)
{
    // Pages are joined with newlines, non-breaking spaces become plain spaces, and runs of spaces
    // or tabs collapse to one.
    return PdfReadback::pagesText(pdf)
        .join(QLatin1Char('\n'))
        .replace(QChar(0xA0), QLatin1Char(' '))
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

inline QString amount(qint64 count)
{
    return Money::fromCount(count).toString().replace(QChar(0xA0), QLatin1Char(' '));
}
