/*
 * Tests DbfTable, the engine that creates, opens, reads, edits, deletes, packs and locks dBase
 * tables: the bytes of the header and records, the conversion of text and numbers, the code page
 * it follows, the saving of held changes by Pack, locks against other programs, and damaged or
 * unusual files. init gives each test and each data row a fresh path. A test builds its table with
 * MakeTable or from raw bytes, drives the engine in its call order (Open, then Append, AppendCopy
 * or Edit, the setters, Post or Cancel, Delete, Pack, Close), and checks the engine's answers, the
 * raw bytes, and often what dbfread reads. The flock() defined here lets a test act between the
 * engine's opening of a file and its locking of it.
 */
#include "crashpoints.h"
#include "dbftable.h"
#include "dbftesting.h"
#include "otheruser.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs once just before the next file lock is taken: lets a test act between the
// table engine's opening of a file and its locking of it.
static std::function<void()> beforeNextLock;

// The test program defines flock() itself, so a flock() call made in this process comes here
// first; FlockAsOtherProgram's calls do too, but they find no pending action.
extern "C" int flock(int fd, int operation)
{
    if (beforeNextLock) {
        // The action is moved out and the global cleared before it runs, so it fires only once,
        // and a lock taken inside the action does not run it again.
        const std::function<void()> action = std::move(beforeNextLock);
        beforeNextLock = nullptr;
        action();
    }
    // The next definition of flock, the C library's, is looked up once on the first call;
    // RTLD_NEXT skips this one, which would otherwise call itself forever.
    static const auto lock = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    return lock(fd, operation);
}

