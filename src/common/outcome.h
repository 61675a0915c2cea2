#pragma once

#include <QString>

// The result of an operation: success, or the message to show the user.
class Outcome
{
public:
    Outcome() = default; // success
    static Outcome success() { return Outcome(); }
    static Outcome failure(const QString &message) { return Outcome(message); }

    bool ok() const { return !failed; }
    QString message() const { return text; }
    explicit operator bool() const { return ok(); }

private:
    explicit Outcome(const QString &message) : failed(true), text(message) {}
    bool failed = false;
    QString text;
};
