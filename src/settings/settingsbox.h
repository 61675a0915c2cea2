#pragma once

#include <QGroupBox>
#include <QList>
#include <QString>

class QFormLayout;
class QLineEdit;
class QPushButton;

// One of the small edit boxes of the settings page: captioned edits over a
// save and a cancel button. Hidden until the page opens it.
class SettingsBox : public QGroupBox
{
    Q_OBJECT
public:
    SettingsBox(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    // An edit with its caption (the label is the edit's buddy and gives the
    // accessible name) and hint; hint lines are joined with line breaks.
    QLineEdit *addEdit(const QString &caption, const QString &objectName,
                       const QStringList &hint = {});
    // Any other control on a captioned row.
    void addRow(const QString &caption, QWidget *field, const QString &labelName = QString());
    void addWidget(QWidget *widget);

    QPushButton *saveButton() const { return save; }
    QPushButton *cancelButton() const { return cancel; }
    void setButtons(const QString &saveName, const QString &saveHint, const QString &cancelName,
                    const QString &cancelHint);

    QList<QLineEdit *> edits() const { return lineEdits; }
    void clearEdits();

    static QString hint(const QStringList &lines);

private:
    QFormLayout *form;
    QPushButton *save;
    QPushButton *cancel;
    QList<QLineEdit *> lineEdits;
};