namespace
{

// The fields most tests use: ID, a 40-byte character field, and Q, a 10-byte numeric field.
const std::vector<FieldDef> IdAndNumber = {{"ID", FieldType::Character, 40}, {"Q", FieldType::Numeric, 10}};
// A header of 32 bytes, one 32-byte descriptor for each of the two fields and the terminator byte:
// 32 + 64 + 1 = 97.
constexpr int HeaderLength = 32 + 2 * 32 + 1;
// A record is its deletion-flag byte followed by the field bytes: 1 + 40 + 10 = 51.
constexpr int RecordLength = 1 + 40 + 10;

QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The text of the DbfError that `action` raises; empty when it raises none.
template <typename Action> QString ErrorOf(Action action)
{
    // Only DbfError is caught; any other exception passes on to the test framework.
    try {
        action();
    } catch (const DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// Lets a test tell whether a save kept the table in the same file or put a new file at the path;
// the result is 0 where stat fails.
ino_t Inode(const QString& file)
{
    struct stat status {
    };
    return ::stat(file.toLocal8Bit().constData(), &status) == 0 ? status.st_ino : 0;
}

int Word(const QByteArray& bytes, int at)
{
    // The header keeps its lengths as little-endian 16-bit words: bytes 61 00 give 97, the header
    // length of an IdAndNumber table.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Writes a table of IdAndNumber with the records given.
void MakeTable(const std::filesystem::path& file, const std::vector<std::pair<std::string, int>>& records)
{
    // Opening a missing path creates the table; each record is appended, filled and posted. The
    // table is released when it goes out of scope, so a test can open the file again at once.
    DbfTable table(IdAndNumber);
    table.Open(file);
    for (const auto& [id, q] : records) {
        table.Append();
        table.SetFields({id, q});
        table.Post();
    }
}

// Writes a table of IdAndNumber whose IDs are `ids` as bytes, as a program writing a
// code page would, with `languageDriver` in its header.
void MakeRawTable(const QString& path, const QList<QByteArray>& ids, char languageDriver)
{
    // Each placeholder ID of '#' has the same byte length as the ID it stands for, so every
    // record's bytes lie at a known offset where the real ID can be put in; Q is the record's
    // index.
    std::vector<std::pair<std::string, int>> records;
    for (int i = 0; i < ids.size(); ++i)
        records.push_back({std::string(ids[i].size(), '#'), i});
    MakeTable(path.toStdString(), records);
    QByteArray bytes = ReadBytes(path);
    // Byte 29 of the header holds the language driver.
    bytes[29] = languageDriver;
    for (int i = 0; i < ids.size(); ++i)
        bytes.replace(HeaderLength + i * RecordLength + 1, ids[i].size(), ids[i]);
    WriteBytes(path, bytes);
}

// Takes a POSIX record lock on `path` as a program using fcntl() does; -1 when refused.
int LockAsOtherProgram(const QString& path)
{
    int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
    // A zeroed struct gives l_start 0 and l_len 0, which covers the whole file however far it
    // grows.
    struct flock whole {
    };
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // F_SETLK does not wait, so a lock held elsewhere gives -1 at once. The descriptor is returned
    // open, because closing it releases the lock.
    if (fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Takes a flock() lock on `path` as a program using flock() does; -1 when refused.
int FlockAsOtherProgram(const QString& path)
{
    int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
    // LOCK_NB makes the call fail at once instead of waiting. The call passes through the flock()
    // above like every other.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Runs `body` in a child process; the child's exit code, -1 when it did not exit.
int ExitCodeOfChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    // The child leaves with _exit, so it runs none of the test process's exit handlers or static
    // destructors.
    if (child == 0)
        _exit(body());
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestDbfTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void createsMissingTable();
    void appendsAndReadsBack();
    void storesText_data();
    void storesText();
    void storesNumbers_data();
    void storesNumbers();
    void refusesWholeRecordOnBadNumber();
    void readIntFailures_data();
    void readIntFailures();
    void locates_data();
    void locates();
    void goesToARecordByNumber();
    void readsCodePageText_data();
    void readsCodePageText();
    void codePageTextSurvivesStoring();
    void storedTextFollowsTheTable_data();
    void storedTextFollowsTheTable();
    void codePageTableTakesItsCodePageOnly();
    void checksThatTextFitsWhole_data();
    void checksThatTextFitsWhole();
    void createsTableInCodePage();
    void editsAndPosts();
    void unpostedRecordIsDropped();
    void cancelDropsUnpostedRecord();
    void deletesAndPacks();
    void deleteLoopVisitsEveryRecord();
    void packKeepsPermissions();
    void failedPackLosesNothing();
    void packFollowsSymbolicLink();
    void packWhereFolderTakesNoNewFile();
    void heldChangesAllOrNothing_data();
    void heldChangesAllOrNothing();
    void packSurvivesACrashAtEveryStep_data();
    void packSurvivesACrashAtEveryStep();
    void sharedInstallation_data();
    void sharedInstallation();
    void temporaryNamesTouchNothing_data();
    void temporaryNamesTouchNothing();
    void twoCreatorsLeaveOneWholeTable();
    void wholeWriteSyncsAroundTheRename_data();
    void wholeWriteSyncsAroundTheRename();
    void appendCopyKeepsTheRecordsBytes();
    void carriesFieldsOfOtherTypes_data();
    void carriesFieldsOfOtherTypes();
    void writesClearIndexFlag_data();
    void writesClearIndexFlag();
    void readOnlyRefusesWrites_data();
    void readOnlyRefusesWrites();
    void readOnlyBeforeOpen();
    void secondOpenerRefused();
    void recordLockKeepsOtherProgramsOut();
    void flockKeepsOtherProgramsOut();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void toleratedFileOpens_data();
    void toleratedFileOpens();
    void missingFolderReported();
    void postedRecordSurvivesProcessDeath();
    void failedRecordWriteKeepsTheCount();
    void fileReplacedWhileOpeningIsRefused();

private:
    // One temporary folder serves all tests of the object; path_ and file_ name the current test's
    // table for Qt and for the standard library.
    QTemporaryDir dir_;
    QString path_;
    std::filesystem::path file_;

    // The bytes of a table of IdAndNumber holding "a" and "b".
    QByteArray ValidTable();
    // Reads every record's ID from the first to the last.
    static QStringList Ids(DbfTable& table);
    // Takes the locking helper to check, so one body serves both the fcntl() and the flock()
    // tests.
    void KeepsEachOtherOut(int (*lockAsOtherProgram)(const QString&));
};

void TestDbfTable::init()
{
    QVERIFY(dir_.isValid());
    // The serial grows with every test and data row, giving t1.dbf, t2.dbf and so on, so no test
    // opens a table an earlier one left behind.
    static int serial = 0;
    path_ = dir_.filePath(QString("t%1.dbf").arg(++serial));
    file_ = path_.toStdString();
}

QByteArray TestDbfTable::ValidTable()
{
    const QString path = dir_.filePath("valid.dbf");
    // The fixed name is removed first, because MakeTable opening an existing table would append
    // "a" and "b" to it.
    QFile::remove(path);
    MakeTable(path.toStdString(), {{"a", 1}, {"b", 2}});
    return ReadBytes(path);
}

QStringList TestDbfTable::Ids(DbfTable& table)
{
    QStringList ids;
    // Ids starts from First and ends at Eof, so it moves the current record of the table it is
    // given.
    for (table.First(); !table.Eof(); table.Next())
        ids << QString::fromStdString(table.ReadText("ID"));
    return ids;
}

// Opening a path where no file exists creates an empty table: the header followed only by the
// end-of-file byte.
void TestDbfTable::createsMissingTable()
{
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(table.RecordCount(), 0);
    QVERIFY(table.Eof());
    QCOMPARE(table.Fields().size(), 2u);
    table.Close();

    QByteArray bytes = ReadBytes(path_);
    QCOMPARE(bytes.size(), HeaderLength + 1);
    // Version byte 3, a dBase table without memo.
    QCOMPARE(bytes[0], '\x03');
    QVERIFY(bytes[2] >= 1 && bytes[2] <= 12); // month of last update
    QVERIFY(bytes[3] >= 1 && bytes[3] <= 31);
    // Bytes 4 to 7 hold the record count, 0 in a new table.
    QCOMPARE(bytes.mid(4, 4), QByteArray(4, '\0'));
    QCOMPARE(Word(bytes, 8), HeaderLength);
    QCOMPARE(Word(bytes, 10), RecordLength);
    // Each field name fills 11 bytes padded with zeros; the type letter is at offset 11 of the
    // descriptor, the size at 16 (0x28 = 40) and the decimal count at 17.
    QCOMPARE(bytes.mid(32, 11), QByteArray("ID\0\0\0\0\0\0\0\0\0", 11));
    QCOMPARE(bytes[32 + 11], 'C');
    QCOMPARE(bytes[32 + 16], '\x28');
    QCOMPARE(bytes.mid(64, 11), QByteArray("Q\0\0\0\0\0\0\0\0\0\0", 11));
    QCOMPARE(bytes[64 + 11], 'N');
    QCOMPARE(bytes[64 + 16], '\x0A');
    QCOMPARE(bytes[64 + 17], '\0');
    // 0D ends the descriptors, and 1A, the end-of-file mark, follows at once because there are no
    // records.
    QCOMPARE(bytes[96], '\x0D');
    QCOMPARE(bytes[97], '\x1A');
    // No temporary file is left beside the new table.
    QCOMPARE(QDir(dir_.path()).entryList({"*.tmp"}), QStringList());
}

void TestDbfTable::appendsAndReadsBack()
{
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        table.Append();
        table.SetFields({"steel", 12});
        table.Post();
        QCOMPARE(table.ReadText("ID"), "steel"); // the posted record is current
        table.Append();
        table.SetInt("q", -7); // names ignore case
        table.SetText("id", "alu");
        table.Post();
    }
    QByteArray bytes = ReadBytes(path_);
    QCOMPARE(bytes.size(), HeaderLength + 2 * RecordLength + 1);
    // The header count is 2 once the second record is posted.
    QCOMPARE(bytes[4], '\x02');
    QCOMPARE(bytes.back(), '\x1A');
    // The leading blank is the flag of a live record; text is left-aligned and padded with blanks,
    // numbers right-aligned.
    QCOMPARE(bytes.mid(HeaderLength, RecordLength),
             QByteArray(" steel") + QByteArray(35, ' ') + QByteArray("        12"));

    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(table.RecordCount(), 2);
    QCOMPARE(table.ReadText("ID"), "steel");
    QCOMPARE(table.ReadInt("Q"), 12);
    // ReadText on a numeric field gives its digits without the padding.
    QCOMPARE(table.ReadText("Q"), "12");
    table.Next();
    QCOMPARE(table.ReadText("ID"), "alu");
    QCOMPARE(table.ReadInt("Q"), -7);
    table.Next();
    QVERIFY(table.Eof());
    // After Next passes the last record the table is at Eof, so reads fail; a read of an unknown
    // field names it in the error.
    QVERIFY(ErrorOf([&] { table.ReadText("ID"); }).contains("no current record"));
    QVERIFY(ErrorOf([&] { table.ReadText("weight"); }).contains("no field \"weight\""));
}

void TestDbfTable::storesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");
    // The field holds 6 bytes. "aäöü" is 1 + 2 + 2 + 2 = 7 bytes, and a cut at 6 would split ü, so
    // only "aäö" (5 bytes) is stored with one blank after it; "ab€€" likewise keeps "ab€", 5
    // bytes.
    QTest::addRow("padded") << "abc" << QByteArray("abc   ") << "abc";
    QTest::addRow("exact size") << "abcdef" << QByteArray("abcdef") << "abcdef";
    QTest::addRow("cut to size") << "abcdefgh" << QByteArray("abcdef") << "abcdef";
    QTest::addRow("multi-byte fits") << "äöü" << QByteArray("äöü") << "äöü";
    QTest::addRow("cut before a split character") << "aäöü" << QByteArray("aäö ") << "aäö";
    QTest::addRow("three-byte character") << "ab€€" << QByteArray("ab€ ") << "ab€";
    // Trailing blanks cannot be told from padding, so they are lost; leading blanks are kept.
    QTest::addRow("trailing blanks dropped") << "ab  " << QByteArray("ab    ") << "ab";
    QTest::addRow("leading blanks kept") << "  ab" << QByteArray("  ab  ") << "  ab";
    QTest::addRow("empty") << "" << QByteArray("      ") << "";
}

void TestDbfTable::storesText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    DbfTable table({{"addinfo", FieldType::Character, 6}});
    table.Open(file_);
    table.Append();
    table.SetText("addinfo", text.toStdString());
    table.Post();
    QCOMPARE(QString::fromStdString(table.ReadText("addinfo")), read);
    table.Close();
    // In a one-field table the header is 32 + 32 + 1 bytes, and the field follows the first
    // record's flag byte.
    QCOMPARE(ReadBytes(path_).mid(32 + 32 + 1 + 1, 6), stored);
}

void TestDbfTable::storesNumbers_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("value");
    // SetInt refuses a number whose digits and sign do not fit the field size: -1000000000 needs
    // 11 places in a field of 10, 1000 and -100 need 4 in a field of 3, and the smallest int is
    // refused as well.
    QTest::addColumn<QByteArray>("stored"); // empty when the number is refused
    QTest::addRow("zero") << 10 << 0 << QByteArray("         0");
    QTest::addRow("positive") << 10 << 6000 << QByteArray("      6000");
    QTest::addRow("negative") << 10 << -15 << QByteArray("       -15");
    QTest::addRow("largest integer") << 10 << 2147483647 << QByteArray("2147483647");
    QTest::addRow("widest negative") << 10 << -999999999 << QByteArray("-999999999");
    QTest::addRow("negative too wide") << 10 << -1000000000 << QByteArray();
    QTest::addRow("smallest integer") << 10 << std::numeric_limits<int>::min() << QByteArray();
    QTest::addRow("three digits") << 3 << 999 << QByteArray("999");
    QTest::addRow("four digits in three") << 3 << 1000 << QByteArray();
    QTest::addRow("negative in three") << 3 << -99 << QByteArray("-99");
    QTest::addRow("sign makes it too wide") << 3 << -100 << QByteArray();
}

void TestDbfTable::storesNumbers()
{
    QFETCH(int, size);
    QFETCH(int, value);
    QFETCH(QByteArray, stored);
    DbfTable table({{"ID", FieldType::Character, 4}, {"CutWidth", FieldType::Numeric, size}});
    table.Open(file_);
    table.Append();
    table.SetText("ID", "x");
    // The error is caught so that the record is still posted, showing what a refused number leaves
    // in the field.
    QString error = ErrorOf([&] { table.SetInt("CutWidth", value); });
    table.Post();
    table.Close();
    // The field lies after the 97-byte header, the flag byte and the 4-byte ID.
    QByteArray field = ReadBytes(path_).mid(32 + 2 * 32 + 1 + 1 + 4, size);
    if (stored.isEmpty()) {
        // The error names the file, the field and the refused value.
        QVERIFY(error.contains(path_));
        QVERIFY(error.contains("CutWidth"));
        QVERIFY(error.contains(QString::number(value)));
        // A refused number leaves the field blank in the posted record.
        QCOMPARE(field, QByteArray(size, ' '));
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(field, stored);
        // Opening again after Close reads the value back from the file.
        table.Open(file_);
        QCOMPARE(table.ReadInt("CutWidth"), value);
    }
}

void TestDbfTable::refusesWholeRecordOnBadNumber()
{
    MakeTable(file_, {{"steel", 5}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Edit();
    // SetFields checks every value before storing any, so a bad Q leaves the ID unchanged too, and
    // the Post after it writes "steel" and 5 again.
    QVERIFY(ErrorOf([&] { table.SetFields({"iron", -1000000000}); }).contains("field Q"));
    table.Post();
    QCOMPARE(table.ReadText("ID"), "steel");
    QCOMPARE(table.ReadInt("Q"), 5);
    // The comma operator runs Edit and then SetFields inside the one call; too many values, and a
    // value whose type does not match its field, are refused by name.
    QVERIFY(ErrorOf([&] { table.Edit(), table.SetFields({"a", 1, "b"}); }).contains("3 values for 2 fields"));
    QVERIFY(ErrorOf([&] { table.SetFields({1, 1}); }).contains("field ID of type 'C' takes no number"));
    QVERIFY(ErrorOf([&] { table.SetFields({"a", "1"}); }).contains("field Q of type 'N' takes no text"));
}

void TestDbfTable::readIntFailures_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("error");
    // ReadInt refuses a blank numeric field and a field whose text is no integer; both errors
    // start with the file path.
    QTest::addRow("blank numeric field") << "Q"
                                         << "field Q is blank";
    QTest::addRow("text") << "ID"
                          << "field ID holds \"abc\", not an integer";
}

void TestDbfTable::readIntFailures()
{
    QFETCH(QString, field);
    QFETCH(QString, error);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Append();
    table.SetText("ID", "abc");
    // Q is never set, so it is stored blank.
    table.Post();
    QString text = ErrorOf([&] { table.ReadInt(field.toStdString()); });
    QVERIFY2(text.startsWith(path_ + ": ") && text.contains(error), qPrintable(text));
}

void TestDbfTable::locates_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ignoreCase");
    // The six records have Q 0 to 5. Locate searches from the first record and trims the stored
    // value, not the one searched for: " alu " matches "alu", while " alu" finds nothing.
    // IgnoreCase folds ASCII letters only, so "ärz" misses "Ärz". An empty value finds the blank
    // ID, Q 5.
    QTest::addColumn<int>("found"); // the Q of the record found, -1 for none
    QTest::addRow("exact") << "Steel" << false << 0;
    QTest::addRow("exact needs the case") << "steel" << false << 4;
    QTest::addRow("ignoring case finds the first") << "steel" << true << 0;
    QTest::addRow("stored with blanks around") << "alu" << false << 1;
    QTest::addRow("ignoring case, blanks around") << "ALU" << true << 1;
    QTest::addRow("non-ASCII exact") << "Ärz" << false << 3;
    QTest::addRow("non-ASCII letters not folded") << "ärz" << true << -1;
    QTest::addRow("no match") << "iron" << true << -1;
    QTest::addRow("the value is not trimmed") << " alu" << false << -1;
    QTest::addRow("empty value") << "" << false << 5;
}

void TestDbfTable::locates()
{
    QFETCH(QString, value);
    QFETCH(bool, ignoreCase);
    QFETCH(int, found);
    MakeTable(file_, {{"Steel", 0}, {" alu ", 1}, {"STEEL", 2}, {"Ärz", 3}, {"steel", 4}, {"", 5}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Next(); // a failed search keeps this record current
    bool located = table.Locate("ID", value.toStdString(), ignoreCase ? Match::IgnoreCase : Match::Exact);
    QCOMPARE(located, found >= 0);
    // A failed search leaves the record at Q 1 current, where Next put it.
    QCOMPARE(table.ReadInt("Q"), located ? found : 1);
}

// A record keeps its number, its place in the file, while others are deleted or added.
void TestDbfTable::goesToARecordByNumber()
{
    MakeTable(file_, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // Changes are held, so Pack would save them; the record numbers are checked before any Pack.
    table.HoldChanges();
    QVERIFY(table.Locate("ID", "b", Match::Exact));
    table.Delete();
    // Record numbers count every place in the file from 0, deleted records included: b was number
    // 1, so c, current after the Delete, is 2, and the appended e is 4.
    QCOMPARE(table.RecordNumber(), std::size_t(2));
    table.Append();
    table.SetFields({"e", 4});
    table.Post();
    QCOMPARE(table.RecordNumber(), std::size_t(4));
    for (const std::size_t number : {3, 0, 4, 2}) {
        table.GoToRecord(number);
        QCOMPARE(table.ReadInt("Q"), int(number));
        QCOMPARE(table.RecordNumber(), number);
    }
    // GoToRecord refuses the deleted number 1 and the number 5, past the last record.
    for (const std::size_t gone : {1, 5})
        QVERIFY(ErrorOf([&] { table.GoToRecord(gone); }).contains("no record " + QString::number(gone)));
    QCOMPARE(table.ReadText("ID"), "c"); // a refused move keeps the current record
    table.Next();
    QCOMPARE(table.ReadText("ID"), "d");
}

void TestDbfTable::readsCodePageText_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<char>("languageDriver");
    QTest::addColumn<QString>("text");
    // Where the header names no code page, bytes that form valid UTF-8 read as UTF-8 and any
    // others as Windows-1252. A byte that Windows-1252 leaves undefined, such as 81, reads as the
    // character of the same number. A named code page reads its own bytes even where they would
    // form valid UTF-8.
    QTest::addRow("Windows-1252 where the header names none") << QByteArray("Tr\xE4ger") << '\0' << "Träger";
    QTest::addRow("Windows-1252 named") << QByteArray("\x80 5") << '\x57' << "€ 5";
    QTest::addRow("DOS code page 437") << QByteArray("Tr\x84ger") << '\x01' << "Träger";
    QTest::addRow("DOS code page 850") << QByteArray("\x99l") << '\x02' << "Öl";
    QTest::addRow("Windows-1251") << QByteArray("\xD1\xF2\xE0\xEB\xFC") << '\xC9' << "Сталь";
    QTest::addRow("multi-byte code page named") << QByteArray("M\xE4rz") << '\x7A' << "März";
    QTest::addRow("byte undefined in Windows-1252") << QByteArray("a\x81") << '\0' << QString("a\u0081");
    QTest::addRow("valid UTF-8 stays UTF-8 where no code page is named")
        << QByteArray("Tr\xC3\xA4ger") << '\0' << "Träger";
    QTest::addRow("DOS code page 866 named, bytes that would be UTF-8")
        << QByteArray("\xE2\xA8\xAF") << '\x26' << "тип";
    QTest::addRow("Windows-1251 named, bytes that would be UTF-8") << QByteArray("\xC4\xB9") << '\xC9' << "Д№";
    QTest::addRow("Windows-1252 named, bytes that would be UTF-8")
        << QByteArray("Rohr \xD8\xBE") << '\x57' << "Rohr Ø¾";
    QTest::addRow("Windows-1251 named, C1 lead byte") << QByteArray("\xC1\xB3") << '\xC9' << "Бі";
    // These rows pin down what counts as UTF-8: C0 and C1 lead bytes, a sequence beyond U+10FFFF,
    // encoded surrogates, an overlong form and a sequence cut at the end all read byte by byte as
    // Windows-1252.
    QTest::addRow("C0 and C1 lead bytes are not UTF-8") << QByteArray("\xC1\xB3 \xC0\xAF") << '\0' << "Á³ À¯";
    QTest::addRow("F4 90 is beyond Unicode, not UTF-8")
        << QByteArray("\xF4\x90\x80\x80") << '\0' << QString("ô\u0090€€");
    QTest::addRow("cut UTF-8 read by code page") << QByteArray("ab\xC3") << '\0' << "abÃ";
    QTest::addRow("Windows-1255, letters a converter holds back")
        << QByteArray("\xF9\xEC\xE5\xED \xE0\xD4") << '\x7D' << QString("שלום א") + QChar(0x05F0);
    QTest::addRow("surrogate bytes read by code page") << QByteArray("\xED\xA0\x80") << '\0' << "í\u00A0€";
    QTest::addRow("overlong bytes read by code page") << QByteArray("\xE0\x80\xAF") << '\0' << "à€¯";
}

// Text that another program wrote in a single-byte code page reads as the same text in
// UTF-8, and locating finds it by that text.
void TestDbfTable::readsCodePageText()
{
    QFETCH(QByteArray, id);
    QFETCH(char, languageDriver);
    QFETCH(QString, text);
    // "other" is record 0 and the raw ID is record 1, whose Q is 1.
    MakeRawTable(path_, {"other", id}, languageDriver);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // Locate compares the decoded text, so searching by the UTF-8 form finds the code-page bytes.
    QVERIFY(table.Locate("ID", text.toStdString(), Match::Exact));
    QCOMPARE(QString::fromStdString(table.ReadText("ID")), text);
    QCOMPARE(table.ReadInt("Q"), 1);
}

// Text stored into a table that holds code-page text goes back in that code page, also
// where its UTF-8 form would not fit the field. A text the code page cannot hold, or whose
// code-page bytes would read as UTF-8, goes in UTF-8. A record left alone keeps its bytes.
void TestDbfTable::codePageTextSurvivesStoring()
{
    // In Windows-1252 this ID fills the 40 bytes exactly; in UTF-8 "ä" takes two bytes, making 41,
    // which would not fit.
    const QByteArray full = "M\xE4rz " + QByteArray(35, 'x');
    // Driver 0 names no code page, so the table's own bytes decide how new text is stored.
    MakeRawTable(path_, {"Tr\xE4ger", full, "\xC4 untouched"}, '\0');
    // Record 2 is never touched; its bytes are kept to compare after the writes.
    const QByteArray untouched = ReadBytes(path_).mid(HeaderLength + 2 * RecordLength, RecordLength);
    QStringList texts;
    const QStringList appended{"Träger", "Ω 1", "Ã¤"};
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        // The first two records are read and stored back unchanged through Edit and Post.
        for (int i = 0; i < 2; ++i, table.Next()) {
            texts << QString::fromStdString(table.ReadText("ID"));
            table.Edit();
            table.SetText("ID", table.ReadText("ID"));
            table.Post();
        }
        for (const QString& text : appended) {
            table.Append();
            table.SetText("ID", text.toStdString());
            table.Post();
        }
    }
    QCOMPARE(texts, QStringList({"Träger", "März " + QString(35, 'x')}));
    const QByteArray bytes = ReadBytes(path_);
    auto id = [&bytes](int record, int size) { return bytes.mid(HeaderLength + record * RecordLength + 1, size); };
    // The edited record goes back in Windows-1252, one byte for "ä", as it was written.
    QCOMPARE(id(0, 7), QByteArray("Tr\xE4ger "));
    QCOMPARE(id(1, 40), full);
    QCOMPARE(bytes.mid(HeaderLength + 2 * RecordLength, RecordLength), untouched);
    QCOMPARE(id(3, 7), QByteArray("Tr\xE4ger "));
    QCOMPARE(id(4, 5), QByteArray("\xCE\xA9 1 ")); // no Omega in Windows-1252
    // "Ã¤" in Windows-1252 would be C3 A4, which reads back as UTF-8 "ä", so it is stored in UTF-8
    // as C3 83 C2 A4.
    QCOMPARE(id(5, 5), QByteArray("\xC3\x83\xC2\xA4 "));
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // Every ID reads back as the text that went in, whether it was stored in Windows-1252 or in
    // UTF-8.
    QCOMPARE(Ids(table), QStringList({"Träger", texts[1], "Ä untouched"}) + appended);
}

void TestDbfTable::storedTextFollowsTheTable_data()
{
    QTest::addColumn<char>("languageDriver");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::addRow("no code page named, UTF-8 only")
        << '\0' << QByteArray("plain") << "Träger" << QByteArray("Tr\xC3\xA4ger");
    QTest::addRow("Windows-1252 named") << '\x57' << QByteArray("plain") << "Träger" << QByteArray("Tr\xE4ger ");
    QTest::addRow("DOS code page 850 named") << '\x02' << QByteArray("plain") << "Träger" << QByteArray("Tr\x84ger ");
    QTest::addRow("DOS code page 866 named: never UTF-8")
        << '\x26' << QByteArray("plain") << "тип" << QByteArray("\xE2\xA8\xAF ");
    QTest::addRow("multi-byte code page named: bytes come back")
        << '\x7A' << QByteArray("\xD6\xD0") << QString("ÖÐ") << QByteArray("\xD6\xD0 ");
}

// The table's header and its text decide how a new text is stored: a table that another
// program keeps in a code page reads it back in that code page.
void TestDbfTable::storedTextFollowsTheTable()
{
    QFETCH(char, languageDriver);
    QFETCH(QByteArray, existing);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    MakeRawTable(path_, {existing}, languageDriver);
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        table.Append();
        table.SetText("ID", text.toStdString());
        table.Post();
    }
    // The new record is record 1, after the one MakeRawTable wrote.
    QCOMPARE(ReadBytes(path_).mid(HeaderLength + RecordLength + 1, stored.size()), stored);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QVERIFY(table.Locate("ID", text.toStdString(), Match::Exact));
}

// A table whose header names a code page gets a long text cut in that code page, one
// byte per character, and refuses a text the code page cannot hold, writing nothing.
void TestDbfTable::codePageTableTakesItsCodePageOnly()
{
    MakeRawTable(path_, {"plain"}, '\x57');
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        table.Append();
        // 45 letters é, each one byte in Windows-1252, so the text is cut to the 40 bytes of the
        // field.
        table.SetText("ID", QString(45, QChar(0xE9)).toStdString());
        table.Post();
    }
    const QByteArray written = ReadBytes(path_);
    QCOMPARE(written.mid(HeaderLength + RecordLength + 1, 40), QByteArray(40, '\xE9'));
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Append();
    // SetFields refuses the text because Windows-1252 has no Omega; the error names the field and
    // the text.
    const QString error = ErrorOf([&] { table.SetFields({"Ω 1", 2}); });
    QVERIFY2(error.contains("field ID") && error.contains("Ω 1"), qPrintable(error));
    table.Post();
    table.Close();
    // The record posted after the refusal holds a blank ID, since SetFields stored nothing.
    QCOMPARE(ReadBytes(path_).mid(HeaderLength + 2 * RecordLength + 1, 40), QByteArray(40, ' '));
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"plain", QString(40, QChar(0xE9)), ""}));
}

