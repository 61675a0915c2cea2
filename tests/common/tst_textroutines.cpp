/*
 * Checks two text helpers with table-driven rows. EmailAddressIsInvalid is tested rule by rule:
 * rows that must pass are set against rows that each break one rule. The rules cover a blank
 * address, refused characters, the placement and number of @ signs, and the shape of the domain
 * after the @. CapitaliseWords is tested for its word boundary, which is the space alone, and for
 * changing case only on the ASCII letters A to Z.
 */
#include "common/textroutines.h"

#include <QTest>

class TestTextRoutines : public QObject
{
    Q_OBJECT
private slots:
    void emailAddressIsInvalid_data();
    void emailAddressIsInvalid();
    void capitaliseWords_data();
    void capitaliseWords();
};

void TestTextRoutines::emailAddressIsInvalid_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("invalid");

    // Acceptable addresses: one letter, "@", one letter, ".", one letter is enough.
    QTest::newRow("shortest") << "a@b.c" << false;
    QTest::newRow("ordinary") << "accounts@example.co.uk" << false;
    // Only the part after the @ is checked for dots, so leading, doubled and trailing dots in the
    // local part all pass.
    QTest::newRow("dots before the at are not looked at") << ".a..b.@c.d" << false;
    // The domain b.c. has its first dot inside, so its final dot is never looked at.
    QTest::newRow("final dot after an inner dot") << "a@b.c." << false;
    // b..c also has its first dot inside, so the second dot is ignored.
    QTest::newRow("two dots together in the domain") << "a@b..c" << false;
    QTest::newRow("other punctuation") << "o'neill+x!#@a-b.c" << false;
    // The refused letters are ä, ö, ü and ß; é and Cyrillic letters pass.
    QTest::newRow("accented letters other than the four") << "ren\u00E9@caf\u00E9.fr" << false;
    QTest::newRow("non-Latin letters")
        << "\u043F\u0451\u0442\u0440@\u043F\u0440.\u0440\u0444" << false;
    // No length limit applies: 300 characters before the @ still pass.
    QTest::newRow("long address") << QString(300, QLatin1Char('x')) + "@y.z" << false;

    // Rule 1: blank after trimming spaces and control characters.
    QTest::newRow("empty") << "" << true;
    // Blank is judged after trimming, so whitespace or control characters alone count as empty.
    QTest::newRow("spaces only") << "   " << true;
    QTest::newRow("control characters only") << "\t\r\n" << true;

    // Rule 2: refused characters, also in their capital forms.
    QTest::newRow("space inside") << "a b@c.d" << true;
    // Trimming serves only the blank test: a leading or trailing space is still a refused
    // character.
    QTest::newRow("leading space") << " a@b.c" << true;
    QTest::newRow("trailing space") << "a@b.c " << true;
    QTest::newRow("a diaeresis") << "j\u00E4ger@x.de" << true;
    // Capital Ä, Ö and Ü are refused as well as the small forms.
    QTest::newRow("capital A diaeresis") << "J\u00C4GER@x.de" << true;
    QTest::newRow("o diaeresis") << "k\u00F6ln@x.de" << true;
    QTest::newRow("capital O diaeresis") << "K\u00D6LN@x.de" << true;
    QTest::newRow("u diaeresis") << "j\u00FCrgen@x.de" << true;
    QTest::newRow("capital U diaeresis") << "J\u00DCRGEN@x.de" << true;
    QTest::newRow("sharp s") << "stra\u00DFe@x.de" << true;
    QTest::newRow("opening bracket") << "a[1@b.c" << true;
    QTest::newRow("closing bracket") << "a@b.c]" << true;
    QTest::newRow("opening parenthesis") << "a(b@c.d" << true;
    QTest::newRow("closing parenthesis") << "a@b).c" << true;
    // The colon rule refuses an address with a mailto: prefix.
    QTest::newRow("colon") << "mailto:a@b.c" << true;

    // Rule 3: no "@", or it stands first or last.
    QTest::newRow("no at") << "ab.c" << true;
    // An @ at either end leaves the local part or the domain empty.
    QTest::newRow("begins with at") << "@b.c" << true;
    QTest::newRow("ends with at") << "a.b@" << true;
    QTest::newRow("at alone") << "@" << true;

    // Rule 4: a second "@".
    QTest::newRow("two ats") << "a@b@c.d" << true;
    QTest::newRow("two ats together") << "a@@b.c" << true;
    QTest::newRow("second at at the end") << "a@b.c@" << true;

    // Rule 5: a one-character domain.
    QTest::newRow("one-character domain") << "a@b" << true;
    QTest::newRow("domain a single dot") << "a@." << true;

    // Rule 6: only the first dot of the domain counts.
    QTest::newRow("no dot after the at") << "a@bc" << true;
    // The dot in a.b@cd lies before the @, which leaves the domain cd without a dot.
    QTest::newRow("dot before the at only") << "a.b@cd" << true;
    QTest::newRow("domain begins with a dot") << "a@.bc" << true;
    QTest::newRow("domain ends in its only dot") << "a@bc." << true;
}

