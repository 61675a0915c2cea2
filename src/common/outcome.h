#pragma once

#include <QString>

// The result of an operation that either succeeds or fails with a message
// meant for the user or the log:
//
//     const Outcome stored = store.save(input);
//     if (!stored)
//         prompt->warning(stored.message());
class [[nodiscard]] Outcome
{
public:
    Outcome() = default; // success

    static Outcome success() { return Outcome(); }
    static Outcome failure(const QString &message)
    {
        Outcome o;
        o.failed = true;
        o.text = message;
        return o;
    }

    bool ok() const { return !failed; }
    explicit operator bool() const { return !failed; }
    // Empty on success.
    QString message() const { return text; }

private:
    bool failed = false;
    QString text;
};