void TestDbfTable::checksThatTextFitsWhole_data()
{
    QTest::addColumn<char>("languageDriver");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    // Ж takes two bytes in UTF-8, so 20 of them fill the 40-byte field exactly and one more byte
    // is too many; in Windows-1251 it takes one byte, so 40 fit and 41 do not. "Ærø" has no
    // Windows-1251 form.
    QTest::addRow("UTF-8, 40 bytes") << '\0' << QString(20, QChar(0x0416)) << true;
    QTest::addRow("UTF-8, 41 bytes") << '\0' << QString(20, QChar(0x0416)) + "x" << false;
    QTest::addRow("Windows-1251, 40 characters") << '\xC9' << QString(40, QChar(0x0416)) << true;
    QTest::addRow("Windows-1251, 41 characters") << '\xC9' << QString(41, QChar(0x0416)) << false;
    QTest::addRow("Windows-1251 cannot hold it") << '\xC9' << "Ærø" << false;
}

// CheckFits refuses, naming the field, every text that SetText would cut or refuse.
void TestDbfTable::checksThatTextFitsWhole()
{
    QFETCH(char, languageDriver);
    QFETCH(QString, text);
    QFETCH(bool, fits);
    MakeRawTable(path_, {"plain"}, languageDriver);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // CheckFits stores nothing and needs no record being appended or edited.
    const QString error = ErrorOf([&] { table.CheckFits("ID", text.toStdString()); });
    QCOMPARE(error.isEmpty(), fits);
    QVERIFY2(fits || error.contains("field ID"), qPrintable(error));
}

