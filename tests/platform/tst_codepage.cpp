/*
 * Tests CodePage, which turns a table's stored bytes into UTF-8 text and back by the code page
 * that a language-driver byte names, with 0 standing for a table that names none. Each test builds
 * a CodePage from a driver byte and may call KeepWindows1252Text before Encode. Decode is then
 * checked against Encode, Encode against the stored bytes expected for a field size, and Cut
 * against the bytes left at a given size. Encode returns no value where the text cannot be held,
 * so a row compares its bytes only where it expects them.
 */
#include "codepage.h"

#include <QtTest>

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteReadsBackAsItself();
    void encodes_data();
    void encodes();
    void cuts_data();
    void cuts();
};

// In a named code page every byte from 0x80 on reads as a character that is stored as
// that byte again, so editing a record never changes text it leaves alone.
void TestCodePage::everyByteReadsBackAsItself()
{
    // Every driver listed must give a named code page; IsNamed is checked before any byte is
    // tried, so a driver that names none fails at once.
    for (int driver : {0x01, 0x02, 0x03, 0x04, 0x26, 0x50, 0x7D, 0x7E, 0x96, 0x97, 0xC8, 0xC9, 0xCB}) {
        const CodePage codePage(driver);
        QVERIFY(codePage.IsNamed());
        // Each byte from 0x80 to 0xFF is decoded alone and encoded again with a size of 10, so the
        // one-character result is never cut and any difference comes from the conversion itself.
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            const std::string text = codePage.Decode(bytes);
            // The message gives the driver and the byte in hex, so a failure points at the one
            // pair that does not read back.
            QVERIFY2(codePage.Encode(text, 10) == bytes,
                     qPrintable(QString("driver %1, byte %2").arg(driver, 0, 16).arg(byte, 0, 16)));
        }
    }
}

void TestCodePage::encodes_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("keepsWindows1252");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QByteArray>("stored");
    QTest::addRow("none named: UTF-8 as given")
        << 0 << false << QByteArray("Tr\xC3\xA4ger") << 10 << true << QByteArray("Tr\xC3\xA4ger");
    QTest::addRow("none named, Windows-1252 text held: Windows-1252")
        << 0 << true << QByteArray("Tr\xC3\xA4ger") << 10 << true << QByteArray("Tr\xE4ger");
    // With size 5 the six-byte Windows-1252 form of "Träger" does not fit, so Encode returns the
    // seven UTF-8 bytes whole; Encode itself does not cut to the size.
    QTest::addRow("Windows-1252 form too wide: UTF-8")
        << 0 << true << QByteArray("Tr\xC3\xA4ger") << 5 << true << QByteArray("Tr\xC3\xA4ger");
    // "Ã¤" in Windows-1252 is C3 A4, which would read back as UTF-8 "ä"; the text therefore stays
    // in UTF-8 as C3 83 C2 A4.
    QTest::addRow("Windows-1252 form that reads as UTF-8: UTF-8")
        << 0 << true << QByteArray("\xC3\x83\xC2\xA4") << 10 << true << QByteArray("\xC3\x83\xC2\xA4");
    QTest::addRow("no Windows-1252 form: UTF-8")
        << 0 << true << QByteArray("\xD0\xA1") << 10 << true << QByteArray("\xD0\xA1");
    QTest::addRow("named code page") << 0xC9 << false << QByteArray("\xD0\xA1\xD1\x82") << 10 << true
                                     << QByteArray("\xD1\xF2");
    // Driver 0x01 has no byte for this letter, so Encode returns no value and the row expects
    // nothing stored.
    QTest::addRow("named code page lacks a character")
        << 0x01 << false << QByteArray("\xD0\xA1") << 10 << false << QByteArray();
    // A named code page stores "ä" as its own byte 84 even though KeepWindows1252Text was called.
    QTest::addRow("named code page ignores the Windows-1252 rule")
        << 0x01 << true << QByteArray("\xC3\xA4") << 10 << true << QByteArray("\x84");
}

void TestCodePage::encodes()
{
    QFETCH(int, driver);
    QFETCH(bool, keepsWindows1252);
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(bool, held);
    QFETCH(QByteArray, stored);
    CodePage codePage(driver);
    if (keepsWindows1252)
        codePage.KeepWindows1252Text();
    const std::optional<std::string> bytes = codePage.Encode(text.toStdString(), size);
    QCOMPARE(bytes.has_value(), held);
    if (held)
        QCOMPARE(QByteArray::fromStdString(*bytes), stored);
}

void TestCodePage::cuts_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("cut");
    // In UTF-8 Cut never splits a character: "abä" is 4 bytes, so a size of 3 leaves "ab", and two
    // 3-byte euro signs cut to 5 leave one. In a named code page each byte is a character, so 3
    // keeps "ab\xC3".
    QTest::addRow("UTF-8 fits") << 0 << QByteArray("ab\xC3\xA4") << 4 << QByteArray("ab\xC3\xA4");
    QTest::addRow("UTF-8 cut before a character") << 0 << QByteArray("ab\xC3\xA4") << 3 << QByteArray("ab");
    QTest::addRow("UTF-8 cut between characters")
        << 0 << QByteArray("\xE2\x82\xAC\xE2\x82\xAC") << 5 << QByteArray("\xE2\x82\xAC");
    QTest::addRow("code page cut at the byte") << 0x01 << QByteArray("ab\xC3\xA4") << 3 << QByteArray("ab\xC3");
}

void TestCodePage::cuts()
{
    QFETCH(int, driver);
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(QByteArray, cut);
    // Cut works on bytes that are already encoded, and its size counts bytes.
    QCOMPARE(QByteArray::fromStdString(CodePage(driver).Cut(bytes.toStdString(), size)), cut);
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
