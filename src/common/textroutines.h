#pragma once

#include <QString>

// The two text routines the whole program shares: the test that refuses an
// e-mail address, and the word capitalisation of names and addresses.

// True when the text is not acceptable as an e-mail address.
bool EmailAddressIsInvalid(const QString &text);

// Lower-cases the text and upper-cases the first letter of each word. Only a
// space separates words, and only the letters A to Z change case.
QString CapitaliseWords(const QString &text);