// A table created with a language-driver byte names that code page and keeps its text in it.
void TestDbfTable::createsTableInCodePage()
{
    {
        // The second argument is the language driver written into a table that Open creates.
        DbfTable table(IdAndNumber, 0xC9);
        table.Open(file_);
        QCOMPARE(table.LanguageDriver(), 0xC9);
        table.Append();
        table.SetFields({"Сталь", 1});
        table.Post();
    }
    const QByteArray bytes = ReadBytes(path_);
    QCOMPARE(bytes[29], '\xC9');
    // "Сталь" is stored as five Windows-1251 bytes, one per letter, and padded with a blank.
    QCOMPARE(bytes.mid(HeaderLength + 1, 6), QByteArray("\xD1\xF2\xE0\xEB\xFC "));
    DbfTable other(IdAndNumber, 0x26); // an existing file keeps its own code page
    other.Open(file_);
    QCOMPARE(other.LanguageDriver(), 0xC9);
    QCOMPARE(Ids(other), QStringList({"Сталь"}));
}

void TestDbfTable::editsAndPosts()
{
    MakeTable(file_, {{"a", 1}, {"b", 2}, {"c", 3}});
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        QVERIFY(table.Locate("ID", "b", Match::Exact));
        table.Edit();
        table.SetFields({"bee", 20});
        QCOMPARE(table.ReadText("ID"), "bee"); // the edited values are read back before posting
        // Moving while an edit is pending is refused; the edit stays pending, and Post still
        // writes it.
        QVERIFY(ErrorOf([&] { table.Next(); }).contains("not been posted"));
        table.Post();
        QCOMPARE(table.ReadInt("Q"), 20);
        table.Next();
        QCOMPARE(table.ReadText("ID"), "c");
    }
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"a", "bee", "c"}));
    QCOMPARE(table.RecordCount(), 3);
    // Post and the setters need a record being appended or edited.
    QVERIFY(ErrorOf([&] { table.Post(); }).contains("no record is being appended or edited"));
    QVERIFY(ErrorOf([&] { table.SetText("ID", "x"); }).contains("no record is being appended or edited"));
}

void TestDbfTable::unpostedRecordIsDropped()
{
    MakeTable(file_, {{"a", 1}});
    QByteArray before = ReadBytes(path_);
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        table.Append();
        table.SetFields({"b", 2});
        // Close with an appended record not yet posted writes nothing; the Edit after it is left
        // pending when the table goes out of scope, so the file keeps its bytes.
        table.Close();
        table.Open(file_);
        table.Edit();
        table.SetFields({"changed", 3});
    }
    QCOMPARE(ReadBytes(path_), before);
}

void TestDbfTable::cancelDropsUnpostedRecord()
{
    MakeTable(file_, {{"a", 1}, {"b", 2}});
    QByteArray before = ReadBytes(path_);
    {
        DbfTable table(IdAndNumber);
        table.Open(file_);
        table.Append();
        table.SetFields({"c", 3});
        // Cancel after Append drops the new record and makes the record current before Append
        // current again.
        table.Cancel();
        QCOMPARE(table.RecordCount(), 2);
        QCOMPARE(table.ReadText("ID"), "a"); // the record current before Append
        QCOMPARE(Ids(table), QStringList({"a", "b"}));
        QVERIFY(table.Locate("ID", "b", Match::Exact));
        table.Edit();
        table.SetFields({"changed", 4});
        // Cancel after Edit puts back the record's stored values.
        table.Cancel();
        QCOMPARE(table.ReadText("ID"), "b");
        QCOMPARE(table.ReadInt("Q"), 2);
        QVERIFY(ErrorOf([&] { table.Post(); }).contains("no record is being appended or edited"));
        table.Next();
        QVERIFY(table.Eof());
        QCOMPARE(Ids(table), QStringList({"a", "b"}));
    }
    QCOMPARE(ReadBytes(path_), before);
}

void TestDbfTable::deletesAndPacks()
{
    MakeTable(file_, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Next();
    table.Delete();
    QCOMPARE(table.ReadText("ID"), "c"); // the next record becomes current
    // RecordCount counts live records only, while the header still counts all four until Pack.
    QCOMPARE(table.RecordCount(), 3);
    QCOMPARE(Ids(table), QStringList({"a", "c", "d"}));
    QVERIFY(!table.Locate("ID", "b", Match::Exact));

    QByteArray bytes = ReadBytes(path_); // the flag is on disk at once; the record stays until packed
    QCOMPARE(bytes.size(), HeaderLength + 4 * RecordLength + 1);
    // Record b carries the deletion flag '*'.
    QCOMPARE(bytes[HeaderLength + RecordLength], '*');
    QCOMPARE(bytes[4], '\x04');

    QVERIFY(table.Locate("ID", "d", Match::Exact));
    table.Delete();
    QVERIFY(table.Eof()); // deleting the last record leaves no current record
    // Pack removes both deleted records, and the first record becomes current.
    table.Pack();
    QCOMPARE(table.RecordCount(), 2);
    QCOMPARE(table.ReadText("ID"), "a");

    bytes = ReadBytes(path_);
    QCOMPARE(bytes.size(), HeaderLength + 2 * RecordLength + 1);
    QCOMPARE(bytes[4], '\x02');
    // The byte after the first record is now the live flag of c, the second record.
    QCOMPARE(bytes[HeaderLength + RecordLength], ' ');
    QCOMPARE(bytes.back(), '\x1A');
    QCOMPARE(QDir(dir_.path()).entryList({"*.tmp"}), QStringList());

    DbfTable second(IdAndNumber); // the packed file is still locked
    QVERIFY(ErrorOf([&] { second.Open(file_); }).contains("in use"));
    table.Close();
    second.Open(file_);
    QCOMPARE(Ids(second), QStringList({"a", "c"}));
}

void TestDbfTable::deleteLoopVisitsEveryRecord()
{
    MakeTable(file_, {{"x", 1}, {"keep", 2}, {"x", 3}, {"x", 4}, {"keep", 5}, {"x", 6}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // Delete makes the next record current, so the loop calls Next only for a record it keeps;
    // calling Next after Delete would skip the record following each deleted one.
    table.First();
    while (!table.Eof()) {
        if (table.ReadText("ID") == "x")
            table.Delete();
        else
            table.Next();
    }
    table.Pack();
    QCOMPARE(Ids(table), QStringList({"keep", "keep"}));
    table.Pack(); // nothing deleted: the file stays the same table
    QCOMPARE(table.RecordCount(), 2);
}

void TestDbfTable::packKeepsPermissions()
{
    MakeTable(file_, {{"a", 1}, {"b", 2}});
    const auto rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    // The mode 0660 set before Pack must be on the file after it.
    QVERIFY(QFile::setPermissions(path_, rights));
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // After Open the first record is current, so record a is deleted.
    table.Delete();
    table.Pack();
    // ReadUser and WriteUser report this user's access, which follows the owner bits, so they are
    // masked out of the comparison.
    QCOMPARE(QFile::permissions(path_) & ~(QFile::ReadUser | QFile::WriteUser), rights);
}

void TestDbfTable::failedPackLosesNothing()
{
    MakeTable(file_, {{"a", 1}, {"b", 2}});
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Delete();
    QByteArray before = ReadBytes(path_);
    QString error;
    WithFileSizeLimit(HeaderLength, [&] { error = ErrorOf([&] { table.Pack(); }); }); // no room for the packed copy
    // The error starts with the path and "cannot write"; the file, with its deletion flag, is left
    // exactly as it was.
    QVERIFY2(error.startsWith(path_ + ": cannot write"), qPrintable(error));
    QCOMPARE(ReadBytes(path_), before);
    QCOMPARE(QDir(dir_.path()).entryList({"*.tmp"}), QStringList());
    // The deleted record stays deleted in the engine, so only "b" is listed.
    QCOMPARE(Ids(table), QStringList({"b"}));
    table.Append(); // the table goes on working
    table.SetFields({"c", 3});
    table.Post();
    table.Close();
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"b", "c"}));
}

