/*
 * Two text checks shared across the program: a coarse e-mail test that only refuses certain
 * shapes, and a word capitaliser that changes only ASCII letters. Both work character by character
 * on the QString, with no locale rules.
 */
#include "common/textroutines.h"

namespace {

bool isAsciiUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// Trims what the address test counts as blank at either end: spaces and
// control characters (everything up to and including the space).
QString trimmedOfControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Space, a/o/u with diaeresis, sharp s, brackets, parentheses and the colon.
bool holdsRefusedCharacter(const QString &lowered)
{
    static const QString refused = QStringLiteral(" \u00E4\u00F6\u00FC\u00DF[]():");
    for (QChar c : lowered)
        if (refused.contains(c))
            return true;
    return false;
}

} // namespace

bool EmailAddressIsInvalid(const QString &text)
{
    if (trimmedOfControls(text).isEmpty())
        return true;
    // Lowering first lets the refused list hold only lower-case forms, so an upper-case umlaut is
    // refused too.
    if (holdsRefusedCharacter(text.toLower()))
        return true;

    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == text.size() - 1)
        return true;
    if (text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return true;

    const QString domain = text.mid(at + 1);
    if (domain.size() < 2)
        return true;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot <= 0 || dot == domain.size() - 1;
}

QString CapitaliseWords(const QString &text)
{
    QString result = text;
    bool startOfWord = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (startOfWord && isAsciiLower(c))
            result[i] = QChar(c.unicode() - 'a' + 'A');
        else if (!startOfWord && isAsciiUpper(c))
            result[i] = QChar(c.unicode() - 'A' + 'a');
        // The next letter starts a word only after a space, so "o'brien-SMITH" becomes
        // "O'brien-smith".
        startOfWord = c == QLatin1Char(' ');
    }
    return result;
}