void TestTextRoutines::emailAddressIsInvalid()
{
    QFETCH(QString, address);
    QFETCH(bool, invalid);
    QCOMPARE(EmailAddressIsInvalid(address), invalid);
}

void TestTextRoutines::capitaliseWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("capitalised");

    // The first letter of each space-separated word is raised and the rest are lowered, so
    // MCDONALD becomes Mcdonald.
    QTest::newRow("mixed case words") << "mARY ann"
                                      << "Mary Ann";
    QTest::newRow("capitals") << "MCDONALD"
                              << "Mcdonald";
    // Apostrophe, hyphen, tab and line break are not word breaks, so the letter after one of them
    // is lowered like any inner letter.
    QTest::newRow("apostrophe does not part words") << "o'neill"
                                                    << "O'neill";
    QTest::newRow("hyphen does not part words") << "smith-jones"
                                                << "Smith-jones";
    // The full stop stays attached to its word, and only the space after it starts the next word.
    QTest::newRow("full stop and apostrophe") << "ST. JOHN'S ROAD"
                                              << "St. John's Road";
    QTest::newRow("empty") << ""
                           << "";
    // Spaces are kept as they are: none are trimmed or merged.
    QTest::newRow("leading and double spaces") << "  high  street "
                                               << "  High  Street ";
    // A digit counts as the first character of its word, so the B after 12 is an inner letter and
    // is lowered.
    QTest::newRow("digits start a word") << "12B MILL LANE"
                                         << "12b Mill Lane";
    QTest::newRow("tab does not part words") << "north\tfield"
                                             << "North\tfield";
    QTest::newRow("line break does not part words") << "one\ntwo"
                                                    << "One\ntwo";
    // Only A to Z change case: accented and non-Latin letters stay as they are.
    QTest::newRow("accented capitals kept") << "\u00C9COLE \u00C9L\u00C9MENTAIRE"
                                            << "\u00C9cole \u00C9l\u00C9mentaire";
    // é is outside a to z, so émile keeps its small first letter while Zola is raised. Likewise,
    // the inner É of ÉLÉMENTAIRE stays a capital.
    QTest::newRow("accented small first letter kept") << "\u00E9mile zola"
                                                      << "\u00E9mile Zola";
    // The Cyrillic capitals are not lowered, while IVANOV in the same text is.
    QTest::newRow("non-Latin kept") << "\u041F\u0415\u0422\u0420 IVANOV"
                                    << "\u041F\u0415\u0422\u0420 Ivanov";
}

void TestTextRoutines::capitaliseWords()
{
    QFETCH(QString, text);
    QFETCH(QString, capitalised);
    QCOMPARE(CapitaliseWords(text), capitalised);
}

QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_textroutines.moc"