void TestDbfTable::packFollowsSymbolicLink()
{
    QVERIFY(QDir(dir_.path()).mkdir("target"));
    const QString target = dir_.filePath("target/stock.dbf");
    MakeTable(target.toStdString(), {{"a", 1}, {"b", 2}});
    // path_ is a symbolic link to the table in another folder.
    QVERIFY(QFile::link(target, path_));
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.Delete();
    table.Pack();
    QCOMPARE(Ids(table), QStringList({"b"}));
    table.Close();
    // Pack writes the target and leaves the link in place, still pointing at it.
    QCOMPARE(QFileInfo(path_).symLinkTarget(), target);
    // The target now holds the one live record.
    QCOMPARE(QFileInfo(target).size(), HeaderLength + RecordLength + 1);
    QCOMPARE(QDir(dir_.path()).entryList({"*.tmp"}) + QDir(dir_.filePath("target")).entryList({"*.tmp"}),
             QStringList());
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"b"}));
}

// In a folder that takes no new file, the table is packed in place, and goes on working.
void TestDbfTable::packWhereFolderTakesNoNewFile()
{
    QVERIFY(QDir(dir_.path()).mkdir("locked"));
    const QString folder = dir_.filePath("locked");
    const QString path = folder + "/stock.dbf";
    MakeTable(path.toStdString(), {{"a", 1}, {"b", 2}});
    // NoNewFiles takes away the folder's write permission and lowers root's override for the rest
    // of the test; Refuses then checks that a new file really cannot be made there.
    const NoNewFiles noNewFiles(folder, true);
    if (!noNewFiles.Refuses())
        QSKIP("this user may create files in a folder without write permission, even with the override lowered");

    DbfTable table(IdAndNumber);
    table.Open(path.toStdString());
    // The inode is taken after Open, so it is the file the engine holds; the pack in place must
    // keep it.
    const ino_t inode = Inode(path);
    table.Delete();
    table.Pack();
    QCOMPARE(Ids(table), QStringList({"b"}));
    QCOMPARE(QFileInfo(path).size(), HeaderLength + RecordLength + 1);
    QCOMPARE(Inode(path), inode); // the same file
    table.Append();
    table.SetFields({"c", 3});
    table.Post();
    table.Close();
    // Nothing but the table remains in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"stock.dbf"}));
    table.Open(path.toStdString());
    QCOMPARE(Ids(table), QStringList({"b", "c"}));
}

void TestDbfTable::heldChangesAllOrNothing_data()
{
    // Rows inPlace false and true: a folder that takes the new file, and one that takes none.
    AddFolderRows();
}

// Held changes reach the file whole or not at all: a file system that takes only so many
// bytes, at every size up to the saved table's, fails the save with the file as it was,
// or lets it through complete; closing before Pack writes nothing.
void TestDbfTable::heldChangesAllOrNothing()
{
    QFETCH(bool, inPlace);
    // Each row gets its own folder, held0 or held1.
    QVERIFY(QDir(dir_.path()).mkdir(QString("held%1").arg(inPlace)));
    const QString folder = dir_.filePath(QString("held%1").arg(inPlace));
    const QString path = folder + "/stock.dbf";
    MakeTable(path.toStdString(), {{"a", 1}, {"b", 2}, {"c", 3}});
    const QByteArray before = ReadBytes(path);
    // Deletes b and appends d, e and f, all held until Pack.
    const auto change = [&](DbfTable& table) {
        table.HoldChanges();
        QVERIFY(table.Locate("ID", "b", Match::Exact));
        table.Delete();
        for (const char* id : {"d", "e", "f"}) {
            table.Append();
            table.SetFields({id, 4});
            table.Post();
        }
    };
    {
        DbfTable table(IdAndNumber);
        table.Open(path.toStdString());
        change(table);
        QCOMPARE(Ids(table), QStringList({"a", "c", "d", "e", "f"}));
    }
    // Closing with changes held and no Pack leaves every byte of the file as it was.
    QCOMPARE(ReadBytes(path), before);

    const NoNewFiles noNewFiles(folder, inPlace);
    if (inPlace && !noNewFiles.Refuses())
        QSKIP("this user may create files in a folder without write permission");

    // 97 + 5 * 51 + 1 = 353 bytes for the five saved records.
    const int saved = HeaderLength + 5 * RecordLength + 1;
    // In place the file holds the old table, an image of the new one and a trailer of 64
    // bytes at a multiple of 64 before it is cut to the new table.
    const int needed = inPlace ? (std::max(saved, int(before.size())) + saved + 63) / 64 * 64 + 64 : saved;
    // The limit goes up in steps of 7, and the last one is below needed + 7, so at least one limit
    // lies at or above needed and the save must succeed there.
    for (int limit = 0; limit < needed + 7; limit += 7) {
        // Each trial starts from the original bytes, whatever the trial before it left.
        WriteBytes(path, before);
        DbfTable table(IdAndNumber);
        table.Open(path.toStdString());
        change(table);
        QString error;
        WithFileSizeLimit(limit, [&] { error = ErrorOf([&] { table.Pack(); }); });
        table.Close();
        // Every limit below needed must fail the save, and every limit at or above it must let it
        // through.
        QCOMPARE(!error.isEmpty(), limit < needed);
        if (!error.isEmpty()) {
            QVERIFY2(error.startsWith(path + ": cannot"), qPrintable(error));
            QCOMPARE(ReadBytes(path), before);
        }
        table.Open(path.toStdString());
        // A failed save leaves the old records a, b and c; a successful one leaves a, c, d, e and
        // f.
        const QStringList ids = error.isEmpty() ? QStringList({"a", "c", "d", "e", "f"}) : QStringList({"a", "b", "c"});
        QCOMPARE(Ids(table), ids);
        table.Close();
        if (limit == 0 || error.isEmpty()) // the other reader once for either outcome
            QCOMPARE(DbfreadRecords(path).replaceInStrings(QRegularExpression("\\|.*"), ""), ids);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"stock.dbf"}));
        // The file is exactly the saved table or exactly the old one.
        QCOMPARE(QFileInfo(path).size(), error.isEmpty() ? saved : before.size());
    }
}

void TestDbfTable::packSurvivesACrashAtEveryStep_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("added");
    // Of 200 records of 51 bytes: tables over several pages, so a kill may cut a write.
    QTest::addRow("new file, the table grows") << false << 1 << 300;
    // 200 records of 51 bytes are 10200 bytes. Deleting 1 and adding 300 grows the table; deleting
    // 150 and adding 1 shrinks it.
    QTest::addRow("new file, the table shrinks") << false << 150 << 1;
    QTest::addRow("in place, the table grows") << true << 1 << 300;
    QTest::addRow("in place, the table shrinks") << true << 150 << 1;
}

// A save ended at every call that changes a file, as a kill there would end it: the next
// Open finds the old table or the new one, whole, and another reader agrees.
void TestDbfTable::packSurvivesACrashAtEveryStep()
{
    QFETCH(bool, inPlace);
    QFETCH(int, deleted);
    QFETCH(int, added);
    // Each row gets its own folder, named by its mode and number of deletions.
    const QString folder = dir_.filePath(QString("crash%1%2").arg(inPlace).arg(deleted));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/stock.dbf";
    std::vector<std::pair<std::string, int>> records;
    QStringList oldIds, newIds;
    for (int i = 0; i < 200; ++i) {
        records.push_back({"old " + std::to_string(i), i});
        oldIds << QString("old %1").arg(i);
    }
    MakeTable(path.toStdString(), records);
    // Delete at the current record after Open removes records from the front, so the new table
    // lists the old IDs from `deleted` on, followed by the added ones.
    newIds = oldIds.mid(deleted);
    for (int i = 0; i < added; ++i)
        newIds << QString("new %1").arg(i);
    const QByteArray before = ReadBytes(path);

    const NoNewFiles noNewFiles(folder, inPlace);
    if (inPlace && !noNewFiles.Refuses())
        QSKIP("this user may create files in a folder without write permission");

    DbfTable table(IdAndNumber);
    // Opens the table, holds the changes and makes them; CrashesAt runs it before Pack.
    const auto change = [&] {
        table.Open(path.toStdString());
        table.HoldChanges();
        for (int i = 0; i < deleted; ++i)
            table.Delete();
        for (int i = 0; i < added; ++i) {
            table.Append();
            table.SetFields({"new " + std::to_string(i), i});
            table.Post();
        }
    };
    int step = 0;
    QSet<QStringList> seen;
    // Each pass ends the save at the next step. The loop goes on while CrashesAt returns 1, ends
    // at any other value, and a negative value fails the test.
    for (int crashed = 1; crashed == 1; ++step) {
        WriteBytes(path, before);
        crashed = CrashesAt(step, change, [&] { table.Pack(); });
        QVERIFY(crashed >= 0);
        DbfTable reopened(IdAndNumber);
        // Open must succeed after every step the save was ended at.
        QCOMPARE(ErrorOf([&] { reopened.Open(path.toStdString()); }), QString());
        const QStringList ids = Ids(reopened);
        reopened.Close();
        QVERIFY2(ids == oldIds || ids == newIds, qPrintable(QString("step %1: %2").arg(step).arg(ids.join(", "))));
        if (!seen.contains(ids)) // the other reader once for either outcome
            QCOMPARE(DbfreadRecords(path).replaceInStrings(QRegularExpression("\\|.*"), ""), ids);
        // The file is exactly the size of the table found: header, records and end mark.
        QCOMPARE(QFileInfo(path).size(), HeaderLength + ids.size() * RecordLength + 1);
        seen.insert(ids);
        // Temporary files that an ended save left are removed, so the next pass starts with only
        // the table in the folder.
        for (const QString& left : QDir(folder).entryList({"stock.dbf.*.tmp"}, QDir::Files))
            QVERIFY(QFile::remove(folder + "/" + left)); // what the killed save left beside the table
    }
    // Both outcomes must appear: the old table when the save ends early, the new one once it is
    // through.
    QCOMPARE(seen.size(), 2);
    // The save must make at least this many file-changing calls, so that the loop has ended it
    // between them.
    QVERIFY2(step >= (inPlace ? 8 : 4), qPrintable(QString("%1 steps").arg(step)));
}

void TestDbfTable::sharedInstallation_data()
{
    AddSharingRows();
}

// Users sharing an installation: after one saves, the table keeps its group and mode, so
// that the other opens and saves it again; where the group cannot be kept, the table is
// written in place, as the same file.
void TestDbfTable::sharedInstallation()
{
    QFETCH(uint, otherUser);
    QFETCH(uint, otherGroup);
    QFETCH(bool, sameFile);
    // Acting as two users needs root.
    if (::geteuid() != 0)
        QSKIP("needs root to act as two users");
    QTemporaryDir shared;
    const QString path = shared.filePath("stock.dbf");
    MakeTable(path.toStdString(), {{"a", 1}, {"b", 2}});
    QVERIFY(Share(shared.path(), sameFile) && Share(path, sameFile));
    const struct stat before = StatusOf(path);

    // Each save deletes the first record and appends one: a, b becomes b, other; then other,
    // owner; then owner, again. An error is written to stderr and gives exit code 1.
    const auto save = [&](const char* id) {
        // id is captured by value, because the outer lambda's parameter is gone by the time the
        // returned action runs.
        return [&, id] {
            try {
                DbfTable table(IdAndNumber);
                table.Open(path.toStdString());
                table.Delete();
                table.Append();
                table.SetFields({id, 3});
                table.Post();
                table.Pack();
                return 0;
            } catch (const DbfError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                return 1;
            }
        };
    };
    QCOMPARE(ExitCodeAsUser(otherUser, otherGroup, save("other")), 0);
    const struct stat after = StatusOf(path);
    QCOMPARE(after.st_gid, SharedGroup);
    QCOMPARE(after.st_mode, before.st_mode);
    // The save keeps the same inode only in the rows that expect the same file.
    QCOMPARE(after.st_ino == before.st_ino, sameFile);
    QCOMPARE(ExitCodeAsUser(SharingOwner, SharedGroup, save("owner")), 0);
    QCOMPARE(ExitCodeAsUser(otherUser, otherGroup, save("again")), 0);
    DbfTable table(IdAndNumber);
    table.Open(path.toStdString());
    QCOMPARE(Ids(table), QStringList({"owner", "again"}));
}

void TestDbfTable::temporaryNamesTouchNothing_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addRow("packing a table") << false;
    QTest::addRow("creating a missing one") << true;
}

// Another's file and a symbolic link at the names a temporary file would take stay as
// they are: the write takes a name that no file has.
void TestDbfTable::temporaryNamesTouchNothing()
{
    QFETCH(bool, missing);
    if (!missing)
        MakeTable(file_, {{"a", 1}, {"b", 2}});
    const QString victim = dir_.filePath(QString("victim%1").arg(missing));
    WriteBytes(victim, "someone's file");
    // The temporary names expected for this process: the table's path, the process id, a number
    // and ".tmp".
    const QString prefix = path_ + "." + QString::number(::getpid()) + ".";
    // Names 0 and the ".new" name are symbolic links to someone's file, and name 1 is another
    // program's file; the engine must pick a name that no file has.
    QVERIFY(QFile::link(victim, prefix + "0.tmp"));
    QVERIFY(QFile::link(victim, path_ + ".new"));
    WriteBytes(prefix + "1.tmp", "another program's file");
    // The guard removes the planted names at the end, whether the test passes or fails.
    auto remove = qScopeGuard([&] {
        for (const QString& name : {prefix + "0.tmp", path_ + ".new", prefix + "1.tmp"})
            QFile::remove(name);
    });
    DbfTable table(IdAndNumber);
    table.Open(file_);
    if (!missing) {
        table.Delete();
        table.Pack();
    }
    QCOMPARE(Ids(table), missing ? QStringList() : QStringList({"b"}));
    table.Close();
    QCOMPARE(ReadBytes(victim), QByteArray("someone's file"));
    QCOMPARE(QFileInfo(prefix + "0.tmp").symLinkTarget(), victim);
    QCOMPARE(QFileInfo(path_ + ".new").symLinkTarget(), victim);
    QCOMPARE(ReadBytes(prefix + "1.tmp"), QByteArray("another program's file"));
    // No file is left at name 2 either.
    QVERIFY(!QFileInfo::exists(prefix + "2.tmp"));
    // The table is a regular file at its path, not a link renamed into place.
    QVERIFY(!QFileInfo(path_).isSymLink());
}

// Programs opening a missing table at the same moment: one creates it, none replaces the
// table another created and wrote to, and every one that got the table added its record.
void TestDbfTable::twoCreatorsLeaveOneWholeTable()
{
    for (int trial = 0; trial < 100; ++trial) {
        QFile::remove(path_);
        int start[2];
        // Both children block in read until the parent closes the write end, so they go on at
        // almost the same moment.
        QCOMPARE(::pipe(start), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            if (child == 0) {
                ::close(start[1]);
                char go;
                [[maybe_unused]] ssize_t n = ::read(start[0], &go, 1); // both start together
                try {
                    DbfTable table(IdAndNumber);
                    table.Open(file_);
                    table.Append();
                    table.SetFields({"creator", 1});
                    table.Post();
                    _exit(0);
                } catch (const DbfError& error) {
                    // A child that found the table in use exits with 1; any other error exits with
                    // 2 and fails the test.
                    _exit(QString(error.what()).contains("in use") ? 1 : 2);
                }
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        int opened = 0;
        for (pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) < 2);
            opened += WEXITSTATUS(status) == 0;
        }
        DbfTable table(IdAndNumber);
        table.Open(file_);
        // The table holds one record for each child that got it: two where they opened one after
        // the other.
        QCOMPARE(table.RecordCount(), opened);
        // No file with the table's name and a suffix is left beside it.
        QCOMPARE(QDir(dir_.path()).entryList({QFileInfo(path_).fileName() + ".*"}), QStringList());
    }
}

void TestDbfTable::wholeWriteSyncsAroundTheRename_data()
{
    QTest::addColumn<QString>("step");
    QTest::addRow("packing a table") << "pack";
    QTest::addRow("writing a text file") << "text";
}

// The system calls of one whole-file write, as strace records them: the new file is
// synced before it is renamed over the old one, and the folder after the rename.
void TestDbfTable::wholeWriteSyncsAroundTheRename()
{
    QFETCH(QString, step);
    MakeTable(file_, {{"a", 1}, {"b", 2}});
    const QString log = path_ + ".trace";
    QProcess strace;
    // SAVE_STEP names the program that runs one whole-file write. -f follows its threads and
    // children, and -y prints the path behind each descriptor, so a sync line names the file or
    // folder synced.
    strace.start("strace", {"-f", "-y", "-o", log, "-e", "trace=fsync,fdatasync,rename,renameat,renameat2", SAVE_STEP,
                            step, path_});
    QVERIFY2(strace.waitForFinished(60000), "strace is needed: scripts/setup installs it");
    QCOMPARE(strace.exitCode(), 0);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList calls = QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const auto first = [&](const QString& pattern) {
        const QRegularExpression expression(pattern);
        for (int i = 0; i < calls.size(); ++i)
            if (expression.match(calls[i]).hasMatch())
                return i;
        return -1;
    };
    // A temporary name is the table's path, two numbers and ".tmp".
    const QString temporary = QRegularExpression::escape(path_) + "\\.\\d+\\.\\d+\\.tmp";
    const int fileSync = first("f(data)?sync\\(\\d+<" + temporary + ">\\) = 0");
    const int rename =
        first("rename(at2?)?\\(.*\"" + temporary + "\", .*\"" + QRegularExpression::escape(path_) + "\".*= 0");
    const int folderSync = first("f(data)?sync\\(\\d+<" + QRegularExpression::escape(dir_.path()) + ">\\) = 0");
    const QString trace = calls.join('\n');
    // The temporary file must be synced before the rename and the folder after it; the whole trace
    // is printed where this order does not hold.
    QVERIFY2(fileSync >= 0 && rename > fileSync && folderSync > rename, qPrintable(trace));
}

void TestDbfTable::appendCopyKeepsTheRecordsBytes()
{
    QByteArray bytes = ValidTable();
    // Record a's Q is stored with leading zeros, as the engine would never write it.
    bytes.replace(HeaderLength + 1 + 40, 10, "0000000001"); // a number as another program writes it
    WriteBytes(path_, bytes);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    table.AppendCopy();
    table.SetText("ID", "copy");
    table.Post();
    // AppendCopy copies the record's bytes, so the third record's Q, at HeaderLength + 2 * 51 +
    // 41, keeps the zeros.
    QCOMPARE(ReadBytes(path_).mid(HeaderLength + 2 * RecordLength + 41, 10), QByteArray("0000000001"));
    QCOMPARE(table.ReadInt("Q"), 1);
    QCOMPARE(Ids(table), QStringList({"a", "b", "copy"}));
}

// A field of a type the engine writes no values into: read as text, kept in a copied
// record, blank in a new one, its descriptor unchanged.
void TestDbfTable::carriesFieldsOfOtherTypes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("date") << QByteArray("D") << 0 << QByteArray("20240115") << "20240115";
    QTest::addRow("logical") << QByteArray("L") << 0 << QByteArray("T") << "T";
    QTest::addRow("float") << QByteArray("F") << 2 << QByteArray("   12.50") << "12.50";
    QTest::addRow("numeric with decimals") << QByteArray("N") << 2 << QByteArray("  -12.50") << "-12.50";
}

void TestDbfTable::carriesFieldsOfOtherTypes()
{
    QFETCH(QByteArray, type);
    QFETCH(int, decimals);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const int size = static_cast<int>(bytes.size());
    // The descriptors of ID and Q end at 96, where the new descriptor is inserted.
    constexpr int descriptor = 32 + 2 * 32;
    // The header grows to 96 + 32 + 1 = 129 bytes.
    constexpr int headerLength = descriptor + 32 + 1;
    const int recordLength = RecordLength + size;
    MakeTable(file_, {{"a", 1}});
    QByteArray file = ReadBytes(path_);
    // The descriptor is the name "X" padded with zeros to 32 bytes.
    file.insert(descriptor, QByteArray("X").leftJustified(32, '\0'));
    file[descriptor + 11] = type[0];
    file[descriptor + 16] = static_cast<char>(size);
    file[descriptor + 17] = static_cast<char>(decimals);
    // Only the low bytes of the header and record lengths are set, which holds because both stay
    // below 256: 129, and 51 + 8 = 59 for the date row.
    file[8] = headerLength;
    file[10] = static_cast<char>(recordLength);
    // The field's bytes go right after record 0's first 51 bytes.
    file.insert(headerLength + RecordLength, bytes);
    WriteBytes(path_, file);

    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(static_cast<char>(table.Fields()[2].type), type[0]);
    QCOMPARE(table.ReadText("X"), text.toStdString());
    table.Edit();
    // Writing into such a field is refused; Cancel then ends the edit.
    QVERIFY(ErrorOf([&] { table.SetText("X", "1"); }).contains("takes no text"));
    table.Cancel();
    table.AppendCopy();
    table.SetText("ID", "copy");
    table.Post();
    table.Append();
    table.SetFields({"new", 2});
    table.Post();
    table.Close();
    const QByteArray written = ReadBytes(path_);
    // The descriptors are written back unchanged.
    QCOMPARE(written.left(headerLength).mid(descriptor), file.left(headerLength).mid(descriptor));
    auto field = [&](int record) { return written.mid(headerLength + record * recordLength + RecordLength, size); };
    // The original record and its copy hold the field's bytes; the new record holds blanks.
    QCOMPARE(field(0), bytes);
    QCOMPARE(field(1), bytes);
    QCOMPARE(field(2), QByteArray(size, ' '));
}

void TestDbfTable::writesClearIndexFlag_data()
{
    QTest::addColumn<int>("operation");
    QTest::addRow("post") << 0;
    QTest::addRow("delete") << 1;
    QTest::addRow("pack") << 2;
}

// A header that announces a production index loses that flag with the first write, as
// the index is not kept up to date; the language driver stays.
void TestDbfTable::writesClearIndexFlag()
{
    QFETCH(int, operation);
    QByteArray bytes = ValidTable();
    bytes[28] = '\x01';
    bytes[29] = '\x57';
    WriteBytes(path_, bytes);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(ReadBytes(path_)[28], '\x01'); // reading leaves the header alone
    const std::function<void()> operations[] = {[&] {
                                                    table.Edit();
                                                    table.Post();
                                                },
                                                [&] { table.Delete(); }, [&] { table.Pack(); }};
    // Each row runs one write: an Edit posted unchanged, a Delete or a Pack.
    operations[operation]();
    QCOMPARE(ReadBytes(path_)[28], '\0');
    QCOMPARE(ReadBytes(path_)[29], '\x57');
}

void TestDbfTable::readOnlyRefusesWrites_data()
{
    QTest::addColumn<int>("operation");
    QTest::addRow("append") << 0;
    QTest::addRow("edit") << 1;
    QTest::addRow("delete") << 2;
    QTest::addRow("pack") << 3;
    QTest::addRow("post") << 4;
}

void TestDbfTable::readOnlyRefusesWrites()
{
    QFETCH(int, operation);
    MakeTable(file_, {{"a", 1}, {"b", 2}});
    QByteArray before = ReadBytes(path_);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    // For the Post row an edit is started while writing is still allowed, so Post has an edit to
    // refuse.
    if (operation == 4)
        table.Edit();
    table.SetReadOnly(true);
    const std::function<void()> operations[] = {[&] { table.Append(); }, [&] { table.Edit(); }, [&] { table.Delete(); },
                                                [&] { table.Pack(); }, [&] { table.Post(); }};
    QCOMPARE(ErrorOf(operations[operation]), path_ + ": the table is read-only");
    // The refusal leaves the current record unchanged.
    QCOMPARE(table.ReadText("ID"), "a");
    table.Close();
    QCOMPARE(ReadBytes(path_), before);
}

void TestDbfTable::readOnlyBeforeOpen()
{
    DbfTable table(IdAndNumber);
    table.SetReadOnly(true);
    // Open of a missing file for reading only fails instead of creating the table.
    QVERIFY(ErrorOf([&] { table.Open(file_); }).startsWith(path_ + ": cannot open"));
    QVERIFY(!QFile::exists(path_)); // a read-only table is never created

    MakeTable(file_, {{"a", 1}});
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"a"}));
    table.SetReadOnly(false); // the file was opened for reading only
    QCOMPARE(ErrorOf([&] { table.Append(); }), path_ + ": the table is read-only");
    DbfTable second(IdAndNumber); // reading locks the file too
    QVERIFY(ErrorOf([&] { second.Open(file_); }).contains("in use"));
}

void TestDbfTable::secondOpenerRefused()
{
    DbfTable first(IdAndNumber);
    first.Open(file_);
    DbfTable second(IdAndNumber);
    QString error = ErrorOf([&] { second.Open(file_); });
    QVERIFY2(error.startsWith(path_ + ": the table is in use"), qPrintable(error));
    // The refused Open leaves the table closed, and the first opener keeps its table.
    QVERIFY(!second.IsOpen());
    QVERIFY(first.IsOpen());
    first.Close();
    second.Open(file_);
    QVERIFY(second.IsOpen());
}

// The engine keeps a program that locks with `lockAsOtherProgram` out, and is kept out
// by it.
void TestDbfTable::KeepsEachOtherOut(int (*lockAsOtherProgram)(const QString&))
{
    MakeTable(file_, {{"a", 1}});
    // The engine keeps the other program out whether it opened the table for writing or for
    // reading only.
    for (bool readOnly : {false, true}) {
        DbfTable table(IdAndNumber);
        table.SetReadOnly(readOnly);
        table.Open(file_);
        // -1 means the other program holds no lock and no open descriptor.
        QCOMPARE(lockAsOtherProgram(path_), -1);
    }
    // Now the other program holds the lock: the engine's Open is refused as "in use" until that
    // descriptor is closed.
    int other = lockAsOtherProgram(path_);
    QVERIFY(other >= 0);
    DbfTable table(IdAndNumber);
    QVERIFY(ErrorOf([&] { table.Open(file_); }).contains("in use"));
    ::close(other);
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"a"}));
}

// Programs that lock with fcntl() and the engine keep each other out.
void TestDbfTable::recordLockKeepsOtherProgramsOut()
{
    KeepsEachOtherOut(LockAsOtherProgram);
}

// Programs that lock with flock() and the engine keep each other out.
void TestDbfTable::flockKeepsOtherProgramsOut()
{
    KeepsEachOtherOut(FlockAsOtherProgram);
}

void TestDbfTable::damagedFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    const QByteArray valid = ValidTable();
    // Copies the valid table and overwrites its bytes from `at` with `part`.
    auto with = [&](int at, QByteArray part) { return QByteArray(valid).replace(at, part.size(), part); };

    QTest::addRow("empty file") << QByteArray() << "header is incomplete";
    QTest::addRow("short header") << valid.left(20) << "header is incomplete";
    QTest::addRow("dBase with memo") << with(0, "\x83") << "version byte 131";
    QTest::addRow("Visual FoxPro") << with(0, "\x30") << "version byte 48";
    // A header length of 32 leaves no room for descriptors; FFFF points past the end of the file;
    // 0x50 = 80 cuts into the second descriptor, so the terminator is never reached.
    QTest::addRow("header length too small") << with(8, QByteArray("\x20\0", 2)) << "invalid header length";
    QTest::addRow("header length past the end") << with(8, "\xFF\xFF") << "invalid header length";
    QTest::addRow("header cuts the descriptors") << with(8, QByteArray("\x50\0", 2)) << "not terminated";
    // The record length must be the 51 bytes the fields add up to.
    QTest::addRow("record length too long") << with(10, QByteArray("\x34\0", 2)) << "record length 52";
    QTest::addRow("record length too short") << with(10, QByteArray("\x32\0", 2)) << "record length 50";
    QTest::addRow("truncated records") << valid.left(valid.size() - 10) << "fewer records";
    // The header counts 3 records where the file holds 2.
    QTest::addRow("record count too high") << with(4, "\x03") << "fewer records than its header says (3)";
    QTest::addRow("huge record count") << with(4, "\xFF\xFF\xFF\x7F") << "fewer records";
    QTest::addRow("record count too low by two")
        << with(4, QByteArray(1, '\0')) << "more records than its header says (0)";
    // The header counts 1 while the file holds 3; one uncounted record after the last is
    // tolerated, but this many is refused.
    QTest::addRow("header counts one of three")
        << with(4, "\x01").chopped(1) + valid.mid(HeaderLength, RecordLength) + "\x1A"
        << "more records than its header says (1)";
    // Offset 96 holds the terminator 0D.
    QTest::addRow("no terminator") << with(96, " ") << "not terminated";
    // A terminator at 32 leaves no descriptors.
    QTest::addRow("no fields") << with(32, "\x0D") << "no fields";
    QTest::addRow("memo field") << with(64 + 11, "M") << "unsupported type 'M'";
    QTest::addRow("zero field size") << with(64 + 16, QByteArray(1, '\0')) << "unsupported size";
    // Offset 32 + 17 is the decimal count of ID.
    QTest::addRow("character field with decimals") << with(32 + 17, "\x02") << "unsupported size";
    QTest::addRow("unnamed field") << with(64, QByteArray(1, '\0')) << "has no name";
    // "id" repeats "ID" when case is ignored.
    QTest::addRow("same field twice") << with(64, QByteArray("id\0", 3)) << "appears twice";
    QTest::addRow("a record after zeros after the end mark")
        << valid + QByteArray(200, '\0') + valid.mid(HeaderLength, RecordLength) << "more records";
    QTest::addRow("zeros without an end mark") << valid.chopped(1) + QByteArray(200, '\0') << "more records";
    // The byte is the flag of the second record, which the error calls record 2.
    QTest::addRow("invalid deleted flag") << with(HeaderLength + RecordLength, "X") << "record 2";
}

void TestDbfTable::damagedFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    WriteBytes(path_, bytes);
    for (bool readOnly : {false, true}) {
        DbfTable table(IdAndNumber);
        table.SetReadOnly(readOnly);
        // Each damaged file is refused in both modes, the file keeps its bytes, and no temporary
        // file is left.
        QString text = ErrorOf([&] { table.Open(file_); });
        QVERIFY2(text.startsWith(path_ + ": ") && text.contains(error), qPrintable(text));
        QVERIFY(!table.IsOpen());
        QCOMPARE(ReadBytes(path_), bytes);
        QCOMPARE(QDir(dir_.path()).entryList({"*.tmp"}), QStringList());
    }
}

// Tables as other writers or a crash during an append leave them, with the records
// another reader (dbfread) finds in them, and those the engine reads and keeps: every
// whole record, also one the header does not count.
void TestDbfTable::toleratedFileOpens_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("otherReader");
    QTest::addColumn<QStringList>("kept");
    const QByteArray valid = ValidTable();
    const QByteArray records = valid.chopped(1);
    // A whole 51-byte record: blank flag, ID "uncounted", blank Q.
    const QByteArray uncounted = " uncounted" + QByteArray(RecordLength - 10, ' ');
    const QStringList both{"a|1", "b|2"};
    // dbfread gives a blank number as an empty value.
    const QStringList three = both + QStringList{"uncounted|"};
    QByteArray padded = valid;
    // One zero byte after the terminator, with the header length raised to 98 to cover it.
    padded.insert(HeaderLength, '\0');
    padded[8] = HeaderLength + 1;
    QTest::addRow("header padded after the terminator") << padded << both << both;
    QTest::addRow("no end-of-file mark") << records << both << both;
    // The valid table is 97 + 2 * 51 + 1 = 200 bytes, so 312 zeros fill it to 512.
    QTest::addRow("zeros after the end mark, to a block of 512")
        << valid + QByteArray(512 - valid.size(), '\0') << both << both;
    QTest::addRow("uncounted record after the last") << records + uncounted + "\x1A" << three << three;
    QTest::addRow("uncounted record, no end mark") << records + uncounted << three << three;
    QTest::addRow("uncounted record, end mark and zeros")
        << records + uncounted + "\x1A" + QByteArray(100, '\0') << three << three;
    QTest::addRow("uncounted deleted record") << records + "*" + uncounted.mid(1) + "\x1A" << both << both;
    // dbfread lists the cut record, but the engine keeps whole records only.
    QTest::addRow("part of an uncounted record") << records + uncounted.left(20) << three << both;
}

void TestDbfTable::toleratedFileOpens()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, otherReader);
    QFETCH(QStringList, kept);
    WriteBytes(path_, bytes);
    // dbfread reads the file as written before the engine touches it.
    QCOMPARE(DbfreadRecords(path_), otherReader);
    QStringList keptIds;
    for (const QString& record : kept)
        keptIds << record.section('|', 0, 0);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(Ids(table), keptIds);
    table.Append();
    table.SetFields({"c", 3});
    table.Post();
    table.Close();
    // After the engine's append, dbfread finds the kept records followed by the new one.
    QCOMPARE(DbfreadRecords(path_), kept + QStringList{"c|3"});
    // The header counts every record the file holds now: the end mark follows them.
    const QByteArray written = ReadBytes(path_);
    // The header length plus the count times 51 lands on the end mark.
    QCOMPARE(written.at(Word(written, 8) + Word(written, 4) * RecordLength), '\x1A');
    table.Open(file_);
    QVERIFY(table.Locate("ID", "a", Match::Exact));
    table.Delete();
    table.Pack();
    table.Close();
    // After a is deleted and packed, both readers agree on what remains.
    QCOMPARE(DbfreadRecords(path_), kept.mid(1) + QStringList{"c|3"});
    table.Open(file_);
    QCOMPARE(Ids(table), keptIds.mid(1) + QStringList{"c"});
}

void TestDbfTable::missingFolderReported()
{
    QString path = dir_.filePath("missing/stock.dbf");
    DbfTable table(IdAndNumber);
    // A path in a missing folder is refused, starting with the path and "cannot", and nothing is
    // created.
    QString error = ErrorOf([&] { table.Open(path.toStdString()); });
    QVERIFY2(error.startsWith(path + ": cannot"), qPrintable(error));
}

// A child process posts a record and dies without closing the table.
void TestDbfTable::postedRecordSurvivesProcessDeath()
{
    MakeTable(file_, {{"a", 1}});
    // The child returns while its edit is still pending, without calling Post or Close; only the
    // posted record may be in the file.
    const int exitCode = ExitCodeOfChild([this] {
        try {
            DbfTable table(IdAndNumber);
            table.Open(file_);
            table.Append();
            table.SetFields({"posted", 2});
            table.Post();
            table.First();
            table.Edit();
            table.SetFields({"not posted", 3});
            return 0;
        } catch (...) {
            return 1;
        }
    });
    QCOMPARE(exitCode, 0);
    DbfTable table(IdAndNumber);
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"a", "posted"}));
}

// A child process may not grow the file, so the new record cannot be written; the
// count in the header must not claim it.
void TestDbfTable::failedRecordWriteKeepsTheCount()
{
    MakeTable(file_, {{"a", 1}});
    const int exitCode = ExitCodeOfChild([this] {
        int code = 1;
        // The limit is the file's current size, so no record can be added; the child exits 0 only
        // where Post raised a DbfError.
        WithFileSizeLimit(std::filesystem::file_size(file_), [&] {
            try {
                DbfTable table(IdAndNumber);
                table.Open(file_);
                table.Append();
                table.SetFields({"too much", 2});
                table.Post();
            } catch (const DbfError&) {
                code = 0;
            }
        });
        return code;
    });
    QCOMPARE(exitCode, 0);
    DbfTable table(IdAndNumber);
    // The file opens without error, so the header count was not raised for the record that was
    // never written.
    QCOMPARE(ErrorOf([&] { table.Open(file_); }), QString());
    QCOMPARE(Ids(table), QStringList({"a"}));
}

// Another program packs the table between this one's open and lock: the packed file
// now lies at the path, and the lock taken is on the old one.
void TestDbfTable::fileReplacedWhileOpeningIsRefused()
{
    MakeTable(file_, {{"a", 1}});
    const QString packed = dir_.filePath("packed.dbf");
    QFile::remove(packed);
    MakeTable(packed.toStdString(), {{"b", 2}});
    // The rename runs inside the engine's next flock(), after its open: the path then names the
    // packed file, while the lock is taken on the old one, and the engine must refuse it as "in
    // use".
    beforeNextLock = [&] { std::filesystem::rename(packed.toStdString(), file_); };
    DbfTable table(IdAndNumber);
    QString error = ErrorOf([&] { table.Open(file_); });
    QVERIFY2(error.contains("in use"), qPrintable(error));
    QVERIFY(!table.IsOpen());
    // A second Open locks the file now at the path and finds the packed table.
    table.Open(file_);
    QCOMPARE(Ids(table), QStringList({"b"}));
}

// The engine's tests need no GUI, so the test runs without one.
QTEST_GUILESS_MAIN(TestDbfTable)
#include "tst_dbftable.moc"
